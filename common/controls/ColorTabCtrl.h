#pragma once
// The indicator parameter sheet's two-tab strip, each tab painted from a
// skin bitmap of the install folder: the first "参数属性表", every other
// "指标说明", whatever text the tab holds.
#include "platform/ui/DeviceContext.h"

class CColorTabCtrl {
public:
    static constexpr uint32_t kFirstTabString = 31537;
    static constexpr platform::ui::ColorRef kSelectedText = platform::ui::Rgb(27, 96, 101);
    static constexpr int kEdgeHeight = 2;

    // The tab's font: semi-bold under skin type 5.
    static platform::ui::Font TabFont(int skinType);
    static std::string TabText(int index);
    // Draws one tab; nothing for an index below 0 or a missing skin file.
    static void DrawTab(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect, int index, bool selected,
                        int skinType);
};
