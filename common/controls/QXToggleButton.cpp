/*
 * Draws a button that stays up or down and flips at each left press. The state lives in m_bDown,
 * which DrawItem reads directly; OnPaint adds only the enabled and focus states and the client
 * rectangle. DrawItem works out the alignment first, then paints face, down panel, text and focus
 * frame over one another.
 */
#include "common/controls/QXToggleButton.h"

#include "common/controls/SkinPalette.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/DrawStateSaver.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/SystemColors.h"

using namespace platform::ui;

namespace {

// The text's place along one axis by the style's pair of alignment bits;
// both bits of the pair or none centre it.
struct AxisRule {
    uint32_t nearBit, farBit;
    int nearInset;  // in borders
    uint32_t farFormat, centreFormat;
};
constexpr AxisRule kAcross{BS_LEFT, BS_RIGHT, 4, DT_RIGHT, DT_CENTER};
constexpr AxisRule kDown{BS_TOP, BS_BOTTOM, 3, DT_BOTTOM, DT_VCENTER};

// Returns the text's offset along one axis and adds that axis's flags to format. With length 100,
// text 40 and border 1 on the kAcross axis, the near side gives 4, the far side 100 - 4 - 40 = 56
// and the centre 30. The near case adds no flag, as DT_LEFT and DT_TOP are zero.
int PlaceOnAxis(const AxisRule& rule, uint32_t style, int length, int text, int border, uint32_t& format) {
    const uint32_t bits = style & (rule.nearBit | rule.farBit);
    if (bits == rule.nearBit) return rule.nearInset * border;
    if (bits == rule.farBit) {
        format |= rule.farFormat;
        return length - 4 * border - text;
    }
    format |= rule.centreFormat;
    return (length - text) / 2;
}

}  // namespace

CQXToggleButton::CQXToggleButton() {
    m_font.height = -12;
    m_font.weight = FW_NORMAL;
    m_font.face = "宋体";
}

void CQXToggleButton::OnLButtonDown(uint32_t flags, Point point) {
    // Flipped ahead of the base handler, so that the handler already runs with the new state.
    m_bDown = !m_bDown;
    Invalidate();
    CBitmapButton::OnLButtonDown(flags, point);
}

void CQXToggleButton::OnPaint(DeviceContext& dc) {
    DrawItemInfo item;
    item.itemID = 0;
    item.rcItem = ClientRect();
    if (!IsEnabled()) item.itemState |= ODS_DISABLED;
    if (HasFocus()) item.itemState |= ODS_FOCUS;
    DrawItem(dc, item);
}

void CQXToggleButton::DrawItem(DeviceContext& dc, const DrawItemInfo& item) {
    DrawStateSaver saved(dc);
    dc.SelectFont(m_font);
    const Size border = BorderSize();
    dc.SetTextColor(GetSysColor((item.itemState & ODS_DISABLED) ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    dc.SetBkMode(TRANSPARENT);

    const Rect rect = item.rcItem;
    const std::string text = Text();
    const Size extent = dc.GetTextExtent(text);
    uint32_t format = (Style() & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
    // Both calls add to the same format, which DrawText needs later. The origin itself places only
    // the focus frame; the text is placed by the flags within textRect.
    const Point origin{PlaceOnAxis(kAcross, Style(), rect.Width(), extent.width, border.width, format),
                       PlaceOnAxis(kDown, Style(), rect.Height(), extent.height, border.height, format)};
    // A down button moves its text and focus frame by one border, right and down.
    const Size shift = m_bDown ? border : Size{0, 0};
    const Rect focus = Rect::FromSize(origin.x + shift.width, origin.y + shift.height, extent.width,
                                      extent.height)
                           .Inflate(border.width, border.height);

    const SkinPaletteColors& skin = SkinPalette();
    dc.FillSolidRect(rect, skin.buttonFace);
    dc.SetTextColor(m_bDown ? skin.downText : skin.upText);
    if (m_bDown) {
        // Past the bottom edge, as a selected tab joins what is under it.
        dc.SelectBrush(Brush::Solid(skin.downPanel));
        dc.SelectPen(Pen{PS_SOLID, 1, skin.downPanel});
        dc.RoundRect(Rect{rect.left + 3, rect.top + 3, rect.right - 3, rect.bottom + 3}, Size{3, 3});
    }
    const Rect textRect = rect.Inflate(-4 * border.width, -4 * border.height).Offset(shift.width, shift.height);
    dc.DrawText(text, textRect, format);
    if (item.itemState & ODS_FOCUS) dc.DrawFocusRect(focus);
}
