#include "hkscreen/KelmLook.h"

#include "pages/ChildFrame.h"
#include "pages/SharedPalettes.h"

using platform::ui::ColorRef;

ColorRef KelmColour(int entry) { return KelmPalette()[static_cast<size_t>(entry)]; }

CPageColors& KelmLookOf(const platform::ui::Window& pane) {
    if (CChildFrame* page = CChildFrame::Holding(pane)) return page->m_Colors;
    return KelmLookOutsideFrames();
}

CPageColors& KelmLookOutsideFrames() {
    static CPageColors loose = [] {
        CPageColors look;
        look.ResetKelmFonts();
        return look;
    }();
    return loose;
}

ColorRef MoveColour(const CPageColors& look, double previous, double current) {
    if (current > previous) return look.m_KelmColor[kelm_text::kRise];
    if (current < previous) return look.m_KelmColor[kelm_text::kFall];
    return look.m_KelmColor[kelm_text::kUnchanged];
}
