// The running program's links: after a real start every hook of every link
// and services structure is set, unless the open issue whose service it
// waits for is named here; and what the chart's hooks reach is the real
// thing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "DevaAppFixture.h"
#include "account/LoginSequence.h"
#include "account/LoginViewLink.h"
#include "app/DevaApp.h"
#include "app/ChartPeriodCommands.h"
#include "app/ExitDlg.h"
#include "app/MainFrame.h"
#include "app/MarqueeStatus.h"
#include "app/PluginHost.h"
#include "alerts/DlgWarnlist.h"
#include "app/XStatusBar.h"
#include "chart/ChartCell.h"
#include "chart/ChartMessages.h"
#include "chart/DrawGraphView.h"
#include "common/QX_TOOL.h"
#include "feed/AgentConnect.h"
#include "feed/DataThread.h"
#include "feed/FeedConverter.h"
#include "feed/HongKongGoods.h"
#include "feed/PluginCodes.h"
#include "feed/ReceiveData.h"
#include "history/ToolOfNewHistoryServer.h"
#include "hkscreen/KelmView.h"
#include "indicators/IndicatorParameterRows.h"
#include "lists/MyStockView.h"
#include "market/GB_ControlData.h"
#include "market/StoreLinks.h"
#include "pages/ChartSidePanel.h"
#include "pages/DrawGraphDoc.h"
#include "pages/PageViewType.h"
#include "pages/PageViewMakers.h"
#include "pages/PageViews.h"
#include "platform/web/WebBrowser.h"
#include "platform/Files.h"
#include "platform/ui/Messages.h"
#include "webpanels/CommunityServices.h"

namespace {

// Who answers for a hook that is empty after the start.
constexpr int kSetAtStart = 0;
// The subsystem that registers windows for it comes later and has no issue yet.
constexpr int kNoIssueYet = -1;
// Its service does nothing in this system, so no service is given.
constexpr int kEmptyByDesign = -2;

// One line of the hook table: a name for the failure text, a probe that reads the hook from the
// running program, and a code for who answers for it. HookFaults() judges the probe's answer by
// the code.
struct HookRow {
    const char* name;
    // A plain function pointer, so a probe must be a lambda without captures; what it needs beyond
    // the global services it reaches through app. Probes may run when the start left something
    // unmade, so they test each pointer on their way to a hook that hangs on the frame.
    bool (*isSet)(CDevaApp& app);
    int owner;  // kSetAtStart, an open issue (16 to 26), kNoIssueYet or kEmptyByDesign
};

// Each structure's size counts its hooks, so a hook added without its row
// here stops the build.
constexpr size_t kHook = sizeof(std::function<void()>);
// One plain pointer, pageHost, and 26 std::function members make the 27 CHART rows below. With
// 8-byte pointers and 32-byte function objects that is 8 + 832 = 840 bytes; a 27th hook makes 872
// and the build stops. The sum relies on std::function having one size whatever its signature.
// When the count here is raised, the row has to be added by hand.
static_assert(sizeof(ChartServices) == sizeof(PageHost*) + 26 * kHook, "a chart service without its row below");
static_assert(sizeof(FrameEditLinks) == 4 * kHook, "a code entry box link without its row below");
static_assert(sizeof(QuoteListServices) == 12 * kHook, "a quote-list service without its row below");
static_assert(sizeof(CAgentConnect::Hooks) == 5 * kHook, "an agent-connect hook without its row below");
// Six handlers, but five CONVERTER rows: dayBarCorrection is written out in full because the macro
// fixes the owner to kSetAtStart.
static_assert(sizeof(ConverterRecordHandlers) == 6 * kHook, "a converter handler without its row below");
static_assert(sizeof(PluginCodesLinks) == 3 * kHook, "a plug-in codes link without its row below");
// The three hooks counted are tqTime, informPage and openNewsArticle. The panes member is added
// with its own size, so this line says nothing about its contents; the rows that call PaneMaker()
// check those by page type.
static_assert(sizeof(PageViewMakers) == 3 * kHook + sizeof(PageViewMakers::panes), "a page view maker without its row below");
static_assert(sizeof(KelmScreenLinks) == 1 * kHook, "a Hong Kong screen link without its row below");
static_assert(sizeof(MarqueeLinks) == 4 * kHook, "a marquee link without its row below");
static_assert(sizeof(MainFrameLink) == 3 * kHook + sizeof(void*), "a frame link without its row below");
static_assert(sizeof(ChartPanelLinks) == 1 * kHook, "a chart panel link without its row below");
static_assert(sizeof(CommunityServices) == 2 * kHook, "a community service without its row below");
// Besides the three hooks with rows, the structure holds plain pointers and ints, which are
// counted so that the sum comes out. The equality also needs a layout without padding: two 4-byte
// ints fill one 8-byte slot, while a third would add 8 bytes to the structure and not 4.
static_assert(sizeof(ReceiveThreadLink) == 3 * kHook + 3 * sizeof(void*) + 2 * sizeof(int),
              "a receive-thread link without its row below");

// The agent connection's hooks, or an empty set when the frame or the connection does not exist.
// The rows then read as unset and are reported by name, where a null pointer would end the whole
// test program.
const CAgentConnect::Hooks& AgentHooks(CDevaApp& app) {
    // Static because the function returns a reference, which a local object would not outlive.
    static const CAgentConnect::Hooks kNone{};
    const CAgentConnect* connect = app.MainFrame() ? app.MainFrame()->FeedSession().AgentConnect() : nullptr;
    return connect ? connect->GetHooks() : kNone;
}
// Works as AgentHooks() does, for the link of the receiving thread: a missing frame or link gives
// an empty structure, so its three rows fail one by one.
const ReceiveThreadLink& ReceiveLink(CDevaApp& app) {
    static const ReceiveThreadLink kNone{};
    const ReceiveThreadLink* link = app.MainFrame() ? app.MainFrame()->FeedSession().FeedThreads().ReceiveLink() : nullptr;
    return link ? *link : kNone;
}
// Null without a frame, or when the feed threads have no data thread. The converter and classifier
// rows and FrameLink() test the result before they use it.
const CDataThread* DataThread(CDevaApp& app) {
    return app.MainFrame() ? app.MainFrame()->FeedSession().FeedThreads().DataThread() : nullptr;
}
// The link is read from the data thread itself, so the rows prove what that thread will use.
// MainFrame() on the thread returns this link structure, unlike the app's MainFrame(), which
// returns the window.
const MainFrameLink& FrameLink(CDevaApp& app) {
    static const MainFrameLink kNone{};
    return DataThread(app) ? DataThread(app)->MainFrame() : kNone;
}

// Builds a whole HookRow from a member's name, so the text in a failure cannot drift from the
// member tested. The cast is needed because std::function converts to bool explicitly; it also
// turns the plain pointer pageHost into a bool. The services are looked up when the probe runs,
// not when the table is built, so later changes are seen.
#define CHART(member, owner) {"ChartServices." #member, [](CDevaApp&) { return static_cast<bool>(TheChartServices().member); }, owner}
// Takes no owner: a quote-list service that may stay empty needs a row written out, or an owner
// parameter as CHART has. The same holds for the other macros with one parameter.
#define LISTS(member) {"QuoteListServices." #member, [](CDevaApp&) { return static_cast<bool>(TheQuoteListServices().member); }, kSetAtStart}
// Goes through AgentHooks() with the app, since these hooks belong to a connection object and not
// to a global structure.
#define AGENT(member) {"CAgentConnect::Hooks." #member, [](CDevaApp& app) { return static_cast<bool>(AgentHooks(app).member); }, kSetAtStart}
#define RECEIVE(member) {"ReceiveThreadLink." #member, [](CDevaApp& app) { return static_cast<bool>(ReceiveLink(app).member); }, kSetAtStart}
#define FRAMELINK(member) {"MainFrameLink." #member, [](CDevaApp& app) { return static_cast<bool>(FrameLink(app).member); }, kSetAtStart}
#define CONVERTER(member) {"ConverterRecordHandlers." #member, [](CDevaApp&) { return static_cast<bool>(TheConverter().RecordHandlers().member); }, kSetAtStart}
// Reads the links that were registered with the plug-in codes, so the row fails when links were
// filled in but not registered.
#define PLUGIN(member, owner) {"PluginCodesLinks." #member, [](CDevaApp&) { return static_cast<bool>(RegisteredPluginCodesLinks().member); }, owner}
// Tests the frame before it reaches the code entry box in the side bar; without a frame the row
// reads as unset.
#define EDITLINK(member) {"FrameEditLinks." #member, [](CDevaApp& app) { return app.MainFrame() && static_cast<bool>(app.MainFrame()->SideBar().CodeEntryBox().Links().member); }, kSetAtStart}

// The rows are probed in this order, and the faults are listed in it. Rows built by macros are
// backed by the size checks above; most of those written out ask an object a question of its own
// and have no such check, so a new hook of that kind must be remembered here by hand.
const HookRow kHooks[] = {
    CHART(queueDownload, kSetAtStart),
    CHART(queuePaneDownload, kSetAtStart),
    CHART(removePaneWaiter, kSetAtStart),
    CHART(removeDownloadWaiter, kSetAtStart),
    CHART(requestHistory, kSetAtStart),
    CHART(rotateHistoryServers, kSetAtStart),
    CHART(pageHost, kSetAtStart),
    CHART(requestInitialHistory, kSetAtStart),
    CHART(realTimePageCodes, kSetAtStart),
    CHART(writePaceLog, kSetAtStart),
    CHART(collectViewCodes, kSetAtStart),
    CHART(collectPageCodes, kSetAtStart),
    CHART(isAutoCycling, kSetAtStart),
    CHART(clearBarHot, kSetAtStart),
    CHART(openKeyboardWizard, kSetAtStart),
    EDITLINK(isAutoCycling),
    EDITLINK(isSideBarVisible),
    EDITLINK(hideSideBar),
    EDITLINK(addStock),
    {"CKeyBoardDlg target window", [](CDevaApp& app) { return app.MainFrame() && app.MainFrame()->SideBar().KeyboardWizard() && app.MainFrame()->SideBar().KeyboardWizard()->HasTarget(); }, kSetAtStart},
    CHART(quickAlert, kSetAtStart),
    CHART(redrawChartViews, kSetAtStart),
    CHART(switchScreen, kSetAtStart),
    CHART(shortcutSet, kSetAtStart),
    CHART(shortcutAction, kSetAtStart),
    CHART(showMenuBar, kSetAtStart),
    CHART(barWindows, kSetAtStart),
    CHART(showAlertList, kSetAtStart),
    CHART(addToSelfSelect, kSetAtStart),
    CHART(currentPageName, kSetAtStart),
    CHART(pageBack, kSetAtStart),
    CHART(makeNewsStrip, kSetAtStart),
    LISTS(markPageModified),
    LISTS(isDefaultTemplate),
    LISTS(currentPageName),
    LISTS(collectActivePageCodes),
    LISTS(shortcutSet),
    LISTS(quickAlert),
    LISTS(switchScreen),
    LISTS(screenKind),
    LISTS(pageColor),
    LISTS(schemeColors),
    LISTS(zoomPane),
    LISTS(activatePane),
    {"ChartPanelLinks.makeCommunityPanel", [](CDevaApp&) { return static_cast<bool>(ChartPanelLinks::Get().makeCommunityPanel); }, kSetAtStart},
    {"CommunityServices.showWebWindow", [](CDevaApp&) { return static_cast<bool>(CommunityServices::Get().showWebWindow); }, kSetAtStart},
    {"CommunityServices.pageMode", [](CDevaApp&) { return static_cast<bool>(CommunityServices::Get().pageMode); }, kSetAtStart},
    AGENT(setStatusText),
    AGENT(prompt),
    AGENT(resubscribeCurrentPage),
    AGENT(paceLog),
    AGENT(deliverResult),
    RECEIVE(autoReconnect),
    RECEIVE(promptUser),
    RECEIVE(prompt),
    FRAMELINK(post),
    FRAMELINK(send),
    FRAMELINK(busyWindow),
    {"CDataThread converter", [](CDevaApp& app) { return DataThread(app) && DataThread(app)->Converter(); }, kSetAtStart},
    {"CDataThread classifier", [](CDevaApp& app) { return DataThread(app) && DataThread(app)->Classifier(); }, kSetAtStart},
    CONVERTER(goodsText),
    CONVERTER(bulletin),
    CONVERTER(hongKongDepth),
    CONVERTER(hongKongPacket),
    CONVERTER(hongKongNewDay),
    // The converter keeps the corrections in OLDTEMP.DAT itself when no one takes them.
    {"ConverterRecordHandlers.dayBarCorrection", [](CDevaApp&) { return static_cast<bool>(TheConverter().RecordHandlers().dayBarCorrection); }, kEmptyByDesign},
    PLUGIN(hasMainWindow, kSetAtStart),
    PLUGIN(subscribe, kSetAtStart),
    PLUGIN(queueSnapshotJob, kSetAtStart),
    {"CPluginHost frame links", [](CDevaApp&) { return ThePluginHost().HasFrameLinks(); }, kSetAtStart},
    {"CPageBook::HasShownPage", [](CDevaApp& app) { return app.MainFrame() && app.MainFrame()->PageBook().HasShownPage(); }, kSetAtStart},
    // Every re-initialisation of the receiver succeeds and changes nothing.
    {"CFeedSession::HasReceiverReinitHook", [](CDevaApp& app) { return app.MainFrame() && app.MainFrame()->FeedSession().HasReceiverReinitHook(); }, kEmptyByDesign},
    {"period commands' page-history drop", [](CDevaApp&) { return HasDropNewestPageHistory(); }, kSetAtStart},
    {"CNewDlgBar page node source", [](CDevaApp& app) { return app.MainFrame() && app.MainFrame()->ButtonBar().HasPageNodeSource(); }, kSetAtStart},
    {"CMarqueeStatus page cycling source", [](CDevaApp& app) { return app.MainFrame() && app.MainFrame()->MarqueeBar().HasPageCyclingSource(); }, kSetAtStart},
    {"CMarqueeStatus ticker codes", [](CDevaApp& app) { return app.MainFrame() && app.MainFrame()->MarqueeBar().Links().tickerCodes; }, kSetAtStart},
    {"CMarqueeStatus ticker codes taken", [](CDevaApp& app) { return app.MainFrame() && app.MainFrame()->MarqueeBar().Links().takeTickerCodes; }, kSetAtStart},
    {"CMarqueeStatus headline categories", [](CDevaApp& app) { return app.MainFrame() && app.MainFrame()->MarqueeBar().Links().headlineCategories; }, kSetAtStart},
    {"CMarqueeStatus headline categories taken", [](CDevaApp& app) { return app.MainFrame() && app.MainFrame()->MarqueeBar().Links().takeHeadlineCategories; }, kSetAtStart},
    {"history client news poster", [](CDevaApp&) { return HistoryClient().HasNewsPoster(); }, kSetAtStart},
    {"CDrawGraphDoc alert window", [](CDevaApp& app) { return app.Document() && app.Document()->HasAlertWindow(); }, kSetAtStart},
    {"CDlgWarnlist watched-code link", [](CDevaApp& app) { return app.MainFrame() && app.MainFrame()->Alerts().List() && app.MainFrame()->Alerts().List()->m_addWatchedCode; }, kSetAtStart},
    {"chart records' parameter files", [](CDevaApp&) { return RegisteredIndicatorParameterFiles() == &IndicatorParameterFiles; }, kSetAtStart},
    {"CDlgWarnlist set-up dialog", [](CDevaApp& app) { return app.MainFrame() && app.MainFrame()->Alerts().List() && app.MainFrame()->Alerts().List()->m_runSetup; }, kSetAtStart},
    {"CDrawGraphDoc ticker codes", [](CDevaApp& app) { return app.Document() && app.Document()->HasTickerCodes(); }, kSetAtStart},
    {"CQX_TOOL code-name lookup", [](CDevaApp&) { return CQX_TOOL::HasCodeNameLookup(); }, kSetAtStart},
    {"allowed-markets source", [](CDevaApp&) { return HasAllowedMarketsSource(); }, kSetAtStart},
    {"agent-connected source", [](CDevaApp&) { return HasAgentConnectedSource(); }, kSetAtStart},
    {"CLoginSequence nick-name display", [](CDevaApp&) { return CLoginSequence::HasNickNameDisplay(); }, kSetAtStart},
    {"CLoginViewLink merge window opener", [](CDevaApp&) { return CLoginViewLink::HasMergeWindowOpener(); }, kSetAtStart},
    {"CGraphTool palette values", [](CDevaApp& app) { return app.MainFrame() && app.MainFrame()->DrawTools().Palette() && CGraphTool::s_paletteValues != nullptr; }, kSetAtStart},
    {"CHongKongGoods poster", [](CDevaApp&) { return TheHongKongGoods().HasPoster(); }, kSetAtStart},
    {"PageViewMakers SupportResistance pane", [](CDevaApp&) { return PageViewMakers::Get().PaneMaker(PageViewType::SupportResistance) != nullptr; }, kSetAtStart},
    {"PageViewMakers EconomicCalendar pane", [](CDevaApp&) { return PageViewMakers::Get().PaneMaker(PageViewType::EconomicCalendar) != nullptr; }, kSetAtStart},
    {"PageViewMakers HongKongScreen pane", [](CDevaApp&) { return PageViewMakers::Get().PaneMaker(PageViewType::HongKongScreen) != nullptr; }, kSetAtStart},
    {"PageViewMakers TeletextForm pane", [](CDevaApp&) { return PageViewMakers::Get().PaneMaker(PageViewType::TeletextForm) != nullptr; }, kSetAtStart},
    {"PageViewMakers WebPage pane", [](CDevaApp&) { return PageViewMakers::Get().PaneMaker(PageViewType::WebPage) != nullptr; }, kSetAtStart},
    {"PageViewMakers TQCodeList pane", [](CDevaApp&) { return PageViewMakers::Get().PaneMaker(PageViewType::TQCodeList) != nullptr; }, kSetAtStart},
    {"PageViewMakers TQWeb pane", [](CDevaApp&) { return PageViewMakers::Get().PaneMaker(PageViewType::TQWeb) != nullptr; }, kSetAtStart},
    {"PageViewMakers.tqTime", [](CDevaApp&) { return static_cast<bool>(PageViewMakers::Get().tqTime); }, kSetAtStart},
    {"web page external calls", [](CDevaApp&) { return platform::web::HasExternalCalls(); }, kSetAtStart},
    {"PageViewMakers News pane", [](CDevaApp&) { return PageViewMakers::Get().PaneMaker(PageViewType::News) != nullptr; }, kSetAtStart},
    {"PageViewMakers FullPageNews pane", [](CDevaApp&) { return PageViewMakers::Get().PaneMaker(PageViewType::FullPageNews) != nullptr; }, kSetAtStart},
    {"PageViewMakers Information pane", [](CDevaApp&) { return PageViewMakers::Get().PaneMaker(PageViewType::Information) != nullptr; }, kSetAtStart},
    {"PageViewMakers of every row made above the pages", [](CDevaApp&) {
         // Catches page types that have no row of their own above. A type whose making is neither
         // Registered nor RegisteredInTQLayout passes at once; one of those two kinds passes if a
         // maker is registered for it. One missing maker fails this single row, which does not
         // tell the type.
         return std::all_of(AllPageViewRows().begin(), AllPageViewRows().end(), [](const PageViewRow& row) {
             return (row.making != PaneMaking::Registered && row.making != PaneMaking::RegisteredInTQLayout) ||
                    PageViewMakers::Get().PaneMaker(row.type);
         });
     }, kSetAtStart},
    {"PageViewMakers.informPage", [](CDevaApp&) { return static_cast<bool>(PageViewMakers::Get().informPage); }, kSetAtStart},
    {"PageViewMakers.openNewsArticle", [](CDevaApp&) { return static_cast<bool>(PageViewMakers::Get().openNewsArticle); }, kSetAtStart},
    {"KelmScreenLinks.hasCurrentPage", [](CDevaApp&) { return static_cast<bool>(KelmScreenLinks::Get().hasCurrentPage); }, kSetAtStart},
};

#undef CHART
#undef LISTS
#undef AGENT
#undef RECEIVE
#undef FRAMELINK
#undef CONVERTER
#undef PLUGIN
#undef FRAME

// The issue numbers a row may name: 13, and 16 to 26 with both ends. So 13 and 26 pass, while 15
// and 27 are reported. When an issue closes, taking its number out here makes the rows that still
// name it fail.
bool IsOpenIssue(int owner) { return owner == 13 || (owner >= 16 && owner <= 26); }

// What is wrong with the hooks of the running program, one line each.
std::vector<std::string> HookFaults(CDevaApp& app) {
    // Faults are gathered and not asserted one at a time, so a single run shows every hook that is
    // wrong.
    std::vector<std::string> faults;
    for (const HookRow& row : kHooks) {
        // Probed once, so that the checks below judge the same answer.
        const bool set = row.isSet(app);
        if (row.owner == kSetAtStart && !set) faults.push_back(std::string(row.name) + " is empty after the start");
        // The opposite check keeps the table honest: a hook marked as empty that has since been
        // given a service must have its row changed to kSetAtStart.
        if (row.owner != kSetAtStart && set)
            faults.push_back(std::string(row.name) + " is set now: its row must say so");
        // Looks at the row alone, whether the hook is set or not. An empty hook with owner 15
        // gives one fault here; a set one gives two, this and the one above. The negative codes
        // and kSetAtStart, which is 0, are not issue numbers and pass.
        if (row.owner > 0 && !IsOpenIssue(row.owner))
            faults.push_back(std::string(row.name) + " names no open issue");
    }
    return faults;
}

// Ends each fault with a line break, so no faults give an empty string, and comparing with ""
// prints the full list when the test fails.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

class StartupHooksTest : public DevaAppTest {
protected:
    // Returns void because the ASSERT macros leave a function by a bare return. The app and the
    // peers belong to the test, which must keep both until Exit() is done.
    void StartAsGuest(CDevaApp& app, CLoginPeers& peers) {
        // Set before InitInstance(), since the login dialog comes up during that call and has to
        // find its answer waiting.
        WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
        ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
        ASSERT_NE(app.MainFrame(), nullptr);
        // Waits until the quote agent has received something, so a test that goes on from here
        // finds the first subscription already sent.
        ASSERT_TRUE(peers.Agent().WaitForReceived(1, 5000)) << "the start subscribes the shown codes";
    }
    static void Exit(CDevaApp& app) {
        // Given before the exit command, so that a modal window opened on the way out is answered
        // with OK and does not hold up the test.
        platform::ui::SetModalAnswerForTests([](platform::ui::Window&) { return platform::ui::IDOK; });
        // The exit command comes first, while the app still stands; ExitInstance() then ends the
        // app. The checks after Exit() in the tests see the result of both steps.
        app.OnAppExit();
        app.ExitInstance();
    }
    // The active chart of the start page.
    static CDrawGraphView& StartChart(CDevaApp& app) {
        CDrawGraphView* chart = app.MainFrame()->PageBook().ActiveChart();
        // EXPECT and not ASSERT, because a function that returns a value cannot use the ASSERT
        // macros.
        EXPECT_TRUE(chart);
        return *chart;
    }
};

}  // namespace

// Checks the table against a real start, then proves that the check can fail by emptying one hook,
// and last looks at what the exit takes away.
TEST_F(StartupHooksTest, EveryHookIsSetAtTheStartOrWaitsForTheIssueNamedForIt) {
    std::unique_ptr<CLoginPeers> peers = StartPeers();
    CDevaApp app;
    StartAsGuest(app, *peers);
    EXPECT_EQ(Joined(HookFaults(app)), "");

    // The check sees a hook the start should have set and did not.
    std::function<void(const std::string&)> trail = std::move(TheChartServices().writePaceLog);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly;
    // without this line the hook might still read as set.
    TheChartServices().writePaceLog = nullptr;
    // The whole text is compared, so the emptied hook must be reported and no other fault may
    // appear beside it.
    EXPECT_EQ(Joined(HookFaults(app)), "ChartServices.writePaceLog is empty after the start\n");
    // Put back before the exit, so the rest of the run has its trail and the check after Exit()
    // tests the exit's work, not this test's.
    TheChartServices().writePaceLog = std::move(trail);

    Exit(app);
    // These services are reached without the frame, so they can still be asked after the exit. A
    // hook left set here could call into a frame that is gone.
    EXPECT_FALSE(TheChartServices().writePaceLog) << "the exit takes the frame's services back";
    EXPECT_FALSE(TheChartServices().clearBarHot);
    EXPECT_FALSE(CLoginSequence::HasNickNameDisplay());
}

// Goes beyond whether hooks are set: each step acts on the chart and looks for the effect at the
// far end, in the log file, at the agent peer, in the page book or in the frame's bar.
TEST_F(StartupHooksTest, TheChartReachesTheTrailTheSubscriptionTheShownPageAndTheFramesBar) {
    std::unique_ptr<CLoginPeers> peers = StartPeers();
    CDevaApp app;
    StartAsGuest(app, *peers);
    CDrawGraphView& chart = StartChart(app);

    // A cycle command is written to the user-action trail.
    chart.SendMessage(platform::ui::WM_COMMAND, ID_CYCLE_WEEK, 0);
    // A missing file reads as empty text, so the check below fails with an empty trail in its
    // message.
    const std::string trail = platform::ReadWholeFile("Log\\pacelog.txt").value_or("");
    EXPECT_NE(trail.find("CDrawGraphView切换周线"), std::string::npos) << "the trail: " << trail;

    // A new code on the chart is what the page subscribes again.
    ASSERT_TRUE(peers->Agent().WaitForReceived(1, 5000));
    // Marks the end of what the agent has received so far. The search below starts at this byte,
    // so an "HSKI" from the start's own subscription cannot satisfy it.
    const size_t before = peers->Agent().Received().size();
    // The code has to change before ResubscribeCodes(), which sends what the charts show at that
    // moment.
    ASSERT_EQ(chart.OnChangeCode(0, "HSKI"), 1);
    EXPECT_EQ(chart.ResubscribeCodes(), 1);
    // NOTE: the cycle command above subscribes too; its bytes may land after `before`.
    EXPECT_TRUE(platform::ui::ProcessEventsUntil(
        [&] { return peers->Agent().Received().substr(before).find("HSKI") != std::string::npos; }));

    // The start page's chart is on the shown page; a chart of another page is not.
    ASSERT_TRUE(TheChartServices().pageHost);
    ASSERT_NE(chart.Node(), nullptr);
    EXPECT_TRUE(TheChartServices().pageHost->IsOnShownPage(*chart.Node()));
    // A chart that belongs to no page: it is made straight on the frame's client area, so it has a
    // node, but not one of the shown page. It gives the negative case for IsOnShownPage().
    CChartCell other("00700", DATATYPE_DAY);
    ASSERT_TRUE(other.Create(&app.MainFrame()->ClientArea(), platform::ui::Rect{0, 0, 200, 100}));
    ASSERT_NE(other.View()->Node(), nullptr);
    EXPECT_FALSE(TheChartServices().pageHost->IsOnShownPage(*other.View()->Node()));
    // Destroyed by hand while its parent, the frame's client area, still exists; the exit below
    // takes the frame down.
    other.View()->Destroy();

    // A mouse move over the chart clears the hot item of the frame's bar.
    CMarqueeStatus& bar = app.MainFrame()->MarqueeBar();
    const uint32_t mode = bar.PaneInfo(XStatusBar::kHeadlinePane).mode;
    // The flag is cleared first, so finding it set afterwards proves that the mouse move reached
    // the bar through clearBarHot. The pane's other mode bits are kept.
    bar.SetPaneMode(XStatusBar::kHeadlinePane, mode & ~PANE_HSCROLL);
    // Sent and not posted: the handler has run when the call returns, so the next line needs no
    // event loop.
    chart.SendMessage(platform::ui::WM_MOUSEMOVE, 0, platform::ui::MakeLParam(20, 20));
    EXPECT_TRUE(bar.PaneInfo(XStatusBar::kHeadlinePane).mode & PANE_HSCROLL);

    // The heap's free pages go back once a minute.
    EXPECT_EQ(app.MainFrame()->TimerPeriod(CMainFrame::kMemoryTrimTimer), CMainFrame::kMemoryTrimPeriodMs);
    Exit(app);
}

// Looks at two things the start prepares outside the hook table: the global ring buffer, sized,
// zeroed and at its beginning, and the name lookup that reads from the store.
TEST_F(StartupHooksTest, TheStartAllocatesTheRingBufferAndRegistersTheStoresCodeNames) {
    std::unique_ptr<CLoginPeers> peers = StartPeers();
    CDevaApp app;
    StartAsGuest(app, *peers);

    // Asserted before the scan below, which reads kAppRingBufferBytes bytes and would run past a
    // smaller buffer.
    ASSERT_EQ(g_AppRingBuffer.Size(), kAppRingBufferBytes);
    ASSERT_NE(g_AppRingBuffer.Data(), nullptr);
    ASSERT_NE(g_AppRingBuffer.SecondBuffer(), nullptr);
    // Good until Exit(), which frees the buffer; after that the test asks g_AppRingBuffer again
    // and leaves this pointer alone.
    const unsigned char* data = g_AppRingBuffer.Data();
    EXPECT_TRUE(std::all_of(data, data + kAppRingBufferBytes, [](unsigned char b) { return b == 0; }));
    EXPECT_EQ(g_AppRingBuffer.ReadPosition(), 0);
    EXPECT_EQ(g_AppRingBuffer.WritePosition(), 0);

    // The code books' short names, as the store holds them.
    EXPECT_EQ(CQX_TOOL::GetCodeName("HSKI"), "恒生指数");
    // A code the store does not know gives an empty name, not the code itself.
    EXPECT_EQ(CQX_TOOL::GetCodeName("NOSUCH"), "");

    Exit(app);
    // g_AppRingBuffer is global and outlives the app, so its size and pointer must be reset along
    // with the memory, or a later start in the same process would find stale ones.
    EXPECT_EQ(g_AppRingBuffer.Size(), 0u) << "the exit command frees the buffers";
    EXPECT_EQ(g_AppRingBuffer.Data(), nullptr);
}
