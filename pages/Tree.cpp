/*
 * Keeps the pane tree of a page: ownership, parent links, the active pane, node keys and the chart
 * data a leaf carries, and also the page's back and forward history. Children are owned from the
 * top down while parent links are raw pointers, so AdoptChildren and the destructor keep the two
 * in step. Questions about a pane's kind are answered by looking up its view type in the page view
 * table. Activation works on the whole page by climbing to the root and searching down from there.
 */
#include "pages/Tree.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "pages/PageViewType.h"
#include "market/DrawViewInfo.h"
#include "pages/PageViews.h"

CTree::CTree() {
    m_nPageViewType = PageViewType::Blank;
    m_lfFont.face = "arial bold";
    m_lfFont.height = -15;
    m_lfFont.weight = 400;
    // Fills all twelve characters and leaves no terminating zero, so the key must be handled by
    // its size and not as a C string.
    std::memset(m_szKey, '*', sizeof m_szKey);
    m_nTitleId.fill(-1);
    m_nTitleWidth.fill(0);
}

PaneChart CTree::PaneOfChart() const {
    const PageViewRow* row = PageViewRowOf(m_nPageViewType);
    return row ? row->chart : PaneChart{};
}

void CTree::ShowInstead(ChartScreen screen) { m_nPageViewType = PageViewTypeOf(screen); }

QuoteListKind CTree::ListOfPane() const {
    const PageViewRow* row = PageViewRowOf(m_nPageViewType);
    return row ? row->list : QuoteListKind::None;
}

CTree::~CTree() {
    // The base's raw pointer is cleared before the data it points at is freed; the children's
    // parent links are likewise cut before their destructors run.
    m_pViewInfo = nullptr;
    m_pDrawViewInfo.reset();
    if (m_pFirstChild) m_pFirstChild->m_pParent = nullptr;
    if (m_pSecondChild) m_pSecondChild->m_pParent = nullptr;
    m_pFirstChild.reset();
    m_pSecondChild.reset();
    m_pView = nullptr;
    m_pDownLoadView = nullptr;
}

void CTree::SetDrawViewInfo(std::unique_ptr<CDrawViewInfo> info) {
    m_pDrawViewInfo = std::move(info);
    m_pViewInfo = m_pDrawViewInfo.get();
}

std::unique_ptr<CDrawViewInfo> CTree::TakeDrawViewInfo() {
    m_pViewInfo = nullptr;
    return std::move(m_pDrawViewInfo);
}

// The source must be another node: its lists are cleared after the move, so copying a node onto
// itself would lose them.
CTree& CTree::CopyFrom(CTree& source) {
    m_CodeList = std::move(source.m_CodeList);
    source.m_CodeList.clear();
    m_TitleList = std::move(source.m_TitleList);
    source.m_TitleList.clear();
    m_nTitleId = source.m_nTitleId;
    m_nTitleWidth = source.m_nTitleWidth;
    m_nListMode = source.m_nListMode;
    return *this;
}

bool CTree::ReplaceFirstAsterisk(char (&key)[12], char digit) {
    for (char& c : key)
        if (c == '*') {
            c = digit;
            return true;
        }
    return false;
}

CTree& PageRoot(CTree& node) {
    CTree* root = &node;
    while (root->Parent()) root = root->Parent();
    return *root;
}

CTree* SearchActive(CTree* node) {
    if (!node) return nullptr;
    // The node is tested before its children, so if several are marked active the first in
    // pre-order wins.
    if (node->m_bActive == 1) return node;
    if (CTree* found = SearchActive(node->m_pFirstChild.get())) return found;
    return SearchActive(node->m_pSecondChild.get());
}

void CTree::MakeActivePane() {
    // The old mark goes first, since the search stops at the first active node and would otherwise
    // keep finding an earlier pane. The cast holds because ActivePaneOfPage returns a CTree here.
    if (CTree* active = static_cast<CTree*>(ActivePaneOfPage())) active->m_bActive = 0;
    m_bActive = 1;
}

void CTree::TakeCode(std::string_view code, int decimals) {
    std::memset(m_szCode, 0, sizeof m_szCode);
    // At most six characters are copied, so the seventh stays zero and ends the string; "12345678"
    // is kept as "123456".
    std::memcpy(m_szCode, code.data(), std::min<size_t>(code.size(), 6));
    m_nDecimal = decimals;
}

CChartNode* CTree::ActivePaneOfPage() {
    CTree* root = this;
    while (root->Parent()) root = root->Parent();
    return SearchActive(root);
}

namespace {

void AssignChildKeys(CTree& node) {
    for (auto [child, digit] : {std::pair{node.m_pFirstChild.get(), '0'}, std::pair{node.m_pSecondChild.get(), '1'}}) {
        if (!child) continue;
        std::memcpy(child->m_szKey, node.m_szKey, sizeof node.m_szKey);
        // From a root "0***********" the first child gets "00**********" and that child's second
        // child "001*********". The eleven '*' of the root give distinct keys for eleven levels
        // below it.
        CTree::ReplaceFirstAsterisk(child->m_szKey, digit);
        AssignChildKeys(*child);
    }
}

}  // namespace

void AssignNodeKeys(CTree& root) {
    std::memset(root.m_szKey, '*', sizeof root.m_szKey);
    root.m_szKey[0] = '0';
    AssignChildKeys(root);
}

void ForEachNode(CTree* node, const std::function<void(CTree&)>& visit) {
    if (!node) return;
    // The visit comes before the children are read, so it may replace them, but it must not
    // destroy the node itself.
    visit(*node);
    ForEachNode(node->m_pFirstChild.get(), visit);
    ForEachNode(node->m_pSecondChild.get(), visit);
}

// Both sub-trees must be non-null, as their parent links are set without a check. Children the
// node already owned are destroyed when the new ones are moved in.
void AdoptChildren(CTree& node, int splitType, std::unique_ptr<CTree> first, std::unique_ptr<CTree> second) {
    node.m_nSplitType = splitType;
    first->m_pParent = &node;
    second->m_pParent = &node;
    node.m_pFirstChild = std::move(first);
    node.m_pSecondChild = std::move(second);
}

namespace {

bool PushLimited(std::list<std::unique_ptr<CTptContent>>& list, std::unique_ptr<CTptContent> image) {
    if (!image) return false;
    // A full list drops its oldest image first: the 51st push removes the first one and the size
    // stays at 50.
    if (list.size() >= CTreeList::kHistoryLimit) list.pop_front();
    list.push_back(std::move(image));
    return true;
}

std::unique_ptr<CTptContent> PopNewest(std::list<std::unique_ptr<CTptContent>>& list) {
    if (list.empty()) return nullptr;
    // The image is moved out before its list entry is removed, so the caller owns it; an empty
    // list gives null.
    std::unique_ptr<CTptContent> image = std::move(list.back());
    list.pop_back();
    return image;
}

}  // namespace

bool CTreeList::PushBack(std::unique_ptr<CTptContent> image) { return PushLimited(m_BackList, std::move(image)); }
bool CTreeList::PushForward(std::unique_ptr<CTptContent> image) { return PushLimited(m_ForwardList, std::move(image)); }
std::unique_ptr<CTptContent> CTreeList::PopBack() { return PopNewest(m_BackList); }
std::unique_ptr<CTptContent> CTreeList::PopForward() { return PopNewest(m_ForwardList); }
