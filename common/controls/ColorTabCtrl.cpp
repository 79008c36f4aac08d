/*
 * Paints one tab of the strip: the skin picture for its state stretched over the tab, then its
 * caption centred on top. DrawTab takes the caption from TabText and the font from TabFont, and
 * loads the skin file again at each call.
 */
#include "common/controls/ColorTabCtrl.h"

#include <optional>
#include <string>

#include "platform/ui/Bitmap.h"
#include "platform/ui/DrawStateSaver.h"
#include "platform/ui/StringTable.h"

using namespace platform::ui;

Font CColorTabCtrl::TabFont(int skinType) {
    Font font;
    font.height = 12;
    font.weight = skinType == 5 ? 600 : FW_NORMAL;
    font.face = "宋体";
    return font;
}

std::string CColorTabCtrl::TabText(int index) {
    return index == 0 ? LoadResourceString(kFirstTabString) : std::string("指标说明");
}

void CColorTabCtrl::DrawTab(DeviceContext& dc, const Rect& rect, int index, bool selected, int skinType) {
    if (index < 0) return;
    // Puts the edges in order, so a rectangle given with its sides swapped still has a positive
    // size.
    const Rect area{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
                    std::max(rect.top, rect.bottom)};
    const std::optional<Bitmap> skin =
        Bitmap::LoadFile(selected ? "IMAGE\\newstab\\p_Tab_bg_current.bmp" : "IMAGE\\newstab\\p_Tab_bg.bmp");
    if (!skin) return;
    dc.StretchBlt(area, *skin, Rect{0, 0, skin->Width(), skin->Height()}, SRCCOPY);
    DrawStateSaver saved(dc);
    dc.SetBkMode(TRANSPARENT);
    dc.SelectFont(TabFont(skinType));
    // The two pixels come off opposite ends, so the selected caption sits higher: in a tab 20 high
    // its text is centred at 9, the others' at 11.
    const Rect text = selected ? Rect{area.left, area.top, area.right, area.bottom - kEdgeHeight}
                               : Rect{area.left, area.top + kEdgeHeight, area.right, area.bottom};
    dc.SetTextColor(selected ? kSelectedText : Rgb(255, 255, 255));
    dc.DrawText(TabText(index), text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
