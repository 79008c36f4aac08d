// The frame's dialogs and shortcut sets through the running terminal: the
// sets chosen from the menu decide what a chart's keys do; the About box;
// the manual-screen-days switch; the communication settings sheet; the
// communication quality dialog; the external program slots.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BarButtonClick.h"
#include "DialogButtonClick.h"
#include "GuestTerminalFixture.h"
#include "MenuBarPick.h"
#include "account/LoginSet.h"
#include "account/MySellInfo.h"
#include "app/AboutDlg.h"
#include "app/CommQualityDlg.h"
#include "app/DevaApp.h"
#include "app/RunOtherExe.h"
#include "app/ShowSeverInfo.h"
#include "account/LoginSettings.h"
#include "feed/AgentServerList.h"
#include "feed/AgentLoginResults.h"
#include "feed/LoginAgentRep.h"
#include "chart/ChartSettings.h"
#include "chart/ViewServices.h"
#include "common/controls/DlgWarn1.h"
#include "feed/FeedFlags.h"
#include "feed/FeedPacketDecoder.h"
#include "chart/DlgInsertIndex.h"
#include "lists/MyStockView.h"
#include "pages/ChildFrame.h"
#include "pages/Tree.h"
#include "platform/ui/WindowRegistry.h"
#include "market/DrawViewInfo.h"
#include "market/GB_ControlData.h"
#include "app/SavePage.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"
#include "testing/LoginPeers.h"

using namespace platform::ui;

namespace {

// Commands picked from the menu bar, and their items as the menu shows them.
class FrameDialogsTest : public GuestTerminalTest {
protected:
    // Picks the item through the menu bar, so a command without an item there fails. ASSERT_TRUE
    // returns from this helper alone; the calling test runs on after such a failure.
    void Command(uint32_t id) { ASSERT_TRUE(PickMenuBarItemOf(*frame, id)) << "no item sends " << id; }
    // A new page, as Ctrl+N in the shown page makes it.
    void NewPageByKey() {
        // The key goes to the active view of the shown page, or to the frame itself when there is
        // no shown page or no active view. The cast below gives both branches of the choice the
        // type Window&.
        Window* view = frame->PageBook().ShownFrame() ? frame->PageBook().ShownFrame()->ActiveView() : nullptr;
        PressKeyWithControl(view ? *view : static_cast<Window&>(*frame), 'N');
    }
    // Asks the frame for an item's state by the command update route, without sending the command.
    // The answer comes back in the same state object, whose checked field the tests read.
    CommandState Item(uint32_t id) {
        CommandState state;
        state.id = id;
        frame->RouteCommandUpdate(state);
        return state;
    }
};

}  // namespace

TEST_F(FrameDialogsTest, TheShortcutSetChosenFromTheMenuDecidesWhatAChartsKeysDo) {
    StartApp();
    // The first row counts on a daily chart: its F8 must lead from day to week.
    ASSERT_EQ(chart->ViewInfo()->m_nCycle, DATATYPE_DAY);
    struct Case {
        uint32_t setCommand;  // 0: the version is set to one of neither set
        uint32_t key;
        int cycleAfter;
        bool opensPaneChoice;
    };
    // The rows share one chart and depend on their order, since each starts from the cycle the
    // last one left. Under set 30, F8 goes from day to week and then to month; under set 20 the
    // same key leaves month alone. Insert opens the pane choice under both sets, and with neither
    // set chosen both keys do nothing.
    const Case cases[] = {
        {CMainFrame::ID_SHORTCUT_SET_30, VK_F8, DATATYPE_WEEK, false},
        {CMainFrame::ID_SHORTCUT_SET_30, VK_F8, DATATYPE_MONTH, false},
        {CMainFrame::ID_SHORTCUT_SET_20, VK_F8, DATATYPE_MONTH, false},
        {CMainFrame::ID_SHORTCUT_SET_20, VK_INSERT, DATATYPE_MONTH, true},
        {CMainFrame::ID_SHORTCUT_SET_30, VK_INSERT, DATATYPE_MONTH, true},
        {0, VK_INSERT, DATATYPE_MONTH, false},
        {0, VK_F8, DATATYPE_MONTH, false},
    };
    for (const Case& c : cases) {
        if (c.setCommand)
            Command(c.setCommand);
        else
            frame->Dialogs().SelectShortcutSet(5);
        // Set anew for each row, so a dialog opened by an earlier key cannot count for this one.
        bool paneChoice = false;
        // Cancels whatever modal window the key opens, so the rows add no pane. The flag is joined
        // with its old value, so a later window of another type would not wipe out a pane choice
        // already seen.
        ScopedModalAnswer answer([&](Window& window) {
            paneChoice = paneChoice || dynamic_cast<CDlg_InsertIndex*>(&window) != nullptr;
            return static_cast<int>(IDCANCEL);
        });
        TypeIntoWindow(*chart, "", c.key);
        const std::string what = std::to_string(c.setCommand) + " key " + std::to_string(c.key);
        EXPECT_EQ(chart->ViewInfo()->m_nCycle, c.cycleAfter) << what;
        EXPECT_EQ(paneChoice, c.opensPaneChoice) << what;
        // Rows without a command set version 5 directly, so there is no menu item or stored
        // version to compare.
        if (!c.setCommand) continue;
        const int version = c.setCommand == CMainFrame::ID_SHORTCUT_SET_20 ? 2 : 3;
        // The default 0 is neither 2 nor 3, so a missing entry fails the check.
        EXPECT_EQ(platform::ProfileGetInt("setup.ini", "LOGIN", "ShortcutV", 0), version) << what;
        EXPECT_TRUE(Item(c.setCommand).checked) << what;
        // The two items exclude each other: with version 2 chosen, set 30 must be unchecked, and
        // the other way round.
        EXPECT_FALSE(Item(version == 2 ? CMainFrame::ID_SHORTCUT_SET_30 : CMainFrame::ID_SHORTCUT_SET_20).checked);
    }
}

TEST_F(FrameDialogsTest, TheAboutBoxShowsTheVersionTheValidityDateAndTheAccount) {
    StartApp();
    // Stored before the box opens, because its account line is expected to show this name.
    platform::ProfileWriteString("setup.ini", "LOGIN", "USERNAME", "张三demo");
    struct Case {
        std::string date;
        std::string shownDate;
    };
    // Three dates cover the validity line: a usual one shown whole, an empty one that leaves the
    // bare label, and one of 24 nines of which the line shows 20.
    for (const Case& c : {Case{"2027-06-30", "到期日期:   2027-06-30"}, Case{"", "到期日期:   "},
                          Case{std::string(24, '9'), "到期日期:   " + std::string(20, '9')}}) {
        app->SetValidityDate(c.date);
        std::vector<std::string> lines;
        // Starts as true, so the check below also fails if the answer handler did not run for this
        // row.
        bool hiddenShown = true;
        ScopedModalAnswer answer([&](Window& window) {
            auto& about = dynamic_cast<CAboutDlg&>(window);
            // The texts are copied while the box is open; the handler's OK then closes it, and the
            // comparison works on the copies.
            lines = {about.Text(), about.ItemText(CAboutDlg::kVersionLine), about.ItemText(CAboutDlg::kValidityLine),
                     about.ItemText(CAboutDlg::kAccountLine)};
            hiddenShown = about.Item(CAboutDlg::kHiddenLine1)->IsVisible() || about.Item(CAboutDlg::kHiddenLine2)->IsVisible();
            return static_cast<int>(IDOK);
        });
        Command(CDevaApp::ID_APP_ABOUT);
        EXPECT_EQ(lines, (std::vector<std::string>{"衡川", "TENVAR行情分析系统版本:3.013.001.20140613 Beta1", c.shownDate,
                                                   "帐号信息:   张三demo"}));
        EXPECT_FALSE(hiddenShown);
    }
}

TEST_F(FrameDialogsTest, TheScreenDaysSwitchFlipsTwiceBackAndItsItemIsCheckedWhileOn) {
    StartApp();
    // The switch may stand either way at the start, so the expected values are worked out from it.
    // With 0 before, the first flip must give on and the second off; with any other value it is
    // the reverse.
    const int before = g_bManualDisplayCount;
    for (int flip = 1; flip <= 2; ++flip) {
        Command(CDevaApp::ID_TOGGLE_SCREEN_DAYS);
        const bool on = flip == 1 ? before == 0 : before != 0;
        EXPECT_EQ(g_bManualDisplayCount != 0, on) << flip;
        EXPECT_EQ(Item(CDevaApp::ID_TOGGLE_SCREEN_DAYS).checked, on) << flip;
    }
}

TEST_F(FrameDialogsTest, TheCommunicationSheetStoresOnConfirmAndLeavesTheFilesOnCancel) {
    StartApp();
    // A missing file reads as empty text here and below, so the comparison also holds if
    // cancelling leaves no file where there was none.
    const std::string serverBefore = platform::ReadWholeFile("server.ini").value_or("");
    ScopedModalAnswer cancel([](Window& window) {
        auto& sheet = dynamic_cast<CMyPropertySheet&>(window);
        // The edit is made before cancelling, so an unchanged file shows that the typed port was
        // dropped and not merely that nothing was typed.
        sheet.SetItemText(CLoginSet::kAgentPortEdit, "7777");
        return static_cast<int>(CMyPropertySheet::kCancelButton);
    });
    Command(CFeedSession::ID_COMMUNICATION_SETTINGS);
    EXPECT_EQ(platform::ReadWholeFile("server.ini").value_or(""), serverBefore);

    // Stands while the cancelling answer is still in scope; the second command has to be answered
    // by this newer one.
    ScopedModalAnswer confirm([](Window& window) {
        auto& sheet = dynamic_cast<CMyPropertySheet&>(window);
        sheet.SetItemText(CLoginSet::kAgentPortEdit, "7777");
        sheet.SetItemText(CLoginSet::kHttpPasswordEdit, "web secret");
        return static_cast<int>(CMyPropertySheet::kOkButton);
    });
    Command(CFeedSession::ID_COMMUNICATION_SETTINGS);
    EXPECT_EQ(platform::ProfileGetString("server.ini", "LOGIN", "AGENTPORT", ""), "7777");
    const std::string written = platform::ReadWholeFile("server.ini").value_or("");
    // The key must be in the file for the next check to mean anything: a password that was not
    // written at all would also be absent in the clear.
    EXPECT_NE(written.find("HTTP_USERPASSWORD"), std::string::npos);
    EXPECT_EQ(written.find("web secret"), std::string::npos) << "no password in the clear";
}

TEST_F(FrameDialogsTest, TheQualityDialogCountsSinceItsZeroingAndOpensOnlyOnce) {
    StartApp();
    // The counters stand still while the dialog is looked at.
    g_bFeedPaused = true;
    FeedPacketCounters& counters = g_FeedPacketCounters;
    // The packets read 1200 - 1000 = 200. The failures would come to 3 - 5 = -2, which the dialog
    // has to show as 0.
    counters.packets = 1200;
    counters.failedChecks = 3;
    counters.packetsResetOffset = 1000;
    counters.failedChecksResetOffset = 5;
    Command(CMainFrame::ID_COMMUNICATION_QUALITY);
    CComunicationQuality* dialog = frame->Dialogs().CommunicationDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->IsVisible());
    const auto shown = [dialog] {
        return dialog->ItemText(CComunicationQuality::kPacketsText) + "/" +
               dialog->ItemText(CComunicationQuality::kFailuresText);
    };
    EXPECT_EQ(shown(), "200/0") << "fewer failures than the offset show as 0";
    Command(CMainFrame::ID_COMMUNICATION_QUALITY);
    // Comparing the pointers shows that the second command made no new dialog, so the pointer
    // taken above stays good for the steps that follow.
    EXPECT_EQ(frame->Dialogs().CommunicationDialog(), dialog) << "a second command only brings it forward";

    counters.failedChecksResetOffset = 1;
    // Changing a counter does not change the text by itself; the refresh timer's message is sent
    // directly, so the test need not wait for it. The failures now come to 3 - 1 = 2.
    dialog->SendMessage(WM_TIMER, CComunicationQuality::kRefreshTimer);
    EXPECT_EQ(shown(), "200/2");
    ClickButton(*dialog, CComunicationQuality::kZeroButton);
    dialog->SendMessage(WM_TIMER, CComunicationQuality::kRefreshTimer);
    EXPECT_EQ(shown(), "0/0");
    // Counting goes on from the zeroing: seven more packets and one more failure must read as 7/1,
    // whatever the totals are.
    counters.packets += 7;
    counters.failedChecks += 1;
    dialog->SendMessage(WM_TIMER, CComunicationQuality::kRefreshTimer);
    EXPECT_EQ(shown(), "7/1");

    // The pointer must not be used after this click; the accessor is asked again instead and has
    // to give null.
    ClickButton(*dialog, IDOK);
    EXPECT_EQ(frame->Dialogs().CommunicationDialog(), nullptr) << "关闭 has the frame destroy it";
    g_bFeedPaused = false;
}

TEST_F(FrameDialogsTest, EachOrderProgramSlotShowsAndKeepsItsOwnKey) {
    StartApp();
    EXPECT_EQ(g_strLastConfirmedProgram, "") << "nothing confirmed yet in this run";
    platform::WriteWholeFile("runexe.ini", "[SOFT]\r\n1=/opt/order/one\r\n2=/opt/order/two\r\n");
    struct Case {
        uint32_t command;
        const char* key;
        const char* other;
        const char* shownBefore;
        const char* otherValue;
    };
    for (const Case& c : {Case{CMainFrame::ID_ORDER_SETTINGS, "1", "2", "/opt/order/one", "/opt/order/two"},
                          Case{CMainFrame::ID_ORDER_PROGRAM_SETTINGS, "2", "1", "/opt/order/two", "/opt/order/新 程序"}}) {
        // The path holds a space and characters outside ASCII, which have to survive the ini file.
        // The slot's key at its end makes the two choices differ, as in "/opt/order/新 程序 1" for
        // the first slot.
        const std::string chosen = std::string("/opt/order/新 程序 ") + c.key;
        std::string shown;
        // Answers the file dialog that the select button opens, so it has to stand before the
        // command is sent.
        ScopedFileDialogAnswer pick([&](const FileDialogRequest&) { return std::optional<std::string>(chosen); });
        ScopedModalAnswer answer([&](Window& window) {
            auto& dialog = dynamic_cast<CCRunOtherExe&>(window);
            // An empty text marks the first call for this slot. The kept path is read before the
            // select button is clicked, because the picked file replaces it in the edit; a
            // repeated call would go straight to OK.
            if (shown.empty()) {
                shown = dialog.ItemText(CCRunOtherExe::kPathEdit);
                ClickButton(dialog, CCRunOtherExe::kSelectButton);
            }
            return static_cast<int>(CCRunOtherExe::kOkButton);
        });
        Command(c.command);
        EXPECT_EQ(shown, c.shownBefore) << c.key;
        EXPECT_EQ(platform::ProfileGetString("runexe.ini", "SOFT", c.key, ""), chosen);
        // One global holds the last confirmed program for both slots, so each pass must replace
        // the value of the pass before.
        EXPECT_EQ(g_strLastConfirmedProgram, chosen);
        if (std::string(c.key) == "1") {
            EXPECT_EQ(platform::ProfileGetString("runexe.ini", "SOFT", c.other, ""), c.otherValue);
        }
    }

    // An emptied path is refused with its notice; Escape stores nothing.
    std::vector<std::string> notices;
    // One handler answers both windows, in three steps. The dialog comes first, has its path
    // emptied and is confirmed; the notice is then recorded and closed with OK; when the dialog
    // asks again, the recorded notice makes the handler cancel. Without that last step the empty
    // path would be confirmed over and over.
    ScopedModalAnswer empty([&](Window& window) {
        if (auto* notice = dynamic_cast<CDlgWarn1*>(&window)) {
            notices.push_back(notice->m_strMessage);
            return static_cast<int>(IDOK);
        }
        auto& dialog = dynamic_cast<CCRunOtherExe&>(window);
        if (!notices.empty()) return static_cast<int>(IDCANCEL);
        dialog.SetItemText(CCRunOtherExe::kPathEdit, "");
        return static_cast<int>(CCRunOtherExe::kOkButton);
    });
    // Taken after both slots were stored, so the comparison covers the whole file and not just the
    // first slot's key.
    const std::string before = platform::ReadWholeFile("runexe.ini").value_or("");
    Command(CMainFrame::ID_ORDER_SETTINGS);
    EXPECT_EQ(notices, std::vector<std::string>{"请查看程序是否正确"});
    EXPECT_EQ(platform::ReadWholeFile("runexe.ini").value_or(""), before);
    // Still the path from the loop's second pass: neither the refused empty path nor the cancel
    // may touch it.
    EXPECT_EQ(g_strLastConfirmedProgram, "/opt/order/新 程序 2");
}

TEST_F(FrameDialogsTest, TheServerDialogShowsTheFirstOfEachListAndKeepsTheCaptionOfAnEmptyOne) {
    StartApp();
    ASSERT_FALSE(g_AgentServers.Entries().empty());
    // Built from the live list, because the agent server's address is not a fixed text in this
    // test.
    const std::string agent = "服务器地址:" + g_AgentServers.Entries().front();
    LoginSettings.historyServers = {"10.0.0.2:8001", "10.0.0.3:8001"};
    LoginSettings.codeFileServers = {"10.0.0.4:80"};
    struct Case {
        std::vector<std::string> newsServers;
        std::string newsLine;
    };
    // With no news server the line keeps the caption it has in the dialog, even though that one
    // speaks of a history server; with two, the first is put after the news label.
    for (const Case& c : {Case{{}, "历史服务器地址3:"}, Case{{"10.0.0.5:81", "10.0.0.6:81"}, "新闻服务器:10.0.0.5:81"}}) {
        LoginSettings.newsServers = c.newsServers;
        std::vector<std::string> lines;
        ScopedModalAnswer answer([&](Window& window) {
            auto& dialog = dynamic_cast<CShowSeverInfo&>(window);
            for (const uint32_t id : {CShowSeverInfo::kAgentLine, CShowSeverInfo::kHistoryLine,
                                      CShowSeverInfo::kCodeFileLine, CShowSeverInfo::kNewsLine})
                lines.push_back(dialog.ItemText(id));
            EXPECT_EQ(dialog.ClientRect().Width(), 413);
            return static_cast<int>(IDCANCEL);
        });
        Command(CMainFrame::ID_SERVER_INFO);
        EXPECT_EQ(lines, (std::vector<std::string>{agent, "历史服务器:10.0.0.2:8001", "代码服务器:10.0.0.4:80", c.newsLine}));
    }
}

TEST_F(FrameDialogsTest, AnAcceleratorCharacterReachesTheActivePanesViewFirst) {
    StartApp();
    CMyStockView* grid = nullptr;
    // Goes through all windows and keeps the last visible quote list, as there is no break after a
    // match.
    for (Window* window : WindowRegistry::Instance().Windows())
        if (auto* list = dynamic_cast<CMyStockView*>(window); list && list->IsVisible()) grid = list;
    ASSERT_NE(grid, nullptr) << "the start page shows a quote list";
    CTree* root = frame->PageBook().ShownFrame()->Root();
    // The old active mark is cleared before the grid's pane gets its own, so that two panes are
    // not marked at once. SearchActive may find none, hence the test of its result.
    if (CTree* active = SearchActive(root)) active->m_bActive = 0;
    static_cast<CTree*>(grid->Node())->m_bActive = 1;
    ASSERT_EQ(frame->PageBook().ShownFrame()->ActiveView(), grid);

    const bool before = grid->ShowsHScrollBar();
    // Typed into the chart and not into the grid: the grid's scroll bar can then change only if
    // the frame passes the character on to the active pane's view.
    TypeIntoWindow(*chart, "[");
    EXPECT_NE(grid->ShowsHScrollBar(), before) << "'[' typed anywhere in the frame goes to the active pane";
    // The same character is a switch, so a second one must bring the first state back.
    TypeIntoWindow(*chart, "[");
    EXPECT_EQ(grid->ShowsHScrollBar(), before);
    const bool vertical = grid->ShowsVScrollBar();
    // The other bracket works the vertical bar in the same way, this time typed into the grid
    // itself.
    TypeIntoWindow(*grid, "]");
    EXPECT_NE(grid->ShowsVScrollBar(), vertical);
}

TEST_F(FrameDialogsTest, TheAccountManagerCardShowsTheLoginsContactTextsWithTheMailAsALink) {
    StartApp();
    CLoginAgentRep reply;
    // The six texts stand in the order in which the card's lines are read below; the seventh line,
    // the note, has no text here and must be empty.
    reply.m_AccountManager = {"李经理", "010-12345678", "13900001111", "li@example.com", "li_msn", "12345"};
    g_AgentLogin.Store(reply, "");
    std::vector<std::string> shown;
    bool underlined = false;
    ScopedModalAnswer answer([&](Window& window) {
        auto& card = dynamic_cast<CMySellInfo&>(window);
        for (const uint32_t id : {CMySellInfo::kName, CMySellInfo::kLandline, CMySellInfo::kMobile, CMySellInfo::kEmail,
                                  CMySellInfo::kMsn, CMySellInfo::kQq, CMySellInfo::kNote})
            shown.push_back(card.ItemText(id));
        // The font has to be read inside the handler, while the card is still open.
        underlined = card.m_Email.GetFont().underline;
        return static_cast<int>(IDCANCEL);
    });
    Command(CMainFrame::ID_ACCOUNT_MANAGER);
    EXPECT_EQ(shown, (std::vector<std::string>{"李经理", "010-12345678", "13900001111", "li@example.com", "li_msn",
                                               "12345", ""}));
    EXPECT_TRUE(underlined);
    EXPECT_NE(platform::ReadWholeFile("Log\\pacelog.txt").value_or("").find("CMainFrame我的客户经理"), std::string::npos)
        << "the trail has the command";
    // Clears the global login reply again, so the manager does not stay known to later tests.
    g_AgentLogin.Store(CLoginAgentRep{}, "");
}

TEST_F(FrameDialogsTest, TheNewPageCommandGoesThroughEitherSetAndNoneOtherwise) {
    StartApp();
    struct Case {
        int version;
        size_t pagesAfter;
    };
    size_t pages = frame->PageBook().Pages().size();
    // The expected counts add up over the rows: version 5 adds no page, 3 adds one, 2 adds a
    // second, and 0 leaves it at two more than at the start. The start count is copied into the
    // rows before the first key is pressed.
    for (const Case& c : {Case{5, pages}, Case{3, pages + 1}, Case{2, pages + 2}, Case{0, pages + 2}}) {
        frame->Dialogs().SelectShortcutSet(c.version);
        NewPageByKey();
        EXPECT_EQ(frame->PageBook().Pages().size(), c.pagesAfter) << "version " << c.version;
    }
    EXPECT_NE(platform::ReadWholeFile("Log\\pacelog.txt").value_or("").find("CDevaApp创建新页面"), std::string::npos);
}

TEST_F(FrameDialogsTest, TheManagerItemPutsTheManagersNameAndLandlineAfterTheTitleAndTakesThemAway) {
    StartApp();
    CLoginAgentRep reply;
    // Mail and the later texts are left empty, since the title takes just the name and the
    // landline.
    reply.m_AccountManager = {"李经理", "010-12345678", "13900001111", "", "", ""};
    g_AgentLogin.Store(reply, "");
    struct Case {
        std::string title;
        std::string on;   // after the first command
        std::string off;  // after the second
    };
    const Case cases[] = {
        {"deva 行情", "deva 行情(李经理 010-12345678)", "deva 行情"},
        // A title that holds a bracket of its own is cut at that bracket.
        {"deva (试用)", "deva (试用)(李经理 010-12345678)", "deva "},
    };
    // Each row sends the command twice and ends with the item unchecked, so the next row starts
    // from the off state with its own title.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        frame->SetText(c.title);
        Command(CMainFrame::ID_MANAGER_IN_TITLE);
        EXPECT_EQ(frame->Text(), c.on);
        EXPECT_TRUE(Item(CMainFrame::ID_MANAGER_IN_TITLE).checked);
        Command(CMainFrame::ID_MANAGER_IN_TITLE);
        EXPECT_EQ(frame->Text(), c.off);
        EXPECT_FALSE(Item(CMainFrame::ID_MANAGER_IN_TITLE).checked);
    }
    g_AgentLogin.Store(CLoginAgentRep{}, "");
}

TEST_F(FrameDialogsTest, ANewPageChangedAtTheExitIsNamedSavedAndJoinsTheSectionListsForTheNextStart) {
    StartApp();
    NewPageByKey();
    // A new page has no name yet and already counts as changed; both are needed for the exit to
    // ask for a name.
    ASSERT_EQ(frame->PageBook().ShownPageName(), "");
    ASSERT_EQ(frame->PageBook().ShownModify(), 1);
    const int section = frame->PageBook().Section();
    ASSERT_NE(section, 3);
    int asked = 0;
    SetModalAnswerForTests([&](Window& window) {
        if (auto* save = dynamic_cast<CSavePage*>(&window)) {
            // The first request gets the name, and any further one is cancelled but still counted.
            // A repeated question therefore shows as a count above 1 instead of being answered
            // again.
            if (asked++ > 0) return static_cast<int>(IDCANCEL);
            save->SetItemText(CSavePage::IDC_NAME, "mynew");
        }
        return static_cast<int>(IDOK);
    });
    // The exit runs to its end and the application is destroyed before the files are read, so the
    // checks see what a next start would find.
    app->OnAppExit();
    app->ExitInstance();
    app.reset();
    EXPECT_EQ(asked, 1) << "the exit asks the new page's name";
    // The name typed as "mynew" is stored in capitals with the template's ending, and the last
    // file entry has to match it.
    EXPECT_TRUE(platform::ReadWholeFile("TPT\\CUSTOM_TPT\\MYNEW.TPT").has_value());
    EXPECT_EQ(platform::AppProfileGetString("deva", "last file", ""), "MYNEW.TPT");
    for (const char* key : {"Class1", "Class2", "Class3"}) {
        SCOPED_TRACE(key);
        const std::string list = platform::ProfileGetString("setup.ini", "TPT_CLASS", key, "", 5120);
        // The entry must be the last in each of the three lists, with its closing comma, so that
        // another name can be added behind it.
        EXPECT_TRUE(list.ends_with("MYNEW.TPT.C,")) << list;
    }
}

TEST_F(FrameDialogsTest, ANewPageLeftUnsavedForAnotherTabIsAskedAboutAgainWhenTheSectionCloses) {
    StartApp();
    const int section = frame->PageBook().Section();
    ASSERT_NE(section, 3);
    NewPageByKey();
    ASSERT_EQ(frame->PageBook().ShownPageName(), "");
    // A second page is needed, because the test leaves the new one by going to another tab.
    ASSERT_GE(frame->PageBook().Pages().size(), 2u);
    std::vector<std::string> questions;
    // The handler holds this by reference, so the later change to IDOK turns the same handler from
    // declining to accepting.
    int answer = IDCANCEL;
    SetModalAnswerForTests([&](Window& window) {
        if (auto* box = dynamic_cast<CDlgWarn1*>(&window)) {
            questions.push_back(box->m_strMessage);
            return answer;
        }
        if (auto* save = dynamic_cast<CSavePage*>(&window)) save->SetItemText(CSavePage::IDC_NAME, "kept");
        return static_cast<int>(IDOK);
    });
    ASSERT_EQ(frame->PageBook().ShowWind(0), 1);
    // ASSERT and not EXPECT, because the next line reads the first element.
    ASSERT_EQ(questions.size(), 1u) << "leaving the new page asks about it";
    EXPECT_EQ(questions[0], "用户自定义模板是否保存?");
    EXPECT_FALSE(platform::ReadWholeFile("TPT\\CUSTOM_TPT\\KEPT.TPT").has_value()) << "declined: nothing written";

    answer = IDOK;
    ClickBarButton(*frame, 1510);  // another section closes this one
    // The handler refers to locals of this test, so it is taken away once the section has closed.
    SetModalAnswerForTests(nullptr);
    // One question from leaving the tab and one from closing the section make two; declining the
    // first must not have cleared the page's changed state.
    ASSERT_EQ(questions.size(), 2u) << "the changed page in another tab is asked about once more";
    EXPECT_EQ(questions[1], "用户自定义模板是否保存?");
    EXPECT_TRUE(platform::ReadWholeFile("TPT\\CUSTOM_TPT\\KEPT.TPT").has_value());
    const std::string list = platform::ProfileGetString("setup.ini", "TPT_CLASS", "Class1", "", 5120);
    // Looks for the entry anywhere in the list; its place there is not part of this test.
    EXPECT_NE(list.find("KEPT.TPT.C,"), std::string::npos) << list;
}
