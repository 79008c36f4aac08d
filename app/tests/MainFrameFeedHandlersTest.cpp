/*
 * Drives a main frame through the feed messages, commands and timers it answers, and checks the
 * effect on status panes, chart windows, prompts and local code files. Tests replace the frame's
 * surroundings with local objects: a recording window for a chart, a source of shown charts, a
 * hook, a prompt answer or a code file server. They then send or post a message and read what came
 * out. Posted messages take effect only in ProcessPendingEvents, and a scan has to be joined
 * before its files are read. Much of the state is global and outlives the frame, so changes to it
 * have to be undone for later tests.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "FrameFixture.h"
#include "MenuBarPick.h"
#include "account/LoginSettings.h"
#include "chart/ChartCell.h"
#include "chart/ChartMessages.h"
#include "chart/ViewServices.h"
#include "pages/PageViewType.h"
#include "common/controls/DlgWarn1.h"
#include "history/DownLoadData.h"
#include "account/LoginState.h"
#include "market/Records.h"
#include "pages/Tree.h"
#include "platform/ui/CommandState.h"
#include "testing/CodeFileServerPeer.h"

using namespace platform::ui;

namespace {

constexpr int64_t kServerTime = 1767225600;  // 2026-01-01, older than the fresh local copies

// Stands for a chart window: keeps what WM_CHANGE_CODE brought.
class ChangeCodeRecorder : public Window {
public:
    std::vector<std::pair<std::string, WParam>> received;

protected:
    LResult OnMessage(uint32_t number, WParam wParam, LParam lParam) override {
        // Other messages go on to the base window, so the recorder still behaves as an ordinary
        // child window and its list holds code changes alone.
        if (number != WM_CHANGE_CODE) return Window::OnMessage(number, wParam, lParam);
        // As the views read it: a posted block or a borrowed text.
        const char* code = ChangeCodeText(CurrentMessage(), wParam, lParam);
        // A null code is recorded as a text of its own, because building a std::string from null
        // is undefined; the message still counts and then fails the comparison of codes.
        received.emplace_back(code ? std::string(code) : std::string("<no code>"), wParam);
        return 1;
    }
};

// Every prompt the frame showed: text, caption, whether it had one button.
struct PromptRecord {
    std::string text;
    std::string caption;
    int okOnly = -1;
};

// Gives each test a finished frame and takes the feed globals back afterwards. The frame is made
// only after the base SetUp has run.
class MainFrameFeedHandlers : public MainFrameTest {
protected:
    void SetUp() override {
        MainFrameTest::SetUp();
        MakeFrame();
    }
    // Counters, pause flag and login flag are globals, so a value left here would show in the next
    // test's frame. LoginSettings and the agent connection are not reset here; a test that changes
    // them puts them back itself.
    void TearDown() override {
        g_nBytesReceived = g_nBytesRead = g_nBytesSkipped = g_nBytesWaiting = 0;
        g_bFeedPaused = false;
        g_bLoggedIn = 0;
        MainFrameTest::TearDown();
    }
    // Answers every prompt with `answer` and records it.
    ScopedModalAnswer RecordPrompts(int answer) {
        // The lambda keeps this, so the returned object must not outlive the fixture, and the
        // caller has to hold it in a variable for as long as prompts are expected. Any modal
        // window gets the answer, but only a CDlgWarn1 is recorded.
        return ScopedModalAnswer([this, answer](Window& window) {
            if (auto* box = dynamic_cast<CDlgWarn1*>(&window))
                prompts.push_back({box->m_strMessage, box->m_strCaption, box->m_nOkOnly});
            return answer;
        });
    }
    // Delivers an arrival the way the feed does: a zeroed block of 7 bytes, at most 6 of code and
    // a terminator, handed over with the message. "IF" gives I, F and five zeros; a longer code
    // would be cut after its sixth byte.
    void PostDownloaded(int dataType, const char* code) {
        auto block = std::make_unique<char[]>(7);
        std::memset(block.get(), 0, 7);
        std::memcpy(block.get(), code, std::min<size_t>(std::strlen(code), 6));
        frame->PostMessage(WM_DATA_DOWNLOADED, static_cast<WParam>(dataType), 0, Payload(std::move(block)));
        // Two rounds, so that a message posted while the first round runs is also handled before
        // the test looks.
        ProcessPendingEvents();
        ProcessPendingEvents();
    }
    // Asks for a command's state as a menu or pane would: a fresh state carrying only the id goes
    // through the frame's routing, and whatever the handlers set on it comes back.
    CommandState StateOf(uint32_t id) {
        CommandState state;
        state.id = id;
        frame->RouteCommandUpdate(state);
        return state;
    }

    // Grows over the whole test; a test that loops over cases clears it before each one.
    std::vector<PromptRecord> prompts;
};

}  // namespace

TEST_F(MainFrameFeedHandlers, TheByteCounterPaneShowsTheFourCountersInOrder) {
    struct Case {
        int64_t received, read, skipped, waiting;
        const char* text;
    };
    // The last row goes past 32 bits: 4294967296 is 2^32, so a counter cut to 32 bits would print
    // 0 for it and 705032704 for 5000000000.
    for (const Case& c : std::vector<Case>{
             {0, 0, 0, 0, "接收:0b 读取:0b 丢弃:0b datalen:0b "},
             {1, 22, 333, 4444, "接收:1b 读取:22b 丢弃:333b datalen:4444b "},
             {5000000000LL, 4294967296LL, 0, 7, "接收:5000000000b 读取:4294967296b 丢弃:0b datalen:7b "}}) {
        g_nBytesReceived = c.received;
        g_nBytesRead = c.read;
        g_nBytesSkipped = c.skipped;
        g_nBytesWaiting = c.waiting;
        const CommandState state = StateOf(CFrameStatus::kByteCounterIndicator);
        ASSERT_TRUE(state.text.has_value());
        EXPECT_EQ(*state.text, c.text);
        EXPECT_TRUE(state.enabled);
        // Asking for the state also writes the text into the pane, so both must agree.
        EXPECT_EQ(frame->StatusPanes().ByteCounterText(), c.text);
    }
    // The status refresh of every second renews it too.
    g_nBytesReceived = 9;
    frame->SendMessage(WM_IDLEUPDATECMDUI);
    // rfind with position 0 can match only at the start. The other three counters still hold the
    // last row's values, so just the first field is compared.
    EXPECT_EQ(frame->StatusPanes().ByteCounterText().rfind("接收:9b ", 0), 0u);
}

// One recorder is reported as showing the day data of "IF". Each arrival differs from that in
// code, in data type or only in padding, and the recorder shows whether the frame passed it on.
TEST_F(MainFrameFeedHandlers, ArrivedHistoryReachesOnlyTheChartOfThatCodeAndDataType) {
    ChangeCodeRecorder chart;
    ASSERT_TRUE(chart.Create(&frame->ClientArea(), Rect{0, 0, 20, 20}));
    frame->FeedSession().SetShownChartsSource([&chart] {
        return std::vector<CFeedSession::ShownChart>{{chart.Handle(), "IF", DATATYPE_DAY}};
    });
    struct Case {
        int dataType;
        const char* code;
        bool reaches;
    };
    // Padding does not count: "IF    " and "IF" both match the shown "IF". "IF2701" merely begins
    // with it and does not match, the same code with 30-minute data does not either, and an empty
    // code matches no chart.
    for (const Case& c : std::vector<Case>{{DATATYPE_DAY, "IF    ", true},
                                           {DATATYPE_DAY, "IF", true},
                                           {DATATYPE_MIN30, "IF    ", false},
                                           {DATATYPE_DAY, "IF2701", false},
                                           {DATATYPE_DAY, "AU", false},
                                           {DATATYPE_DAY, "", false}}) {
        chart.received.clear();
        PostDownloaded(c.dataType, c.code);
        // The count is asserted first, because the checks below read element 0.
        ASSERT_EQ(chart.received.size(), c.reaches ? 1u : 0u) << c.code << " " << c.dataType;
        if (!c.reaches) continue;
        // The chart gets the code as it arrived: "IF    " keeps its blanks although the match
        // ignored them.
        EXPECT_EQ(chart.received[0].first, c.code);
        EXPECT_EQ(chart.received[0].second, 0u);
    }
    // Without a code block nothing is told.
    chart.received.clear();
    // No payload goes with this message, so the handler has no code to compare with the shown
    // charts.
    frame->PostMessage(WM_DATA_DOWNLOADED, DATATYPE_DAY, 0);
    ProcessPendingEvents();
    EXPECT_TRUE(chart.received.empty());
}

// A person's new code already on its way to the chart when the old code's
// history arrives: the arrival's refresh is taken first, so the chart ends on
// the person's code (the refresh was posted behind it and turned the chart back).
TEST_F(MainFrameFeedHandlers, HistoryOfTheOldCodeArrivingAfterAPersonChoseANewOneLeavesTheNewCode) {
    ChangeCodeRecorder chart;
    ASSERT_TRUE(chart.Create(&frame->ClientArea(), Rect{0, 0, 20, 20}));
    frame->FeedSession().SetShownChartsSource([&chart] {
        // The source follows the recorder: it reports "00700" until a code change is taken and
        // from then on the last code received, as a real chart would.
        const std::string shown = chart.received.empty() ? "00700" : chart.received.back().first;
        return std::vector<CFeedSession::ShownChart>{{chart.Handle(), shown, DATATYPE_TIME_SHARING}};
    });
    auto chosen = std::make_unique<char[]>(7);
    // Six bytes are the five digits and their terminating zero; make_unique has already zeroed the
    // seventh.
    std::memcpy(chosen.get(), "01810", 6);
    auto block = std::make_unique<char[]>(7);
    std::memcpy(block.get(), "00700", 6);
    frame->PostMessage(WM_DATA_DOWNLOADED, DATATYPE_TIME_SHARING, 0, Payload(std::move(block)));
    chart.PostMessage(WM_CHANGE_CODE, 0, 0, Payload(std::move(chosen)));
    ProcessPendingEvents();
    ProcessPendingEvents();
    ASSERT_FALSE(chart.received.empty());
    // Only the last code matters. How many changes the chart saw on the way is left open.
    EXPECT_EQ(chart.received.back().first, "01810");
}

// History that no shown chart waits for drops its pending request; a chart
// that shows it keeps its request.
TEST_F(MainFrameFeedHandlers, ArrivedHistoryNoChartShowsDropsItsPendingRequest) {
    ChangeCodeRecorder chart;
    ASSERT_TRUE(chart.Create(&frame->ClientArea(), Rect{0, 0, 20, 20}));
    frame->FeedSession().SetShownChartsSource([&chart] {
        return std::vector<CFeedSession::ShownChart>{{chart.Handle(), "IF", DATATYPE_DAY}};
    });
    // The request list is global and its size is compared exactly below, so leftovers of an
    // earlier test have to go first.
    DownLoadRequests().clear();
    // Against a chart of "IF" day data, the second request differs in data type and the third in
    // code, so one survivor shows that both are compared.
    for (auto [code, type] : {std::pair{"IF", DATATYPE_DAY}, std::pair{"IF", DATATYPE_MIN1}, std::pair{"AU", DATATYPE_DAY}}) {
        CDownLoadData request(code, type);
        request.AddWaiter(&chart, 0);
        QueueDownLoadRequest(request);
    }
    PostDownloaded(DATATYPE_DAY, "IF");
    PostDownloaded(DATATYPE_MIN1, "IF");
    // The padded code has to find the request queued as "AU"; if blanks counted, that request
    // would stay and the size would be 2.
    PostDownloaded(DATATYPE_DAY, "AU    ");
    ASSERT_EQ(DownLoadRequests().size(), 1u);
    EXPECT_STREQ(DownLoadRequests()[0].code, "IF");
    EXPECT_EQ(DownLoadRequests()[0].datatype, DATATYPE_DAY);
    // The remaining request was given this test's local chart as its waiter, so it must not stay
    // in the global list once the test ends.
    DownLoadRequests().clear();
}

// On a screen of panes (a `TQRoot` page) an arrival that no pane shows keeps
// its pending request; on any other page it goes.
TEST_F(MainFrameFeedHandlers, ArrivedHistoryNoPaneShowsKeepsItsRequestOnlyOnAScreenOfPanes) {
    // With no chart shown at all, no arrival can match, and the type of the page's root alone
    // decides whether the request stays.
    frame->FeedSession().SetShownChartsSource([] { return std::vector<CFeedSession::ShownChart>{}; });
    CTree* const shownBefore = frame->PageBook().ShownRoot();
    struct Case {
        int rootType;
        bool kept;
    };
    for (const Case& c : {Case{PageViewType::TQRoot, true}, Case{PageViewType::HistoryChart, false}, Case{PageViewType::QuoteList, false}}) {
        CTree root;
        root.m_nPageViewType = c.rootType;
        // The root is a local of this pass, so the page book holds its address only until the next
        // pass or the restore after the loop.
        frame->PageBook().SetShownRoot(&root);
        DownLoadRequests().clear();
        QueueDownLoadRequest(CDownLoadData("IF", DATATYPE_DAY));
        PostDownloaded(DATATYPE_DAY, "IF");
        EXPECT_EQ(DownLoadRequests().size(), c.kept ? 1u : 0u) << c.rootType;
    }
    frame->PageBook().SetShownRoot(shownBefore);
    DownLoadRequests().clear();
}

// Serves two exchange files, one equal to the local copy and one a line longer, and follows a scan
// from the server to the local file and into the store. A second change then goes the same way
// through the timer.
TEST_F(MainFrameFeedHandlers, TheScanDownloadsAndReloadsOnlyTheChangedExchangeFiles) {
    const LoginSettingsRecord saved = LoginSettings;
    const std::filesystem::path served = install.Path() / "served";
    std::filesystem::create_directories(served);
    CCodeFileServerPeer server(served);
    ASSERT_TRUE(server.Start());
    LoginSettings.codeFileServers = {server.BaseAddress()};
    // A missing file reads as an empty text, which the asserts below catch; otherwise two empty
    // texts would compare equal and prove nothing.
    const std::string shfe = platform::ReadWholeFile("CODE/SHFE.DAT").value_or("");
    const std::string dce = platform::ReadWholeFile("CODE/DCE.DAT").value_or("");
    ASSERT_FALSE(shfe.empty());
    ASSERT_FALSE(dce.empty());
    const std::string changed =
        shfe + "SHFE,SHFE,zz2799,测试2799,测试2799,0,CS2799,09:00-10:15|13:30-15:00,,,1,0,,Z,,0,\r\n";
    platform::WriteWholeFile((served / "SHFE.dat").string(), changed);
    platform::WriteWholeFile((served / "DCE.dat").string(), dce);
    // Both served files carry the same time, older than the local copies, so the time alone cannot
    // be what singles out SHFE.dat.
    server.SetModified("SHFE.dat", kServerTime);
    server.SetModified("DCE.dat", kServerTime);
    // The code must be unknown beforehand, or finding it after the scan would not show that the
    // file was reread.
    ASSERT_EQ(TheStore().FindCodeInfo("zz2799"), nullptr);

    g_bDataReady = 1;
    g_bLoggedIn = 1;
    frame->StartCodeFileScan();
    // Waits for the scan to end; reading the files or the store earlier would race with it.
    frame->FeedSession().JoinCodeFileScan();

    EXPECT_EQ(platform::ReadWholeFile("CODE/SHFE.DAT").value_or(""), changed);
    EXPECT_NE(TheStore().FindCodeInfo("zz2799"), nullptr) << "the changed exchange is reread";
    EXPECT_EQ(server.Count("GET", "DCE.dat"), 0) << "a current copy is not fetched";
    EXPECT_EQ(platform::ReadWholeFile("CODE/DCE.DAT").value_or(""), dce);
    EXPECT_EQ(g_bCodeFilesReloading, 0);

    // Timer 60 scans again and takes the next change.
    const std::string again = changed + "SHFE,SHFE,zz2798,测试2798,测试2798,0,CS2798,09:00-10:15,,,1,0,,Z,,0,\r\n";
    platform::WriteWholeFile((served / "SHFE.dat").string(), again);
    // The timer scans only with an open connection, a condition the direct call above did not
    // need.
    g_AgentConnection.open = 1;
    frame->SendMessage(WM_TIMER, CMainFrame::kCodeFileScanTimer);
    frame->FeedSession().JoinCodeFileScan();
    g_AgentConnection.open = 0;
    EXPECT_NE(TheStore().FindCodeInfo("zz2798"), nullptr);
    // One fetch for each of the two changes.
    EXPECT_EQ(server.Count("GET", "SHFE.dat"), 2);
    LoginSettings = saved;
}

// Counts HEAD requests for one file as the sign of a scan: none may come from a direct start
// without a login, and from the timer only when login and connection are both there.
TEST_F(MainFrameFeedHandlers, TheScanWaitsForTheLoginAndTheTimerScansOnlyWhileOnlineAndConnected) {
    const LoginSettingsRecord saved = LoginSettings;
    const std::filesystem::path served = install.Path() / "served";
    std::filesystem::create_directories(served);
    CCodeFileServerPeer server(served);
    ASSERT_TRUE(server.Start());
    LoginSettings.codeFileServers = {server.BaseAddress()};
    g_bDataReady = 1;
    g_bLoggedIn = 0;
    frame->StartCodeFileScan();
    frame->FeedSession().JoinCodeFileScan();
    EXPECT_EQ(server.Count("HEAD", "SHFE.dat"), 0);
    // KillTimer succeeds only if the timer was set, which shows that the start arms it even when
    // it does not scan. It also stops real ticks from adding to the counts below.
    EXPECT_TRUE(frame->KillTimer(CMainFrame::kCodeFileScanTimer)) << "armed offline too";

    struct Case {
        int loggedIn;
        int connected;
        bool scans;
    };
    int scans = 0;
    // The server's count runs on through all rows: it stays 0 for the first three and becomes 1
    // with the last, where both conditions hold.
    for (const Case& c : std::vector<Case>{{0, 0, false}, {1, 0, false}, {0, 1, false}, {1, 1, true}}) {
        g_bLoggedIn = c.loggedIn;
        g_AgentConnection.open = c.connected;
        frame->SendMessage(WM_TIMER, CMainFrame::kCodeFileScanTimer);
        frame->FeedSession().JoinCodeFileScan();
        if (c.scans) ++scans;
        EXPECT_EQ(server.Count("HEAD", "SHFE.dat"), scans) << "online " << c.loggedIn << " connected " << c.connected;
    }
    g_AgentConnection.open = 0;
    LoginSettings = saved;
}

// The size field of the copied data selects the request: 60 is the network, 50 the communication
// and 70 the PC card settings. 55 belongs to none of them, so nothing is asked or run.
TEST_F(MainFrameFeedHandlers, AReconfigurationRequestAsksItsQuestionAndPausesTheFeedOnlyForTheNetwork) {
    struct Case {
        uint32_t cbData;
        int answer;
        const char* question;  // null: nothing is asked
        bool runs;
        bool pausedWhileRunning;
    };
    for (const Case& c : std::vector<Case>{{60, IDCANCEL, "是否重新初始化网络配置", false, false},
                                           {60, IDOK, "是否重新初始化网络配置", true, true},
                                           {50, IDOK, "是否重新初始化通讯配置", true, false},
                                           {70, IDOK, "是否重新初始化PC卡配置", true, false},
                                           {70, IDCANCEL, "是否重新初始化PC卡配置", false, false},
                                           {55, IDOK, nullptr, false, false}}) {
        prompts.clear();
        std::vector<std::pair<uint32_t, bool>> runs;
        const char data[] = "settings";
        const void* seenData = nullptr;
        // The hook notes the pause flag while it runs, because by the time SendMessage returns the
        // flag is down again and the pause could no longer be seen.
        frame->FeedSession().SetReceiverReinitHook([&](uint32_t kind, const void* given) {
            runs.emplace_back(kind, g_bFeedPaused.load());
            seenData = given;
        });
        COPYDATASTRUCT copied;
        copied.cbData = c.cbData;
        copied.lpData = data;
        {
            ScopedModalAnswer answer = RecordPrompts(c.answer);
            frame->SendMessage(WM_COPYDATA, 0, reinterpret_cast<LParam>(&copied));
        }
        ASSERT_EQ(prompts.size(), c.question ? 1u : 0u) << c.cbData;
        if (c.question) {
            EXPECT_EQ(prompts[0].text, c.question);
        }
        ASSERT_EQ(runs.size(), c.runs ? 1u : 0u) << c.cbData << " " << c.answer;
        if (c.runs) {
            EXPECT_EQ(runs[0].first, c.cbData);
            EXPECT_EQ(runs[0].second, c.pausedWhileRunning) << c.cbData;
            EXPECT_EQ(seenData, data) << "the data goes to the hook unread";
        }
        // Holds after every row: the network run ends its own pause, and a cancelled one leaves
        // none behind.
        EXPECT_FALSE(g_bFeedPaused) << c.cbData << " " << c.answer;
    }
}

TEST_F(MainFrameFeedHandlers, TheCustomToolBarCommandShowsItsNotice) {
    {
        // The scope ends the recording before the checks, so only the prompt of this one pick can
        // be in the list.
        ScopedModalAnswer answer = RecordPrompts(IDOK);
        ASSERT_TRUE(PickMenuBarItemOf(*frame, CMainFrame::ID_CUSTOM_TOOLBAR_NOTICE));
    }
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].text, "请自己建立自定义工具条");
    EXPECT_EQ(prompts[0].caption, "警告");
    EXPECT_EQ(prompts[0].okOnly, 1);
}

TEST_F(MainFrameFeedHandlers, TheConnectionCommandsShowTheirStates) {
    g_bOfflineMode = false;
    struct Case {
        uint32_t id;
        bool offline;
        int autoReconnect;
        bool enabled;
        bool checked;
    };
    // Password and disconnect are grey although offline mode is off, as this test makes no login.
    // Offline mode greys auto-reconnect but leaves its tick, which follows the setting alone.
    for (const Case& c : std::vector<Case>{{CFeedSession::ID_CHANGE_PASSWORD, false, 1, false, false},
                                           {CFeedSession::ID_DISCONNECT, false, 1, false, false},
                                           {CFeedSession::ID_AUTO_RECONNECT, false, 1, true, true},
                                           {CFeedSession::ID_AUTO_RECONNECT, false, 0, true, false},
                                           {CFeedSession::ID_AUTO_RECONNECT, true, 1, false, true},
                                           {CFeedSession::ID_CONNECT, true, 0, true, false}}) {
        g_bOfflineMode = c.offline;
        g_bAutoReconnect = c.autoReconnect;
        const CommandState state = StateOf(c.id);
        EXPECT_EQ(state.enabled, c.enabled) << c.id << " offline " << c.offline;
        EXPECT_EQ(state.checked, c.checked) << c.id;
        // The routed state and the direct query have to agree, or a greyed item could still run
        // through the other way.
        EXPECT_EQ(frame->FeedSession().IsCommandEnabled(c.id), c.enabled) << c.id;
    }
    g_bOfflineMode = false;
    g_bAutoReconnect = 1;
}

// Changes a number in the chart's node behind the view's back; the view must pick it up only
// through the message.
TEST_F(MainFrameFeedHandlers, ADataUpdateReappliesTheChartsNodesAndAnswersOne) {
    CChartCell cell("00700", DATATYPE_DAY);
    ASSERT_TRUE(cell.Create(&frame->ClientArea(), frame->ClientArea().ClientRect()));
    ASSERT_NE(cell.View(), nullptr);
    document.AddView(*cell.View());
    const int16_t decimals = static_cast<int16_t>(cell.View()->Decimals());
    // Two more than the present value, so the check below cannot pass on an unchanged view.
    cell.ViewInfo().m_nViewShort = static_cast<int16_t>(decimals + 2);
    EXPECT_EQ(frame->SendMessage(WM_DATA_UPDATE), 1);
    EXPECT_EQ(cell.View()->Decimals(), decimals + 2);
    // The view belongs to a cell local to this test, so the document has to let go of it before
    // the cell is destroyed.
    document.RemoveView(cell.View()->Handle());
}
