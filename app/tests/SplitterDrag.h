#pragma once
// A page splitter's bar dragged with the pointer, as a person drags it.
#include "pages/TalvoSplitter.h"
#include "platform/ui/TestSupport.h"

// The bar of the splitter between its two panes, moved `by` pixels along the
// split; the first pane's size afterwards.
inline int DragBar(CTalvoSplitter& splitter, int by) {
    using namespace platform::ui;
    const int first = splitter.PaneSizes().at(0);
    const bool sideBySide = splitter.Direction() == SplitDirection::SideBySide;
    const int along = first + CTalvoSplitter::kBarWidth / 2;
    const Rect client = splitter.ClientRect();
    const Point from = sideBySide ? Point{along, client.Height() / 2} : Point{client.Width() / 2, along};
    const Point to = sideBySide ? Point{along + by, from.y} : Point{from.x, along + by};
    DragPointer(splitter, from, to);
    ProcessPendingEvents();
    return splitter.PaneSizes().at(0);
}
