/*
 * Drives CDevaApp through start, use and exit, and checks windows, the day's log, files, settings
 * and what the loopback agent received. A test that logs in starts the peers, posts a poller that
 * will work the login dialog, and then calls InitInstance, which returns once the login is
 * settled. Page tests open a saved page template and send trades from the agent, running events
 * until the views or the store show them. Much state is process-wide, so a test clears the hooks
 * that TearDown leaves. A view pointer lasts only until its pane changes screen, so views are
 * looked up again from their tree node.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <thread>
#include <tuple>
#include <utility>

#include "pages/PageViewType.h"
#include "history/DownLoadData.h"
#include "account/LoginState.h"
#include "BarButtonClick.h"
#include "DevaAppFixture.h"
#include "DialogButtonClick.h"
#include "MenuBarPick.h"
#include "PageMenuPick.h"
#include "common/controls/DlgWarn1.h"
#include "FrameFixture.h"
#include "app/DevaApp.h"
#include "app/ViewRefreshPeriods.h"
#include "platform/ui/VirtualKeys.h"
#include "pages/ChartContainer.h"
#include "pages/DefaultPages.h"
#include "pages/TimeView.h"
#include "pages/TikView.h"
#include "pages/RightView.h"
#include "pages/RealTimeView.h"
#include "pages/ScreenSwitch.h"
#include "chart/ChartMessages.h"
#include "chart/ChartPalette.h"
#include "app/Affiche.h"
#include "app/ExitDlg.h"
#include "feed/CurrentViewOfCode.h"
#include "lists/MyStockView.h"
#include "lists/StockDlg.h"
#include "platform/ui/CommandState.h"
#include "pages/BlankView.h"
#include "pages/ChildFrame.h"
#include "pages/PageTemplate.h"
#include "pages/TikListView.h"
#include "pages/Tree.h"
#include "pages/NewForm.h"
#include "pages/TodayView.h"
#include "pages/XGView.h"
#include "common/controls/ColorButton.h"
#include "chart/IndexPropSheet.h"
#include "platform/ui/StandardDialogs.h"
#include "pages/WindowTabCtrl.h"
#include "chart/DrawGraphView.h"
#include "chart/IndicatorTexts.h"
#include "indicators/AverageFormulas.h"
#include "indicators/IndicatorCatalogue.h"
#include "account/NewLoginDlg.h"
#include "account/StoredPassword.h"
#include "feed/AgentConnection.h"
#include "feed/ConverterUtilities.h"
#include "feed/DayBarCorrections.h"
#include "feed/FeedConverter.h"
#include "feed/RecentTitleRing.h"
#include "feed/FeedFlags.h"
#include "market/GB_ControlData.h"
#include "market/ManageHistoryData.h"
#include "news/NewsWebShow.h"
#include "pages/DrawGraphDoc.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/ui/Messaging.h"
#include "platform/ui/ShellOpen.h"
#include "platform/ui/WindowRegistry.h"
#include "testing/FeedFrames.h"
#include "testing/FeedPacketEncoder.h"
#include "testing/LoginPeers.h"

using namespace platform::ui;


// XDG_RUNTIME_DIR, where the lock of a running instance lies, points at the test's own install
// folder, so only the objects made here can see each other. No poller is posted to answer a login
// dialog: the second start has to return before it gets that far.
TEST_F(DevaAppTest, ASecondInstanceEndsBeforeAnyWindowIsMadeAndBringsTheRunningOneForward) {
    // Held by pointer so that it can be ended in the middle of the test while `second` is still in
    // scope. The third object then shows that the refused one holds nothing that blocks a new
    // start.
    auto first = std::make_unique<CDevaApp>();
    ASSERT_FALSE(first->IsAlreadyRunning());
    CDevaApp second;
    EXPECT_FALSE(second.InitInstance("deva"));
    EXPECT_EQ(second.BusyWindow(), nullptr);
    EXPECT_EQ(second.MainFrame(), nullptr);
    EXPECT_FALSE(second.StartFailed()) << "a second instance is no failed start";
    // The log is one file a day in the install folder, written by both objects, so the absence of
    // the failure line covers the first object as well as the second.
    EXPECT_EQ(TodaysLog().find("启动失败"), std::string::npos);
    EXPECT_NE(TodaysLog().find("再次启动: deva 已经在运行: 已把正在运行的窗口调到前面。"), std::string::npos)
        << "the second start says why it ends";
    // The running instance reacts while events are processed, so its line is polled for. Reading
    // the log once straight after InitInstance could be too early.
    EXPECT_TRUE(ProcessEventsUntil([] { return TodaysLog().find("再次启动: 窗口已调到前面") != std::string::npos; }))
        << "the running instance heard it";
    first.reset();
    CDevaApp third;
    EXPECT_FALSE(third.IsAlreadyRunning()) << "once the first has ended a new start succeeds";
}

// The two lines differ in the switch character and in letter case, so both spellings have to be
// recognised. No peers are started and no poller is posted: the start must end by itself, with
// false but not as a failure, and without a guest login.
TEST_F(DevaAppTest, RegistrationSwitchesEndTheStartBeforeTheLogin) {
    for (const char* line : {"deva /RegServer", "deva -unregserver"}) {
        SCOPED_TRACE(line);
        CDevaApp app;
        EXPECT_FALSE(app.InitInstance(line));
        EXPECT_EQ(app.MainFrame(), nullptr);
        EXPECT_FALSE(app.StartFailed());
        EXPECT_EQ(g_bGuestLogin, 0);
        app.ExitInstance();
    }
}

TEST_F(DevaAppTest, AStringTableThatCannotServeFailsTheStartNamingTheFile) {
    struct Case {
        const char* name;
        // A value becomes the whole content of the file; nullopt leaves the file missing.
        std::optional<std::string> content;
        const char* logged;
    };
    // The damaged content is given its length, 19, because it holds a zero byte: built from the
    // literal alone, the string would stop after three bytes. The messages differ after the file
    // name, a line number for content that cannot be read as a table and a plain reason for a file
    // that is not there.
    const std::vector<Case> cases = {
        {"damaged", std::string("\x01\x9f\xfe\x00\x11 random bytes\n", 19), "启动失败: strings.txt: 第1行"},
        {"missing", std::nullopt, "启动失败: strings.txt: 文件不存在或读不了"},
    };
    for (const Case& c : cases) {
        // The shipped copy goes in both cases, and the damaged case then writes its own in its
        // place. The relative name handed to WriteWholeFile has to resolve to the install folder,
        // or the start would find no file and log the other case's message.
        std::filesystem::remove(install.Path() / "strings.txt");
        if (c.content) {
            ASSERT_TRUE(platform::WriteWholeFile("strings.txt", *c.content));
        }
        CDevaApp app;
        EXPECT_FALSE(app.InitInstance("deva")) << c.name;
        EXPECT_TRUE(app.StartFailed()) << c.name;
        EXPECT_EQ(app.BusyWindow(), nullptr) << c.name;
        // Both cases write to the same log of the day, so each looks for its own text; what the
        // case before it left there cannot satisfy the check.
        EXPECT_NE(TodaysLog().find(c.logged), std::string::npos) << c.name << "\n" << TodaysLog();
        app.ExitInstance();
    }
}

TEST_F(DevaAppTest, AWholeFileWriteThatFailsIsToldInTheLog) {
    CDevaApp app;
    std::vector<std::string> shown;
    // Every modal window is answered with OK at once, so that a warning cannot hold the test up.
    // Only the text of a CDlgWarn1 is kept, so another kind of window would not be counted as the
    // message.
    platform::ui::SetModalAnswerForTests([&shown](platform::ui::Window& window) {
        if (auto* box = dynamic_cast<CDlgWarn1*>(&window)) shown.push_back(box->m_strMessage);
        return static_cast<int>(platform::ui::IDOK);
    });
    // A limit of 0 lets no byte through, which makes both saves below fail. They carry different
    // values, CU and AU, so the second is a change of its own and not a repeat of the first.
    platform::SetWriteLimitForTests([](const std::string&, size_t, size_t) -> size_t { return 0; });
    EXPECT_FALSE(platform::ProfileWriteString("setup.ini", "work", "StartCode", "CU"));
    EXPECT_FALSE(platform::ProfileWriteString("setup.ini", "work", "StartCode", "AU"));
    // Lifted before the checks, because the limit is a process-wide hook and TearDown does not
    // clear it.
    platform::SetWriteLimitForTests(nullptr);
    const std::string told = "写入文件失败,原文件保留: " + (install.Path() / "setup.ini").string();
    EXPECT_NE(TodaysLog().find(told), std::string::npos) << TodaysLog();
    // The log line is there as soon as the save has failed, but the box on the screen is counted
    // only after the pending events have run.
    platform::ui::ProcessPendingEvents();
    ASSERT_EQ(shown.size(), 1u) << "said once on the screen, however many saves fail";
    // rfind with position 0 can match only at the very start, so this means "begins with".
    // Whatever the box says after the path is left open.
    EXPECT_EQ(shown[0].rfind(told, 0), 0u) << shown[0];
}

// The temporaries that killed saves left are gone after the start; a file
// of a running writer and look-alike names stay.
TEST_F(DevaAppTest, TheStartRemovesTheTemporariesOfKilledSaves) {
    std::unique_ptr<CLoginPeers> peers = StartPeers();
    const std::string running = std::to_string(::getpid());
    // A temporary's name is a dot, the target's name, `.tmp`, a process number, an underscore and
    // a count. The first three rows fit that form with process numbers taken to belong to no
    // running process. The last three each break one part of it: no leading dot, a letter in place
    // of the number, nothing after the underscore.
    const struct {
        const char* path;
        bool removed;
    } cases[] = {
        {".setup.ini.tmp999999999_0", true},
        {"TPT/DEFAULT_TPT/.MAIN.TPT.tmp999999999_12", true},
        {"TPT/.模板1.TPT.tmp999999998_3", true},
        {"setup.ini.tmp999999999_0", false},
        {".setup.ini.tmpX_0", false},
        {".notes.tmp999999999_", false},
    };
    for (const auto& c : cases) {
        std::filesystem::create_directories((install.Path() / c.path).parent_path());
        platform::WriteWholeFile((install.Path() / c.path).string(), "cut");
    }
    // This name fits the same form but carries the test's own process number, and that process is
    // alive. A clean-up that went by the pattern alone would delete a file still being written, so
    // this case proves that the number is looked at.
    const std::string mine = ".setup.ini.tmp" + running + "_7";
    platform::WriteWholeFile((install.Path() / mine).string(), "being written");
    // Posted before InitInstance, because that call comes back only after the login is settled.
    // The poller runs on the user-interface thread, looks through the window list about every 5 ms
    // and acts once, on the first visible login dialog.
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    for (const auto& c : cases)
        EXPECT_EQ(std::filesystem::exists(install.Path() / c.path), !c.removed) << c.path;
    EXPECT_TRUE(std::filesystem::exists(install.Path() / mine)) << "its writer still runs";
    // OnAppExit asks through a modal dialog, so the answer has to be in place before the call. OK
    // lets the main window close, and ExitInstance does the rest of the clean-up after it.
    platform::ui::SetModalAnswerForTests([](platform::ui::Window&) { return static_cast<int>(platform::ui::IDOK); });
    app.OnAppExit();
    app.ExitInstance();
}

TEST_F(DevaAppTest, TheCursorsLoadOnlyWhenBothNumberedCursorsAreThere) {
    CDevaApp app;
    ASSERT_TRUE(app.LoadCursors());
    for (size_t i = 0; i < 5; ++i) EXPECT_TRUE(app.Cursor(i).IsValid()) << i;
    // Each file is moved away alone and put back before the next turn. A false result is then due
    // to that one file, and the second turn does not start with two missing.
    for (const char* missing : {"RES/206.png", "RES/209.png"}) {
        SCOPED_TRACE(missing);
        const std::filesystem::path file = install.Path() / missing;
        const std::filesystem::path kept = install.Path() / "kept.png";
        std::filesystem::rename(file, kept);
        EXPECT_FALSE(app.LoadCursors());
        std::filesystem::rename(kept, file);
    }
    // Cut to 10 bytes, the file is present but cannot be decoded, so a test for its presence would
    // not be enough. It is not restored, since the install folder belongs to this test and nothing
    // after this line loads it.
    std::filesystem::resize_file(install.Path() / "RES/209.png", 10);
    EXPECT_FALSE(app.LoadCursors()) << "a damaged picture is no cursor";
}

TEST_F(DevaAppTest, APendingUpdateNoticeOpensTheExplanationOnceAndClearsTheKey) {
    std::vector<std::filesystem::path> opened;
    // Records the path in place of opening the file, so no outside program starts. Returning true
    // tells the application that the opening worked.
    SetShellOpenForTests([&opened](const std::filesystem::path& file) {
        opened.push_back(file);
        return true;
    });
    // TEMP is not among the folders that the fixture copies, so it has to be made before the key
    // can be written into it.
    std::filesystem::create_directories(install.Path() / "TEMP");
    platform::ProfileWriteString("TEMP\\t_Set.ini", "UpdateSoft", "bUpdateDeva", "1");
    CDevaApp app;
    EXPECT_EQ(app.ShowUpdateNotice(), 1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], platform::InstallPath("ExplainUpdate.txt"));
    // The default of 9 separates two outcomes: 0 means that the key was written back as cleared,
    // while 9 would mean that it is gone from the file.
    EXPECT_EQ(platform::ProfileGetInt("TEMP\\t_Set.ini", "UpdateSoft", "bUpdateDeva", 9), 0);
    EXPECT_EQ(app.ShowUpdateNotice(), 0) << "the notice shows once";
    EXPECT_EQ(opened.size(), 1u);
    // The hook writes into the local vector and is not one that TearDown clears, so it is taken
    // out before the vector goes.
    SetShellOpenForTests(nullptr);
}

TEST_F(DevaAppTest, TheNewsStartFollowsTheRecentTitleRingNotTheArrivalFlag) {
    struct Case {
        bool titleInRing;
        bool arrivalFlag;
        int flag;
    };
    // The two mixed rows decide the matter: a set arrival flag with an empty ring gives 0, and a
    // title in the ring without the flag gives 1. The other two rows would pass whichever of the
    // two sources the function read.
    for (const Case& c : {Case{false, false, 0}, Case{false, true, 0}, Case{true, false, 1}, Case{true, true, 1}}) {
        // The ring is shared by the whole process. Without the reset, a title left by an earlier
        // test would turn the first two rows, which expect 0, into 1.
        RealTimeTitleStore().Reset();
        if (c.titleInRing) RealTimeTitleStore().Add(NEWS_TITLE{}, 25000);
        g_bNewsArrived = c.arrivalFlag;
        EXPECT_EQ(CDevaApp::NewsInitFlag(), c.flag) << c.titleInRing << c.arrivalFlag;
    }
    // The fixture resets neither the ring nor the arrival flag, so both are put back here for the
    // tests that follow.
    RealTimeTitleStore().Reset();
    g_bNewsArrived = false;
}

// NOTE: before the guest start-up, whose closed main window ends the
// application's event loop for the rest of the process.
TEST_F(DevaAppTest, ACancelledLoginEndsTheStartWithItsLogLinesAndNoFrame) {
    std::unique_ptr<CLoginPeers> peers = StartPeers();
    WhenLoginDialogShows([](CNewLoginDlg& dialog) {
        ClickButton(dialog, CNewLoginDlg::kCloseButton);
    });
    CDevaApp app;
    EXPECT_FALSE(app.InitInstance("deva"));
    EXPECT_EQ(app.MainFrame(), nullptr);
    EXPECT_FALSE(app.StartFailed()) << "the user chose to end it";
    EXPECT_TRUE(peers->Agent().Logins().empty());
    const std::string log = TodaysLog();
    const size_t first = log.find("衡川登录取消开始");
    ASSERT_NE(first, std::string::npos);
    size_t at = first;
    // Each search starts where the one before it matched, so the names have to appear in the log
    // in this order. A missing name leaves `at` at npos, and a search from npos finds nothing, so
    // every later name fails as well: only the first failure tells which name is missing.
    for (const char* name : {"m_DLL_MAIN_STRUCT", "timHtmlList", "qxCusTptList", "qxForTptList", "qxFutTptList",
                             "qxGoldTptList", "qxStockTptList", "qxTradeList"}) {
        at = log.find(std::string("衡川登录取消开始,delete ") + name, at);
        EXPECT_NE(at, std::string::npos) << name;
    }
    EXPECT_NE(log.find("衡川登录取消结束。", first), std::string::npos);
}

TEST_F(DevaAppTest, AnAccountToMergeOpensTheMergePageOverTheLoginDialogAndASecondReplacesIt) {
    // An account the login refuses with code 0003, the answer that leads to the merge page. It
    // never gets as far as the agent, which is why the agent's login list is still empty at the
    // end.
    PeerAccount merging;
    merging.loginName = "merger";
    merging.password = "merge123";
    merging.refusalCode = "0003";
    // StartPeers offers the demo accounts only, so the peers are put together by hand here. The
    // steps that follow, Start, WriteServerIni and AUTOSel set to 0, are the same ones in the same
    // order.
    std::vector<PeerAccount> accounts = DemoAccounts(install.Path());
    accounts.push_back(merging);
    CLoginPeers peers(install.Path(), LoginReplyContent{}, accounts);
    ASSERT_TRUE(peers.Start());
    peers.WriteServerIni();
    platform::ProfileWriteString("setup.ini", "LOGIN", "AUTOSel", "0");
    // Set after WriteServerIni, so that the entry goes into the file that call has written. The
    // page does not have to load, because the test reads only the window's title and address.
    platform::ProfileWriteString("server.ini", "PASSWD SERVER", "Mergeserver", "http://127.0.0.1:9/merge");

    std::vector<std::string> titles;
    std::vector<WindowHandle> opened;
    bool firstGone = false;
    CNewLoginDlg* login = nullptr;
    // Fills in both fields on each round, so the second attempt does not depend on what the
    // refused first one left in them.
    const auto confirm = [&login] {
        login->SetItemText(CNewLoginDlg::kAccountEdit, "merger");
        login->SetItemText(CNewLoginDlg::kPasswordEdit, "merge123");
        login->OnConfirm();
    };
    // For the first window any handle will do; from then on it must differ from the one taken
    // last. Without that second condition the old page, still open right after the second confirm,
    // would pass for the new one.
    const auto mergeWindowOpened = [&login, &opened] {
        const WindowHandle shown = login->MergeWindow();
        return shown && (opened.empty() || shown != opened.back());
    };
    // The address is cut to 31 characters, which ends it exactly after `appid=`, so the value
    // behind that is not compared. A window that is not a CNewsWebShow is recorded as "none",
    // which makes the later comparison fail with a readable text.
    const auto take = [&] {
        CNewsWebShow* page = dynamic_cast<CNewsWebShow*>(Window::FromHandle(login->MergeWindow()));
        titles.push_back(page ? page->TitleText() + " " + page->Address().substr(0, 31) : "none");
        opened.push_back(login->MergeWindow());
    };
    // These steps run inside InitInstance, so they are chained by waits and not written one after
    // another: confirm, wait, take, confirm, wait, take, close. Each wait acts anyway after 1000
    // polls, so the dialog is closed in the end and the test fails without hanging. The references
    // stay good because InitInstance is called from this same body.
    WhenLoginDialogShows([&](CNewLoginDlg& dialog) {
        login = &dialog;
        confirm();
        WhenTrue(mergeWindowOpened, [&] {
            take();
            confirm();
            WhenTrue(mergeWindowOpened, [&] {
                take();
                // Has to be read while the dialog is still open. Closing the dialog takes its
                // merge page along, and the first window would then be gone whether or not the
                // second had replaced it.
                firstGone = Window::FromHandle(opened.front()) == nullptr;
                ClickButton(*login, CNewLoginDlg::kCloseButton);
            });
        });
    });
    CDevaApp app;
    EXPECT_FALSE(app.InitInstance("deva"));
    const std::string expected = "用户信息合并 http://127.0.0.1:9/merge?appid=";
    EXPECT_EQ(titles, (std::vector<std::string>{expected, expected}));
    EXPECT_TRUE(firstGone) << "the second merge page replaces the first";
    ProcessPendingEvents();
    EXPECT_TRUE(WebPageWindows().empty()) << "the merge page goes with the login dialog";
    EXPECT_TRUE(peers.Agent().Logins().empty());
}

TEST_F(DevaAppTest, AGuestLoginShowsTheFrameWithTheFeedAndTheExitCommandEndsItInOrder) {
    std::unique_ptr<CLoginPeers> peers = StartPeers();
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    ASSERT_NE(app.MainFrame(), nullptr);
    EXPECT_TRUE(app.IsStartupComplete());
    EXPECT_EQ(g_bGuestLogin, 1);
    EXPECT_EQ(MainWindow(), app.MainFrame());
    EXPECT_EQ(app.WindowTitle().rfind("deva 行情分析系统", 0), 0u);
    EXPECT_TRUE(app.MainFrame()->FeedSession().AreFeedThreadsRunning());
    // The callback is set by the start and has to exist before it can be called. Turning the cycle
    // on through the page book and reading it through the chart services shows that both see one
    // state. It is turned off again so that no page turns by itself later in the test.
    ASSERT_TRUE(TheChartServices().isAutoCycling);
    app.MainFrame()->PageBook().SetAutoCycle(1);
    EXPECT_TRUE(TheChartServices().isAutoCycling()) << "the charts see the frame's page cycling";
    app.MainFrame()->PageBook().SetAutoCycle(0);
    EXPECT_EQ(peers->Agent().Logins().size(), 1u);
    EXPECT_EQ(g_nLinkState, 2) << "the first page put the connection to use";
    EXPECT_NE(app.MainFrame()->FeedSession().ConnectionStatusText().find("自动连接服务器成功"), std::string::npos);
    // The start chart's code is subscribed with the tickers'.
    EXPECT_TRUE(peers->Agent().WaitForReceived(1, 5000));
    EXPECT_NE(peers->Agent().Received().find("00700"), std::string::npos);
    const std::string log = TodaysLog();
    EXPECT_NE(log.find("pUIThread download codefile:"), std::string::npos);
    EXPECT_NE(log.find("InitInstance_InitConver完成,i=1"), std::string::npos);
    EXPECT_NE(log.find("InitInstance_LoadDefault:"), std::string::npos);

    // A trade of the start code travels agent → ring → converter → frame → document.
    peers->Agent().SendToClient(StuffFrame(ServerTimePacket("20261215", "1030", 0x25)) +
                                StuffFrame(TradePacket("00700", {{1, "38500"}, {3, "5"}, {5, "900"}}, "103000", 0x4A)));
    // NOTE: waited for in the snapshot the trade wrote: the document's last
    // code is the last dispatch's, and the start's snapshot job's batch may
    // land in the same round right after the trade's.
    tagQUOTE_SNAPSHOT snapshot{};
    // The snapshot is copied afresh on every poll until it holds the trade's price. Field 1 of the
    // packet carries 38500 and the store keeps that plain integer; decimals come in only where a
    // price is shown.
    EXPECT_TRUE(ProcessEventsUntil([&] {
        TheStore().CopySnapshot(TheStore().FindCodeInfo("00700"), &snapshot);
        return snapshot.latestPrice == 38500;
    })) << TodaysLog();
    EXPECT_EQ(snapshot.latestPrice, 38500);

    // Every modal window gets OK, but only a CExitDlg is counted, so the check that follows means
    // one question and no second one.
    int exitAsked = 0;
    SetModalAnswerForTests([&exitAsked](Window& window) {
        if (dynamic_cast<CExitDlg*>(&window)) ++exitAsked;
        return IDOK;
    });
    app.OnAppExit();
    EXPECT_EQ(exitAsked, 1);
    // After OnAppExit the frame object can still be asked, but its window is gone and the feed
    // threads have been told to stop. ExitInstance comes after that and must return 0.
    EXPECT_FALSE(app.MainFrame()->Exists());
    EXPECT_TRUE(g_bStopThreads);
    EXPECT_EQ(app.ExitInstance(), 0);
    // Read with an empty default, so that a stored 0 can be told from a setting that was never
    // written.
    EXPECT_EQ(platform::AppProfileGetString("deva", "display num", ""), "1");
    EXPECT_EQ(platform::AppProfileGetString("deva", "printcol", ""), "0");
    EXPECT_EQ(platform::AppProfileGetString("deva", "180", ""), "0");
}


// A person's login: a press on each field, the keys typed into it, then a
// press and release on "确定" held long enough for the dialog's edit timer
// to run in between.
TEST_F(DevaAppTest, APersonsClickOnConfirmAfterTypingTheAccountLogsIn) {
    std::unique_ptr<CLoginPeers> peers = StartPeers();
    bool confirmTookTheClick = false;
    WhenLoginDialogShows([&confirmTookTheClick](CNewLoginDlg& dialog) {
        // An item knows its place in screen coordinates, while the click is given in the dialog's
        // own, so the centre is converted. The press goes to the dialog at that point, which
        // leaves it to the click to find the control there.
        const auto centreOf = [&dialog](uint32_t id) {
            const Rect place = dialog.Item(id)->WindowRect();
            return dialog.ScreenToClient(Point{(place.left + place.right) / 2, (place.top + place.bottom) / 2});
        };
        for (const uint32_t field : {CNewLoginDlg::kAccountEdit, CNewLoginDlg::kPasswordEdit}) {
            ClickAsPerson(dialog, centreOf(field));
            TypeIntoWindow(*dialog.Item(field), "demo");
        }
        ClickAsPerson(dialog, centreOf(CNewLoginDlg::kConfirmButton));
        // Being busy right after the click means that the login has begun. If it has not, the
        // dialog is closed at once: InitInstance then returns and the test can report the failure,
        // where an open dialog would keep it waiting.
        confirmTookTheClick = dialog.IsBusy();
        if (!confirmTookTheClick) ClickButton(dialog, CNewLoginDlg::kCloseButton);
    });
    CDevaApp app;
    const bool started = app.InitInstance("deva");
    EXPECT_TRUE(confirmTookTheClick) << "the first click on 确定 started the login";
    ASSERT_TRUE(started) << TodaysLog();
    ASSERT_EQ(peers->Agent().Logins().size(), 1u);
    // Typed in small letters and received in capitals: the account name is in upper case by the
    // time it reaches the agent.
    EXPECT_EQ(peers->Agent().Logins().front().m_strUserName, "DEMO");
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(DevaAppTest, TheLoginsNoticeShowsCentredOverTheFrameWithoutHoldingItUp) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHFE"}, {"今日港股休市", "请留意交易时间"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    int shownModally = 0;
    // Placed after the start and kept to the end of the test. The notice must never come through
    // here: a notice shown modally would be counted, and answering it would also close it before
    // it could be looked at.
    ScopedModalAnswer answer([&shownModally](Window& window) {
        if (dynamic_cast<CAffiche*>(&window)) ++shownModally;
        return IDOK;
    });
    ASSERT_TRUE(ProcessEventsUntil([&] { return app.MainFrame()->Notices().LoginNoticeWindow() != nullptr; }));
    CAffiche* notice = app.MainFrame()->Notices().LoginNoticeWindow();
    EXPECT_EQ(shownModally, 0);
    EXPECT_TRUE(notice->IsVisible());
    // The two lines sent come back as three entries, the last of them empty.
    EXPECT_EQ(notice->Lines(), (std::vector<std::string>{"今日港股休市", "请留意交易时间", ""}));
    // Left plus right is twice the centre, so no half pixels are lost to a division. The limit of
    // 8 on these sums lets the two centres lie 4 pixels apart in each direction.
    const Rect frame = app.MainFrame()->WindowRect();
    const Rect shown = notice->WindowRect();
    // Centres in doubled pixels: a few pixels of the window frames' rounding.
    EXPECT_LE(std::abs((shown.left + shown.right) - (frame.left + frame.right)), 8);
    EXPECT_LE(std::abs((shown.top + shown.bottom) - (frame.top + frame.bottom)), 8);
    // The frame goes on answering while the notice is up.
    EXPECT_EQ(app.MainFrame()->SendMessage(WM_PROMPT_USER, 0, 0), 1);
    // The notice takes the keys: Escape closes it.
    const auto inNotice = [&](Window* window) {
        while (window && window != notice) window = window->Parent();
        return window != nullptr;
    };
    // The key press below goes to a window found by its title, and Escape works only once the
    // notice has the keys. The focus arrives with later events, so it is waited for.
    ASSERT_TRUE(ProcessEventsUntil([&] { return inNotice(Window::FocusedWindow()); }));
    ASSERT_TRUE(PressKeyInWindowTitled(notice->Text(), VK_ESCAPE));
    // The notice counts as closed when the frame no longer holds it or when it is merely hidden,
    // so the check does not depend on which of the two happens.
    EXPECT_TRUE(ProcessEventsUntil([&] {
        const CAffiche* shown = app.MainFrame()->Notices().LoginNoticeWindow();
        return !shown || !shown->IsVisible();
    }));
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(DevaAppTest, ALateStartFailureEndsWithTheFeedThreadsStoppedBeforeTheConverterShutsDown) {
    std::filesystem::remove(install.Path() / "RES/206.png");  // the cursors are loaded last
    // Gives the file a start of 8 zero bytes, so that the correction buffered during the run is
    // found behind them at offset 8.
    ASSERT_TRUE(platform::WriteWholeFile("OLDTEMP.DAT", std::string(8, '\0')));
    std::unique_ptr<CLoginPeers> peers = StartPeers();
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    EXPECT_FALSE(app.InitInstance("deva"));
    ASSERT_NE(app.MainFrame(), nullptr);
    EXPECT_FALSE(app.IsStartupComplete());
    EXPECT_TRUE(app.StartFailed());
    // The log names both the step that failed and the last file that could not be read, which is
    // the cursor picture removed at the top of the test.
    EXPECT_NE(TodaysLog().find("启动失败: 光标没有载入; 最后读不了的文件: RES\\206.png"), std::string::npos) << TodaysLog();
    ASSERT_TRUE(app.MainFrame()->FeedSession().AreFeedThreadsRunning()) << "the frame's feed threads run past the failure";
    // The start failed before it subscribed the start chart's code; the test
    // takes that step, so that the code's trades reach its snapshot.
    app.MainFrame()->CodeRouter().CollectActivePageCodes();

    // A day-bar correction, then a trade that shows it went through the data thread.
    const std::string correction =
        EncodeQuotePacket('y', 0x21, 0, FixedText("00700", 6) + "4" + DigitPairBytes("202612140000"),
                          "402000E402500E401000E402100E1000E2000000E300E");
    // The order matters: the server time comes first, then the correction, then the trade. Once
    // the trade shows in the snapshot, the correction sent before it has been taken in as well,
    // although nothing visible tells of it yet.
    peers->Agent().SendToClient(StuffFrame(ServerTimePacket("20261215", "1030", 0x25)) + StuffFrame(correction) +
                                StuffFrame(TradePacket("00700", {{1, "38500"}, {3, "5"}, {5, "900"}}, "103000", 0x4A)));
    // NOTE: the trade is seen in the snapshot it wrote: the document's last
    // code is the last dispatch's, and the batch of the snapshot job that
    // the subscription queued may come right after the trade's.
    EXPECT_TRUE(ProcessEventsUntil([&] {
        tagQUOTE_SNAPSHOT snapshot{};
        TheStore().CopySnapshot(TheStore().FindCodeInfo("00700"), &snapshot);
        return snapshot.latestPrice == 38500;
    })) << TodaysLog();

    // Called without OnAppExit, since this start never completed. It alone has to stop the feed
    // threads, shut the converter down and drop the frame, and in that order: a feed thread still
    // running would hand data to a converter already closed.
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(app.MainFrame(), nullptr);
    EXPECT_TRUE(TheConverter().IsStopped());
    EXPECT_EQ(GetConverMainWnd(), nullptr);
    const std::string written = platform::ReadWholeFile("OLDTEMP.DAT").value_or("");
    // The 8 bytes written at the start plus one record of 62 make 70. The size is asserted before
    // the copy below, which reads from offset 8 on.
    ASSERT_EQ(written.size(), 8u + 62) << "the buffered correction is written at the converter's shut-down";
    DAY_BAR_CORRECTION stored;
    std::memcpy(&stored, written.data() + 8, sizeof stored);
    // 402000 is the first value in the correction packet, so the record carries what was sent and
    // is not just of the right size.
    EXPECT_EQ(stored.open, 402000);
    // The default "none" comes back unchanged, so the key was not written. The guest login test,
    // whose start completes, finds 0 under the same key.
    EXPECT_EQ(platform::AppProfileGetString("deva", "printcol", "none"), "none") << "no start, no settings written";
}

// The start section's pages through the real frame: tabs, panes bound to
// their views, the codes of the shown page subscribed, switched and reopened.
TEST_F(DevaAppTest, TheStartSectionOpensItsPagesAsTabsAndEachShownPageIsBoundAndSubscribed) {
    // The shipped pages show Hong Kong and Shanghai codes.
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    CWindowTabCtrl& tabs = frame.PageTabs().Tabs();
    ASSERT_EQ(tabs.GetItemCount(), 3);
    EXPECT_EQ(tabs.GetItemText(0), "MAIN");
    EXPECT_EQ(tabs.GetItemText(1), "CHARTS");
    EXPECT_EQ(tabs.GetItemText(2), "TICKS");
    EXPECT_EQ(tabs.GetCurSel(), 0);
    // Sections are counted in two ways: kStartSection, as OpenPageTabs takes it, starts at zero,
    // while Section and CloseSectionPages use that number plus one. Mixing them up would address
    // the neighbouring section.
    EXPECT_EQ(frame.PageBook().Section(), CMainFrame::kStartSection + 1);
    ASSERT_EQ(frame.PageBook().Pages().size(), 3u);
    EXPECT_EQ(frame.PageBook().Pages()[1]->m_bOpened, 0) << "the other tabs are built when first shown";

    // The start page: a chart of 00700 beside a quote list, live.
    CTree* root = frame.PageBook().ShownRoot();
    ASSERT_NE(root, nullptr);
    ASSERT_NE(frame.PageBook().ShownFrame(), nullptr);
    EXPECT_TRUE(frame.PageBook().ShownFrame()->IsVisible());
    // The root holds two halves, the chart in the first child and the quote list in the second.
    // The casts check the kind of view as well as its presence, since a wrong kind gives null.
    auto* chart = dynamic_cast<CDrawGraphView*>(frame.PageBook().ShownFrame()->ViewOf(root->m_pFirstChild.get()));
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->ViewInfo()->m_strCode, "00700");
    EXPECT_EQ(frame.PageBook().ActiveChart(), chart);
    EXPECT_NE(dynamic_cast<CMyStockView*>(frame.PageBook().ShownFrame()->ViewOf(root->m_pSecondChild.get())), nullptr);
    EXPECT_TRUE(peers->Agent().WaitForReceived(1, 5000));
    const std::vector<std::string> startCodes = g_CurrentViewOfCode.QuoteCodes();
    EXPECT_NE(std::find(startCodes.begin(), startCodes.end(), "00700"), startCodes.end());

    // A click on the second tab shows the four charts and subscribes their codes.
    CChildFrame* startFrame = frame.PageBook().ShownFrame();
    // The press goes 2 pixels inside the left edge of the second tab's own rectangle, so it hits
    // that tab however wide the texts make the tabs.
    tabs.SendMessage(WM_LBUTTONDOWN, 0, MakeLParam(tabs.GetItemRect(1).left + 2, 5));
    // CurrentTab counts from one while the tab control and Pages count from zero, so tab 2 and
    // page 1 are the same page here.
    ASSERT_TRUE(ProcessEventsUntil([&] { return frame.PageBook().CurrentTab() == 2 && frame.PageBook().Pages()[1]->m_bIsSel == 1; }));
    EXPECT_FALSE(startFrame->IsVisible()) << "the start page is hidden, not closed";
    EXPECT_EQ(frame.PageBook().ShownFrame()->ChartViews().size(), 4u);
    // Each splitter divides one area into two, so four panes need three of them.
    EXPECT_EQ(frame.PageBook().ShownFrame()->SplitterCount(), 3);
    EXPECT_NE(app.MainFrame()->Text().find("--CHARTS"), std::string::npos);
    const std::vector<std::string> chartCodes = g_CurrentViewOfCode.QuoteCodes();
    for (const char* code : {"00700", "000001", "000300", "000016"})
        EXPECT_NE(std::find(chartCodes.begin(), chartCodes.end(), code), chartCodes.end()) << code;
    // The codes above were read from the application's own register. This waits until the agent
    // has really received one that belongs to the new page.
    EXPECT_TRUE(ProcessEventsUntil([&] { return peers->Agent().Received().find("000300") != std::string::npos; }));

    // Back to the first tab: the same frame shows again.
    EXPECT_EQ(frame.PageBook().ShowWind(0), 1);
    // Getting the same frame pointer back shows that a hidden page is kept and shown again, not
    // built a second time.
    EXPECT_EQ(frame.PageBook().ShownFrame(), startFrame);
    EXPECT_TRUE(startFrame->IsVisible());
    EXPECT_EQ(frame.PageBook().ShowWind(0), 0) << "the shown page again changes nothing";

    // Closing the section leaves no page; reopening builds the start page anew.
    EXPECT_TRUE(frame.PageBook().CloseSectionPages(frame.PageBook().Section()));
    EXPECT_TRUE(frame.PageBook().Pages().empty());
    EXPECT_EQ(tabs.GetItemCount(), 0);
    EXPECT_EQ(frame.PageBook().ShownFrame(), nullptr);
    // The name picks the tab to start on: TICKS.TPT is the third page, so the selection is index
    // 2. All three tabs come back, though only one was asked for.
    frame.PageBook().OpenPageTabs(CMainFrame::kStartSection, "TICKS.TPT");
    ASSERT_EQ(tabs.GetItemCount(), 3);
    EXPECT_EQ(tabs.GetCurSel(), 2) << "the wanted page is the one shown";
    ASSERT_NE(frame.PageBook().ShownFrame(), nullptr);
    EXPECT_EQ(frame.PageBook().ShownFrame()->ChartViews().size(), 2u);

    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
    // The page shown at the end is remembered by its file name, which is the one reopened above
    // and not the page of the first start.
    EXPECT_EQ(platform::AppProfileGetString("deva", "last file", ""), "TICKS.TPT");
}

namespace {

// What OpenTwoPanePage needs to fill one leaf of the page tree. The default for the last member
// lets a caller write only type, code and decimals.
struct PagePane {
    int type;
    const char* code;
    int decimals;
    // The K-line panes (indicator, height) of the pane's chart data on the
    // day cycle; none: the pane has no chart data.
    std::vector<std::pair<int, int>> panes = {};
};

// Declared ahead because OpenTwoPanePage ends by calling it, while its body comes further down.
bool OpenPage(CMainFrame& frame, const std::string& name, CTree& root);

// Opens a page of two side-by-side panes, the first active, as the start
// section's only page; false when it did not open.
bool OpenTwoPanePage(CMainFrame& frame, const std::string& name, PagePane first, PagePane second) {
    auto root = std::make_unique<CTree>();
    root->m_nSplitType = 2;
    root->m_rcPane = {0, 0, 1000, 700};
    // Both halves are built by the same steps, through the address of the parent's owning pointer.
    // The back pointer to the parent is set by hand, as each child is owned by the root.
    for (auto [child, pane] : {std::pair{&root->m_pFirstChild, first}, std::pair{&root->m_pSecondChild, second}}) {
        *child = std::make_unique<CTree>();
        (*child)->m_nPageViewType = pane.type;
        (*child)->m_rcPane = {0, 0, 500, 700};
        // Copies at most six characters. A six-character code such as 000001 gets no terminator
        // from this call, so the end of the text is what the newly made node already holds behind
        // it.
        std::strncpy((*child)->m_szCode, pane.code, 6);
        (*child)->m_nDecimal = pane.decimals;
        (*child)->m_pParent = root.get();
        if (pane.panes.empty()) continue;
        auto info = std::make_unique<CDrawViewInfo>();
        info->m_strCode = pane.code;
        info->m_nCycle = DATATYPE_DAY;
        info->m_aPane.clear();
        // The panes are stacked from the top without gaps, each starting where the last one ended.
        // Heights of 300, 100 and 100 give 0 to 300, 300 to 400 and 400 to 500.
        int top = 0;
        for (const auto& [id, height] : pane.panes) {
            PANE shown{};
            shown.m_nFlag = 1;
            shown.m_nIndexId = id;
            shown.m_rcAlloc = {0, top, 500, top + height};
            info->m_aPane.push_back(shown);
            top += height;
        }
        (*child)->SetDrawViewInfo(std::move(info));
    }
    // Only the first half is marked active, which is the pane that the page's menu commands start
    // from. The local tree ends with this function: the shown page is read back from the saved
    // file, so callers have to take their nodes from ShownRoot.
    root->m_pFirstChild->m_bActive = 1;
    return OpenPage(frame, name, *root);
}

// The intraday chart that the board's "视图类型 → 当日走势" makes of the
// first pane (00700) of a page of two trade-detail panes; null when a step
// fails.
CTodayView* IntradayFromBoardMenu(CMainFrame& frame, const std::string& name, const char* otherCode) {
    // Type 7 is written as a number here; the cast to CXGView below confirms that it gives a
    // trade-detail pane. The 3 and 2 are the decimals of the two panes.
    if (!OpenTwoPanePage(frame, name, {7, "00700", 3}, {7, otherCode, 2})) return nullptr;
    CTree& node = *frame.PageBook().ShownRoot()->m_pFirstChild;
    auto* detail = dynamic_cast<CXGView*>(frame.PageBook().ShownFrame()->ViewOf(&node));
    if (!detail || !PickFromPageMenu(*frame.PageBook().ShownFrame(), *detail->Board(), {"视图类型", "当日走势"}))
        return nullptr;
    // The switch replaces the pane's view but keeps its node, so the new view is found through the
    // same node. `detail` must not be used after the menu pick.
    return dynamic_cast<CTodayView*>(frame.PageBook().ShownFrame()->ViewOf(&node));
}

// Opens the page of `root` as the start section's only page; false when it did not open.
bool OpenPage(CMainFrame& frame, const std::string& name, CTree& root) {
    // The tree goes the way of a page a user saved: it is turned into a template image, written to
    // the custom folder, listed as the section's one page, and then opened from there. The list
    // has to be rewritten before OpenPageTabs, which is given no more than a section and a name.
    AssignNodeKeys(root);
    const std::optional<std::string> image = SavePageTemplate(root, {});
    if (!image || !platform::WriteWholeFile("TPT\\CUSTOM_TPT\\" + name, *image)) return false;
    if (!platform::ProfileWriteString("setup.ini", "TPT_CLASS", "Class" + std::to_string(CMainFrame::kStartSection + 1),
                                      name + ".C,"))
        return false;
    // Closing comes before opening, so that the new list replaces the shown pages and does not add
    // to them. Tree nodes, frames and views taken from the old page are no longer valid after
    // this.
    if (!frame.PageBook().CloseSectionPages(frame.PageBook().Section())) return false;
    frame.PageBook().OpenPageTabs(CMainFrame::kStartSection, name);
    return frame.PageBook().ShownRoot() && frame.PageBook().ShownFrame();
}

// The time of trade i: a second apart from 10:30:00.
std::string TradeTime(int i) {
    // Trade 0 gives 103000 and trade 65 gives 103105. The minutes are not carried into the hour,
    // so i has to stay below 1800, the last valid time being 105959.
    char text[32];
    std::snprintf(text, sizeof text, "%02d%02d%02d", 10, 30 + i / 60, i % 60);
    return std::string(text);
}

// `total` trades of 00700 from the agent, in batches the tick ring can hold,
// each read by `list` before the next goes out; false when one is not.
bool FeedTrades(CLoginPeers& peers, const CTikListView& list, int total) {
    peers.Agent().SendToClient(StuffFrame(ServerTimePacket("20261215", "1030", 0x25)));
    // The loop has no step of its own, because the inner loop moves `sent` on. For a total of 47
    // the batches end at 20, 40 and 47.
    for (int sent = 0; sent < total;) {
        std::string frames;
        for (int end = std::min(total, sent + 20); sent < end; ++sent) {
            // Each trade has a price one higher than the last and a time one second later, so a
            // row can be traced back to its number. The last argument runs from 0x21 to 0x7E and
            // starts again after 94 trades, which makes neighbouring packets differ.
            frames += StuffFrame(TradePacket("00700", {{1, std::to_string(38500 + sent)}, {3, "5"}}, TradeTime(sent),
                                             static_cast<uint8_t>(0x21 + sent % 0x5E)));
        }
        peers.Agent().SendToClient(frames);
        // Counts on a list that was empty at the start and that keeps every trade: with older
        // trades in it the wait would end too early, and a list that drops old ones might never
        // reach the number.
        if (!ProcessEventsUntil([&] { return list.Total() >= sent; })) return false;
    }
    return true;
}

}  // namespace

TEST_F(DevaAppTest, ATradeFromTheAgentReachesTheBoardAndTickListOfItsCodeOnTheShownPageAndNoOther) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();

    // A custom page of two trade-detail panes, 00700 beside 000001, made the section's only page.
    ASSERT_TRUE(OpenTwoPanePage(frame, "DETAIL.TPT", {PageViewType::QuoteBoard, "00700", 2}, {PageViewType::QuoteBoard, "000001", 2}));
    auto* shownPage = dynamic_cast<CXGView*>(frame.PageBook().ShownFrame()->ViewOf(frame.PageBook().ShownRoot()->m_pFirstChild.get()));
    auto* otherPage = dynamic_cast<CXGView*>(frame.PageBook().ShownFrame()->ViewOf(frame.PageBook().ShownRoot()->m_pSecondChild.get()));
    ASSERT_NE(shownPage, nullptr);
    ASSERT_NE(otherPage, nullptr);
    CTikListView* shown = shownPage->TickList();
    CTikListView* other = otherPage->TickList();
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(shown->Code(), "00700");
    ASSERT_NE(frame.PageBook().ShownPage(), nullptr);
    // Collecting is called directly here, so the register can be checked at once without waiting
    // for the page to do it.
    frame.CodeRouter().CollectPageCodes(*frame.PageBook().ShownPage());
    for (const char* code : {"00700", "000001"})
        EXPECT_EQ(g_CurrentViewOfCode.HasTikCode(code), 1) << code << ": the page subscribes its lists' ticks";
    // Each pane waits for its code's tick download.
    for (const auto& [code, page] : {std::pair<const char*, CXGView*>{"00700", shownPage}, {"000001", otherPage}}) {
        // A tick download is registered with the views that wait for it. The waiter looked for is
        // the trade-detail page itself, not the tick list inside it.
        const std::vector<CDownLoadData>& requests = DownLoadRequests();
        const auto request = std::find_if(requests.begin(), requests.end(), [code](const CDownLoadData& each) {
            return std::string(each.code) == code && each.datatype == DATATYPE_TICK;
        });
        ASSERT_NE(request, requests.end()) << code;
        EXPECT_TRUE(std::any_of(request->waiters.begin(), request->waiters.end(),
                                [page](const CDownLoadData::Waiter& waiter) { return waiter.view == page; }))
            << code;
    }
    const size_t before = shown->Rows().size();

    peers->Agent().SendToClient(StuffFrame(ServerTimePacket("20261215", "1030", 0x25)) +
                                StuffFrame(TradePacket("00700", {{1, "38500"}, {3, "5"}, {5, "900"}}, "103000", 0x4A)));
    ASSERT_TRUE(ProcessEventsUntil([&] { return shown->Rows().size() > before; })) << TodaysLog();
    EXPECT_EQ(shown->Rows().front()[0], "103000");
    // The price 38500 is shown with the two decimals that the page gave this pane, hence 385.00.
    // The board further down takes the store's own text with three decimals and shows the same
    // trade as 38.500.
    EXPECT_EQ(shown->Rows().front()[1], "385.00");
    EXPECT_TRUE(other->Rows().empty()) << "a list of another code hears nothing";

    // The board of the code shows the trade's price on its last-trade line; the other board stays.
    const CNewForm& board = *shownPage->Board();
    // A negative number would mean that the board has no last-trade line, and it would become a
    // huge index in the cast below, so the test stops here in that case.
    ASSERT_GE(board.Cells().lastTradeCell, 0);
    EXPECT_EQ(board.Values()[static_cast<size_t>(board.Cells().lastTradeCell)], "38.500") << "the store's cell text";
    EXPECT_TRUE(board.Flashing());
    const CNewForm& otherBoard = *otherPage->Board();
    for (const std::string& value : otherBoard.Values()) EXPECT_EQ(value.find("385"), std::string::npos) << value;

    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(DevaAppTest, ADoubleClickOnTheIntradayChartChangesItsTickColoursAndWritesNoParameterFile) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    ASSERT_TRUE(OpenTwoPanePage(frame, "TODAY.TPT", {PageViewType::Intraday, "00700", 3}, {PageViewType::QuoteBoard, "000001", 3}));
    auto* today = dynamic_cast<CTodayView*>(frame.PageBook().ShownFrame()->ViewOf(frame.PageBook().ShownRoot()->m_pFirstChild.get()));
    ASSERT_NE(today, nullptr);
    ASSERT_EQ(TheStore().LoadHistoryFile("00700", "HKEX", SERIES_MINUTE, nullptr, nullptr, nullptr), 1);
    ASSERT_EQ(TheStore().OpenSeriesCache("00700", SERIES_MINUTE), 1);
    peers->Agent().SendToClient(StuffFrame(ServerTimePacket("20261215", "1030", 0x25)) +
                                StuffFrame(TradePacket("00700", {{1, "38500"}, {3, "5"}, {5, "900"}}, "103000", 0x4A)));
    ASSERT_TRUE(ProcessEventsUntil([&] { return today->LastFilledSlot() != nullptr; })) << TodaysLog();
    // A second, higher minute, so that the day has a price range and a line.
    peers->Agent().SendToClient(StuffFrame(ServerTimePacket("20261215", "1031", 0x25)) +
                                StuffFrame(TradePacket("00700", {{1, "38900"}, {3, "5"}, {5, "800"}}, "103100", 0x4A)));
    ASSERT_TRUE(ProcessEventsUntil([&] { return today->LastFilledSlot()->minute == 31; })) << TodaysLog();
    // The state before the edit is kept, because the folder and the file may or may not exist
    // already. An optional also compares equal when the file is missing both times.
    const bool hadParameterFolder = platform::FolderExists("exp");
    const std::optional<std::string> maFile = platform::ReadWholeFile("exp\\k_line.ar");

    // The tick page's four swatches, in the order line, rise, fall, unchanged.
    const std::vector<std::pair<uint32_t, int>> swatches = {{1091, 52}, {1093, 53}, {1094, 54}, {1095, 55}};
    const std::vector<platform::ui::ColorRef> picked = {Rgb(1, 250, 2), Rgb(3, 251, 4), Rgb(5, 252, 6), Rgb(7, 253, 8)};
    size_t next = 0;
    // Stands in for the colour dialog, handing out the four colours in turn. They differ from one
    // another, so a colour found in the wrong slot shows that two were exchanged.
    SetStandardDialogAnswerForTests([&](const StandardDialogRequest&) {
        StandardDialogChoice choice;
        choice.color = picked[next++ % picked.size()];
        return std::optional<StandardDialogChoice>(choice);
    });
    CChildFrame& page = *frame.PageBook().ShownFrame();
    // Opens the dialog with a double click and works it from inside the modal answer. Each
    // swatch's colour is noted before the click that changes it, so the result holds what the
    // dialog started with. The dialog is then closed with `answer`.
    const auto editColours = [&](int answer) {
        std::vector<platform::ui::ColorRef> shown;
        ScopedModalAnswer scoped([&](Window& window) {
            for (const auto& [id, slot] : swatches) {
                auto& swatch = dynamic_cast<CColorButton&>(*dynamic_cast<CIndex_PropSheet&>(window).Item(id));
                shown.push_back(swatch.m_Color);
                swatch.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(2, 2));
                swatch.SendMessage(WM_LBUTTONUP, 0, MakeLParam(2, 2));
            }
            return answer;
        });
        // Starts each run at the first colour, whatever an earlier run has used up.
        next = 0;
        today->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MakeLParam(100, 100));
        return shown;
    };
    std::vector<platform::ui::ColorRef> before;
    for (const auto& [id, slot] : swatches) before.push_back(page.ChartPalette().Color(slot));
    // Cancel is tried first, with all four swatches changed before it. The palette must still hold
    // the old colours afterwards, so the edits have to stay in the dialog until OK.
    EXPECT_EQ(editColours(IDCANCEL), before) << "the swatches show the page's tick colours";
    for (size_t i = 0; i < swatches.size(); ++i) EXPECT_EQ(page.ChartPalette().Color(swatches[i].second), before[i]);

    editColours(IDOK);
    for (size_t i = 0; i < swatches.size(); ++i)
        EXPECT_EQ(page.m_Colors.m_PageColor[static_cast<size_t>(swatches[i].second)], picked[i]) << swatches[i].second;
    // The filled minute's price line and its volume bar (the day's first bar rises) show the new colours.
    const Bitmap& shown = today->BackBuffer();
    // Each comparison adds 0 or 1, so these become counts of matching pixels. It is enough that
    // there are some, which leaves the exact shape of the drawing open.
    int line = 0, rise = 0;
    for (int y = 0; y < shown.Height(); ++y)
        for (int x = 0; x < shown.Width(); ++x) {
            line += shown.GetPixel(x, y) == picked[0];
            rise += shown.GetPixel(x, y) == picked[1];
        }
    EXPECT_GT(line, 0) << "the price line";
    EXPECT_GT(rise, 0) << "the rising volume bar";
    EXPECT_EQ(platform::FolderExists("exp"), hadParameterFolder);
    EXPECT_EQ(platform::ReadWholeFile("exp\\k_line.ar"), maFile) << "the tick page writes no parameter file";

    // TearDown does not clear this hook, and it refers to locals of this test.
    SetStandardDialogAnswerForTests(nullptr);
    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(DevaAppTest, ATradeFromTheAgentFillsTheIntradayChartsMinuteOfItsCodeAndNotAnotherCodesBoard) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();

    // An intraday chart of 00700 beside a trade-detail page of 000001.
    ASSERT_TRUE(OpenTwoPanePage(frame, "TODAY.TPT", {PageViewType::Intraday, "00700", 3}, {PageViewType::QuoteBoard, "000001", 3}));
    auto* today = dynamic_cast<CTodayView*>(frame.PageBook().ShownFrame()->ViewOf(frame.PageBook().ShownRoot()->m_pFirstChild.get()));
    auto* detail = dynamic_cast<CXGView*>(frame.PageBook().ShownFrame()->ViewOf(frame.PageBook().ShownRoot()->m_pSecondChild.get()));
    ASSERT_NE(today, nullptr);
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(today->Loaded()) << "the shipped setup.ini gives HKEX its sessions";
    // The total is 513. A run of 150 minutes takes 151 slots when both its first and last minute
    // have one, and a run of 180 takes 181.
    EXPECT_EQ(today->Slots().size(), 181u + 151u + 181u);
    // The live minutes reach the store's cache once the minute series is open, as the history job leaves it.
    ASSERT_EQ(TheStore().LoadHistoryFile("00700", "HKEX", SERIES_MINUTE, nullptr, nullptr, nullptr), 1);
    ASSERT_EQ(TheStore().OpenSeriesCache("00700", SERIES_MINUTE), 1);
    // Taken as a copy, since a reference would follow the board and the comparison at the end
    // could not fail.
    const std::vector<std::string> before = detail->Board()->Values();

    peers->Agent().SendToClient(StuffFrame(ServerTimePacket("20261215", "1030", 0x25)) +
                                StuffFrame(TradePacket("00700", {{1, "38500"}, {3, "5"}, {5, "900"}}, "103000", 0x4A)));
    ASSERT_TRUE(ProcessEventsUntil([&] { return today->LastFilledSlot() != nullptr; })) << TodaysLog();
    const TodaySlot* last = today->LastFilledSlot();
    EXPECT_EQ(last->hour, 10);
    EXPECT_EQ(last->minute, 30);
    EXPECT_EQ(last->bar.close, 38500);
    // The difference of the two addresses is the slot's index, which works because the slots lie
    // in one vector. Slots below TodayStart belong to an earlier day.
    EXPECT_GE(last - today->Slots().data(), today->TodayStart()) << "in today's part of the day";
    EXPECT_EQ(detail->Board()->Values(), before) << "a board of another code hears nothing";

    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(DevaAppTest, ATradeFromTheAgentRecomputesTheStartChartsIndicatorsAndTheirTitlesShowIt) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    auto* chart = dynamic_cast<CDrawGraphView*>(frame.PageBook().ShownFrame()->ViewOf(frame.PageBook().ShownRoot()->m_pFirstChild.get()));
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->ViewInfo()->m_strCode, "00700");

    // Sixty days of 00700 on disk, read by the chart as a person's reload would.
    std::vector<stock> days;
    for (int i = 0; i < 60; ++i) {
        // The closes climb by 100 from 30000 to 35900, well under the trade of 45000 that comes
        // later. The day never passes 28, so each date is valid: i = 28 is 1 October and i = 59 is
        // 4 November, all before the trade's 15 December.
        const int32_t close = 30000 + 100 * i;
        days.push_back(stock{2026, static_cast<uint8_t>(9 + i / 28), static_cast<uint8_t>(1 + i % 28), 0, 0, close - 50,
                             close + 100, close - 100, close, 1000 + i, 100000, 0});
    }
    tagQUOTE_SNAPSHOT snapshot{};
    int index = -1;
    // The series file is written together with the code's snapshot, so that is fetched first. Only
    // after the file is on disk can LoadCode find the sixty bars.
    ASSERT_EQ(TheStore().AccessSnapshot("00700", &snapshot, 1, &index), 1);
    int32_t markers[3] = {};
    ASSERT_EQ(TheStore().WriteSeriesFile(days, snapshot, SERIES_DAY, 0, markers), 1);
    chart->LoadCode("00700");
    ASSERT_NE(chart->ViewInfo()->m_pCurBars, nullptr);
    ASSERT_EQ(chart->ViewInfo()->m_pCurBars->size(), 60u);

    const auto paneOf = [&](int id) -> const PANE* {
        for (const PANE& pane : chart->ViewInfo()->m_aPane)
            if (pane.m_nIndexId == id) return &pane;
        return nullptr;
    };
    const PANE* volume = paneOf(INDICATOR_VOL);
    const PANE* macd = paneOf(INDICATOR_MACD);
    ASSERT_NE(volume, nullptr) << "the start chart shows the volume pane";
    ASSERT_NE(macd, nullptr) << "and the MACD pane";
    EXPECT_EQ(chart->GetIndexTitle(*volume), "VOL(5,10)");
    EXPECT_EQ(chart->GetIndexTitle(*macd), "MACD(12,26,9)");
    // Formats MACD's values at position -1, the latest bar, and takes the first text, the DIF
    // line. An empty list gives an empty string, which the check for "DIF:" then refuses.
    const auto latestDif = [&] {
        CDrawGraphView::TextList texts;
        int count = 0;
        chart->FormatIndexValues(INDICATOR_MACD, texts, -1, &count, true);
        return texts.empty() ? std::string() : texts.front();
    };
    // The indicators are brought up to date by painting, so the chart is painted before its text
    // is read. The same two calls are needed again after the trade.
    chart->Invalidate(false);
    chart->UpdateWindow();
    const std::string before = latestDif();
    ASSERT_EQ(before.rfind("DIF:", 0), 0u) << before;

    // A trade far above the last close: the paint recomputes MACD over the merged bar.
    peers->Agent().SendToClient(StuffFrame(ServerTimePacket("20261215", "1030", 0x25)) +
                                StuffFrame(TradePacket("00700", {{1, "45000"}, {3, "5"}, {5, "900"}}, "103000", 0x4A)));
    ASSERT_TRUE(ProcessEventsUntil([&] { return chart->ViewInfo()->m_pCurBars->back().close == 45000; })) << TodaysLog();
    chart->Invalidate(false);
    chart->UpdateWindow();
    EXPECT_FALSE(chart->CompositionPending());
    // Works on a copy of the chart's block, which is recomputed from the bars as they are now. The
    // copy equals the chart's block only if the paint had already recomputed it; a stale block
    // would differ in its last DIF.
    INDEX_MACD expected = chart->ViewInfo()->m_IndexMACD;
    CalculateMACD(chart->ViewInfo()->m_pCurBars, &expected);
    EXPECT_EQ(chart->ViewInfo()->m_IndexMACD.m_arDif, expected.m_arDif) << "the trade marked the block dirty";
    EXPECT_NE(latestDif(), before);
    CDrawGraphView::TextList shown;
    int count = 0;
    // Formats the independent result by the same rules as the title, so the two texts can be
    // compared directly and no number has to be written into the test.
    FormatIndicatorValues(*TraitsOf(INDICATOR_MACD), &expected, chart->InputPane(), -1, shown, -1, &count, true);
    EXPECT_EQ(latestDif(), shown.front()) << "the title shows the recomputed line";

    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(DevaAppTest, EachContainerPageLaysItsChartOutInItsStandardPanesAcrossTheWholeChart) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    struct Page {
        int type;
        std::vector<int> ids;
        std::vector<int> tops;  // of the panes after the first, in hundredths of the chart's height
    };
    // The tops leave out the first pane, which always starts at the chart's own top. {50, 75}
    // therefore means three panes of a half, a quarter and a quarter.
    const Page pages[] = {
        {PageViewType::RealTime, {INDICATOR_MA, INDICATOR_KDJ}, {50}},
        {PageViewType::TimeSharing, {INDICATOR_PRICE_AVERAGES, INDICATOR_VOL, INDICATOR_MACD}, {50, 75}},
        {PageViewType::Tick, {INDICATOR_TIK, INDICATOR_TIK_VOLUME}, {50}},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.type);
        const std::string name = "LAYOUT" + std::to_string(page.type) + ".TPT";
        // The saved panes give way to the page's own.
        const std::vector<std::pair<int, int>> saved = {{INDICATOR_MA, 300}, {INDICATOR_RSI, 100}, {INDICATOR_MACD, 100}};
        ASSERT_TRUE(OpenTwoPanePage(frame, name, {page.type, "00700", 3, saved}, {PageViewType::QuoteBoard, "000001", 3}));
        auto* container = dynamic_cast<CChartContainer*>(frame.PageBook().ShownFrame()->ViewOf(frame.PageBook().ShownRoot()->m_pFirstChild.get()));
        ASSERT_NE(container, nullptr);
        ProcessPendingEvents();
        const CDrawGraphView& chart = *container->Chart();
        ASSERT_NE(chart.Panes(), nullptr);
        const std::vector<PANE>& panes = *chart.Panes();
        std::vector<int> ids, tops;
        for (const PANE& pane : panes) ids.push_back(pane.m_nIndexId);
        EXPECT_EQ(ids, page.ids);
        const Rect& area = chart.ChartRect();
        // With more than 100 pixels a single pixel is less than one hundredth of the height, so
        // the comparison of rounded hundredths below makes sense.
        ASSERT_GT(area.Height(), 100);
        ASSERT_FALSE(panes.empty());
        EXPECT_EQ(panes.front().m_rcAlloc.top, area.top);
        EXPECT_EQ(panes.back().m_rcAlloc.bottom, area.bottom) << "the panes fill the chart";
        for (size_t i = 1; i < panes.size(); ++i) {
            // Half the height is added before the division so that it rounds to the nearest
            // hundredth. At a height of 401, an offset of 200 gives 50, where plain integer
            // division would give 49.
            tops.push_back(((panes[i].m_rcAlloc.top - area.top) * 100 + area.Height() / 2) / area.Height());
            EXPECT_EQ(panes[i].m_rcAlloc.top, panes[i - 1].m_rcAlloc.bottom) << "no gap above pane " << i;
        }
        EXPECT_EQ(tops, page.tops);
    }

    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(DevaAppTest, TheScreensOfATradeDetailPaneSwitchOnTheSameCodeAndEscapeZoomsBackOut) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    ASSERT_TRUE(OpenTwoPanePage(frame, "SCREENS.TPT", {PageViewType::QuoteBoard, "00700", 2}, {PageViewType::QuoteBoard, "000001", 2}));
    CTree& root = *frame.PageBook().ShownRoot();
    CTree& node = *root.m_pFirstChild;
    CTree& other = *root.m_pSecondChild;
    auto* detail = dynamic_cast<CXGView*>(frame.PageBook().ShownFrame()->ViewOf(&node));
    ASSERT_NE(detail, nullptr);

    // "TIK走势(全屏)": the tick page of 00700 fills the page; the old frame is gone.
    const WindowHandle oldFrame = frame.PageBook().ShownFrame()->Handle();
    EXPECT_TRUE(PickFromPageMenu(*frame.PageBook().ShownFrame(), *detail->Board(), {"视图类型", "TIK走势画面"}));
    EXPECT_FALSE(IsWindow(oldFrame));
    EXPECT_EQ(node.m_nPageViewType, PageViewType::Tick);
    EXPECT_EQ(root.m_nZoom, 1);
    auto* tick = dynamic_cast<CTikView*>(frame.PageBook().ShownFrame()->ViewOf(&node));
    ASSERT_NE(tick, nullptr);
    EXPECT_EQ(frame.PageBook().ShownFrame()->ViewOf(&other), nullptr) << "the zoomed page shows its active pane only";
    ASSERT_NE(tick->Chart()->ViewInfo(), nullptr);
    EXPECT_EQ(tick->Chart()->ViewInfo()->m_strCode, "00700");
    EXPECT_EQ(tick->Chart()->ViewInfo()->m_nCycle, DATATYPE_TICK);
    auto* panel = dynamic_cast<CRightView*>(tick->Panel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->TickList()->Code(), "00700");
    EXPECT_EQ(g_CurrentViewOfCode.HasTikCode("00700"), 1) << "the tick page subscribes its code";

    // A trade of the code reaches the tick page's own list.
    const size_t before = panel->TickList()->Rows().size();
    peers->Agent().SendToClient(StuffFrame(ServerTimePacket("20261215", "1030", 0x25)) +
                                StuffFrame(TradePacket("00700", {{1, "38500"}, {3, "5"}, {5, "900"}}, "103000", 0x4A)));
    ASSERT_TRUE(ProcessEventsUntil([&] { return panel->TickList()->Rows().size() > before; })) << TodaysLog();
    EXPECT_EQ(panel->TickList()->Rows().front()[1], "38.500") << "the instrument's decimals, as its board shows";

    // Escape on the chart: back to the list screen, the zoom undone, both panes shown again.
    tick->Chart()->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(node.m_nPageViewType, PageViewType::QuoteList);
    // Mode 4 is left by the tick page; the time-sharing page leaves 5 in another test here. The
    // way back to the list therefore has to know which page was left.
    EXPECT_EQ(node.m_nListMode, 4) << "the list remembers it came from the tick page";
    EXPECT_EQ(root.m_nZoom, 0);
    EXPECT_NE(dynamic_cast<CXGView*>(frame.PageBook().ShownFrame()->ViewOf(&other)), nullptr);

    // The other pane: time-sharing, then real-time by way of the trade-detail page again.
    auto* second = dynamic_cast<CXGView*>(frame.PageBook().ShownFrame()->ViewOf(&other));
    ASSERT_NE(second, nullptr);
    // "分时走势" of the other pane's menu reaches its view through the page frame.
    EXPECT_TRUE(PickFromPageMenu(*frame.PageBook().ShownFrame(), *second->Board(), {"分时走势"}));
    // Looked up anew because picking the screen replaced the pane's view. `second` is out of date
    // from here until it is fetched again below.
    auto* time = dynamic_cast<CTimeView*>(frame.PageBook().ShownFrame()->ViewOf(&other));
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->Chart()->ViewInfo()->m_strCode, "000001");
    EXPECT_EQ(other.m_bActive, 1);
    EXPECT_EQ(node.m_bActive, 0);
    EXPECT_EQ(g_CurrentViewOfCode.HasTikCode("000001"), 1);
    EXPECT_TRUE(PickFromPageMenu(*frame.PageBook().ShownFrame(), *time->Chart(), {"视图类型", "明细成交画面"}));
    EXPECT_EQ(other.m_nPageViewType, PageViewType::QuoteBoard);
    EXPECT_EQ(root.m_nZoom, 0);
    second = dynamic_cast<CXGView*>(frame.PageBook().ShownFrame()->ViewOf(&other));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(std::string(other.m_szCode), "000001");
    EXPECT_EQ(second->TickList()->Code(), "000001");
    EXPECT_TRUE(PickFromPageMenu(*frame.PageBook().ShownFrame(), *second->Board(), {"视图类型", "报价走势画面"}));
    auto* realTime = dynamic_cast<CRealTimeView*>(frame.PageBook().ShownFrame()->ViewOf(&other));
    ASSERT_NE(realTime, nullptr);
    EXPECT_EQ(realTime->Chart()->ViewInfo()->m_strCode, "000001");
    // Its chart's cycle switch registers with the page, which then asks for the new series.
    EXPECT_EQ(g_CurrentViewOfCode.HasMin30Code("000001"), 0);
    realTime->Chart()->OnCycleMin30();
    EXPECT_EQ(g_CurrentViewOfCode.HasMin30Code("000001"), 1);

    // The real-time chart's quote strip, two lines of the node's titles, shows the last trade's price.
    other.m_TitleList = {"最新价", "代码"};
    realTime->Chart()->ViewInfo()->m_nView15 = 0;
    realTime->Chart()->UpdateFont();
    peers->Agent().SendToClient(StuffFrame(TradePacket("000001", {{1, "352500"}, {3, "7"}, {5, "800"}}, "103100", 0x4A)));
    ASSERT_TRUE(ProcessEventsUntil([&] {
        const std::vector<QuoteStripItem>& items = realTime->Chart()->StripItems();
        return !items.empty() && items[0].value.find("3525") != std::string::npos;
    })) << TodaysLog();
    const std::vector<QuoteStripItem>& strip = realTime->Chart()->StripItems();
    ASSERT_EQ(strip.size(), 2u);
    // The trade proves that the price arrived; comparing with the store's text proves that the
    // strip formats it no other way.
    EXPECT_EQ(strip[0].value, TheStore().FindCodeInfo("000001")->m_pStock->GetFieldTextByTitle("最新价"));
    EXPECT_EQ(strip[0].kind, StripItemKind::Price);
    EXPECT_FALSE(strip[1].value.empty()) << "the short name under 代码";
    const tagALL_CODE_INFO* record = TheStore().FindCodeInfo("000001");
    // The name is read with a limit, as a name that fills its array has no terminator behind it.
    EXPECT_EQ(strip[1].value, std::string(record->m_szShortName, strnlen(record->m_szShortName, sizeof record->m_szShortName)));

    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(DevaAppTest, TheIntradayChartOfATradeDetailPaneGoesBackWithEnterAndToTheListWithEscape) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    ASSERT_TRUE(OpenTwoPanePage(frame, "INTRADAY.TPT", {PageViewType::QuoteBoard, "00700", 2}, {PageViewType::QuoteBoard, "000001", 2}));
    CTree& node = *frame.PageBook().ShownRoot()->m_pFirstChild;
    // Both lookups go through the node on every call, since each switch destroys the old view.
    // They give null for a view of another kind, so they also serve as a test of which screen is
    // shown.
    const auto intraday = [&] { return dynamic_cast<CTodayView*>(frame.PageBook().ShownFrame()->ViewOf(&node)); };
    const auto detail = [&] { return dynamic_cast<CXGView*>(frame.PageBook().ShownFrame()->ViewOf(&node)); };
    ASSERT_NE(detail(), nullptr);

    EXPECT_TRUE(PickFromPageMenu(*frame.PageBook().ShownFrame(), *detail()->Board(), {"视图类型", "当日走势"}));
    ASSERT_NE(intraday(), nullptr);
    EXPECT_EQ(node.m_nPageViewType, PageViewType::Intraday);
    intraday()->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_NE(detail(), nullptr) << "Enter goes back to the trade-detail page";
    EXPECT_EQ(node.m_nPageViewType, PageViewType::QuoteBoard);
    EXPECT_EQ(std::string(node.m_szCode), "00700");

    // "历史走势画面" of the intraday chart's menu.
    EXPECT_TRUE(PickFromPageMenu(*frame.PageBook().ShownFrame(), *detail()->Board(), {"视图类型", "当日走势"}));
    ASSERT_NE(intraday(), nullptr);
    EXPECT_TRUE(PickFromPageMenu(*frame.PageBook().ShownFrame(), *intraday(), {"报价类型", "历史走势画面"}));
    EXPECT_EQ(node.m_nPageViewType, PageViewType::HistoryChart);
    auto* history = dynamic_cast<CDrawGraphView*>(frame.PageBook().ShownFrame()->ViewOf(&node));
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->ViewInfo()->m_strCode, "00700");

    // Back through the trade-detail page to the intraday chart, and Escape to the list.
    ASSERT_TRUE(SwitchScreen(node, PageViewType::QuoteBoard, PageViewType::HistoryChart));
    ASSERT_NE(detail(), nullptr);
    EXPECT_TRUE(PickFromPageMenu(*frame.PageBook().ShownFrame(), *detail()->Board(), {"视图类型", "当日走势"}));
    ASSERT_NE(intraday(), nullptr);
    intraday()->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(node.m_nPageViewType, PageViewType::QuoteList);
    EXPECT_NE(dynamic_cast<CMyStockView*>(frame.PageBook().ShownFrame()->ViewOf(&node)), nullptr);

    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}

// The intraday chart opened from the board's menu in a pane narrower than
// the day: the bar along its bottom steps a minute by its arrow and pages
// back by its track, under the mouse.
TEST_F(DevaAppTest, TheIntradayChartsScrollBarStepsAndPagesTheDayUnderTheMouse) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    CTodayView* intraday = IntradayFromBoardMenu(frame, "SCROLLED.TPT", "000001");
    ASSERT_NE(intraday, nullptr);
    intraday->UpdateWindow();
    ProcessPendingEvents();
    CSrcollBar_Today& bar = intraday->ScrollBar();
    ASSERT_TRUE(bar.IsVisible()) << "the day is wider than the pane";
    EXPECT_EQ(bar.WindowRect().Width(), intraday->ClientRect().Width());
    EXPECT_EQ(bar.WindowRect().Height(), CTodayView::kScrollBarHeight);
    const int span = intraday->Last() - intraday->First();
    const int first = intraday->First();
    // At least three minutes must lie hidden on the left, or the step and the page back could not
    // be told from standing at the start.
    ASSERT_GT(first, 2) << "the newest minutes show";
    const auto click = [&bar](int x) {
        SendPointer(bar, WM_LBUTTONDOWN, Point{x, CTodayView::kScrollBarHeight / 2});
        SendPointer(bar, WM_LBUTTONUP, Point{x, CTodayView::kScrollBarHeight / 2});
        ProcessPendingEvents();
    };
    click(2);
    EXPECT_EQ(intraday->First(), first - 1) << "the left arrow";
    // The arrow has already moved the view back by one, and a page moves it by span minus 1. With
    // first at 200 and a span of 100 that is 199, then 100, which equals first minus span; near
    // the start of the day it stops at 0.
    click(25);
    EXPECT_EQ(intraday->First(), std::max(0, first - span)) << "the track pages back, one minute kept";
    EXPECT_EQ(intraday->Last() - intraday->First(), span);

    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}

// The intraday chart opened from the board's menu for a code no minute
// chart shows (the other pane's board keeps the code subscribed): a trade
// of the code reaches its minute, drawn as that minute's volume bar.
TEST_F(DevaAppTest, TheIntradayChartDrawsTodaysTradedMinuteWithNoMinuteChartOfItsCodeOpen) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    CTodayView* intraday = IntradayFromBoardMenu(frame, "LIVEMIN.TPT", "00700");
    ASSERT_NE(intraday, nullptr);
    ASSERT_TRUE(intraday->Loaded());

    // Two prices, so that the minute spans a range the chart can scale.
    peers->Agent().SendToClient(StuffFrame(ServerTimePacket("20261215", "1530", 0x25)) +
                                StuffFrame(TradePacket("00700", {{1, "38500"}, {3, "5"}, {5, "900"}}, "153000", 0x4A)) +
                                StuffFrame(TradePacket("00700", {{1, "38600"}, {3, "5"}, {5, "905"}}, "153010", 0x6F)));
    // Waits for the high of the second trade, so both trades are in the minute before anything is
    // drawn.
    ASSERT_TRUE(ProcessEventsUntil([&] {
        const TodaySlot* last = intraday->LastFilledSlot();
        return last && last->bar.high == 38600;
    })) << TodaysLog();
    const TodaySlot& slot = *intraday->LastFilledSlot();
    EXPECT_EQ(slot.hour * 60 + slot.minute, 15 * 60 + 30);
    // The slot's address less the start of the vector gives its index, which is needed for the
    // range checks and for its place on the picture.
    const int index = static_cast<int>(&slot - intraday->Slots().data());
    EXPECT_GE(index, intraday->TodayStart()) << "today's part";
    ASSERT_GE(index, intraday->First());
    ASSERT_LT(index, intraday->Last()) << "the newest minutes show";
    intraday->UpdateWindow();
    const Bitmap picture = RenderClientArea(*intraday);
    const Rect& chart = intraday->ChartRect();
    // One pixel column belongs to each minute, and the first visible one is drawn 10 pixels inside
    // the chart. With First at 100, slot 150 lies at left + 60.
    const int x = chart.left + 10 + index - intraday->First();
    EXPECT_EQ(picture.GetPixel(x, chart.bottom - 6), intraday->Palette().Color(SLOT_TICK_RISE))
        << "the minute's volume bar";
    // The neighbouring column would hold the next minute. It has had no trade, so a bar there
    // would mean bars wider than a minute or drawn in the wrong place.
    EXPECT_NE(picture.GetPixel(x + 1, chart.bottom - 6), intraday->Palette().Color(SLOT_TICK_RISE))
        << "no later minute";

    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(DevaAppTest, TheIntradayChartsPageTurnAndKeysStepItAlongItsCodeListOverUnknownCodes) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    ASSERT_TRUE(OpenTwoPanePage(frame, "TURNS.TPT", {PageViewType::Intraday, "00700", 3}, {PageViewType::QuoteBoard, "000001", 3}));
    CTree& node = *frame.PageBook().ShownRoot()->m_pFirstChild;
    // The list's codes are padded; one of them is no instrument of the store.
    node.m_CodeList = {"00700 ", "ZZZZZ ", "000001", "00005 "};
    const auto today = [&] { return dynamic_cast<CTodayView*>(frame.PageBook().ShownFrame()->ViewOf(&node)); };
    ASSERT_NE(today(), nullptr);
    const auto code = [&] { return std::string(node.m_szCode); };

    // 自动翻屏 of the intraday pane's menu: the real timer steps it.
    ViewRefreshPeriod(RefreshPeriodView::Intraday) = 1;
    ASSERT_TRUE(PickFromPageMenu(*frame.PageBook().ShownFrame(), *today(), {"显示方式", "自动翻屏"}));
    ASSERT_TRUE(frame.PageBook().ShownFrame()->IsPageTurning(&node));
    ASSERT_TRUE(ProcessEventsUntil([&] { return code() != "00700"; })) << TodaysLog();
    EXPECT_EQ(code(), "000001") << "the unknown code is passed over";
    EXPECT_EQ(today(), frame.PageBook().ShownFrame()->ViewOf(&node)) << "the same pane, bound anew";
    EXPECT_EQ(node.m_nPageViewType, PageViewType::Intraday);
    EXPECT_EQ(today()->Node(), &node);
    // The same item of the main menu's 页面 stops it.
    ASSERT_TRUE(ChooseMenuBarItem(frame.MenuBarWindow(), "页面", "自动翻屏"));
    // Turning has to be off before the key steps: a timer tick between two of them would move the
    // code on and spoil the expected order.
    ASSERT_FALSE(frame.PageBook().ShownFrame()->IsPageTurning(&node));

    // PageUp and PageDown, round both ends of the list. NOTE: they are the
    // intraday chart's "上一商品" / "下一商品": its menu has neither item.
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* code;
    };
    // Each step starts from the code that the one before it left, so the order must not change.
    // Without the unknown code the list reads 00700, 000001, 00005. From 000001, PageDown gives
    // 00005 and then wraps to 00700; PageUp wraps back to 00005, then gives 000001 and 00700.
    const Step steps[] = {
        {"PageDown", [&] { TypeIntoWindow(*today(), "", VK_NEXT); }, "00005"},
        {"PageDown at the end", [&] { TypeIntoWindow(*today(), "", VK_NEXT); }, "00700"},
        {"PageUp at the start", [&] { TypeIntoWindow(*today(), "", VK_PRIOR); }, "00005"},
        {"PageUp", [&] { TypeIntoWindow(*today(), "", VK_PRIOR); }, "000001"},
        {"PageUp over the unknown", [&] { TypeIntoWindow(*today(), "", VK_PRIOR); }, "00700"},
        {"PageDown over the unknown", [&] { TypeIntoWindow(*today(), "", VK_NEXT); }, "000001"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        ProcessPendingEvents();
        EXPECT_EQ(code(), step.code);
        ASSERT_NE(today(), nullptr);
        EXPECT_TRUE(today()->Loaded()) << "the exchange's sessions are laid out";
    }
    // The pane was opened with 3 decimals; after the steps it must have those of the instrument it
    // now shows.
    EXPECT_EQ(node.m_nDecimal, TheStore().FindCodeInfo("000001")->m_pStock->CopyCells().decimals);

    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(DevaAppTest, TheChartsMaximiseButtonWearsTheShippedPictureOfEverySkinZoomedOrNot) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    ASSERT_NE(frame.PageBook().ActiveChart(), nullptr);
    // The schemes of the frame's menu, one a skin.
    const uint32_t schemes[] = {33184, 33183, 33212, 33213, 33235, 33236, 33654, 33691, 33714};
    // The unzoomed round has to come first: F10 is pressed once, at the start of the second round,
    // and the page stays zoomed for all its schemes.
    for (const bool zoomed : {false, true}) {
        if (zoomed) {
            TypeIntoWindow(*frame.PageBook().ActiveChart(), "", VK_F10);
            ProcessPendingEvents();
            ASSERT_EQ(frame.PageBook().ShownRoot()->m_nZoom, 1);
        }
        for (const uint32_t scheme : schemes) {
            SCOPED_TRACE(std::to_string(scheme) + (zoomed ? " zoomed" : ""));
            ASSERT_TRUE(PickMenuBarItemOf(frame, scheme));
            // Fetched again on every turn, because zooming rebuilds the page and the chart from
            // before it is gone.
            CDrawGraphView* chart = frame.PageBook().ActiveChart();
            ASSERT_NE(chart, nullptr);
            const std::string path = chart->MaxButtonImagePath();
            EXPECT_NE(path.find(zoomed ? "restore.bmp" : "max.bmp"), std::string::npos) << path;
            const std::optional<Bitmap> picture = Bitmap::LoadFile(path);
            ASSERT_TRUE(picture) << path << " is shipped";
            EXPECT_EQ(picture->Width(), 20);
            EXPECT_EQ(picture->Height(), 20);
            const Bitmap face = RenderClientArea(chart->MaxButton());
            // The caption stays the button's text; the face shows the picture where its words would be.
            EXPECT_EQ(face.GetPixel(10, 10), picture->GetPixel(10, 10)) << "the picture, not the plain face's words";
            // The title bar of the picture's window, in the skin's colour, on the button's face.
            EXPECT_EQ(face.GetPixel(8, 5), picture->GetPixel(8, 5));
        }
    }

    // A chart alone on its page: the greyed picture.
    std::unique_ptr<CTree> alone = ChartLeaf("00700", DATATYPE_DAY, 1000, 700);
    alone->m_bActive = 1;
    ASSERT_TRUE(OpenPage(frame, "ALONE.TPT", *alone));
    CDrawGraphView* chart = frame.PageBook().ActiveChart();
    ASSERT_NE(chart, nullptr);
    for (const uint32_t scheme : schemes) {
        SCOPED_TRACE(scheme);
        ASSERT_TRUE(PickMenuBarItemOf(frame, scheme));
        const std::string path = chart->MaxButtonImagePath();
        EXPECT_NE(path.find("invalid.bmp"), std::string::npos) << path;
        const std::optional<Bitmap> picture = Bitmap::LoadFile(path);
        ASSERT_TRUE(picture) << path << " is shipped";
        EXPECT_EQ(RenderClientArea(chart->MaxButton()).GetPixel(8, 5), picture->GetPixel(8, 5));
    }

    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(DevaAppTest, TheTickListTurnsMultiPageFromThePageAndItsKeysPageTheTradesAndF10ZoomsTheIntradayChart) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    frame.Dialogs().SelectShortcutSet(2);
    ASSERT_TRUE(OpenTwoPanePage(frame, "PAGING.TPT", {PageViewType::QuoteBoard, "00700", 3}, {PageViewType::QuoteBoard, "000001", 3}));
    CTree& node = *frame.PageBook().ShownRoot()->m_pFirstChild;
    const auto detail = [&] { return dynamic_cast<CXGView*>(frame.PageBook().ShownFrame()->ViewOf(&node)); };
    ASSERT_NE(detail(), nullptr);
    CTikListView* list = detail()->TickList();
    ASSERT_NE(list, nullptr);

    // "多页" of the pane's menu reaches its list.
    EXPECT_TRUE(PickFromPageMenu(*frame.PageBook().ShownFrame(), *list, {"显示方式", "多页"}));
    EXPECT_EQ(node.m_nTickDisplay, 1);
    EXPECT_FALSE(PageMenuState(*frame.PageBook().ShownFrame(), CTikListView::kMultiPage).enabled) << "the mode it is in";
    EXPECT_TRUE(PageMenuState(*frame.PageBook().ShownFrame(), CTikListView::kSinglePage).enabled);
    ASSERT_GE(list->Groups(), 2);
    // A page is all columns together. With 2 groups of 20 rows a page is 40 and the total 47, so
    // the newest page starts at trade 7. The 7 extra trades make an older page exist, though not a
    // full one.
    const int page = list->Groups() * list->RowsPerPage();
    const int total = page + 7;
    const auto timeOf = TradeTime;
    ASSERT_TRUE(FeedTrades(*peers, *list, total)) << TodaysLog();
    ASSERT_EQ(list->Total(), total);
    EXPECT_EQ(list->First(), total - page) << "the newest page";
    const auto newestShown = [&] { return list->Rows().front()[0]; };
    const std::string newest = timeOf(total - 1);
    EXPECT_EQ(newestShown(), newest);

    // The real keys: PageDown an older page, Home back to the newest.
    TypeIntoWindow(*list, "", VK_NEXT);
    ProcessPendingEvents();
    // Only 7 trades lie before the newest page, so a full page back would end below zero and stops
    // at 0. The first row is then trade page - 1, as the newest of a page comes first.
    EXPECT_EQ(list->First(), 0);
    EXPECT_EQ(newestShown(), timeOf(page - 1)) << "the older page's newest tick at the top left";
    TypeIntoWindow(*list, "", VK_HOME);
    ProcessPendingEvents();
    EXPECT_EQ(list->First(), total - page);
    EXPECT_EQ(newestShown(), newest);

    // The intraday chart of the pane: F10 zooms it alone onto the page and back.
    // The page's menu, from a right click on the pane's quote board.
    EXPECT_TRUE(PickPageMenuItemOf(*frame.PageBook().ShownFrame(), *detail()->Board(), 32964));
    auto* today = dynamic_cast<CTodayView*>(frame.PageBook().ShownFrame()->ViewOf(&node));
    ASSERT_NE(today, nullptr);
    TypeIntoWindow(*today, "", VK_F10);
    ProcessPendingEvents();
    EXPECT_NE(frame.PageBook().ShownRoot()->m_nZoom, 0);
    // Zooming builds the page anew, so the chart that took the key is gone and the one now shown
    // has to be fetched before F10 can be sent again.
    today = dynamic_cast<CTodayView*>(frame.PageBook().ShownFrame()->ViewOf(&node));
    ASSERT_NE(today, nullptr);
    EXPECT_EQ(frame.PageBook().ShownFrame()->ViewOf(frame.PageBook().ShownRoot()->m_pSecondChild.get()), nullptr) << "the other pane is not built";
    TypeIntoWindow(*today, "", VK_F10);
    ProcessPendingEvents();
    EXPECT_EQ(frame.PageBook().ShownRoot()->m_nZoom, 0);
    EXPECT_NE(frame.PageBook().ShownFrame()->ViewOf(frame.PageBook().ShownRoot()->m_pSecondChild.get()), nullptr);

    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(DevaAppTest, TheTickListsPageKeysMoveItThroughTheChosenShortcutSetAndAnotherSetMovesNothing) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    ASSERT_TRUE(OpenTwoPanePage(frame, "SETKEYS.TPT", {PageViewType::QuoteBoard, "00700", 3}, {PageViewType::QuoteBoard, "000001", 3}));
    auto* board = dynamic_cast<CXGView*>(frame.PageBook().ShownFrame()->ViewOf(frame.PageBook().ShownRoot()->m_pFirstChild.get()));
    ASSERT_NE(board, nullptr);
    CTikListView* list = board->TickList();
    ASSERT_NE(list, nullptr);
    // Multi-page: the list keeps every trade to page through.
    ASSERT_TRUE(PickFromPageMenu(*frame.PageBook().ShownFrame(), *list, {"显示方式", "多页"}));
    ASSERT_GT(list->RowsPerPage(), 0);
    const int page = list->Groups() * list->RowsPerPage();
    // Two pages and 4 trades put the start of the newest page at page + 4. A step back then ends
    // at 4, clear of the stop at 0, so PageDown and End lead to different places.
    ASSERT_TRUE(FeedTrades(*peers, *list, 2 * page + 4)) << TodaysLog();
    const int newest = list->First();
    ASSERT_EQ(newest, page + 4) << "older pages to move to";

    struct Case {
        int set;
        uint32_t key;
        int first;  // where the list starts after the key, from the newest page
    };
    // Sets 2 and 3 move the list on PageDown and End, while sets 4 and 5 leave it at the newest
    // page for the keys tried. PageUp under set 2 stays put for another reason, as there is
    // nothing newer to move to.
    const Case cases[] = {
        {2, VK_NEXT, newest - page}, {3, VK_NEXT, newest - page}, {2, VK_END, 0},    {3, VK_END, 0},
        {2, VK_PRIOR, newest},       {5, VK_NEXT, newest},        {5, VK_END, newest}, {4, VK_END, newest},
    };
    for (const Case& c : cases) {
        const std::string what = "set " + std::to_string(c.set) + " key " + std::to_string(c.key);
        // Home has to work before each case, so set 2 is chosen first; under the set of the last
        // case the key might do nothing, and the list would start from the wrong page.
        frame.Dialogs().SelectShortcutSet(2);
        TypeIntoWindow(*list, "", VK_HOME);
        ASSERT_EQ(list->First(), newest) << what;
        frame.Dialogs().SelectShortcutSet(c.set);
        TypeIntoWindow(*list, "", c.key);
        EXPECT_EQ(list->First(), c.first) << what;
    }
    frame.Dialogs().SelectShortcutSet(2);

    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(DevaAppTest, TheQuoteListComesBackFromTheIntradayChartAtThePositionItLeftFrom) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    // The start page's quote list beside its chart.
    CTree& node = *frame.PageBook().ShownRoot()->m_pSecondChild;
    const auto grid = [&] { return dynamic_cast<CMyStockView*>(frame.PageBook().ShownFrame()->ViewOf(&node)); };
    ASSERT_NE(grid(), nullptr);
    ASSERT_GE(grid()->Rows().size(), 2u);
    // A list longer than its pane, so that it can stand scrolled.
    const std::vector<std::string> codes = node.m_CodeList;
    for (int i = 0; i < 40; ++i) node.m_CodeList.insert(node.m_CodeList.end(), codes.begin(), codes.end());
    // The view has read its rows from the node before, so it is bound again to take in the longer
    // list. The scroll position is set after that.
    grid()->BindPane(PaneBinding(node));
    const int top = grid()->TitleHeight() + 5 * grid()->RowHeight();
    // The rows must reach far enough below the wanted position that SetTop can take it as given.
    // Were it cut back, the final comparison would be against a place the list never had.
    ASSERT_GT(static_cast<int>(grid()->Rows().size()) * grid()->RowHeight(), 2 * top + 700) << "the list must scroll";
    grid()->SetTop(top);
    grid()->SetSelectedRow(6);  // a row on screen

    // A list whose double click opens the intraday chart, double-clicked on that row.
    node.m_nListMode = 3;
    // Finds the middle of row 6 on the screen: the title, the rows between the first visible one
    // and row 6, then half a row. With a title of 20, rows of 18 and row 5 on top that is 20 + 18
    // + 9 = 47.
    const int rowY = grid()->TitleHeight() + (6 - grid()->FirstVisibleRow()) * grid()->RowHeight() + grid()->RowHeight() / 2;
    // A press and a release come before the double click, as the window system sends them. The
    // press also chooses the row that the double click then acts on.
    grid()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(40, rowY));
    grid()->SendMessage(WM_LBUTTONUP, 0, MakeLParam(40, rowY));
    grid()->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MakeLParam(40, rowY));
    auto* today = dynamic_cast<CTodayView*>(frame.PageBook().ShownFrame()->ViewOf(&node));
    ASSERT_NE(today, nullptr);
    TypeIntoWindow(*today, "", VK_ESCAPE);
    ProcessPendingEvents();
    ASSERT_NE(grid(), nullptr) << "Escape goes back to the list";
    EXPECT_EQ(grid()->Top(), top);

    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(DevaAppTest, APressOnATradeDetailPaneMakesItActiveAndTheBackCommandLeavesATimeSharingPageForTheList) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    ASSERT_TRUE(OpenTwoPanePage(frame, "PRESSES.TPT", {PageViewType::QuoteBoard, "00700", 2}, {PageViewType::QuoteBoard, "000001", 2}));
    CTree& root = *frame.PageBook().ShownRoot();
    CTree& node = *root.m_pFirstChild;
    CTree& other = *root.m_pSecondChild;
    auto* first = dynamic_cast<CXGView*>(frame.PageBook().ShownFrame()->ViewOf(&node));
    auto* second = dynamic_cast<CXGView*>(frame.PageBook().ShownFrame()->ViewOf(&other));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // A mouse position with y in the high word and x in the low one, here 10 and 10.
    const LParam at = static_cast<LParam>((10 << 16) | 10);

    // A left press on either pane of a page makes that page the active pane.
    second->TickList()->SendMessage(WM_LBUTTONDOWN, 0, at);
    EXPECT_EQ(other.m_bActive, 1);
    EXPECT_EQ(node.m_bActive, 0);
    first->Board()->SendMessage(WM_LBUTTONDOWN, 0, at);
    EXPECT_EQ(node.m_bActive, 1);
    EXPECT_EQ(other.m_bActive, 0);

    // A right press on the other board: that pane becomes active and its page menu shows.
    bool offered = false;
    // Looks at the menu in place of showing it, and answers 0 so that nothing is picked. It is
    // taken out right after the press, as it writes to the local `offered`.
    SetPopupAnswerForTests([&](const Menu& menu) {
        offered = menu.ItemCount() > 0;
        return 0u;
    });
    second->Board()->SendMessage(WM_RBUTTONDOWN, 0, at);
    SetPopupAnswerForTests(nullptr);
    EXPECT_TRUE(offered);
    EXPECT_EQ(other.m_bActive, 1);
    EXPECT_EQ(node.m_bActive, 0);

    // "返    回" from the trade-detail page's board: back to the quote list.
    EXPECT_TRUE(PickFromPageMenu(*frame.PageBook().ShownFrame(), *second->Board(), {"视图类型", "返    回"}));
    EXPECT_EQ(other.m_nPageViewType, PageViewType::QuoteList);
    EXPECT_NE(dynamic_cast<CMyStockView*>(frame.PageBook().ShownFrame()->ViewOf(&other)), nullptr);

    // The first pane to the time-sharing page, zoomed: a press there changes no pane.
    node.m_bActive = 1;
    other.m_bActive = 0;
    first = dynamic_cast<CXGView*>(frame.PageBook().ShownFrame()->ViewOf(&node));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->Board(), nullptr);
    EXPECT_TRUE(PickFromPageMenu(*frame.PageBook().ShownFrame(), *first->Board(), {"分时走势"}));
    EXPECT_EQ(node.m_nPageViewType, PageViewType::TimeSharing);
    EXPECT_EQ(root.m_nZoom, 1);
    EXPECT_GT(frame.PageBook().ShownFrame()->PageMenu().ItemCount(), 0) << "the rebuilt page keeps its menu bar";
    auto* time = dynamic_cast<CTimeView*>(frame.PageBook().ShownFrame()->ViewOf(&node));
    ASSERT_NE(time, nullptr);

    // The page's "返    回" is the chart's: it asks its page for the quote list.
    ASSERT_NE(time->Chart(), nullptr);
    EXPECT_TRUE(PickFromPageMenu(*frame.PageBook().ShownFrame(), *time->Chart(), {"视图类型", "返    回"}));
    // The chart only asks its page for the change, so the new screen is waited for and not
    // expected straight after the menu pick.
    ASSERT_TRUE(ProcessEventsUntil([&] { return node.m_nPageViewType == PageViewType::QuoteList; })) << TodaysLog();
    EXPECT_EQ(root.m_nZoom, 0);
    EXPECT_EQ(node.m_nListMode, 5) << "the list remembers it came from the time-sharing page";
    EXPECT_NE(dynamic_cast<CMyStockView*>(frame.PageBook().ShownFrame()->ViewOf(&node)), nullptr);

    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(DevaAppTest, TheMenusTitleSettingsPickTheTickListsColumnsAndATradeShowsInThem) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    ASSERT_TRUE(OpenTwoPanePage(frame, "TITLES.TPT", {PageViewType::QuoteBoard, "00700", 2}, {PageViewType::QuoteBoard, "000001", 2}));
    CTree& node = *frame.PageBook().ShownRoot()->m_pFirstChild;
    auto* detail = dynamic_cast<CXGView*>(frame.PageBook().ShownFrame()->ViewOf(&node));
    ASSERT_NE(detail, nullptr);
    CTikListView* list = detail->TickList();
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(list->Titles().empty());
    // Clears the page's mark for unsaved changes, so that the 1 read after the dialog can only
    // come from the new titles.
    frame.PageBook().SetModify(0);

    CommandState state;
    state.id = CTikListView::kSetTitles;
    frame.RouteCommandUpdate(state);
    EXPECT_TRUE(state.enabled) << "the menu offers the list's titles";
    std::vector<std::string> offered;
    {
        // Works the title dialog as it opens: notes the titles offered, empties the list, then
        // picks two by their exact text. The order of adding is the order of the columns. Any
        // window that is not a CStockDlg is cancelled, which leaves the titles as they were.
        ScopedModalAnswer answer([&offered](Window& window) {
            auto* dialog = dynamic_cast<CStockDlg*>(&window);
            if (!dialog) return IDCANCEL;
            offered = dialog->m_listTitle;
            dialog->OnRemoveAll();
            for (const char* title : {"成交量", "最新价"}) {
                dialog->Available().SetCurSel(dialog->Available().FindStringExact(title));
                dialog->OnAdd();
            }
            return IDOK;
        });
        ASSERT_TRUE(PickMenuBarItemOf(frame, CTikListView::kSetTitles));
    }
    ASSERT_FALSE(offered.empty());
    EXPECT_EQ(offered.front(), "时间") << "the dialog starts from the titles shown";
    EXPECT_EQ(list->Titles(), (std::vector<int>{kTickVolume, kTickPrice}));
    // The node keeps the columns from the front, and -1 marks the end of those in use.
    EXPECT_EQ(node.m_nTickColumn[0], kTickVolume);
    EXPECT_EQ(node.m_nTickColumn[1], kTickPrice);
    EXPECT_EQ(node.m_nTickColumn[2], -1);
    EXPECT_EQ(frame.PageBook().ShownModify(), 1) << "the page is saved with its pick";

    // A live trade comes in under the picked columns; the binding it may
    // cause (a new height) keeps them.
    peers->Agent().SendToClient(StuffFrame(ServerTimePacket("20261215", "1030", 0x25)) +
                                StuffFrame(TradePacket("00700", {{1, "38500"}, {3, "5"}, {5, "900"}}, "103000", 0x4A)));
    ASSERT_TRUE(ProcessEventsUntil([&] { return !list->Rows().empty(); })) << TodaysLog();
    ASSERT_GE(list->Rows().front().size(), 2u);
    // Column 1 is the price because the volume was added first. The size is asserted above so that
    // this index exists.
    EXPECT_EQ(list->Rows().front()[1], "385.00");
    EXPECT_EQ(list->Titles(), (std::vector<int>{kTickVolume, kTickPrice}));

    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(DevaAppTest, UnderThePurpleSchemeTheTickListStripesItsRowsInTheSchemesListColours) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    ASSERT_TRUE(OpenTwoPanePage(frame, "STRIPES.TPT", {PageViewType::QuoteBoard, "00700", 2}, {PageViewType::QuoteBoard, "000001", 2}));
    auto* detail = dynamic_cast<CXGView*>(frame.PageBook().ShownFrame()->ViewOf(frame.PageBook().ShownRoot()->m_pFirstChild.get()));
    ASSERT_NE(detail, nullptr);
    CTikListView* list = detail->TickList();
    ASSERT_NE(list, nullptr);
    peers->Agent().SendToClient(
        StuffFrame(ServerTimePacket("20261215", "1030", 0x25)) +
        StuffFrame(TradePacket("00700", {{1, "38500"}, {3, "5"}}, "103000", 0x4A)) +
        StuffFrame(TradePacket("00700", {{1, "38520"}, {3, "7"}}, "103001", 0x4B)));
    ASSERT_TRUE(ProcessEventsUntil([&] { return list->Rows().size() >= 2; })) << TodaysLog();

    // The row colours at the right end of the first two rows, past the texts.
    const auto rowColours = [&] {
        const Bitmap shown = RenderClientArea(*list);
        const int x = shown.Width() - 2;
        const int middle = list->RowHeight() / 2;
        return std::pair{shown.GetPixel(x, list->HeaderHeight() + middle),
                         shown.GetPixel(x, list->HeaderHeight() + list->RowHeight() + middle)};
    };
    struct Case {
        uint32_t command;
        ColorRef even;
        ColorRef odd;
    };
    // The two colours are those of the first and the second row. The schemes run one after the
    // other on the same list, so the second case also shows that the colours of the first do not
    // stay behind.
    const Case cases[] = {
        {33184, 0xF0DEE6, 0xFFF7FB},             // "紫色之都": its alternate row and list background
        {33183, Rgb(24, 28, 24), Rgb(0, 0, 0)},  // "黑色风暴"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_TRUE(PickMenuBarItemOf(frame, c.command));
        ProcessPendingEvents();
        EXPECT_EQ(rowColours(), std::pair(c.even, c.odd));
    }

    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(DevaAppTest, ATradeDetailPaneChangesScreenInItsOwnPlaceAndOnlyAZoomedPageIsBuiltAnew) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    ASSERT_TRUE(OpenTwoPanePage(frame, "INPLACE.TPT", {PageViewType::QuoteBoard, "00700", 2}, {PageViewType::QuoteBoard, "000001", 2}));
    CTree& root = *frame.PageBook().ShownRoot();
    CTree& node = *root.m_pFirstChild;
    CTree& other = *root.m_pSecondChild;
    // Each screen picked from the board's menu, 视图类型.
    struct Case {
        const char* item;
        int type;
        bool zoomed;
        bool inPlace;
    };
    const Case cases[] = {
        {"当日走势", PageViewType::Intraday, false, true},
        {"历史走势画面", PageViewType::HistoryChart, false, true},
        {"返    回", PageViewType::QuoteList, false, true},
        {"当日走势", PageViewType::Intraday, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + (c.zoomed ? " on a zoomed page" : ""));
        // Each case starts from the trade-detail pane, the page zoomed or not.
        if (node.m_nPageViewType != PageViewType::QuoteBoard) {
            // Skipped on the first turn, when the pane is still a trade-detail pane; the later
            // turns start from the screen that the case before them left.
            ASSERT_TRUE(SwitchScreen(node, PageViewType::QuoteBoard, node.m_nPageViewType));
        }
        if (c.zoomed) {
            ASSERT_TRUE(ZoomPane(node));
        }
        ASSERT_EQ(root.m_nZoom != 0, c.zoomed);
        auto* detail = dynamic_cast<CXGView*>(frame.PageBook().ShownFrame()->ViewOf(&node));
        ASSERT_NE(detail, nullptr);
        // Windows are told apart by their handles: a new one may take a freed address.
        const WindowHandle pageFrame = frame.PageBook().ShownFrame()->Handle();
        // A zoomed page builds no other pane.
        const Window* otherWindow = frame.PageBook().ShownFrame()->ViewOf(&other);
        ASSERT_EQ(otherWindow == nullptr, c.zoomed);
        const WindowHandle otherView = otherWindow ? otherWindow->Handle() : WindowHandle{};
        // Copied now, because the pane's view is replaced by the switch and can no longer be asked
        // for its size.
        const Rect place = detail->ClientRect();

        ASSERT_TRUE(PickFromPageMenu(*frame.PageBook().ShownFrame(), *detail->Board(), {"视图类型", c.item}));
        ProcessPendingEvents();
        ASSERT_EQ(node.m_nPageViewType, c.type);
        Window* made = frame.PageBook().ShownFrame()->ViewOf(&node);
        ASSERT_NE(made, nullptr);
        // The same frame handle means that the page was left standing; on the zoomed page the
        // handle has to differ. Comparing with the flag covers both kinds of case in one line.
        EXPECT_EQ(frame.PageBook().ShownFrame()->Handle() == pageFrame, c.inPlace) << "the page frame stays only for a switch in place";
        if (c.inPlace) {
            const Window* otherNow = frame.PageBook().ShownFrame()->ViewOf(&other);
            EXPECT_TRUE(otherNow && otherNow->Handle() == otherView) << "the other pane is left as it was";
            EXPECT_EQ(made->ClientRect().Width(), place.Width()) << "the new view takes the pane's size";
            EXPECT_EQ(made->ClientRect().Height(), place.Height());
        }
        EXPECT_EQ(SearchActive(&root), &node);
    }

    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(DevaAppTest, APressOnAChartOrAQuoteListMakesItThePagesActivePaneWhichTakesTheKeysAndThePeriodCommands) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();

    // The start page: the chart is active; a press on the list hands it the page and the keys.
    CTree* root = frame.PageBook().ShownRoot();
    ASSERT_NE(root, nullptr);
    auto* chart = dynamic_cast<CDrawGraphView*>(frame.PageBook().ShownFrame()->ViewOf(root->m_pFirstChild.get()));
    auto* grid = dynamic_cast<CMyStockView*>(frame.PageBook().ShownFrame()->ViewOf(root->m_pSecondChild.get()));
    ASSERT_NE(chart, nullptr);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(frame.PageBook().ActiveChart(), chart);
    // The press lands 2 pixels under the title row, on the list's first row, and is followed by a
    // release so that no button stays held for the next press.
    grid->SendMessage(WM_LBUTTONDOWN, 0, MakeLParam(20, grid->TitleHeight() + 2));
    grid->SendMessage(WM_LBUTTONUP, 0, MakeLParam(20, grid->TitleHeight() + 2));
    EXPECT_EQ(frame.PageBook().ShownFrame()->ActiveView(), grid);
    // With a list as the active pane there is no active chart, and null says so; a chart command
    // sent now must not fall back to the chart beside it.
    EXPECT_EQ(frame.PageBook().ActiveChart(), nullptr);
    EXPECT_TRUE(grid->HasFocus()) << "its keys go to the list";
    EXPECT_EQ(root->m_pFirstChild->m_bActive + root->m_pSecondChild->m_bActive, 1) << "one active pane";
    chart->SendMessage(WM_LBUTTONDOWN, 0, MakeLParam(200, 200));
    chart->SendMessage(WM_LBUTTONUP, 0, MakeLParam(200, 200));
    EXPECT_EQ(frame.PageBook().ActiveChart(), chart);

    // Four charts: the weekly command goes to the one pressed, not the page's first.
    ASSERT_EQ(frame.PageBook().ShowWind(1), 1);
    const std::vector<CDrawGraphView*> charts = frame.PageBook().ShownFrame()->ChartViews();
    ASSERT_EQ(charts.size(), 4u);
    CDrawGraphView* first = frame.PageBook().ActiveChart();
    ASSERT_NE(first, nullptr);
    // Chooses a chart that is neither the active one nor already weekly, so that both the change
    // of pane and the change of period can be seen. If several qualify, the last one is taken.
    CDrawGraphView* pressed = nullptr;
    for (CDrawGraphView* view : charts)
        if (view != first && view->ViewInfo()->m_nCycle != DATATYPE_WEEK) pressed = view;
    ASSERT_NE(pressed, nullptr);
    const int firstCycle = first->ViewInfo()->m_nCycle;
    pressed->SendMessage(WM_LBUTTONDOWN, 0, MakeLParam(150, 120));
    pressed->SendMessage(WM_LBUTTONUP, 0, MakeLParam(150, 120));
    ASSERT_EQ(frame.PageBook().ActiveChart(), pressed);
    PressToolBarButton(frame.ToolBars().TimeCycleBar(), ID_FRAME_CYCLE_WEEK);
    ProcessPendingEvents();
    EXPECT_EQ(pressed->ViewInfo()->m_nCycle, DATATYPE_WEEK);
    EXPECT_EQ(first->ViewInfo()->m_nCycle, firstCycle) << "the page's first chart keeps its period";

    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}
