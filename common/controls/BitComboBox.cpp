#include "common/controls/BitComboBox.h"

#include <optional>

#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"

using namespace platform::ui;

CBitComboBox::CBitComboBox() {
    m_Font.face = "宋体";
    m_Font.height = -12;
    m_Font.weight = 300;
}

void CBitComboBox::OnPaint(DeviceContext& dc) {
    // Read from their files at every paint; a missing end leaves the face
    // unpainted or without its text.
    const std::optional<Bitmap> left = Bitmap::LoadFile(kLeftPicture);
    if (!left) return;
    const Rect client = ClientRect();
    dc.BitBlt(0, 0, left->Width(), left->Height(), *left, 0, 0, SRCCOPY);
    const std::optional<Bitmap> right = Bitmap::LoadFile(kRightPicture);
    if (!right) return;
    dc.BitBlt(client.right - right->Width(), 0, right->Width(), right->Height(), *right, 0, 0, SRCCOPY);
    const std::optional<Bitmap> center = Bitmap::LoadFile(kCenterPicture);
    if (!center) return;
    dc.StretchBlt(Rect{left->Width(), 0, client.right - right->Width(), center->Height()}, *center,
                  Rect{0, 0, center->Width(), center->Height()}, SRCCOPY);
    const bool focused = HasFocus();
    dc.FillSolidRect(Rect{left->Width(), 4, client.right - right->Width(), client.bottom - 4},
                     focused ? kFocusBack : kNormalBack);
    const Font previous = dc.SelectFont(m_Font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(focused ? kFocusText : kNormalText);
    dc.DrawText(Text(), Rect{3, 4, client.right, client.bottom}, DT_LEFT | DT_SINGLELINE);
    dc.SelectFont(previous);
}

void CBitComboBox::OnSetFocus() {
    ComboBox::OnSetFocus();
    Invalidate(false);
}

void CBitComboBox::OnKillFocus() {
    ComboBox::OnKillFocus();
    Invalidate(false);
}
