#include "common/controls/BitmapButton.h"

#include "platform/ui/DeviceContext.h"
#include "platform/ui/NumberedBitmap.h"

using namespace platform::ui;

namespace {

// NOTE: the pictures 625 to 636 are faces without a caption (arrows' and
// list buttons' faces), shared by dialogs whose buttons say different things
// ("上移", "上移一位", "全选" ...): each button writes its own caption on them.
bool IsPlainFace(uint32_t id) { return id >= 625 && id <= 636; }

}  // namespace

Bitmap CBitmapButton::Captioned(const Bitmap& face) const {
    const Rect client = ClientRect();
    const Size size = client.IsEmpty() ? face.Extent() : Size{client.Width(), client.Height()};
    Bitmap captioned(size.width, size.height);
    DeviceContext dc(captioned);
    dc.StretchBlt(Rect{0, 0, size.width, size.height}, face, Rect{0, 0, face.Width(), face.Height()}, SRCCOPY);
    dc.SelectFont(GetFont());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(Rgb(255, 255, 255));
    dc.DrawText(Window::Text(), Rect{0, 0, size.width, size.height}, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    return captioned;
}

bool CBitmapButton::LoadBitmaps(uint32_t up, uint32_t down, uint32_t disabled) {
    std::optional<Bitmap> upPicture = LoadNumberedBitmap(up);
    hasBitmaps_ = upPicture.has_value();
    if (!upPicture) return false;
    std::optional<Bitmap> downPicture = down ? LoadNumberedBitmap(down) : std::nullopt;
    std::optional<Bitmap> disabledPicture = disabled ? LoadNumberedBitmap(disabled) : std::nullopt;
    if (IsPlainFace(up)) {
        upPicture = Captioned(*upPicture);
        if (downPicture) downPicture = Captioned(*downPicture);
        if (disabledPicture) disabledPicture = Captioned(*disabledPicture);
    }
    SetBitmaps(*upPicture, downPicture.value_or(*upPicture), disabledPicture);
    return true;
}
