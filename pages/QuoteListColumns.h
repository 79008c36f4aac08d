#pragma once
// The columns a pane gets when it becomes a quote list without columns of
// its own: the usual titles, each as wide as a price needs.
#include "pages/Tree.h"

inline constexpr int kUsualColumnWidth = 72;

// Gives `node` the usual columns when it has none; keeps the ones it has.
void GiveUsualColumns(CTree& node);
