/*
 * Gives a pane its page frame's colours, or one shared set, built on first use, when no frame
 * holds it.
 */
#include "hkscreen/KelmPageColors.h"

#include "pages/ChildFrame.h"
#include "pages/SharedPalettes.h"

CPageColors& KelmPageColorsOf(const platform::ui::Window& pane) {
    if (CChildFrame* frame = CChildFrame::Holding(pane)) return frame->m_Colors;
    return KelmColorsOutsideFrames();
}

CPageColors& KelmColorsOutsideFrames() {
    static CPageColors outside = [] {
        CPageColors colours;
        colours.ResetKelmFonts();
        return colours;
    }();
    return outside;
}
