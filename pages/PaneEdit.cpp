/*
 * Edits the tree of panes: it splits a leaf into two halves, removes a leaf so that its sibling
 * takes over the place, and moves the content of one node into another. A node owns its children
 * through unique_ptr, while m_pParent points back without owning, so whoever moves a child must
 * also set that pointer. Removing a pane frees nodes, and pointers held to them are invalid
 * afterwards.
 */
#include "pages/PaneEdit.h"

#include <cstring>
#include <memory>
#include <utility>

#include "pages/PageViewType.h"
#include "market/DrawViewInfo.h"

namespace {

// The members a split and a delete copy one by one.
void CopyPlainMembers(CTree& to, const CTree& from) {
    to.m_strName = from.m_strName;
    to.m_nSortColumn = from.m_nSortColumn;
    to.m_nSelRow = from.m_nSelRow;
    to.m_nTodayStyle = from.m_nTodayStyle;
    to.m_nHtmlIndex = from.m_nHtmlIndex;
    to.m_nCountry = from.m_nCountry;
    to.m_strCalendarDate = from.m_strCalendarDate;
    to.m_lfFont = from.m_lfFont;
    to.m_bShowHScroll = from.m_bShowHScroll;
    to.m_bShowVScroll = from.m_bShowVScroll;
}

void CopyCode(CTree& to, const CTree& from) {
    std::memcpy(to.m_szCode, from.m_szCode, sizeof to.m_szCode);
    to.m_nCodeParam = from.m_nCodeParam;
    to.m_nDecimal = from.m_nDecimal;
}

// The chart's drawn objects travel with its chart data, whose lists own them.
void MoveChartData(CTree& to, CTree& from) { to.SetDrawViewInfo(from.TakeDrawViewInfo()); }

// The selected flags of `from`'s sub-categories, category by category over
// `to`'s, ending at the first category `from` does not hold.
void CopySelectedFlags(CTree& to, const CTree& from) {
    for (size_t big = 0; big < to.m_BigNewsCategory.size(); ++big) {
        if (big >= from.m_BigNewsCategory.size()) return;
        std::vector<tagNewsCategory>& target = to.m_BigNewsCategory[big].m_aSub;
        const std::vector<tagNewsCategory>& source = from.m_BigNewsCategory[big].m_aSub;
        // Flags are matched by position. If the target has five sub-categories and the source
        // three, the last two keep their own flags.
        for (size_t sub = 0; sub < target.size() && sub < source.size(); ++sub)
            target[sub].m_nSelected = source[sub].m_nSelected;
    }
}

std::unique_ptr<CTree> NewChild(CTree& parent, const platform::ui::Rect& rect, char digit) {
    auto child = std::make_unique<CTree>();
    child->m_pParent = &parent;
    child->m_rcPane = rect;
    // The child starts from its parent's key and then gets its own digit, '0' for the first child
    // and '1' for the second.
    std::memcpy(child->m_szKey, parent.m_szKey, sizeof child->m_szKey);
    CTree::ReplaceFirstAsterisk(child->m_szKey, digit);
    return child;
}

// Returns the owning pointer itself, so that the caller can replace the child. Whatever is not the
// first child is taken to be the second, so child must really belong to parent.
std::unique_ptr<CTree>& LinkOf(CTree& parent, const CTree& child) {
    return parent.m_pFirstChild.get() == &child ? parent.m_pFirstChild : parent.m_pSecondChild;
}

}  // namespace

CTree* FirstLeaf(CTree& node) {
    CTree* leaf = &node;
    while (leaf->m_pFirstChild) leaf = leaf->m_pFirstChild.get();
    return leaf;
}

bool SplitPane(CTree& pane, int splitType) {
    if (!pane.IsLeaf() || (splitType != kSplitRows && splitType != kSplitColumns)) return false;
    const platform::ui::Rect r = pane.m_rcPane;
    const bool rows = splitType == kSplitRows;
    // Both halves share this edge, leaving neither gap nor overlap. With top 0 and bottom 101 the
    // middle is 50, so the second half gets the odd pixel.
    const int middle = rows ? (r.top + r.bottom) / 2 : (r.left + r.right) / 2;
    auto first = NewChild(pane, rows ? platform::ui::Rect{r.left, r.top, r.right, middle}
                                     : platform::ui::Rect{r.left, r.top, middle, r.bottom}, '0');
    auto second = NewChild(pane, rows ? platform::ui::Rect{r.left, middle, r.right, r.bottom}
                                      : platform::ui::Rect{middle, r.top, r.right, r.bottom}, '1');
    first->m_nPageViewType = pane.m_nPageViewType;
    CopyPlainMembers(*first, pane);
    first->CopyFrom(pane);
    first->m_NewsTemplate.insert(first->m_NewsTemplate.end(), pane.m_NewsTemplate.begin(), pane.m_NewsTemplate.end());
    CopyCode(*first, pane);
    // The chart data moves rather than being copied, so the split pane no longer holds any. The
    // second child receives no content from the pane.
    MoveChartData(*first, pane);
    first->m_bActive = 1;
    pane.m_bActive = 0;
    pane.m_nSplitType = splitType;
    pane.m_nPageViewType = PageViewType::Blank;
    pane.m_pFirstChild = std::move(first);
    pane.m_pSecondChild = std::move(second);
    return true;
}

void MovePaneContent(CTree& to, CTree& from) {
    to.m_nPageViewType = from.m_nPageViewType;
    // Leaves from without its chart data, so from is meant to be discarded or refilled afterwards.
    MoveChartData(to, from);
    CopyPlainMembers(to, from);
    to.CopyFrom(from);
    CopyCode(to, from);
    CopySelectedFlags(to, from);
    to.m_strName = from.m_strName;
    to.m_NewsTemplate = from.m_NewsTemplate;
}

bool DeletePane(CTree& pane) {
    CTree* parent = pane.Parent();
    // The root has no parent and cannot be deleted, nor can a pane that is itself split.
    if (!parent || !pane.IsLeaf()) return false;
    const bool paneIsFirst = parent->m_pFirstChild.get() == &pane;
    // Holding the node here keeps pane valid until the function returns, when it is freed.
    std::unique_ptr<CTree> deleted = std::move(paneIsFirst ? parent->m_pFirstChild : parent->m_pSecondChild);
    std::unique_ptr<CTree> sibling = std::move(paneIsFirst ? parent->m_pSecondChild : parent->m_pFirstChild);
    deleted->m_pParent = nullptr;
    if (!sibling) return false;  // Unreachable: every split node has two children.
    sibling->m_pParent = nullptr;
    if (!sibling->IsLeaf()) {
        if (CTree* grand = parent->Parent()) {
            // The sibling and its sub-tree move up one level, keys unchanged.
            std::unique_ptr<CTree>& link = LinkOf(*grand, *parent);
            sibling->m_pParent = grand;
            // The reference is taken before the move empties sibling. It stays good because only
            // ownership changes hands, not the node's address.
            CTree& moved = *sibling;
            // The parent, now without children, is freed by the swap's old value.
            std::unique_ptr<CTree> gone = std::exchange(link, std::move(sibling));
            FirstLeaf(moved)->m_bActive = 1;
            return true;
        }
        // The root takes the sibling's children and split kind, keeping its own key.
        parent->m_nSplitType = sibling->m_nSplitType;
        // Taking both children leaves the sibling an empty shell, freed on return. Their back
        // pointers still name it and must be set to the parent first.
        parent->m_pFirstChild = std::move(sibling->m_pFirstChild);
        parent->m_pSecondChild = std::move(sibling->m_pSecondChild);
        parent->m_pFirstChild->m_pParent = parent;
        parent->m_pSecondChild->m_pParent = parent;
        FirstLeaf(*parent)->m_bActive = 1;
        return true;
    }
    // Both child links are already empty, so the parent becomes a leaf again with the sibling's
    // content, which has to be moved out before the sibling is freed on return.
    MovePaneContent(*parent, *sibling);
    parent->m_nSplitType = 0;
    parent->m_bActive = 1;
    return true;
}
