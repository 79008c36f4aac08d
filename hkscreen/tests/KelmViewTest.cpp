// The Hong Kong screen: its splitter tree and layout, the instrument it
// settles on, its registration and subscription, the code changes it takes
// and refuses, and the keys and page switches it hands on.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "chart/ChartMessages.h"
#include "pages/PageViewType.h"
#include "chart/ViewServices.h"
#include "chart/tests/FakePageHost.h"
#include "feed/HongKongGoods.h"
#include "hkscreen/KelmMessages.h"
#include "hkscreen/KelmView.h"
#include "platform/ui/ScrollCodes.h"
#include "market/DrawViewInfo.h"
#include "market/Records.h"
#include "market/Stock.h"
#include "market/tests/StoreFixture.h"
#include "pages/Tree.h"
#include "platform/LookFaults.h"
#include "platform/Text.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"
#include "testing/HongKongPackets.h"

using namespace platform::ui;

namespace {

// The fund 02800 with its call warrant 27001, a share 00700 the goods tables
// do not hold, and a Shanghai future AU; every one quoted.
class KelmViewTest : public StoreFixture {
protected:
    void SetUp() override {
        EnsureTestApplication();
        // A fixed screen and work area keep the scale factors and pane sizes expected below
        // independent of the machine that runs the tests.
        SetScreenForTests(Size{1024, 768}, Rect{0, 0, 1024, 738});
        // The code book and the instrument files have to be written before InitNewTik, which
        // builds the store from them. The numbers 1 and 23 given here are the ones AllowMarkets
        // lets in.
        WriteLines("CODE\\CODEBOOK.DAT", {CodeBookLine("SHFE", "上期所", 1), CodeBookLine("HKEX", "港交所", 23)});
        WriteLines("CODE\\SHFE.DAT", {Instrument("SHFE", "AU", "黄金")});
        WriteLines("CODE\\HKEX.DAT", {Instrument("HKEX", "02800", "盈富基金", "9:30-12:00|13:00-16:00", 7),
                                      Instrument("HKEX", "27001", "盈富认购", "9:30-12:00|13:00-16:00", 7),
                                      Instrument("HKEX", "00700", "腾讯", "9:30-12:00|13:00-16:00", 7)});
        AllowMarkets("1;23;");
        ASSERT_EQ(store.InitNewTik(), 1);
        // Quote looks each code up in the store and uses the result at once, so this can only
        // follow a successful InitNewTik.
        for (const char* code : {"02800", "27001", "00700"}) Quote(code, "HKEX");
        Quote("AU", "SHFE");
        // The two records name each other, 02800 carrying 27001 in field 34 and 27001 carrying
        // 02800 in field 28. 00700 is left out so that an instrument the store knows but the goods
        // tables do not is at hand.
        TheHongKongGoods().LoadReportFile(
            GoodsReportLine({{0, "02800"}, {2, "盈富基金"}, {3, "E"}, {26, "500"}, {34, "27001"}}) +
            GoodsReportLine({{0, "27001"}, {2, "盈富认购"}, {3, "W"}, {21, "C"}, {28, "02800"}}));
        KelmScreenLinks::Get().hasCurrentPage = [] { return true; };
        ASSERT_TRUE(host.Create(nullptr, Rect{0, 0, 1000, 600}, WS_POPUP));
        // The node starts with only a code; market, cycle and decimals are left for the screen to
        // fill in.
        node.m_nPageViewType = PageViewType::HongKongScreen;
        node.m_bActive = 1;
        node.SetDrawViewInfo(std::make_unique<CDrawViewInfo>());
        node.DrawViewInfo()->m_strCode = "02800";
    }
    // The goods tables, screen links, chart services and screen size are global and would carry
    // over into the next test. The windows go first and their pending events are run, so that
    // nothing still queued meets the emptied globals.
    void TearDown() override {
        host.Destroy();
        ProcessPendingEvents();
        TheHongKongGoods().Clear();
        KelmScreenLinks::Get() = {};
        TheChartServices() = {};
        ResetScreenForTests();
    }
    void Quote(const char* code, const char* market) {
        // Starting from zeros matters because strncpy adds no terminator when the text fills the
        // given length, as HKEX does with its four characters.
        tagQUOTE_SNAPSHOT snapshot{};
        std::strncpy(snapshot.code, code, 6);
        std::strncpy(snapshot.market, market, 4);
        snapshot.decimals = 3;
        // The latest price equals the previous close, 25.000 at three decimals, so every
        // instrument starts unchanged on the day.
        snapshot.latestPrice = snapshot.previousClose = 25000;
        store.FindCodeInfo(code)->m_pStock->StoreSource(snapshot, 7, 0, nullptr);
    }
    // The screen made over the host's client, bound to the node and filled.
    CKelmView& Screen(const Rect& rect = Rect{0, 0, 1000, 600}) {
        // Assigning here destroys the screen of an earlier call, so a reference returned before
        // must not be used afterwards. The creation is checked with EXPECT because ASSERT cannot
        // be used in a function that returns a value.
        view = std::make_unique<CKelmView>();
        EXPECT_TRUE(view->Create(&host, rect));
        // The node is bound before the initial update, since that update settles on an instrument
        // from the node's code.
        view->BindPane(PaneBinding(node));
        view->OnInitialUpdate();
        return *view;
    }
    // Looks for the registration made under the current view's window id, so an entry left by
    // another window does not count. The result is empty when there is no view or it registered
    // nothing.
    std::string RegisteredCode() const {
        for (const tagManagerGoodsAndLinked& registration : TheHongKongGoods().Registrations())
            if (view && registration.window == view->Handle().id) return registration.code;
        return {};
    }

    // Members are destroyed in reverse order, so the view goes before the node it is bound to and
    // the window it was made in.
    Window host;
    CTree node;
    std::unique_ptr<CKelmView> view;
};

}  // namespace

TEST_F(KelmViewTest, TheSevenPanesStandInTheSixSplittersInTheirPlaces) {
    CKelmView& screen = Screen();
    struct Place {
        CKelmView::SplitterIndex splitter;
        int index;
        Window* pane;
    };
    // Each row gives a splitter, a place in it and the window expected there. The first splitter
    // has the quote panel beside the second, which divides into two further halves; the last
    // splitters hold the remaining panes in pairs.
    const Place places[] = {
        {CKelmView::kS0, 0, &screen.QuotePanel()},    {CKelmView::kS0, 1, &screen.SplitterAt(CKelmView::kS1)},
        {CKelmView::kS1, 0, &screen.SplitterAt(CKelmView::kS2)}, {CKelmView::kS1, 1, &screen.SplitterAt(CKelmView::kS3)},
        {CKelmView::kS2, 0, &screen.Levels()},        {CKelmView::kS2, 1, &screen.Ticks()},
        {CKelmView::kS3, 0, &screen.SplitterAt(CKelmView::kS4)}, {CKelmView::kS3, 1, &screen.SplitterAt(CKelmView::kS5)},
        {CKelmView::kS4, 0, &screen.Brokers()},       {CKelmView::kS4, 1, &screen.Values()},
        {CKelmView::kS5, 0, &screen.Chart()},         {CKelmView::kS5, 1, &screen.LinkedCodes()},
    };
    for (const Place& place : places) {
        EXPECT_EQ(screen.SplitterAt(place.splitter).Pane(place.index), place.pane) << place.splitter << "," << place.index;
        // The cast gives null for a window that is not a CKelmPane, so only real panes are asked
        // for the screen they belong to.
        if (auto* pane = dynamic_cast<CKelmPane*>(place.pane)) EXPECT_EQ(pane->Screen(), &screen);
    }
    EXPECT_EQ(screen.SplitterAt(CKelmView::kS0).ControlId(), 0xE900u);
    // The id comes from the place within the parent splitter. This splitter and the tick pane both
    // stand second in theirs and share 0xE910, so an id alone does not identify a window of the
    // whole tree.
    EXPECT_EQ(screen.SplitterAt(CKelmView::kS5).ControlId(), 0xE910u) << "the id of the pane it fills";
    EXPECT_EQ(screen.Ticks().ControlId(), 0xE910u);
}

TEST_F(KelmViewTest, ASmallClientAtCreationLaysOutTheScaledDesignSizeAndAResizeSplitsAtTheComputedSizes) {
    CKelmView& screen = Screen(Rect{0, 0, 700, 480});
    EXPECT_FLOAT_EQ(screen.ScaleFactors().x, 1.28f);
    // Created in a 700 x 480 client: the tree took 934 x 627 and three more.
    EXPECT_EQ(screen.SplitterAt(CKelmView::kS0).WindowRect().Width(), 937);
    EXPECT_EQ(screen.SplitterAt(CKelmView::kS0).WindowRect().Height(), 630);
    // A quarter of the layout width without its three extra pixels, rounded down: 934 / 4 gives
    // 233 here, and 1000 / 4 gives 250 after the resize.
    EXPECT_EQ(screen.SplitterAt(CKelmView::kS0).PaneSizes().at(0), 233);
    host.Show(ShowCommand::Show);
    ProcessPendingEvents();

    // From here on the client's own size counts, again with three pixels more each way: 1000 x 600
    // becomes 1003 x 603.
    screen.Move(Rect{0, 0, 1000, 600});
    ProcessPendingEvents();
    const Rect tree = screen.SplitterAt(CKelmView::kS0).WindowRect();
    EXPECT_EQ(tree.Width(), 1003);
    EXPECT_EQ(tree.Height(), 603);
    EXPECT_EQ(screen.SplitterAt(CKelmView::kS4).PaneSizes().at(0), 272);
    EXPECT_EQ(screen.SplitterAt(CKelmView::kS0).PaneSizes().at(0), 250);
    EXPECT_FALSE(screen.Scroll().horizontal);
    EXPECT_FALSE(screen.Scroll().vertical);

    // One pixel below the smallest width of 726. The bar appears, the extent stays at 726 and the
    // tree keeps 726 + 3 = 729 instead of shrinking further.
    screen.Move(Rect{0, 0, 725, 600});
    ProcessPendingEvents();
    EXPECT_TRUE(screen.Scroll().horizontal);
    EXPECT_EQ(screen.Scroll().extent.width, 726);
    EXPECT_EQ(screen.SplitterAt(CKelmView::kS0).WindowRect().Width(), 729) << "the panes keep the smallest width";
    // Exactly the smallest width is still wide enough, so the bar goes away again.
    screen.Move(Rect{0, 0, 726, 600});
    ProcessPendingEvents();
    EXPECT_FALSE(screen.Scroll().horizontal);
}

// The screen made in a shown page as wide as a small frame leaves it, and
// in wide ones: every pane's texts fit where they are drawn (the warrant's
// values beside their titles, the linked codes' title, the chart's head).
TEST_F(KelmViewTest, EveryPanesTextsFitInANarrowPageAndInAWideOne) {
    for (const Size page : {Size{784, 665}, Size{726, 485}, Size{1000, 600}, Size{1366, 650}}) {
        host.Move(Rect::FromSize(0, 0, page.width, page.height));
        host.Show(ShowCommand::Show);
        ProcessPendingEvents();
        // Recording is switched on and old faults are dropped before the screen is made, so the
        // list holds only what this page size causes, from creation to painting.
        platform::SetTextFitRecording(true);
        platform::ClearLookFaults();
        CKelmView& screen = Screen(Rect::FromSize(0, 0, page.width, page.height));
        ProcessPendingEvents();
        RenderWindow(screen);
        // A copy is taken while recording is still on, and the loop below reads that copy.
        const std::vector<platform::LookFault> faults = platform::LookFaults();
        platform::SetTextFitRecording(false);
        // Overflows are gathered into one string so that a failure prints every text that did not
        // fit. Texts are converted from GBK because the test output is UTF-8.
        std::string overflows;
        for (const platform::LookFault& fault : faults)
            if (fault.kind == platform::LookFaultKind::TextOverflow)
                overflows += "\"" + platform::GbkToUtf8(fault.text) + "\" " + platform::GbkToUtf8(fault.detail) + "; ";
        EXPECT_EQ(overflows, "") << page.width << "x" << page.height;
        // The screen is removed and its events are run before the host takes the next size, so
        // that the old screen is not laid out or recorded with the new page.
        view.reset();
        ProcessPendingEvents();
    }
}

TEST_F(KelmViewTest, BelowTheSmallestLayoutScrollBarsShowAndMoveThePanesOverTheWholeScreen) {
    CKelmView& screen = Screen(Rect{0, 0, 1000, 600});
    host.Show(ShowCommand::Show);
    ProcessPendingEvents();
    EXPECT_FALSE(screen.HorizontalBar().IsVisible());
    EXPECT_FALSE(screen.VerticalBar().IsVisible());

    // Too small in both directions, so both bars must show.
    screen.Move(Rect{0, 0, 600, 400});
    ProcessPendingEvents();
    ASSERT_TRUE(screen.HorizontalBar().IsVisible());
    ASSERT_TRUE(screen.VerticalBar().IsVisible());
    // The maximum is the last position, not the length: a width of 726 counts from 0 to 725.
    EXPECT_EQ(screen.HorizontalBar().GetScrollInfo().maximum, kelm_layout::kSmallestWidth - 1);
    // The page is the full client height of 400. The horizontal bar lies over the panes and takes
    // nothing away from it.
    EXPECT_EQ(screen.VerticalBar().GetScrollInfo().page, 400);
    EXPECT_EQ(screen.HorizontalBar().WindowRect().bottom, screen.WindowRect().bottom) << "along the bottom";
    // Gives the tree's left edge in the screen's client coordinates. Unscrolled it is -2, because
    // the tree is slightly larger than the client and hangs over its edge.
    const auto treeLeft = [&] { return screen.ScreenToClient(screen.SplitterAt(CKelmView::kS0).WindowRect().TopLeft()).x; };
    EXPECT_EQ(treeLeft(), -2);
    // SB_BOTTOM goes to the far end, which for a client of 600 is 726 - 600 = 126, and moves the
    // tree's edge from -2 to -128.
    screen.SendMessage(WM_HSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(screen.Scroll().offset.x, kelm_layout::kSmallestWidth - 600);
    EXPECT_EQ(treeLeft(), -2 - (kelm_layout::kSmallestWidth - 600)) << "the right edge of the screen in view";
    EXPECT_EQ(screen.HorizontalBar().GetScrollInfo().position, kelm_layout::kSmallestWidth - 600);
    screen.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    // Only the direction is checked, so the size of a line step may change without breaking this.
    EXPECT_GT(screen.Scroll().offset.y, 0);

    // Growing the client must also take back the offset of 126; otherwise the panes would stay
    // shifted with no bar left to return them.
    screen.Move(Rect{0, 0, 1000, 600});
    ProcessPendingEvents();
    EXPECT_FALSE(screen.HorizontalBar().IsVisible());
    EXPECT_EQ(treeLeft(), -2) << "a client big enough shows the screen from its corner";
}

TEST_F(KelmViewTest, AttachingRegistersAndSubscribesTheShownCodeAndTheLinkedWarrantBecomesTheSecondCode) {
    CKelmView& screen = Screen();
    EXPECT_STREQ(screen.ShownCode(), "02800");
    EXPECT_EQ(RegisteredCode(), "02800");
    EXPECT_EQ(screen.GoodsKind(), kGoodsShare);
    EXPECT_STREQ(screen.SecondCode(), "27001");
    // The shown code comes first and asks for all four kinds of data, while the second code needs
    // its snapshot only.
    const std::vector<VIEW_CODE> codes = screen.Codes().Codes();
    ASSERT_EQ(codes.size(), 2u);
    EXPECT_EQ(codes[0].code, "02800");
    EXPECT_EQ(codes[0].dataTypes, (std::vector<int>{DATATYPE_SNAPSHOT, DATATYPE_MIN1, DATATYPE_TICK, DATATYPE_DAY}));
    EXPECT_EQ(codes[1].code, "27001");
    EXPECT_EQ(codes[1].dataTypes, (std::vector<int>{DATATYPE_SNAPSHOT}));
    // Attaching writes the market, the cycle and the decimals back into the node, none of which
    // the fixture had set.
    EXPECT_EQ(node.DrawViewInfo()->m_strMarket, "HKEX");
    EXPECT_EQ(node.DrawViewInfo()->m_nCycle, DATATYPE_MIN1);
    EXPECT_EQ(node.m_nDecimal, 3);
    // Destroy closes the window but keeps the object, so RegisteredCode can still ask it for its
    // handle.
    view->Destroy();
    EXPECT_EQ(RegisteredCode(), "") << "the registration goes with the window";
    EXPECT_TRUE(TheHongKongGoods().Registrations().empty());
}

TEST_F(KelmViewTest, AnUnknownOrForeignCodeFallsBackToTheFirstHongKongInstrument) {
    // AU is known to the store but belongs to SHFE, while 99999 is not known at all; both must end
    // the same way.
    for (const char* code : {"AU", "99999"}) {
        node.DrawViewInfo()->m_strCode = code;
        CKelmView& screen = Screen();
        // 00700 is written last in the instrument file, so first here does not mean the order of
        // that file.
        EXPECT_STREQ(screen.ShownCode(), "00700") << code;
        EXPECT_EQ(node.DrawViewInfo()->m_strCode, "00700") << code;
        EXPECT_EQ(RegisteredCode(), "") << code << ": 00700 is not in the goods tables";
        view->Destroy();
    }
}

TEST_F(KelmViewTest, ACodeChangeIsTakenOrRefusedByItsModeAndItsExchange) {
    struct Case {
        const char* what;
        WParam mode;
        const char* code;
        LResult result;
        const char* shown;
        const char* registered;
    };
    // A change that is taken returns its mode and a refused one returns 0. Mode 2 accepts only the
    // code already on show. Mode 3 may switch to another code, provided the store knows it and it
    // is a Hong Kong one.
    const Case cases[] = {
        {"a borrowed code", kChangeCodeBorrowed, "27001", 0, "02800", "02800"},
        {"the document's refresh of the code shown", 2, "02800", 2, "02800", "02800"},
        {"a refresh of another code", 2, "27001", 0, "02800", "02800"},
        {"another exchange's code", 3, "AU", 0, "02800", "02800"},
        {"an unknown code", 3, "99999", 0, "02800", "02800"},
        {"a Hong Kong code", 3, "27001", 3, "27001", "27001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CKelmView& screen = Screen();
        // The message carries a pointer to this buffer of six characters and a terminator. Sending
        // returns only after it has been handled, so a local array lives long enough.
        char code[7] = {};
        std::strncpy(code, c.code, 6);
        EXPECT_EQ(screen.SendMessage(WM_CHANGE_CODE, c.mode, reinterpret_cast<LParam>(code)), c.result);
        EXPECT_STREQ(screen.ShownCode(), c.shown);
        EXPECT_EQ(RegisteredCode(), c.registered);
        EXPECT_STREQ(code, c.code) << "the sender's text stays";
        view->Destroy();
    }
}

TEST_F(KelmViewTest, AfterARefusedCodeTheRefreshOfTheShownCodeIsStillTaken) {
    CKelmView& screen = Screen();
    char foreign[7] = "AU";
    // The refusal must leave no trace of AU behind. If it were kept as the current code, the
    // refresh below would look like one for another code and return 0.
    EXPECT_EQ(screen.SendMessage(WM_CHANGE_CODE, 3, reinterpret_cast<LParam>(foreign)), 0);
    char shown[7] = "02800";
    EXPECT_EQ(screen.SendMessage(WM_CHANGE_CODE, 2, reinterpret_cast<LParam>(shown)), 2);
}

TEST_F(KelmViewTest, AChangeToACodeWithoutLinkedSecuritiesLeavesTheSecondCodeEmpty) {
    CKelmView& screen = Screen();
    char warrant[7] = "27001";
    // The second code was 27001 before this change. Its own record names no linked securities in
    // field 34, so the second code has to be cleared, or the same code would be asked for twice.
    ASSERT_EQ(screen.SendMessage(WM_CHANGE_CODE, 3, reinterpret_cast<LParam>(warrant)), 3);
    EXPECT_STREQ(screen.SecondCode(), "");
    EXPECT_EQ(screen.GoodsKind(), kGoodsCall);
    ASSERT_EQ(screen.Codes().Codes().size(), 1u);
    EXPECT_EQ(screen.Codes().Codes()[0].code, "27001");
}

TEST_F(KelmViewTest, TheGridsChosenCodeBecomesTheSecondCode) {
    CKelmView& screen = Screen();
    char chosen[7] = "00700";
    // When sent, the message has the text's address in its first parameter.
    EXPECT_EQ(screen.SendMessage(WM_KELM_CODE_SELECTED, reinterpret_cast<WParam>(chosen)), 1);
    EXPECT_STREQ(screen.SecondCode(), "00700");
    // A posted message is handled later, so the text travels as a block that the message owns. The
    // six bytes copied are the five characters and their terminator.
    auto block = std::make_unique<char[]>(7);
    std::memcpy(block.get(), "27001", 6);
    screen.PostMessage(WM_KELM_CODE_SELECTED, 0, 0, Payload(std::move(block)));
    ProcessPendingEvents();
    EXPECT_STREQ(screen.SecondCode(), "27001") << "a posted block";
}

TEST(KelmViewFindActiveNode, TheSearchGoesNodeFirstChildThenSecondChild) {
    struct Case {
        const char* what;
        int active;  // 0 root, 1 first, 2 first's first, 3 second; -1 none
        int alsoActive;
        int found;
    };
    // Two nodes are marked active in some cases to fix the order of the search: the root wins over
    // its second child, and a node deep in the first subtree wins over the second child.
    const Case cases[] = {
        {"the root", 0, 3, 0},
        {"in the first subtree", 2, -1, 2},
        {"in the second subtree", 3, -1, 3},
        {"the first subtree before the second", 3, 2, 2},
        {"none", -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto root = std::make_unique<CTree>();
        root->m_pFirstChild = std::make_unique<CTree>();
        root->m_pSecondChild = std::make_unique<CTree>();
        root->m_pFirstChild->m_pFirstChild = std::make_unique<CTree>();
        CTree* nodes[] = {root.get(), root->m_pFirstChild.get(), root->m_pFirstChild->m_pFirstChild.get(),
                          root->m_pSecondChild.get()};
        for (const int index : {c.active, c.alsoActive})
            if (index >= 0) nodes[index]->m_bActive = 1;
        EXPECT_EQ(CKelmView::FindActiveNode(root.get()), c.found < 0 ? nullptr : nodes[c.found]);
    }
    EXPECT_EQ(CKelmView::FindActiveNode(nullptr), nullptr);
}

TEST_F(KelmViewTest, EscWhileThePagesCycleDoesNothingAndOtherwiseRebuildsThePageAsAQuoteList) {
    CKelmView& screen = Screen();
    bool cycling = true;
    FakePageHost pages;
    ChartServices& services = TheChartServices();
    // The answer follows the local flag, so one screen can be tried in both states. TearDown
    // empties the services, which keeps this reference to a local out of later tests.
    services.isAutoCycling = [&cycling] { return cycling; };
    screen.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(pages.rebuilds, 0);
    EXPECT_EQ(node.m_nPageViewType, PageViewType::HongKongScreen);

    cycling = false;
    screen.SendMessage(WM_KEYDOWN, 'A', 0);
    EXPECT_EQ(pages.rebuilds, 0) << "only Esc switches";
    screen.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(pages.rebuilds, 1);
    // The page is changed in place: the same node turns from the Hong Kong screen into page type
    // 2, the quote list, and is then rebuilt.
    EXPECT_EQ(node.m_nPageViewType, 2);
    EXPECT_EQ(node.m_nListMode, 1) << "a row of the list opens the quote screen";
}

TEST_F(KelmViewTest, TheDocumentsQuoteOfTheShownCodeComesBackAsARefreshAndAnotherCodesDoesNot) {
    CKelmView& screen = Screen();
    struct Case {
        const char* code;
        LResult posted;
    };
    // The result tells whether a refresh was posted. A trailing space in the code does not count
    // as a difference, but any other code gives 0.
    const Case cases[] = {{"02800", 1}, {"02800 ", 1}, {"27001", 0}, {"AU", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(screen.SendMessage(WM_QUOTE_UPDATE, reinterpret_cast<WParam>(c.code), 0), c.posted) << c.code;
    // Runs the posted refresh, which must leave the code and its registration as they were.
    ProcessPendingEvents();
    EXPECT_STREQ(screen.ShownCode(), "02800");
    EXPECT_EQ(RegisteredCode(), "02800");
}

TEST_F(KelmViewTest, EachHongKongBlockReachesThePaneThatShowsIt) {
    CKelmView& screen = Screen();
    // Entries are separated by commas, and the first four characters of each are the broker's id:
    // 1234 and 6003.
    char queueText[kBrokerQueueTextSize] = "1234ABCD,6003EFGH";
    HK_BROKER_QUEUE_BLOCK queue{};
    // Five characters go into a block filled with zeros, so the code stays terminated. The same
    // holds for the other blocks here.
    std::memcpy(queue.code, "02800", 5);
    queue.side = 'B';
    queue.count = 2;
    queue.text = queueText;
    HK_SHARE_QUOTE_BLOCK quote{};
    std::memcpy(quote.code, "02800", 5);
    quote.share.shareValue = 4321;
    HK_LONG_TEXT_BLOCK text{};
    std::memcpy(text.code, "02800", 5);
    std::memcpy(text.longText, "TEXT", 4);
    HK_NOTICE_BLOCK tick{};
    std::memcpy(tick.code, "02800", 5);
    // The time arrives in two pieces: these four characters and the fifth make 10:35. The sixth is
    // the trade's flag and secondWord its volume.
    std::memcpy(tick.firstFour, "10:3", 4);
    tick.fifth = '5';
    tick.sixth = 'U';
    tick.lastPart = 25.35f;
    tick.secondWord = 1500;
    HK_FIVE_LEVELS bid{};
    std::memcpy(bid.code, "02800", 5);
    bid.side = 'B';
    // Despite its name this field carries the quantity: the text 1200 appears as the level's
    // quantity and as the chart's bid volume.
    std::memcpy(bid.prices[0], "1200", 4);
    std::memcpy(bid.counts[0], "12", 2);
    // Same block with a side that is neither bid nor ask. Its 9999 must not replace the 1200 of
    // the case before it, so these two cases depend on their order and on sharing one screen.
    HK_FIVE_LEVELS odd = bid;
    odd.side = 'X';
    std::memcpy(odd.prices[0], "9999", 4);

    struct Case {
        const char* what;
        int kind;
        const void* block;
        std::function<bool()> shown;
    };
    const Case cases[] = {
        {"a broker queue", kBrokerQueueBlock, &queue,
         [&] {
             const auto& side = screen.Brokers().SideB();
             return side.size() >= 2 && std::string(side[0].brokerId) == "1234" && std::string(side[1].brokerId) == "6003";
         }},
        {"a share quote", kShareQuoteBlock, &quote, [&] { return screen.QuotePanel().RightText(22) == "4321"; }},
        {"a free text", kLongTextBlock, &text, [&] { return screen.QuotePanel().BottomText() == "TEXT"; }},
        {"a trade", kNoticeBlock, &tick,
         [&] {
             const auto& ticks = screen.Ticks().Ticks();
             return ticks.size() == 1 && std::string(ticks[0].time) == "10:35" && ticks[0].flag == 'U' &&
                    ticks[0].volume == 1500;
         }},
        {"the bid levels", kFiveLevelsBlock, &bid,
         [&] {
             return screen.Levels().Bid().quantities[0] == 1200 && screen.Levels().Bid().countTexts[0] == "12" &&
                    screen.Chart().Chart().BidVolumes()[0] == "1200";
         }},
        {"levels of no side", kFiveLevelsBlock, &odd, [&] { return screen.Levels().Bid().quantities[0] == 1200; }},
        {"a kind of no pane", 9, &bid, [] { return true; }},
    };
    for (const Case& c : cases) {
        // The answer is 1 even for levels of no side and for a kind no pane takes, so it does not
        // tell whether anything was shown. That is what the check after it is for.
        EXPECT_EQ(screen.SendMessage(WM_HK_DATA, static_cast<WParam>(c.kind), reinterpret_cast<LParam>(c.block)), 1)
            << c.what;
        EXPECT_TRUE(c.shown()) << c.what;
    }
}

TEST_F(KelmViewTest, TheDocumentsRefreshKeepsTheTradesTheFeedGaveAndAnotherChangeBindsThePanesAgain) {
    struct Case {
        const char* what;
        WParam mode;
        size_t ticksAfter;
    };
    // Mode 0 returns 0 even when it is taken, the same value as a refusal. Only the tick count
    // tells the two apart: binding again empties the list, while the refresh keeps the one trade.
    const Case cases[] = {{"the document's refresh", 2, 1}, {"a change to the code shown", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CKelmView& screen = Screen();
        HK_NOTICE_BLOCK tick{};
        std::memcpy(tick.code, "02800", 5);
        std::memcpy(tick.firstFour, "10:3", 4);
        tick.fifth = '5';
        tick.lastPart = 25.35f;
        tick.secondWord = 1500;
        screen.SendMessage(WM_HK_DATA, kNoticeBlock, reinterpret_cast<LParam>(&tick));
        ASSERT_EQ(screen.Ticks().Ticks().size(), 1u);
        char code[7] = "02800";
        EXPECT_EQ(screen.SendMessage(WM_CHANGE_CODE, c.mode, reinterpret_cast<LParam>(code)), static_cast<LResult>(c.mode));
        EXPECT_EQ(screen.Ticks().Ticks().size(), c.ticksAfter);
        view->Destroy();
    }
}
