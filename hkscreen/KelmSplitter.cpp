/*
 * Sizes the two panes of a fixed-bar splitter from the tracks set beforehand.
 */
#include "hkscreen/KelmSplitter.h"

#include <algorithm>

#include "pages/SharedPalettes.h"

using namespace platform::ui;

int CKelmSplitter::OnCreate() {
    SetBarWidth(kBarGap);
    SetBarsFixed(true);
    SetBarColor(KelmPalette()[kSplitBarEntry]);
    return Splitter::OnCreate();
}

void CKelmSplitter::RecalcLayout() {
    SetBarColor(KelmPalette()[kSplitBarEntry]);
    if (PaneCount() != 2) return;
    const Rect client = ClientRect();
    const int length = Direction() == SplitDirection::SideBySide ? client.Width() : client.Height();
    const int room = std::max(0, length - kBarGap);
    const kelm_layout::Track& first = tracks_[0];
    // Capping at the room keeps the second size from going negative: a length of 153 leaves 150,
    // so an ideal of 200 gives 150 and 0.
    const int firstSize = first.ideal < first.minimum ? 0 : std::min(first.ideal, room);
    SetPaneSizes({firstSize, room - firstSize});
}
