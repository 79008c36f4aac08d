// The tick list: cell texts and colours, its columns by commodity type, the
// instrument's tick ring it reads, and trades routed to it by the document
// through a real page frame.
#include <gtest/gtest.h>

#include <memory>
#include <tuple>

#include "chart/ChartMessages.h"
#include "chart/DrawGraphView.h"
#include "feed/FeedResults.h"
#include "market/AllCodeInfo.h"
#include "market/tests/StoreFixture.h"
#include "pages/ChildFrame.h"
#include "pages/DrawGraphDoc.h"
#include "pages/TikListView.h"
#include "pages/Tree.h"
#include "pages/XGView.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

TIK Tick(int second, int32_t price, int64_t volume, int64_t change, uint32_t side = 0) {
    TIK tick{};
    tick.year = 2024;
    tick.month = 1;
    tick.day = 3;
    tick.hour = 10;
    tick.minute = 5;
    tick.second = static_cast<uint8_t>(second);
    tick.price = price;
    tick.volume = volume;
    tick.amount = change;
    tick.volumeFlag = side;
    return tick;
}

TEST(TickListTexts, CellsFollowTheirTitle) {
    struct Case {
        int title;
        TIK tick;
        bool amountFlag;
        std::string text;
    };
    const Case cases[] = {
        {kTickTime, Tick(7, 0, 0, 0), false, "100507"},
        {kTickPrice, Tick(0, 123456, 0, 0), false, "1234.56"},
        {kTickPrice, Tick(0, 5, 0, 0), false, " 0.05"},
        {kTickVolume, Tick(0, 0, 12, 0, 0), false, "012"},
        {kTickVolume, Tick(0, 0, 12, 0, 0x80000000u), false, "112"},
        {kTickOpened, Tick(0, 0, 10, -4), false, "3"},
        {kTickHolding, Tick(0, 0, 10, -4), false, "-4"},
        {kTickClosed, Tick(0, 0, 10, -4), false, "7"},
        {kTickOpened, Tick(0, 0, 10, -4), true, ""},
        {kTickAmount, Tick(0, 0, 1, 123456789), true, "12345万"},
        {kTickAmount, Tick(0, 0, 1, 12345678), true, "12345678"},
        {kTickNature, Tick(0, 0, 1, 0), false, "换手"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TickCellText(c.title, c.tick, 2, c.amountFlag, c.title == kTickNature ? "换手" : ""), c.text);
    }
}

TEST(TickListTexts, NatureOfATradeByItsChangeVolumeAndSide) {
    struct Case {
        TIK tick;
        bool hasSnapshot;
        char type;
        std::string nature;
    };
    const Case cases[] = {
        {Tick(0, 0, 10, 0), true, 'A', "换手"},        {Tick(0, 0, 10, 10), true, 'A', "双边开仓"},
        {Tick(0, 0, 10, 4), true, 'A', "多头开仓"},    {Tick(0, 0, 10, 4, 1), true, 'A', "空头开仓"},
        {Tick(0, 0, 10, -10), true, 'A', "双边平仓"},  {Tick(0, 0, 10, -4, 1), true, 'A', "多头平仓"},
        {Tick(0, 0, 10, -4), true, 'A', "空头平仓"},   {Tick(0, 0, 10, 0), true, 'U', ""},
        {Tick(0, 0, 10, 0), false, 'A', ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nature);
        EXPECT_EQ(TickNature(c.tick, c.hasSnapshot, c.type), c.nature);
    }
}

TEST(TickListTexts, TitleSetsByCommodityType) {
    EXPECT_EQ(DefaultTickTitles(1), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(DefaultTickTitles(0), (std::vector<int>{0, 1, 2, 7}));
    EXPECT_EQ(DefaultTickTitles(4), (std::vector<int>{0, 1}));
    EXPECT_TRUE(DefaultTickTitles(9).empty());
}

TEST(TickListColours, RowsBySchemeAndCellsAgainstTheEarlierTrade) {
    EXPECT_EQ(TickRowColor(1, 1), Rgb(0, 0, 0));
    EXPECT_EQ(TickRowColor(1, 2), Rgb(24, 28, 24));
    EXPECT_EQ(TickRowColor(4, 0), Rgb(0, 81, 137));
    EXPECT_EQ(TickRowColor(3, 0), Rgb(237, 240, 240));
    EXPECT_EQ(TickRowColor(2, 0), Rgb(225, 225, 225));
    const TickListColors colors{Rgb(1, 1, 1), Rgb(2, 2, 2), Rgb(3, 3, 3)};
    struct Case {
        int title;
        std::string text;
        std::string below;
        ColorRef colour;
    };
    const Case cases[] = {
        {kTickPrice, "10.5", "10.4", colors.rise}, {kTickPrice, "10.3", "10.4", colors.fall},
        {kTickPrice, "10.4", "10.4", colors.text}, {kTickPrice, "10.5", "", colors.text},
        {kTickVolume, "012", "", colors.rise},     {kTickVolume, "112", "", colors.fall},
        {kTickHolding, "-4", "", colors.fall},     {kTickOpened, "3", "", colors.rise},
        {kTickNature, "换手", "", Rgb(239, 239, 156)}, {kTickTime, "100507", "", colors.text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TickCellColor(c.title, c.text, c.below, colors), c.colour);
    }
}

// Two instruments, AU with open interest (type 1) and CU with time and price
// only (type 4), each shown by a tick list of a trade-detail pane.
class TickListPage : public StoreFixture {
protected:
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_EQ(LoadOneExchange({Instrument("SHFE", "AU", "黄金"), Instrument("SHFE", "CU", "沪铜", "9:00-11:30|13:30-15:00", 4)}),
                  1);
        ASSERT_TRUE(host.Create(nullptr, Rect{0, 0, 800, 600}, WS_POPUP));
    }
    void TearDown() override {
        frame.reset();
        host.Destroy();
        ProcessPendingEvents();
    }
    static std::unique_ptr<CTree> DetailPane(const char* code) {
        auto node = std::make_unique<CTree>();
        node->m_nPageViewType = 7;
        node->m_rcPane = {0, 0, 400, 600};
        std::strncpy(node->m_szCode, code, 6);
        node->m_nDecimal = 2;
        return node;
    }
    void BuildPage() {
        root = std::make_unique<CTree>();
        root->m_nSplitType = 2;
        root->m_rcPane = {0, 0, 800, 600};
        root->m_pFirstChild = DetailPane("AU");
        root->m_pSecondChild = DetailPane("CU");
        root->m_pFirstChild->m_pParent = root->m_pSecondChild->m_pParent = root.get();
        root->m_pFirstChild->m_bActive = 1;
        frame = std::make_unique<CChildFrame>();
        ASSERT_TRUE(frame->Create("page", WS_CHILD | WS_VISIBLE, Rect{0, 0, 800, 600}, &host, root.get(), &document));
    }
    static void Put(tagALL_CODE_INFO& info, const TIK& tick) { info.m_TickRing.Put(&tick); }
    CXGView* DetailOf(CTree* node) { return dynamic_cast<CXGView*>(frame->ViewOf(node)); }
    CTikListView* ListOf(CTree* node) { return DetailOf(node) ? DetailOf(node)->TickList() : nullptr; }
    void Trade(const char* code) {
        FeedUpdateBlock block;
        block.SetCode(code);
        document.DispatchQuoteUpdate(kUpdateNewPrice, &block);
    }

    Window host;
    CDrawGraphDoc document;
    std::unique_ptr<CTree> root;
    std::unique_ptr<CChildFrame> frame;
};

TEST_F(TickListPage, ATradeReachesTheListOfItsCodeOnTheShownPageOnly) {
    BuildPage();
    CTikListView* gold = ListOf(root->m_pFirstChild.get());
    CTikListView* copper = ListOf(root->m_pSecondChild.get());
    ASSERT_NE(gold, nullptr);
    ASSERT_NE(copper, nullptr);
    EXPECT_EQ(gold->Titles().size(), 7u);
    EXPECT_EQ(copper->Titles().size(), 2u);
    tagALL_CODE_INFO* au = store.FindCodeInfo("AU");
    tagALL_CODE_INFO* cu = store.FindCodeInfo("CU");
    EXPECT_EQ(au->m_nTickRingOn, 1) << "binding switches the ring on";
    EXPECT_TRUE(gold->Rows().empty()) << "no tick file";

    Put(*au, Tick(1, 250000, 10, 10));
    Put(*cu, Tick(1, 7000, 3, 0));
    Trade("AU    ");
    ASSERT_EQ(gold->Rows().size(), 1u);
    EXPECT_EQ(gold->Rows()[0][0], "100501");
    EXPECT_EQ(gold->Rows()[0][1], "2500.00");
    EXPECT_TRUE(copper->Rows().empty());

    // An older trade than the newest shown is not added; an equal time is.
    Put(*au, Tick(0, 249000, 1, 0));
    Put(*au, Tick(1, 251000, 2, 0));
    Trade("AU");
    ASSERT_EQ(gold->Rows().size(), 2u);
    EXPECT_EQ(gold->Rows()[0][1], "2510.00");

    TheChartServices().isOnShownPage = [](const CChartNode&) { return false; };
    Put(*au, Tick(2, 252000, 2, 0));
    Trade("AU");
    EXPECT_EQ(gold->Rows().size(), 2u) << "a hidden page's list does no work";
    TheChartServices().isOnShownPage = nullptr;
    Trade("AU");
    EXPECT_EQ(gold->Rows().size(), 3u) << "what arrived meanwhile is read once the page shows";
}

// Each trade-detail pane enlists for its code's tick download as it is built,
// and a code change moves its wait to the new code; an unknown code keeps it.
TEST_F(TickListPage, EveryPaneWaitsForItsCodesTicks) {
    using Entry = std::tuple<std::string, int, const void*>;
    std::vector<Entry> queued;
    std::vector<Entry> withdrawn;
    TheChartServices().queuePaneDownload = [&queued](const std::string& code, int datatype, const void* view) {
        queued.emplace_back(code, datatype, view);
    };
    TheChartServices().removePaneWaiter = [&withdrawn](const std::string& code, int datatype, const void* view) {
        withdrawn.emplace_back(code, datatype, view);
    };
    BuildPage();
    CTree* gold = root->m_pFirstChild.get();
    CTree* copper = root->m_pSecondChild.get();
    CXGView* goldPage = DetailOf(gold);
    EXPECT_EQ(queued, (std::vector<Entry>{{"AU", DATATYPE_TICK, goldPage}, {"CU", DATATYPE_TICK, DetailOf(copper)}}));
    EXPECT_EQ(gold->m_pDownLoadView, goldPage);
    EXPECT_EQ(copper->m_pDownLoadView, DetailOf(copper));

    queued.clear();
    goldPage->OnChangeCode(0, "ZZ");
    EXPECT_TRUE(queued.empty());
    EXPECT_TRUE(withdrawn.empty());
    goldPage->OnChangeCode(0, "CU");
    EXPECT_EQ(withdrawn, (std::vector<Entry>{{"AU", DATATYPE_TICK, goldPage}}));
    EXPECT_EQ(queued, (std::vector<Entry>{{"CU", DATATYPE_TICK, goldPage}}));
    TheChartServices().queuePaneDownload = nullptr;
    TheChartServices().removePaneWaiter = nullptr;
}

TEST_F(TickListPage, AFullRingWhoseWriteIndexCameRoundToZeroYieldsEveryTick) {
    BuildPage();
    CTikListView* gold = ListOf(root->m_pFirstChild.get());
    ASSERT_NE(gold, nullptr);
    tagALL_CODE_INFO* au = store.FindCodeInfo("AU");
    for (int i = 0; i < kTickRingCapacity; ++i) {
        TIK tick = Tick(i % 60, 250000 + i, 1, 0);
        tick.minute = static_cast<uint8_t>(5 + i / 60);
        Put(*au, tick);
    }
    Trade("AU");
    EXPECT_EQ(gold->Rows().size(), static_cast<size_t>(kTickRingCapacity));
}

}  // namespace

namespace {

TEST_F(TickListPage, TypingOnATradeDetailPageOpensTheKeyboardWizardButTheKeptCharactersStop) {
    BuildPage();
    std::string opened;
    TheChartServices().openKeyboardWizard = [&opened](char character) { opened += character; };
    CTikListView* list = ListOf(root->m_pFirstChild.get());
    ASSERT_NE(list, nullptr);
    TypeIntoWindow(*list, "a+6.,-");
    ProcessPendingEvents();
    EXPECT_EQ(opened, "a6") << "only the typed code characters reach the wizard";
    TheChartServices().openKeyboardWizard = nullptr;
}

}  // namespace
