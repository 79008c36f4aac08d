/*
 * Turns a page's split tree into rectangles, and checks stored rectangles by the same arithmetic.
 * Both jobs walk down from the root and take the first child's stored size as the splitter's
 * position, so the second child's own size never counts. Leaves below the root are stored shifted,
 * so the walks compute with unshifted panes and convert only where a node is read or written.
 */
#include "pages/PaneLayout.h"

#include <algorithm>
#include <cstring>

#include "common/FieldText.h"
#include "pages/PaneEdit.h"
#include "pages/TalvoSplitter.h"

using platform::ui::Rect;

namespace {

constexpr int kLeafShift = 2;

bool IsRoot(const CTree& node) { return node.Parent() == nullptr; }

std::string Describe(const Rect& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

std::string NodeName(const CTree& node) {
    return std::string(FixedFieldText(node.m_szKey, sizeof node.m_szKey));
}

// The leaf shift moves both edges alike, so the stored size is already the pane's size. The first
// child must exist; both callers check that before they ask.
int FirstSizeOf(const CTree& split) {
    const Rect first = split.m_pFirstChild->m_rcPane;
    return split.m_nSplitType == kSplitRows ? first.Height() : first.Width();
}

void Place(CTree& node, const Rect& pane) {
    if (node.IsLeaf() || !node.m_pFirstChild || !node.m_pSecondChild) return;
    // The first child's old size has to be read before its rectangle is overwritten below.
    const auto [first, second] = SplitPaneRects(pane, node.m_nSplitType, FirstSizeOf(node));
    node.m_pFirstChild->m_rcPane = StoredPaneRect(*node.m_pFirstChild, first);
    node.m_pSecondChild->m_rcPane = StoredPaneRect(*node.m_pSecondChild, second);
    // The recursion gets the unshifted pane, since a child that is itself a split must fill all of
    // it.
    Place(*node.m_pFirstChild, first);
    Place(*node.m_pSecondChild, second);
}

std::string FaultBelow(const CTree& node) {
    if (node.IsLeaf()) return {};
    const std::string name = NodeName(node);
    if (!node.m_pFirstChild || !node.m_pSecondChild) return "split node " + name + " lacks a child";
    if (node.m_nSplitType != kSplitRows && node.m_nSplitType != kSplitColumns)
        return "split node " + name + " splits neither into rows nor columns";
    const Rect pane = PaneOfStoredRect(node);
    const Rect first = PaneOfStoredRect(*node.m_pFirstChild);
    const Rect second = PaneOfStoredRect(*node.m_pSecondChild);
    const auto [wantFirst, wantSecond] = SplitPaneRects(pane, node.m_nSplitType, FirstSizeOf(node));
    if (first != wantFirst || second != wantSecond)
        return "the panes of " + name + " " + Describe(pane) + " are " + Describe(first) + " and " +
               Describe(second) + " where its splitter puts " + Describe(wantFirst) + " and " +
               Describe(wantSecond);
    // Children are looked at only once their parent's split is right, the first child's subtree
    // before the second's.
    if (std::string fault = FaultBelow(*node.m_pFirstChild); !fault.empty()) return fault;
    return FaultBelow(*node.m_pSecondChild);
}

}  // namespace

std::pair<Rect, Rect> SplitPaneRects(const Rect& pane, int splitType, int firstSize) {
    const bool rows = splitType == kSplitRows;
    const int start = rows ? pane.top : pane.left;
    const int end = rows ? pane.bottom : pane.right;
    // With a pane from 0 to 100, a bar of, say, 4 and a first size of 150, the room is 96: the
    // first pane ends at 96 and the second is empty at 100. A pane narrower than the bar leaves no
    // room, and both come out empty.
    const int room = std::max(0, end - start - CTalvoSplitter::kBarWidth);
    const int firstEnd = start + std::clamp(firstSize, 0, room);
    const int secondStart = std::min(end, firstEnd + CTalvoSplitter::kBarWidth);
    if (rows) return {Rect{pane.left, start, pane.right, firstEnd}, Rect{pane.left, secondStart, pane.right, end}};
    return {Rect{start, pane.top, firstEnd, pane.bottom}, Rect{secondStart, pane.top, end, pane.bottom}};
}

// A root that is also a leaf keeps the client rectangle unshifted. For other leaves the pane
// (10,10,50,50) is stored as (8,8,48,48), and PaneOfStoredRect undoes exactly that.
Rect StoredPaneRect(const CTree& node, const Rect& pane) {
    return node.IsLeaf() && !IsRoot(node) ? pane.Offset(-kLeafShift, -kLeafShift) : pane;
}

Rect PaneOfStoredRect(const CTree& node) {
    return node.IsLeaf() && !IsRoot(node) ? node.m_rcPane.Offset(kLeafShift, kLeafShift) : node.m_rcPane;
}

void PlacePanes(CTree& root) { Place(root, root.m_rcPane); }

std::string PaneLayoutFault(const CTree& root) {
    if (root.m_rcPane.Width() < 0 || root.m_rcPane.Height() < 0)
        return "the root " + Describe(root.m_rcPane) + " has no size";
    return FaultBelow(root);
}
