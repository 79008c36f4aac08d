#pragma once
// A quote list's codes and columns copied from one pane and pasted into
// another, which becomes a quote list with them.
#include <string>
#include <vector>

#include "pages/Tree.h"

struct PaneCopy {
    std::vector<std::string> codes;
    std::vector<std::string> titles;
    std::vector<int> widths;  // of the titles, in pixels; a missing one is the usual width
};

// Whether a pane of `viewType` takes a pasted copy.
bool AcceptsPaneCopy(int viewType);

// Fills `node` as a quote list from the copy. Only the titles the quote
// columns know become the node's columns, each with its column id and
// width; on an
// enlarged page every title is taken, the widths 100 and the ids 0 to 69,
// for the list to work out again when it is built.
void PastePaneCopy(CTree& node, const PaneCopy& copy, bool enlarged);
