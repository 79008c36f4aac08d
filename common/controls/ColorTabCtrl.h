#pragma once
// The indicator parameter sheet's two-tab strip, each tab painted from a
// skin bitmap of the install folder: the first "参数属性表", every other
// "指标说明", whatever text the tab holds.
#include "platform/ui/DeviceContext.h"
#include "platform/ui/PropertySheet.h"

class CColorTabCtrl : public platform::ui::TabItemPainter {
public:
    explicit CColorTabCtrl(int skinType = 0) : m_nSkinType(skinType) {}
    void SetSkinType(int skinType) { m_nSkinType = skinType; }
    // The shown sheet's tab strip is drawn by this control from now on;
    // false when the sheet is not shown. The control outlives the sheet's window.
    bool SubclassTab(platform::ui::PropertySheet& sheet) { return sheet.SetTabPainter(this); }
    void DrawTabItem(platform::ui::DeviceContext& dc, const platform::ui::DrawItemInfo& item) override {
        DrawTab(dc, item.rcItem, item.itemID, (item.itemState & platform::ui::ODS_SELECTED) != 0, m_nSkinType);
    }

    static constexpr uint32_t kFirstTabString = 31537;
    static constexpr platform::ui::ColorRef kSelectedText = platform::ui::Rgb(27, 96, 101);
    static constexpr int kEdgeHeight = 2;

    // The tab's font: semi-bold under skin type 5.
    static platform::ui::Font TabFont(int skinType);
    static std::string TabText(int index);
    // Draws one tab; nothing for an index below 0 or a missing skin file.
    static void DrawTab(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect, int index, bool selected,
                        int skinType);

private:
    int m_nSkinType;
};
