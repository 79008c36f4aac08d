#pragma once
// Where a page's panes lie, as its template stores them: the root holds the
// page frame's client rectangle, a split node the pane its splitter fills, a
// leaf its pane moved 2 pixels up and left. The two panes of a split tile it
// with the splitter's bar between them.
#include <string>
#include <utility>

#include "pages/Tree.h"
#include "platform/ui/Geometry.h"

// The two panes of `pane` split into rows (1) or columns (2), the first
// `firstSize` long (kept within the pane), the second taking the rest.
std::pair<platform::ui::Rect, platform::ui::Rect> SplitPaneRects(const platform::ui::Rect& pane, int splitType,
                                                                 int firstSize);
// What `node` stores when it shows in `pane`, and the pane its stored rectangle stands for.
platform::ui::Rect StoredPaneRect(const CTree& node, const platform::ui::Rect& pane);
platform::ui::Rect PaneOfStoredRect(const CTree& node);

// Lays out every node below the root from the root's rectangle and each
// first child's size, as the page frame builds its splitters from them.
void PlacePanes(CTree& root);

// The first node whose rectangle breaks the layout, said in words; empty
// when every pane lies where its splitter puts it.
std::string PaneLayoutFault(const CTree& root);
