/*
 * Lays out and paints the nick name and the text buttons in the menu bar's corner, and turns a
 * click on a button into a posted WM_SYSCOMMAND for the target window. LayOut alone sets the
 * rectangles, while painting, hit testing and ButtonRect only read them. A change to the nick name
 * therefore has to go through LayOut, which also asks for the repaint.
 */
#include "app/CaptionButtons.h"

#include "platform/ui/DeviceContext.h"
#include "platform/ui/Messaging.h"

using namespace platform::ui;

namespace {

constexpr ColorRef kFaceColor = Rgb(32, 35, 42);
constexpr ColorRef kButtonColor = Rgb(52, 56, 66);
constexpr ColorRef kTextColor = Rgb(220, 222, 228);
constexpr ColorRef kNickColor = Rgb(240, 200, 90);
constexpr int kPadding = 6;
constexpr int kGap = 2;

int TextWidth(std::string_view gbk) {
    Bitmap scratch(1, 1);
    DeviceContext dc(scratch);
    return gbk.empty() ? 0 : dc.GetTextExtent(gbk).width;
}

}  // namespace

bool CCaptionButtons::CreateButtons(MenuBar& bar, WindowHandle target) {
    m_pBar = &bar;
    m_hTarget = target;
    if (!Create(&bar, Rect{0, 0, 1, kHeight}, WS_CHILD | WS_VISIBLE)) return false;
    SetCursor(CursorShape::Hand);
    LayOut();
    return true;
}

void CCaptionButtons::SetNickName(std::string_view gbk) {
    m_strNickName = gbk;
    LayOut();
}

void CCaptionButtons::LayOut() {
    int x = kGap;
    const int nickWidth = TextWidth(m_strNickName);
    m_NickRect = Rect::FromSize(x, 0, nickWidth, kHeight);
    if (nickWidth > 0) x += nickWidth + kPadding;
    for (Item& item : m_Items) {
        // With no nick name and a text 24 wide, the first button is 24 + 12 = 36 wide at x 2, and
        // the next starts at 2 + 36 + 2 = 40.
        const int width = TextWidth(item.text) + 2 * kPadding;
        item.rect = Rect::FromSize(x, 2, width, kHeight - 4);
        x += width + kGap;
    }
    // A nick name set before CreateButtons only updates the rectangles, as there is no bar yet;
    // the LayOut call in CreateButtons then sizes the corner.
    if (m_pBar && Exists()) m_pBar->SetCornerWindow(*this, Size{x, kHeight});
    Invalidate();
}

Rect CCaptionButtons::ButtonRect(uint32_t id) const {
    for (const Item& item : m_Items)
        if (item.id == id) return item.rect;
    return Rect{};
}

bool CCaptionButtons::OnEraseBackground(DeviceContext& dc) {
    dc.FillSolidRect(ClientRect(), kFaceColor);
    return true;
}

void CCaptionButtons::OnPaint(DeviceContext& dc) {
    dc.SetBkMode(TRANSPARENT);
    if (!m_strNickName.empty()) {
        dc.SetTextColor(kNickColor);
        dc.DrawText(m_strNickName, m_NickRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    dc.SetTextColor(kTextColor);
    for (const Item& item : m_Items) {
        dc.FillSolidRect(item.rect, kButtonColor);
        dc.SetBkMode(TRANSPARENT);
        dc.DrawText(item.text, item.rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

void CCaptionButtons::OnLButtonUp(uint32_t flags, Point point) {
    // Posted: the login and registration dialogs run modally, not inside this click.
    for (const Item& item : m_Items)
        if (item.rect.Contains(point)) platform::ui::PostMessage(m_hTarget, WM_SYSCOMMAND, item.id, 0);
    Window::OnLButtonUp(flags, point);
}
