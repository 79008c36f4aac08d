// The TQ page (root view type 24): it builds nothing without its first TQ
// code in the store, its chart cells open on that code with their own
// cycles and first sizes, and its cell types stay empty on other pages.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "chart/DrawGraphView.h"
#include "pages/PageViewType.h"
#include "market/DrawViewInfo.h"
#include "market/Records.h"
#include "market/tests/StoreFixture.h"
#include "pages/ChildFrame.h"
#include "chart/PaneView.h"
#include "pages/PageViewMakers.h"
#include "pages/TQLayout.h"
#include "pages/TalvoSplitter.h"
#include "pages/Tree.h"
#include "platform/IniFile.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

// Its own window serves as the pane, and every binding is accepted, so a page with a code list
// cell can be laid out without the list's data.
class PlainPane : public Window, public PaneView {
public:
    Window& PaneWindow() override { return *this; }
    bool BindPane(const PaneBinding&) override { return true; }
};

// Each leaf gets the same 500 x 350 rectangle wherever it sits. The chart height expected below,
// 326, follows from the 700-high page instead.
std::unique_ptr<CTree> Leaf(int type) {
    auto node = std::make_unique<CTree>();
    node->m_nPageViewType = type;
    node->m_rcPane = {0, 0, 500, 350};
    return node;
}

// The raw parent pointers are set before the moves, because `first` and `second` are null
// afterwards. The node then owns both children, so dropping the root frees the whole tree. In
// these pages split 2 puts the panes side by side and split 1 stacks them.
std::unique_ptr<CTree> Split(int splitType, std::unique_ptr<CTree> first, std::unique_ptr<CTree> second, int type = PageViewType::Blank) {
    auto node = Leaf(type);
    node->m_nSplitType = splitType;
    first->m_pParent = node.get();
    second->m_pParent = node.get();
    node->m_pFirstChild = std::move(first);
    node->m_pSecondChild = std::move(second);
    return node;
}

// Gold and copper of Shanghai in the store; a page frame 1000 x 700.
class TQLayoutTest : public StoreFixture {
protected:
    void SetUp() override {
        EnsureTestApplication();
        // The code book and the exchange's file have to be on disk before InitNewTik loads the
        // store.
        WriteLines("CODE\\CODEBOOK.DAT", {CodeBookLine("SHFE", "上期所", 1)});
        WriteLines("CODE\\SHFE.DAT", {Instrument("SHFE", "AU", "黄金"), Instrument("SHFE", "CU", "铜")});
        AllowMarkets("1;");
        ASSERT_EQ(store.InitNewTik(), 1);
        ASSERT_TRUE(host.Create(nullptr, Rect{0, 0, 1000, 700}, WS_POPUP));
        host.Show(ShowCommand::Show);
        // The code list is made above the pages; a plain window stands in for it.
        PageViewMakers::Get().panes[PageViewType::TQCodeList] = [](CTree&, CTree&, CDrawGraphDoc*, Window* parent,
                                                                   const Rect& rect) -> PaneView* {
            // The window deletes itself once created, so release() hands it over. If Create fails,
            // the unique_ptr still owns the object and frees it.
            auto list = std::make_unique<PlainPane>();
            list->SetLifetime(Window::Lifetime::DeletedWithWindow);
            return list->Create(parent, rect) ? list.release() : nullptr;
        };
    }
    void TearDown() override {
        PageViewMakers::Get().panes.erase(PageViewType::TQCodeList);
        frame.reset();
        host.Destroy();
        ProcessPendingEvents();
    }
    // The TQ page: the time-sharing chart over the day chart, beside the code list.
    CChildFrame& BuildTQPage(const std::string& stockCodes, int rootType = PageViewType::TQRoot) {
        // The setting is written before the frame is created, since the page takes its first code
        // from it while it is being built.
        platform::ProfileWriteString("setup.ini", "TQSTOCK", "StockCode", stockCodes);
        root = Split(2, Split(1, Leaf(PageViewType::TQTimeSharingChart), Leaf(PageViewType::TQDayChart)), Leaf(PageViewType::TQCodeList), rootType);
        root->m_pFirstChild->m_pFirstChild->m_bActive = 1;
        frame = std::make_unique<CChildFrame>();
        EXPECT_TRUE(frame->Create("TQ", WS_CHILD | WS_VISIBLE, Rect{0, 0, 1000, 700}, &host, root.get(), nullptr));
        return *frame;
    }
    CTree* TimeNode() const { return root->m_pFirstChild->m_pFirstChild.get(); }
    CTree* DayNode() const { return root->m_pFirstChild->m_pSecondChild.get(); }

    Window host;
    std::unique_ptr<CTree> root;
    std::unique_ptr<CChildFrame> frame;
};

}  // namespace

TEST_F(TQLayoutTest, ThePageBuildsNothingWhenTheStoreDoesNotKnowItsFirstCode) {
    // The first code is the text before the first comma. "AU" is in the store but has no comma,
    // and ",AU," has an empty first code, so neither builds a page; a known second code does not
    // help "NOSUCH,AU,".
    for (const char* codes : {"NOSUCH,AU,", "AU", ",AU,", ""}) {
        CChildFrame& page = BuildTQPage(codes);
        EXPECT_EQ(page.SplitterCount(), 0) << codes;
        EXPECT_EQ(page.ViewOf(TimeNode()), nullptr) << codes;
    }
}

TEST_F(TQLayoutTest, TheChartCellsOpenOnTheFirstCodeEachOnItsCycleTheTimeSharingOneHalfTheHeight) {
    // CU comes first here although AU is first in the store, so the order of the setting decides.
    CChildFrame& page = BuildTQPage("CU,AU,");
    auto* time = dynamic_cast<CDrawGraphView*>(page.ViewOf(TimeNode()));
    auto* day = dynamic_cast<CDrawGraphView*>(page.ViewOf(DayNode()));
    ASSERT_NE(time, nullptr);
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(TimeNode()->DrawViewInfo()->m_strCode, "CU");
    EXPECT_EQ(TimeNode()->DrawViewInfo()->m_nCycle, DATATYPE_TIME_SHARING);
    EXPECT_EQ(DayNode()->DrawViewInfo()->m_strCode, "CU");
    EXPECT_EQ(DayNode()->DrawViewInfo()->m_nCycle, DATATYPE_DAY);
    EXPECT_EQ(TimeNode()->m_pView, time) << "both cells are their nodes' views";
    EXPECT_EQ(DayNode()->m_pView, day);
    EXPECT_EQ(time->ClientRect().Height(), (700 - 48) / 2) << "the page's height less its bands, halved";
}

TEST_F(TQLayoutTest, TheTQCellTypesLeaveTheirPanesEmptyOnAnyOtherPage) {
    // The same tree under root type 1 still gets a splitter for each of its two split nodes; only
    // the chart cells stay empty.
    CChildFrame& page = BuildTQPage("CU,", 1);
    EXPECT_EQ(page.SplitterCount(), 2);
    EXPECT_EQ(page.ViewOf(TimeNode()), nullptr);
    EXPECT_EQ(page.ViewOf(DayNode()), nullptr);
}

TEST_F(TQLayoutTest, TheChartsColumnTakesHalfOfWhatTheCodeListLeavesAtEverySize) {
    CChildFrame& page = BuildTQPage("CU,");
    CTalvoSplitter* columns = page.SplitterOf(root.get());
    ASSERT_NE(columns, nullptr);
    // The code list keeps 120 of the width: (1000 - 120) / 2 - 10 = 430. At 600 wide that gives
    // 230, and at 125 it would give 2 - 10 = -8, which is raised to 10.
    EXPECT_EQ(columns->PaneSizes()[0], (1000 - 120) / 2 - 10);
    page.Move(Rect{0, 0, 600, 700});
    EXPECT_EQ(columns->PaneSizes()[0], 230);
    page.Move(Rect{0, 0, 125, 700});
    EXPECT_EQ(columns->PaneSizes()[0], 10) << "never narrower than 10";
}
