// Splitting and deleting panes on trees built in memory: the rectangles,
// keys and content each change leaves.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "pages/PageViewType.h"
#include "market/DrawViewInfo.h"
#include "pages/PaneEdit.h"
#include "pages/Tree.h"

using platform::ui::Rect;

namespace {

// The key is a fixed array without a terminator, so its length has to be given; reading it as a C
// string would run past its end.
std::string Key(const CTree& node) { return std::string(node.m_szKey, sizeof node.m_szKey); }

// A chart leaf of `code` with codes, columns, a template and both scroll flags off.
std::unique_ptr<CTree> ContentLeaf(const char* code, const Rect& rect) {
    auto leaf = std::make_unique<CTree>();
    leaf->m_nPageViewType = PageViewType::HistoryChart;
    leaf->m_rcPane = rect;
    leaf->m_bActive = 1;
    auto info = std::make_unique<CDrawViewInfo>();
    info->m_strCode = code;
    leaf->SetDrawViewInfo(std::move(info));
    leaf->m_CodeList = {code, "HSI"};
    leaf->m_TitleList = {"最新"};
    leaf->m_nTitleWidth[0] = 77;
    leaf->m_NewsTemplate.push_back(tag_news_template{1, "text", "name", {}});
    leaf->m_nHtmlIndex = 4;
    leaf->m_bShowHScroll = 0;
    leaf->m_bShowVScroll = 0;
    std::strncpy(leaf->m_szCode, code, sizeof leaf->m_szCode - 1);
    leaf->m_nDecimal = 3;
    // Has to come after SetDrawViewInfo, because the graphs live in the chart data and travel with
    // it when the content moves.
    AppendGraphs({GraphFields{}}, leaf->DrawViewInfo()->m_lstGraph);
    return leaf;
}

// The counterpart of ContentLeaf: it checks the values set there, so a field added to one belongs
// in the other. The rectangle and the active flag are left out, since they belong to the node's
// place in the tree and change when content moves.
void ExpectContentOf(const CTree& node, const char* code) {
    // A failed ASSERT leaves this helper but not the test that called it; it is here to guard the
    // reads through DrawViewInfo below.
    ASSERT_NE(node.DrawViewInfo(), nullptr);
    EXPECT_EQ(node.DrawViewInfo()->m_strCode, code);
    EXPECT_EQ(node.m_nPageViewType, PageViewType::HistoryChart);
    EXPECT_EQ(node.m_CodeList, (std::vector<std::string>{code, "HSI"}));
    EXPECT_EQ(node.m_TitleList, std::vector<std::string>{"最新"});
    EXPECT_EQ(node.m_nTitleWidth[0], 77);
    EXPECT_EQ(node.m_NewsTemplate.size(), 1u);
    EXPECT_EQ(node.m_nHtmlIndex, 4);
    EXPECT_EQ(node.m_bShowHScroll, 0);
    EXPECT_EQ(node.m_bShowVScroll, 0);
    EXPECT_STREQ(node.m_szCode, code);
    EXPECT_EQ(node.m_nDecimal, 3);
    EXPECT_EQ(node.DrawViewInfo()->m_lstGraph.size(), 1u);
}

}  // namespace

TEST(PaneEdit, ASplitHalvesThePaneByIntegerDivision) {
    struct Case {
        int kind;
        Rect pane, first, second;
    };
    // The middle edge is shared and no room is left for a bar: 0 to 801 is cut at 400, so the
    // second half gets the odd pixel. From -2 to 5 the cut is at 1, giving 3 and 4. A pane one
    // pixel high, 7 to 8, is cut at 7, which leaves the first half empty and is still a valid
    // split.
    const Case cases[] = {
        {kSplitColumns, {0, 0, 801, 601}, {0, 0, 400, 601}, {400, 0, 801, 601}},
        {kSplitRows, {0, 0, 801, 601}, {0, 0, 801, 300}, {0, 300, 801, 601}},
        {kSplitColumns, {-2, 10, 5, 20}, {-2, 10, 1, 20}, {1, 10, 5, 20}},
        {kSplitRows, {3, 7, 9, 8}, {3, 7, 9, 7}, {3, 7, 9, 8}},
    };
    for (const Case& c : cases) {
        CTree pane;
        pane.m_rcPane = c.pane;
        pane.m_bActive = 1;
        ASSERT_TRUE(SplitPane(pane, c.kind));
        EXPECT_EQ(pane.m_pFirstChild->m_rcPane, c.first) << c.kind;
        EXPECT_EQ(pane.m_pSecondChild->m_rcPane, c.second) << c.kind;
        EXPECT_EQ(pane.m_rcPane, c.pane) << "the split node keeps its rectangle";
        EXPECT_EQ(pane.m_nSplitType, c.kind);
    }
}

// The content is moved, not copied: afterwards the root is a bare Blank node that holds the split,
// and what it showed is found one level down.
TEST(PaneEdit, ASplitMovesTheContentToTheActiveFirstChildBesideABlankOne) {
    auto root = ContentLeaf("00700", {0, 0, 801, 601});
    ASSERT_TRUE(SplitPane(*root, kSplitRows));
    EXPECT_EQ(root->m_nPageViewType, PageViewType::Blank);
    EXPECT_EQ(root->m_bActive, 0);
    EXPECT_EQ(root->DrawViewInfo(), nullptr) << "the chart data moved";
    EXPECT_TRUE(root->m_CodeList.empty());
    EXPECT_EQ(root->DrawViewInfo(), nullptr) << "the drawn objects went with the chart data";
    ExpectContentOf(*root->m_pFirstChild, "00700");
    EXPECT_EQ(root->m_pFirstChild->m_bActive, 1);
    // The active flag goes down with the content, so a search from the root arrives at the pane
    // the user was in.
    EXPECT_EQ(SearchActive(root.get()), root->m_pFirstChild.get());
    const CTree& blank = *root->m_pSecondChild;
    EXPECT_EQ(blank.m_nPageViewType, PageViewType::Blank);
    EXPECT_EQ(blank.DrawViewInfo(), nullptr);
    EXPECT_TRUE(blank.m_CodeList.empty());
    EXPECT_EQ(blank.m_bActive, 0);
    EXPECT_EQ(root->m_pFirstChild->Parent(), root.get());
    EXPECT_EQ(blank.Parent(), root.get());
}

// The digits spell the path from the root, 0 for a first child and 1 for a second. Under
// "0***********" the first asterisk is at index 1, which gives "00**********" and "01**********".
// Once all twelve places are digits, both children share the parent's key and it no longer tells
// them apart.
TEST(PaneEdit, AChildsKeyIsItsParentsWithTheFirstAsteriskMadeItsDigit) {
    struct Case {
        const char* parent;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {"************", "0***********", "1***********"},  // a new page's root
        {"0***********", "00**********", "01**********"},  // a page read from a template
        {"010101010101", "010101010101", "010101010101"},  // no '*' left: the key unchanged
    };
    for (const Case& c : cases) {
        CTree pane;
        // Copies the twelve characters without the terminator, for which the array has no room.
        std::memcpy(pane.m_szKey, c.parent, 12);
        ASSERT_TRUE(SplitPane(pane, kSplitColumns));
        EXPECT_EQ(Key(*pane.m_pFirstChild), c.first);
        EXPECT_EQ(Key(*pane.m_pSecondChild), c.second);
        EXPECT_EQ(Key(pane), c.parent);
    }
}

TEST(PaneEdit, OnlyALeafSplitsAndOnlyIntoRowsOrColumns) {
    CTree pane;
    // A refused split must leave the node untouched, which the leaf check two lines below
    // confirms.
    EXPECT_FALSE(SplitPane(pane, 0));
    EXPECT_FALSE(SplitPane(pane, 3));
    EXPECT_TRUE(pane.IsLeaf());
    ASSERT_TRUE(SplitPane(pane, kSplitRows));
    EXPECT_FALSE(SplitPane(pane, kSplitRows)) << "a split node is no pane";
}

TEST(PaneEdit, DeletingTheRootIsRefusedAndLeavesThePage) {
    auto root = ContentLeaf("00700", {0, 0, 10, 10});
    // The root has no sibling that could take over its room, so the call answers false and changes
    // nothing.
    EXPECT_FALSE(DeletePane(*root));
    ExpectContentOf(*root, "00700");
}

TEST(PaneEdit, DeletingTheSecondPaneLeavesTheRootShowingTheFirstPanesContent) {
    auto root = ContentLeaf("00700", {0, 0, 801, 601});
    ASSERT_TRUE(SplitPane(*root, kSplitColumns));
    // Moves the active flag to the pane about to be deleted, to show that the root becomes active
    // even when the surviving pane was not.
    root->m_pFirstChild->m_bActive = 0;
    root->m_pSecondChild->m_bActive = 1;
    // The split had moved the content into the first child; with its sibling gone that content
    // returns to the root, which becomes a leaf again with split type 0.
    ASSERT_TRUE(DeletePane(*root->m_pSecondChild));
    EXPECT_TRUE(root->IsLeaf());
    EXPECT_EQ(root->m_nSplitType, 0);
    EXPECT_EQ(root->m_bActive, 1);
    ExpectContentOf(*root, "00700");
    EXPECT_EQ(Key(*root), "************") << "the root keeps its key";
}

TEST(PaneEdit, ASplitSiblingMovesUpWithItsKeysAndItsFirstLeafBecomesActive) {
    // root: columns (left leaf, P); P: rows (A, B); B: columns (B0: rows (x, y), B1).
    CTree root;
    // Gives the root the key "0***********", so P gets "01", B "011", B0 "0110" and x "01100",
    // each padded with asterisks.
    AssignNodeKeys(root);
    ASSERT_TRUE(SplitPane(root, kSplitColumns));
    CTree& p = *root.m_pSecondChild;
    ASSERT_TRUE(SplitPane(p, kSplitRows));
    CTree& b = *p.m_pSecondChild;
    ASSERT_TRUE(SplitPane(b, kSplitColumns));
    ASSERT_TRUE(SplitPane(*b.m_pFirstChild, kSplitRows));
    // Clears the flags left by the splits, so that the active leaf found after the delete can come
    // just from the delete.
    ForEachNode(&root, [](CTree& node) { node.m_bActive = 0; });
    CTree* a = p.m_pFirstChild.get();
    a->m_bActive = 1;
    CTree* bNode = &b;
    CTree* firstLeafOfB = b.m_pFirstChild->m_pFirstChild.get();
    // Read before the delete as the values to compare with. B rises to the place of P but keeps
    // "011", so after a delete a key can be longer than the node's depth suggests.
    const std::string bKey = Key(b), leafKey = Key(*firstLeafOfB);

    ASSERT_TRUE(DeletePane(*a));
    EXPECT_EQ(root.m_pSecondChild.get(), bNode) << "the sibling took the parent's place";
    EXPECT_EQ(bNode->Parent(), &root);
    EXPECT_EQ(Key(*bNode), bKey);
    EXPECT_EQ(Key(*firstLeafOfB), leafKey);
    EXPECT_EQ(SearchActive(&root), firstLeafOfB);
}

// Here the parent of the deleted pane is the root, which stays in place. Instead of being replaced
// by the sibling, as an inner node is, it takes over the sibling's two children and its split
// kind.
TEST(PaneEdit, ASplitSiblingOfAPaneUnderTheRootGivesTheRootItsChildren) {
    CTree root;
    AssignNodeKeys(root);
    ASSERT_TRUE(SplitPane(root, kSplitRows));
    CTree& b = *root.m_pSecondChild;
    ASSERT_TRUE(SplitPane(b, kSplitColumns));
    // Plain pointers to the grandchildren are taken first, because the tree no longer reaches them
    // through b afterwards. Comparing them shows that the same nodes moved up, with new parents.
    CTree* b0 = b.m_pFirstChild.get();
    CTree* b1 = b.m_pSecondChild.get();
    ForEachNode(&root, [](CTree& node) { node.m_bActive = 0; });
    root.m_pFirstChild->m_bActive = 1;

    ASSERT_TRUE(DeletePane(*root.m_pFirstChild));
    EXPECT_EQ(root.m_nSplitType, kSplitColumns) << "the root takes the sibling's split kind";
    EXPECT_EQ(root.m_pFirstChild.get(), b0);
    EXPECT_EQ(root.m_pSecondChild.get(), b1);
    EXPECT_EQ(b0->Parent(), &root);
    EXPECT_EQ(b1->Parent(), &root);
    EXPECT_EQ(Key(root), "0***********");
    EXPECT_EQ(SearchActive(&root), b0);
}

TEST(PaneEdit, ADeleteCarriesOnlyTheSubCategoryFlagsBothNodesHold) {
    tagBigNewsCategory big{'A', 1, "A", {{'a', 0, "a"}, {'b', 0, "b"}}};
    CTree parent, sibling;
    // Both entries are copies made before the next line cuts the list, so the parent keeps two
    // sub-categories in each while the sibling has one category with one sub-category, selected.
    parent.m_BigNewsCategory = {big, big};
    big.m_aSub = {{'a', 1, "a"}};
    sibling.m_BigNewsCategory = {big};
    // Content goes from the second argument to the first. The selected flag of 'a' is carried over
    // as 1; 'b' has no partner in the sibling and keeps its 0.
    MovePaneContent(parent, sibling);
    EXPECT_EQ(parent.m_BigNewsCategory[0].m_aSub[0].m_nSelected, 1);
    EXPECT_EQ(parent.m_BigNewsCategory[0].m_aSub[1].m_nSelected, 0) << "the sibling holds no second sub-category";
    EXPECT_EQ(parent.m_BigNewsCategory.size(), 2u) << "the parent keeps its categories";
}
