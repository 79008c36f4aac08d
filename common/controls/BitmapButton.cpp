#include "common/controls/BitmapButton.h"

#include "platform/ui/DeviceContext.h"
#include "platform/ui/NumberedBitmap.h"

using namespace platform::ui;

bool CBitmapButton::LoadBitmaps(uint32_t up, uint32_t down, uint32_t hovered, uint32_t disabled) {
    up_ = LoadNumberedBitmap(up);
    down_ = down ? LoadNumberedBitmap(down) : std::nullopt;
    hover_ = hovered ? LoadNumberedBitmap(hovered) : std::nullopt;
    disabled_ = disabled ? LoadNumberedBitmap(disabled) : std::nullopt;
    Invalidate(false);
    return up_.has_value();
}

const Bitmap* CBitmapButton::PictureNow() const {
    if (!IsEnabled() && disabled_) return &*disabled_;
    if (pressed_ && down_) return &*down_;
    if (hovered_ && hover_) return &*hover_;
    return up_ ? &*up_ : nullptr;
}

void CBitmapButton::Click() {
    if (Window* parent = Parent()) parent->SendMessage(WM_COMMAND, MakeWParam(ControlId(), BN_CLICKED), Handle().id);
}

bool CBitmapButton::OnEraseBackground(DeviceContext&) { return true; }

void CBitmapButton::OnPaint(DeviceContext& dc) {
    const Rect client = ClientRect();
    const Bitmap* picture = PictureNow();
    if (!picture) {
        dc.FillSolidRect(client, Rgb(60, 60, 70));
        return;
    }
    dc.StretchBlt(client, *picture, Rect{0, 0, picture->Width(), picture->Height()}, SRCCOPY);
}

void CBitmapButton::OnLButtonDown(uint32_t, Point) {
    pressed_ = true;
    SetCapture();
    Invalidate(false);
}

void CBitmapButton::OnLButtonUp(uint32_t, Point point) {
    const bool wasPressed = pressed_;
    pressed_ = false;
    if (CaptureWindow() == this) ReleaseCapture();
    Invalidate(false);
    if (wasPressed && ClientRect().Contains(point)) Click();
}

void CBitmapButton::OnMouseMove(uint32_t, Point) {
    if (hovered_) return;
    hovered_ = true;
    TrackMouseLeave();
    Invalidate(false);
}

void CBitmapButton::OnMouseLeave() {
    hovered_ = false;
    Invalidate(false);
}
