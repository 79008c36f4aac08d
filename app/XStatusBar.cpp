#include "app/XStatusBar.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/WindowStyles.h"

using namespace platform::ui;

namespace {

// The skin's menu colours stand in for the system's.
constexpr ColorRef kMenuColor = Rgb(32, 35, 42);
constexpr ColorRef kMenuTextColor = Rgb(220, 222, 228);
constexpr ColorRef kFaceColor = Rgb(24, 26, 32);
constexpr ColorRef kHighlightColor = Rgb(70, 76, 90);
constexpr ColorRef kShadowColor = Rgb(8, 9, 12);
// An item is its pane's width and 3 pixels of border on each side; items
// stand 2 pixels apart.
constexpr int kItemBorder = 3;
constexpr int kItemGap = 2;

ColorRef Halved(ColorRef color) { return Rgb(RedOf(color) / 2, GreenOf(color) / 2, BlueOf(color) / 2); }

Size MeasureText(const Font& font, std::string_view text) {
    static Bitmap scratch(1, 1);
    DeviceContext dc(scratch);
    dc.SelectFont(font);
    return dc.GetTextExtent(text);
}

std::string ShownTextOf(const XPaneInfo& info, bool enabled, const std::string& baseText) {
    const std::string& own = enabled ? info.enabledText : info.disabledText;
    return own.empty() ? baseText : own;
}

}  // namespace

XPaneInfo::XPaneInfo()
    : disabledTextColor(Halved(kMenuColor)),
      enabledTextColor(kMenuTextColor),
      disabledBackColor(kMenuColor),
      enabledBackColor(kMenuColor),
      font(DefaultGuiFont()) {}

XStatusBar::XStatusBar() { SetBackgroundColor(kFaceColor); }

bool XStatusBar::CreateStatusBar(Window* parent, const uint32_t* ids, int count, uint32_t firstPaneStyle) {
    const Rect parentClient = parent ? parent->ClientRect() : Rect{};
    const Rect place{0, parentClient.bottom - kBarHeight, parentClient.right, parentClient.bottom};
    if (!Create(parent, place, WS_CHILD | WS_VISIBLE, kStatusBarId) || !SetIndicators(ids, count)) {
        ShowMessageBox("Unable to create Statusbar.", "deva", MB_OK);
        return false;
    }
    SetPaneStyle(0, firstPaneStyle);
    return true;
}

bool XStatusBar::SetIndicators(const uint32_t* ids, int count) {
    if (count < 0 || (count > 0 && !ids)) return false;
    panes_.assign(count, PaneLayout{});
    for (int i = 0; i < count; ++i) {
        panes_[i].id = ids[i];
        panes_[i].baseText = LoadResourceString(ids[i]);
        panes_[i].width = GetTextWidth(panes_[i].baseText);
    }
    infos_.assign(count, XPaneInfo{});
    UpdateScrollTimer();
    Invalidate(false);
    return true;
}

void XStatusBar::CheckIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(infos_.size())) throw std::out_of_range("status bar pane");
}

XPaneInfo& XStatusBar::PaneInfo(int index) {
    CheckIndex(index);
    return infos_[index];
}

const XPaneInfo& XStatusBar::PaneInfo(int index) const {
    CheckIndex(index);
    return infos_[index];
}

void XStatusBar::SetPaneTextColors(int index, ColorRef enabled, ColorRef disabled) {
    XPaneInfo& info = PaneInfo(index);
    info.enabledTextColor = enabled;
    info.disabledTextColor = disabled == CLR_INVALID ? Halved(kMenuColor) : disabled;
    Invalidate(false);
}

void XStatusBar::SetPaneBackColors(int index, ColorRef enabled, ColorRef disabled) {
    XPaneInfo& info = PaneInfo(index);
    info.enabledBackColor = enabled;
    info.disabledBackColor = disabled == CLR_INVALID ? kMenuColor : disabled;
    Invalidate(false);
}

void XStatusBar::SetPaneTexts(int index, std::string_view enabled, std::string_view disabled) {
    XPaneInfo& info = PaneInfo(index);
    info.enabledText = enabled;
    info.disabledText = disabled;
    Invalidate(false);
}

void XStatusBar::SetPaneNumbers(int index, int enabled, int disabled) {
    SetPaneTexts(index, std::to_string(enabled), std::to_string(disabled));
}

void XStatusBar::SetPaneFont(int index, std::string_view face, int pointSizeTenths) {
    PaneInfo(index).font = Font::FromPoints(face, pointSizeTenths);
    Invalidate(false);
}

void XStatusBar::SetPaneFontHeight(int index, int height) {
    PaneInfo(index).font.height = height;
    Invalidate(false);
}

void XStatusBar::SetPaneMode(int index, uint32_t flags) {
    PaneInfo(index).mode = flags;
    UpdateScrollTimer();
    Invalidate(false);
}

uint32_t XStatusBar::GetPaneId(int index) const {
    CheckIndex(index);
    return panes_[index].id;
}

uint32_t XStatusBar::SetPaneStyle(int index, uint32_t style) {
    CheckIndex(index);
    const uint32_t old = panes_[index].style;
    panes_[index].style = style;
    Invalidate(false);
    return old;
}

uint32_t XStatusBar::GetPaneStyle(int index) const {
    CheckIndex(index);
    return panes_[index].style;
}

int XStatusBar::SetPaneWidth(int index, int width) {
    CheckIndex(index);
    const int old = panes_[index].width;
    panes_[index].width = width;
    Invalidate(false);
    return old;
}

int XStatusBar::GetPaneWidth(int index) const {
    CheckIndex(index);
    return panes_[index].width;
}

void XStatusBar::SetPaneText(int index, std::string_view text) {
    CheckIndex(index);
    panes_[index].baseText = text;
    Invalidate(false);
}

std::string XStatusBar::GetPaneText(int index) const {
    CheckIndex(index);
    return panes_[index].baseText;
}

Rect XStatusBar::ItemRect(int index) const {
    if (index < 0 || index >= static_cast<int>(panes_.size())) return {};
    const int bottom = ClientRect().bottom - 1;
    int x = 0;
    for (int i = 0; i < index; ++i) x += panes_[i].width + 2 * kItemBorder + kItemGap;
    return Rect{x, 2, x + panes_[index].width + 2 * kItemBorder, bottom};
}

int XStatusBar::HitTestPane(Point point) const {
    for (int i = 0; i < static_cast<int>(panes_.size()); ++i)
        if (ItemRect(i).Contains(point)) return i;
    return -1;
}

int XStatusBar::GetTextWidth(std::string_view text) const { return MeasureText(GetFont(), text).width; }

int XStatusBar::HeadlineTextWidth(std::string_view text) const {
    if (kHeadlinePane >= static_cast<int>(infos_.size())) return GetTextWidth(text);
    return MeasureText(infos_[kHeadlinePane].font, text).width;
}

void XStatusBar::SavePaneState(int index) {
    CheckIndex(index);
    saved_.emplace(index, infos_[index]);
}

void XStatusBar::RestorePaneState(int index) {
    auto found = saved_.find(index);
    if (found == saved_.end()) return;
    PaneInfo(index) = found->second;
    saved_.erase(found);
    Invalidate(false);
}

void XStatusBar::StorePaneState(int index, const XPaneInfo& info) { saved_[index] = info; }

void XStatusBar::SetConnectionState(int state) {
    connectionState_ = state;
    if (state == 1) {
        if (connectionFrame_ == 0) connectionFrame_ = 1;
        if (!connectionTimerRunning_) connectionTimerRunning_ = SetTimer(kConnectionTimer, kConnectionPeriodMs);
    } else if (connectionTimerRunning_) {
        KillTimer(kConnectionTimer);
        connectionTimerRunning_ = false;
    }
    InvalidateRect(ItemRect(kConnectionPane), false);
}

HeadlinePaneView XStatusBar::HeadlineView() const {
    HeadlinePaneView view;
    view.textWidth = [this](std::string_view text) { return HeadlineTextWidth(text); };
    view.paneWidth = ItemRect(kHeadlinePane).Width();
    if (kHeadlinePane < static_cast<int>(infos_.size())) {
        view.scrollOffset = infos_[kHeadlinePane].horizontalOffset;
        view.text = infos_[kHeadlinePane].enabledText;
    }
    return view;
}

void XStatusBar::ApplyHeadlineView(const HeadlinePaneView& view) {
    if (kHeadlinePane >= static_cast<int>(infos_.size())) return;
    XPaneInfo& info = infos_[kHeadlinePane];
    info.horizontalOffset = view.scrollOffset;
    info.enabledText = view.text;
    info.disabledText.clear();
    Invalidate(false);
}

int XStatusBar::AddHeadline(const std::string& line, bool fromQueue) {
    HeadlinePaneView view = HeadlineView();
    const int placed = ring_.AddHeadline(line, fromQueue, view);
    if (placed) ApplyHeadlineView(view);
    return placed;
}

void XStatusBar::AdvanceOffsets(XPaneInfo& info, int textWidth, int textHeight, int paneWidth, int paneHeight) {
    const bool repeat = info.mode & PANE_REPEAT;
    if (info.mode & PANE_HSCROLL)
        if (++info.horizontalOffset > textWidth) info.horizontalOffset = repeat ? 1 : -paneWidth;
    if (info.mode & PANE_VSCROLL)
        if (++info.verticalOffset > textHeight) info.verticalOffset = repeat ? 1 : -paneHeight;
}

void XStatusBar::ScrollTick() {
    // NOTE: the scroll moves one pixel a tick, not a paint, so that a repaint
    // for any other reason does not speed it up.
    for (int i = 0; i < static_cast<int>(infos_.size()); ++i) {
        XPaneInfo& info = infos_[i];
        if (!(info.mode & kPaneAnimationMask)) continue;
        const bool enabled = !(panes_[i].style & SBPS_DISABLED);
        std::string text = ShownTextOf(info, enabled, panes_[i].baseText);
        if (info.mode & PANE_REPEAT) text += "  ";
        const Size extent = MeasureText(info.font, text);
        const Rect rect = ItemRect(i);
        AdvanceOffsets(info, extent.width, extent.height, rect.Width(), rect.Height());
        InvalidateRect(rect, false);
    }
    std::string waiting;
    if (ring_.FirstQueued(waiting)) AddHeadline(waiting, true);
    InvalidateRect(ItemRect(kHeadlinePane), false);
}

void XStatusBar::UpdateScrollTimer() {
    bool animated = false;
    for (const XPaneInfo& info : infos_) animated = animated || (info.mode & kPaneAnimationMask);
    if (animated && !scrollTimerRunning_) {
        scrollTimerRunning_ = SetTimer(kScrollTimer, kScrollPeriodMs);
    } else if (!animated && scrollTimerRunning_) {
        KillTimer(kScrollTimer);
        scrollTimerRunning_ = false;
    }
}

void XStatusBar::OnTimer(uint32_t id) {
    if (id == kScrollTimer) {
        ScrollTick();
    } else if (id == kConnectionTimer) {
        if (connectionState_ == 1) connectionFrame_ = connectionFrame_ % 5 + 1;
        InvalidateRect(ItemRect(kConnectionPane), false);
    }
}

void XStatusBar::OnDestroy() {
    if (scrollTimerRunning_) KillTimer(kScrollTimer);
    if (connectionTimerRunning_) KillTimer(kConnectionTimer);
    scrollTimerRunning_ = connectionTimerRunning_ = false;
}

bool XStatusBar::OnEraseBackground(DeviceContext&) { return true; }

void XStatusBar::OnPaint(DeviceContext& dc) {
    dc.FillSolidRect(ClientRect(), kFaceColor);
    for (int i = 0; i < static_cast<int>(infos_.size()); ++i) PaintPane(dc, i);
    UpdateScrollTimer();
    if (!Parent() || !Parent()->IsMaximized()) PaintSizeGrip(dc);
}

void XStatusBar::PaintPane(DeviceContext& dc, int index) {
    const Rect item = ItemRect(index);
    const uint32_t style = panes_[index].style;
    if (style & SBPS_POPOUT) {
        dc.FillSolidRect(Rect{item.left, item.top, item.right, item.top + 1}, kHighlightColor);
        dc.FillSolidRect(Rect{item.left, item.bottom - 1, item.right, item.bottom}, kShadowColor);
    } else if (!(style & SBPS_NOBORDERS)) {
        dc.FillSolidRect(Rect{item.left, item.top, item.right, item.top + 1}, kShadowColor);
        dc.FillSolidRect(Rect{item.left, item.bottom - 1, item.right, item.bottom}, kHighlightColor);
    }
    const bool enabled = !(style & SBPS_DISABLED);
    const XPaneInfo& info = infos_[index];
    const Rect inner = item.Inflate(-1, -1);
    dc.FillSolidRect(inner, enabled ? info.enabledBackColor : info.disabledBackColor);
    dc.SelectClipRect(inner);
    const uint32_t kind = info.mode & kPaneKindMask;
    if (kind == PANE_TEXT || kind == PANE_NUMBER) {
        PaintTextPane(dc, info, enabled, inner, index);
    } else if (kind == PANE_BITMAP && index == kConnectionPane) {
        PaintConnectionImage(dc, item);
    }
    dc.ResetClip();
}

void XStatusBar::PaintTextPane(DeviceContext& dc, const XPaneInfo& info, bool enabled, Rect rect, int index) {
    std::string text = ShownTextOf(info, enabled, panes_[index].baseText);
    if (text.empty()) return;
    const Font previousFont = dc.SelectFont(info.font);
    const int previousMode = dc.SetBkMode(TRANSPARENT);
    const ColorRef previousColor = dc.SetTextColor(enabled ? info.enabledTextColor : info.disabledTextColor);
    uint32_t format = info.mode & kPaneFormatMask;
    const bool horizontal = info.mode & PANE_HSCROLL;
    const bool vertical = info.mode & PANE_VSCROLL;
    if (horizontal) format &= ~(DT_CENTER | DT_RIGHT);
    rect.top = rect.bottom - dc.GetTextExtent("8").height - 1;
    if (info.mode & PANE_REPEAT) {
        text += "  ";
        const Size extent = dc.GetTextExtent(text);
        const int w = std::max(1, extent.width);
        const int h = std::max(1, extent.height);
        const int left = rect.left - info.horizontalOffset;
        const int top = rect.top - info.verticalOffset;
        // Scrolling directions tile; without one, a second copy follows the first.
        const int lastLeft = horizontal ? rect.right : vertical ? left : std::min(rect.right - 1, left + w);
        const int lastTop = vertical ? rect.bottom : top;
        for (int y = top; y <= lastTop; y += h)
            for (int x = left; x <= lastLeft; x += w)
                dc.DrawText(text, Rect{x, y, x + w, y + h}, format | DT_SINGLELINE | DT_NOCLIP);
    } else {
        dc.DrawText(text, rect.Offset(-info.horizontalOffset, -info.verticalOffset), format | DT_SINGLELINE);
    }
    dc.SetTextColor(previousColor);
    dc.SetBkMode(previousMode);
    dc.SelectFont(previousFont);
}

void XStatusBar::PaintConnectionImage(DeviceContext& dc, Rect item) {
    std::string file;
    switch (connectionState_) {
    case 0: file = "IMAGE\\ConnStatus\\close.bmp"; break;
    case 1: {
        char name[64];
        std::snprintf(name, sizeof name, "IMAGE\\ConnStatus\\contact%02d.bmp", connectionFrame_);
        file = name;
        break;
    }
    case 2: file = "IMAGE\\ConnStatus\\connecting.bmp"; break;
    case 3: file = "IMAGE\\ConnStatus\\contact_percent.bmp"; break;
    default: return;
    }
    std::optional<Bitmap> image = Bitmap::LoadFile(file);
    if (!image) return;
    dc.SelectClipRect(item);
    dc.BitBlt(item.left + 2, item.top + 2, item.Width() - 4, item.Height() - 4, *image, 0, 0, SRCCOPY);
}

void XStatusBar::PaintSizeGrip(DeviceContext& dc) {
    const Rect client = ClientRect();
    for (int i = 1; i <= 17; ++i) {
        if (i % 4 == 2) continue;
        dc.SelectPen(Pen{PS_SOLID, 1, i % 4 == 1 ? kHighlightColor : kShadowColor});
        dc.MoveTo(client.right - i, client.bottom);
        dc.LineTo(client.right, client.bottom - i);
    }
}

void XStatusBar::ForwardToParent(uint32_t number, uint32_t flags, Point point) {
    if (Window* parent = Parent()) parent->SendMessage(number, flags, MakeLParam(point.x, point.y));
}

void XStatusBar::OnLButtonDown(uint32_t flags, Point point) { ForwardToParent(WM_LBUTTONDOWN, flags, point); }
void XStatusBar::OnLButtonUp(uint32_t flags, Point point) { ForwardToParent(WM_LBUTTONUP, flags, point); }
void XStatusBar::OnLButtonDblClk(uint32_t flags, Point point) { ForwardToParent(WM_LBUTTONDBLCLK, flags, point); }
void XStatusBar::OnRButtonDown(uint32_t flags, Point point) { ForwardToParent(WM_RBUTTONDOWN, flags, point); }
void XStatusBar::OnRButtonUp(uint32_t flags, Point point) { ForwardToParent(WM_RBUTTONUP, flags, point); }
void XStatusBar::OnMButtonDown(uint32_t flags, Point point) { ForwardToParent(WM_MBUTTONDOWN, flags, point); }
void XStatusBar::OnMButtonUp(uint32_t flags, Point point) { ForwardToParent(WM_MBUTTONUP, flags, point); }
void XStatusBar::OnMouseMove(uint32_t flags, Point point) { ForwardToParent(WM_MOUSEMOVE, flags, point); }
