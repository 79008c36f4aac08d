#pragma once
// The shape changes of a page's tree: a pane split into two rows or two
// columns, a pane deleted so that its sibling takes its parent's place. They
// change nodes only; the page frame that shows the tree is built anew after.
#include "pages/Tree.h"

// Split kinds of a node (CTree::m_nSplitType).
inline constexpr int kSplitRows = 1;
inline constexpr int kSplitColumns = 2;

// Splits the leaf `pane` into rows or columns: its content goes to a new
// first child (the active pane), a blank second child takes the other half
// of its rectangle, and `pane` becomes a split node of the blank type.
// False, nothing changed, when `pane` is not a leaf or the kind is neither.
bool SplitPane(CTree& pane, int splitType);

// Deletes the leaf `pane`: its sibling, or the sibling's content when the
// sibling is a leaf, takes the parent's place, and a leaf of what moved up
// becomes active. False, nothing changed, for the root (a page of one pane).
bool DeletePane(CTree& pane);

// The content of the leaf `from` carried into `to` by a delete.
void MovePaneContent(CTree& to, CTree& from);

// The first leaf below `node`, following first children.
CTree* FirstLeaf(CTree& node);
