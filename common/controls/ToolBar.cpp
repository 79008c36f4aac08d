/*
 * Lays out, paints and hit-tests a strip of command buttons, horizontal or vertical, and reports
 * clicks to its owner. The command list drives it all, a 0 standing for a separator. Painting and
 * hit-testing both take their cells from ButtonRect, so they agree. A press is remembered in
 * pressed_ until the release, which decides whether a command is sent.
 */
#include "common/controls/ToolBar.h"

#include "platform/ui/DeviceContext.h"
#include "platform/ui/NumberedBitmap.h"

using namespace platform::ui;

namespace {
constexpr ColorRef kBarColor = Rgb(30, 33, 40);
constexpr ColorRef kGripColor = Rgb(80, 86, 100);
constexpr ColorRef kPressedColor = Rgb(54, 60, 74);
constexpr int kSeparatorSize = 8;
}  // namespace

bool CToolBar::CreateBar(Window* owner, Orientation orientation, uint32_t barId) {
    owner_ = owner;
    orientation_ = orientation;
    SetBackgroundColor(kBarColor);
    // Created without WS_VISIBLE, so the bar stays hidden until it is shown.
    return Create(owner, Rect{0, 0, 10, kButtonSize + 4}, WS_CHILD, barId);
}

void CToolBar::SetShown(bool shown) {
    shown_ = shown;
    Show(shown ? ShowCommand::Show : ShowCommand::Hide);
}

void CToolBar::SetButtons(std::vector<uint32_t> commands) {
    commands_ = std::move(commands);
    Invalidate();
}

bool CToolBar::SetNormalImages(uint32_t bitmapId, bool masked) {
    normal_ = LoadNumberedBitmap(bitmapId);
    // The id is kept only for a bitmap that loaded; after a failed load it is 0 and the buttons
    // are painted without pictures.
    normalId_ = normal_ ? bitmapId : 0;
    normalMasked_ = masked;
    Invalidate();
    return normal_.has_value();
}

bool CToolBar::SetDisabledImages(uint32_t bitmapId) {
    disabled_ = LoadNumberedBitmap(bitmapId);
    return disabled_.has_value();
}

void CToolBar::ClearImages() {
    normal_.reset();
    disabled_.reset();
    normalId_ = 0;
    Invalidate();
}

// Sums the cells before index, which must be a valid position in commands_. After one button and
// one separator, the third cell starts at kGripperWidth + kButtonSize + 8.
Rect CToolBar::ButtonRect(int index) const {
    int along = kGripperWidth;
    for (int i = 0; i < index; ++i) along += commands_[i] == 0 ? kSeparatorSize : kButtonSize;
    const int length = commands_[index] == 0 ? kSeparatorSize : kButtonSize;
    if (orientation_ == Orientation::Horizontal) return Rect::FromSize(along, 2, length, kButtonSize);
    return Rect::FromSize(2, along, kButtonSize, length);
}

Size CToolBar::FittingSize() const {
    // Adds up the same cell lengths as ButtonRect, plus 2 pixels at the end; the 4 added across is
    // the 2 pixel margin on both sides of a button.
    int along = kGripperWidth + 2;
    for (uint32_t command : commands_) along += command == 0 ? kSeparatorSize : kButtonSize;
    if (orientation_ == Orientation::Horizontal) return Size{along, kButtonSize + 4};
    return Size{kButtonSize + 4, along};
}

// Gives the index in commands_, separators counted, or -1 over a separator, the gripper or empty
// space.
int CToolBar::HitTestButton(Point point) const {
    for (int i = 0; i < static_cast<int>(commands_.size()); ++i)
        if (commands_[i] != 0 && ButtonRect(i).Contains(point)) return i;
    return -1;
}

void CToolBar::DrawImage(DeviceContext& dc, const Bitmap& strip, int image, Point at, bool masked) const {
    const int sourceLeft = image * kImageSize;
    // An image that does not fit whole within the strip's width is left out; a strip that is too
    // low is drawn as far as its rows go.
    if (sourceLeft + kImageSize > strip.Width()) return;
    for (int y = 0; y < kImageSize && y < strip.Height(); ++y)
        for (int x = 0; x < kImageSize; ++x) {
            const ColorRef color = strip.GetPixel(sourceLeft + x, y);
            // Skipped pixels keep what was painted before, either the bar's colour or the pressed
            // one.
            if (masked && color == kMaskColor) continue;
            dc.SetPixel(at.x + x, at.y + y, color);
        }
}

void CToolBar::OnPaint(DeviceContext& dc) {
    const Rect client = ClientRect();
    dc.FillSolidRect(client, kBarColor);
    // The gripper: two dotted rows across the bar's start.
    for (int step = 4; step < (orientation_ == Orientation::Horizontal ? client.bottom : client.right) - 3; step += 3) {
        if (orientation_ == Orientation::Horizontal) {
            dc.SetPixel(3, step, kGripColor);
            dc.SetPixel(5, step, kGripColor);
        } else {
            dc.SetPixel(step, 3, kGripColor);
            dc.SetPixel(step, 5, kGripColor);
        }
    }
    // Counted apart from i because separators have no picture in the strip: in the commands 7, 0,
    // 9 the last has index 2 but image 1.
    int image = 0;
    for (int i = 0; i < static_cast<int>(commands_.size()); ++i) {
        const Rect cell = ButtonRect(i);
        if (commands_[i] == 0) {
            const Point middle{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
            if (orientation_ == Orientation::Horizontal)
                dc.FillSolidRect(Rect{middle.x, cell.top + 3, middle.x + 1, cell.bottom - 3}, kGripColor);
            else
                dc.FillSolidRect(Rect{cell.left + 3, middle.y, cell.right - 3, middle.y + 1}, kGripColor);
            continue;
        }
        // Filled before the picture, which would otherwise be covered.
        if (i == pressed_) dc.FillSolidRect(cell, kPressedColor);
        const Point at{cell.left + (kButtonSize - kImageSize) / 2, cell.top + (kButtonSize - kImageSize) / 2};
        if (normal_) DrawImage(dc, *normal_, image, at, normalMasked_);
        ++image;
    }
}

void CToolBar::OnLButtonDown(uint32_t, Point point) {
    pressed_ = HitTestButton(point);
    // With the capture the release arrives even when the pointer has left the bar, so pressed_ is
    // cleared then too.
    if (pressed_ >= 0) SetCapture();
    Invalidate(false);
}

void CToolBar::OnLButtonUp(uint32_t, Point point) {
    // Copied because the member is reset before the click is decided.
    const int pressed = pressed_;
    pressed_ = -1;
    if (CaptureWindow() == this) ReleaseCapture();
    Invalidate(false);
    // Releasing elsewhere cancels the click. The hit test uses the current list, so an equal index
    // is also valid in commands_. The command goes out last, when the pressed state and the
    // capture are already cleared.
    if (pressed >= 0 && HitTestButton(point) == pressed && owner_)
        owner_->SendMessage(WM_COMMAND, MakeWParam(commands_[pressed], BN_CLICKED), 0);
}
