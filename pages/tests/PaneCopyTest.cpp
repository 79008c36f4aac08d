// A copied quote list pasted into a pane's node.
#include <gtest/gtest.h>

#include "pages/PageViewType.h"
#include "pages/PaneCopy.h"
#include "pages/QuoteListColumns.h"

// The node starts with codes, a title and a width of its own, so the checks show that a paste
// replaces them and does not add to them.
TEST(PaneCopy, APasteKeepsOnlyTheKnownColumnsInCopyOrderWithTheirIds) {
    CTree node;
    node.m_nPageViewType = PageViewType::Blank;
    node.m_CodeList = {"OLD"};
    node.m_TitleList = {"旧"};
    node.m_nTitleWidth[0] = 55;
    const PaneCopy copy{{"00700", "HSI"}, {"最新价", "不认识", "代码", "涨跌幅"}};
    PastePaneCopy(node, copy, false);
    EXPECT_EQ(node.m_nPageViewType, PageViewType::QuoteList);
    EXPECT_EQ(node.m_CodeList, copy.codes);
    EXPECT_EQ(node.m_TitleList, (std::vector<std::string>{"最新价", "代码", "涨跌幅"}))
        << "a title the quote columns do not know is no column of the node";
    EXPECT_EQ(node.m_nTitleId[0], 7);
    // An id belongs to the title and not to its place: the unknown second title is dropped, 代码
    // moves up to slot 1 and brings id 1 with it. Slot 3, the first past the kept titles, holds
    // -1.
    EXPECT_EQ(node.m_nTitleId[1], 1);
    EXPECT_EQ(node.m_nTitleId[2], 21);
    EXPECT_EQ(node.m_nTitleId[3], -1);
    EXPECT_EQ(node.m_nTitleWidth[0], kUsualColumnWidth) << "a copy without widths gives the usual ones, not the node's";

    // Pasting again gives the same node.
    const std::vector<std::string> titles = node.m_TitleList;
    PastePaneCopy(node, copy, false);
    EXPECT_EQ(node.m_TitleList, titles);
    EXPECT_EQ(node.m_CodeList, copy.codes);
}

TEST(PaneCopy, EachPastedColumnKeepsTheWidthItWasCopiedWith) {
    CTree blank;  // a blank pane's widths are zero
    // Widths pair with titles by their place in the copy, before unknown titles are dropped. The
    // 50 goes away with its title, 代码 reads the 0 and gets the usual width, and 涨跌幅 keeps 90
    // although it lands in slot 2.
    const PaneCopy copy{{"00700"}, {"最新价", "不认识", "代码", "涨跌幅"}, {80, 50, 0, 90}};
    PastePaneCopy(blank, copy, false);
    ASSERT_EQ(blank.m_TitleList.size(), 3u);
    EXPECT_EQ(blank.m_nTitleWidth[0], 80);
    EXPECT_EQ(blank.m_nTitleWidth[1], kUsualColumnWidth) << "a width of nothing";
    EXPECT_EQ(blank.m_nTitleWidth[2], 90);
}

TEST(PaneCopy, AnEnlargedPaneTakesEveryTitleWithWidthsOfAHundredAndIdsInOrder) {
    CTree node;
    const PaneCopy copy{{"00700"}, {"最新价", "不认识"}};
    PastePaneCopy(node, copy, true);
    EXPECT_EQ(node.m_TitleList, copy.titles);
    // All the slots are filled, also those past the two titles, so no -1 marks the end of the
    // columns here.
    for (int i = 0; i < CTree::kTitleSlots; ++i) {
        EXPECT_EQ(node.m_nTitleWidth[static_cast<size_t>(i)], 100);
        EXPECT_EQ(node.m_nTitleId[static_cast<size_t>(i)], i);
    }
}

TEST(PaneCopy, OnlyQuoteListsBlankAndNewsPanesTakeAPaste) {
    // Runs over plain numbers, so it also covers some without a row, such as 0, 13, 14 and 29;
    // those must be refused too.
    for (int type = 0; type <= 32; ++type)
        EXPECT_EQ(AcceptsPaneCopy(type), type == PageViewType::Blank || type == PageViewType::QuoteList || type == PageViewType::News) << type;
}
