// The frame's toggles, keys, switches and programs through the running
// terminal: bars hidden and shown again from the view menu, the keys the
// frame takes before any view, the switches kept in setup.ini and the order
// program started from runexe.ini.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "DevaAppFixture.h"
#include "FrameFixture.h"
#include "MenuBarPick.h"
#include "account/LoginSettings.h"
#include "account/LoginState.h"
#include "account/NewLoginDlg.h"
#include "app/DevaApp.h"
#include "app/DlgWarnYM.h"
#include "chart/DrawGraphView.h"
#include "lists/MyStockView.h"
#include "market/CodeBookRecords.h"
#include "market/GB_ControlData.h"
#include "pages/ChildFrame.h"
#include "pages/Tree.h"
#include "PromptRecorder.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Text.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Bitmap.h"
#include "pages/Tog.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {

// The commands of the main menu's popup of that title.
std::vector<uint32_t> PopupCommands(const Menu& menu, const std::string& title) {
    std::vector<uint32_t> ids;
    for (int i = 0; i < menu.ItemCount(); ++i) {
        const Menu* popup = menu.SubMenu(i);
        // Plain items and popups of another title are passed over. Should two popups carry the
        // same title, the ids of both land in the one list.
        if (!popup || menu.ItemText(i) != title) continue;
        for (int j = 0; j < popup->ItemCount(); ++j) {
            // A submenu stands for its items: their ids go in and its own does not. The walk goes
            // one level down, so an item that opens a further menu would be listed by its own id.
            if (const Menu* inner = popup->SubMenu(j))
                for (int k = 0; k < inner->ItemCount(); ++k) ids.push_back(inner->ItemId(k));
            else
                ids.push_back(popup->ItemId(j));
        }
    }
    return ids;
}

// The text of the item with that command in the main menu's popup of that
// title (or one of its submenus); empty when it is not there.
std::string PopupItemText(const Menu& menu, const std::string& title, uint32_t id) {
    for (int i = 0; i < menu.ItemCount(); ++i) {
        const Menu* popup = menu.SubMenu(i);
        if (!popup || menu.ItemText(i) != title) continue;
        for (int j = 0; j < popup->ItemCount(); ++j) {
            // An entry that opens a submenu is not matched by its own id, just by the items inside
            // it. The order of the walk decides when an id occurs twice: the first one found gives
            // the text.
            if (const Menu* inner = popup->SubMenu(j)) {
                for (int k = 0; k < inner->ItemCount(); ++k)
                    if (inner->ItemId(k) == id) return inner->ItemText(k);
            } else if (popup->ItemId(j) == id) {
                return popup->ItemText(j);
            }
        }
    }
    return {};
}

// Asks the frame for a command's check mark without opening a menu. A state holding the id alone
// goes through the frame's update routing, and whatever flag the handler leaves in it is the
// answer. A command that no handler touches comes back with the default of CommandState.
bool Checked(CMainFrame& frame, uint32_t id) {
    CommandState state;
    state.id = id;
    frame.RouteCommandUpdate(state);
    return state.checked;
}

// The client area's place: where every bar toggle shows.
Rect ClientPlace(CMainFrame& frame) { return frame.ClientArea().WindowRect(); }

std::string WaitForFile(const std::filesystem::path& file) {
    ProcessEventsUntil([&] { return std::filesystem::exists(file); });
    return platform::ReadWholeFile(file.string()).value_or("<none>");
}

}  // namespace

// Each bar is toggled twice through the real menu and compared with its own starting state, so the
// test does not depend on which bars start shown. Three views of the state must agree after each
// toggle: the bar's own flag, the command's check mark, and either the bar's window or the place
// of the client area.
TEST_F(DevaAppTest, EachBarHidesAndShowsAgainFromTheViewMenuAndTheClientAreaFollows) {
    // Declared before the application so that it is destroyed after it; the servers the terminal
    // logs in to then outlast every connection the application holds.
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    // Has to be in place before InitInstance, since the login dialog comes up during the start and
    // the answer given here is what lets the start go on.
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    ProcessPendingEvents();
    const std::vector<uint32_t> viewItems = PopupCommands(frame.MenuBarWindow().GetMenu(), "查看");
    // The tool bars share a row: each one's own window shows it; the side
    // bar, the status bar and the menu bar give their room to the client area.
    struct Case {
        uint32_t id;
        std::function<bool()> shown;
        // Null for the bars that give their room to the client area. The loop reads it to choose
        // its check: a window is tested for visibility, a null one for a moved client area.
        Window* window;
    } cases[] = {
        {CFrameToolBars::ID_VIEW_TOOLBAR, [&] { return frame.ToolBars().SystemBar().IsShown(); }, &frame.ToolBars().SystemBar()},
        {CFrameToolBars::ID_FUNCTION_BAR, [&] { return frame.ToolBars().FunctionBar().IsShown(); }, &frame.ToolBars().FunctionBar()},
        {CFrameToolBars::ID_ANALYSIS_BAR, [&] { return frame.ToolBars().AnalysisBar().IsShown(); }, &frame.ToolBars().AnalysisBar()},
        {CFrameToolBars::ID_TIME_CYCLE_BAR, [&] { return frame.ToolBars().TimeCycleBar().IsShown(); }, &frame.ToolBars().TimeCycleBar()},
        {CFrameSideBar::ID_VIEW_SIDEBAR, [&] { return frame.SideBar().IsShown(); }, nullptr},
        {CMainFrame::ID_VIEW_STATUS_BAR, [&] { return frame.StatusPanes().IsFirstStatusBarShown(); }, nullptr},
        {CFrameCaption::ID_VIEW_MENU_BAR, [&] { return frame.Caption().IsMenuBarShown(); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_NE(std::find(viewItems.begin(), viewItems.end(), c.id), viewItems.end()) << "in the view menu";
        const bool shownAtStart = c.shown();
        // Taken anew for each bar and before its first toggle, as the reference for both the move
        // after the first toggle and the return after the second.
        const Rect placeAtStart = ClientPlace(frame);
        EXPECT_EQ(Checked(frame, c.id), shownAtStart);
        // The text is looked up once and used for both picks, so the item has to keep the same
        // text whether its bar is shown or hidden.
        const std::string itemText = PopupItemText(frame.MenuBarWindow().GetMenu(), "查看", c.id);
        ASSERT_FALSE(itemText.empty());
        for (int time = 1; time <= 2; ++time) {
            // The branch is needed for the menu bar's own case: its first toggle hides the very
            // menu that the second pick would use. The other bars leave the menu bar shown and go
            // through the menu both times.
            if (frame.Caption().IsMenuBarShown()) {
                ASSERT_TRUE(ChooseMenuBarItem(frame.MenuBarWindow(), "查看", itemText)) << itemText;
            } else {
                // A hidden menu bar comes back by the caption's toggle, as a
                // view's Escape posts it.
                frame.SendMessage(CFrameCaption::WM_TOGGLE_MENU_BAR, 0, 0);
            }
            ProcessPendingEvents();
            // For a bar shown at the start, the first toggle expects false and the second true;
            // for a hidden one it is the other way round.
            const bool shown = time == 1 ? !shownAtStart : shownAtStart;
            EXPECT_EQ(c.shown(), shown) << "toggle " << time;
            EXPECT_EQ(Checked(frame, c.id), shown) << "the item's check follows";
            if (c.window) {
                EXPECT_EQ(c.window->IsVisible(), shown) << "the bar's window";
            } else if (time == 1) {
                // Compared for a difference after the first toggle alone. After the second the
                // area must be back in its old place, which the check below the inner loop makes
                // for the bars with a window too.
                EXPECT_NE(ClientPlace(frame), placeAtStart) << "the client area moved";
            }
        }
        EXPECT_EQ(ClientPlace(frame), placeAtStart) << "all back as it was";
    }
    // The views' Escape gives the menu back by message.
    ASSERT_TRUE(ChooseMenuBarItem(frame.MenuBarWindow(), "查看",
                                  PopupItemText(frame.MenuBarWindow().GetMenu(), "查看", CFrameCaption::ID_VIEW_MENU_BAR)));
    ProcessPendingEvents();
    EXPECT_FALSE(frame.Caption().IsMenuBarShown());
    // With the menu bar gone the button bar starts at the very top of the frame's client area. The
    // client origin is turned into screen coordinates first, because WindowRect is given in those.
    EXPECT_EQ(frame.ButtonBar().WindowRect().top, frame.ClientToScreen(Point{0, 0}).y) << "the bars move up";
    // The answer 1 is the handler's sign that it took the message. No events are run before the
    // next check, so the menu bar must be back by the time SendMessage returns.
    EXPECT_EQ(frame.SendMessage(CFrameCaption::WM_TOGGLE_MENU_BAR, 0, 0), 1);
    EXPECT_TRUE(frame.Caption().IsMenuBarShown());
    // The caption goes and comes back with its flag.
    EXPECT_TRUE(frame.IsCaptionShown());
    // Read while the caption is still shown and used again to bring it back, so this item's text
    // must not depend on the caption's state either.
    const std::string captionItem = PopupItemText(frame.MenuBarWindow().GetMenu(), "查看", CFrameCaption::ID_SYSTEM_CAPTION);
    ASSERT_TRUE(ChooseMenuBarItem(frame.MenuBarWindow(), "查看", captionItem)) << "the caption's item";
    ProcessPendingEvents();
    EXPECT_FALSE(frame.IsCaptionShown());
    // The frame's own flag and the switch held by the caption object are two values; both have to
    // follow the command, as does the check mark.
    EXPECT_EQ(frame.Caption().CaptionSwitch(), 0);
    EXPECT_FALSE(Checked(frame, CFrameCaption::ID_SYSTEM_CAPTION));
    ASSERT_TRUE(ChooseMenuBarItem(frame.MenuBarWindow(), "查看", captionItem));
    ProcessPendingEvents();
    EXPECT_TRUE(frame.IsCaptionShown());

    // Whatever modal window the exit raises is answered with OK, so the shutdown does not stop to
    // wait for a user.
    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
    // Read after ExitInstance, when the settings have been written. The analysis bar was toggled
    // twice, so "1" is its starting state kept; the empty default makes a missing key fail here.
    EXPECT_EQ(platform::ProfileGetString("setup.ini", "TOOLBAR", "analysetoolbar", ""), "1")
        << "the bar shown again is kept shown";
}

// The keys are typed into the chart's window and not sent to the frame. A side bar that changes
// therefore shows that the frame saw the key first, and one that stays shows that the frame let it
// pass.
TEST_F(DevaAppTest, TheFramesKeysComeBeforeTheViewsEscapeTogglesTheSideBarUnderSet2AndAnAmpersandIsDropped) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    ProcessPendingEvents();
    CDrawGraphView* chart = frame.PageBook().ActiveChart();
    ASSERT_NE(chart, nullptr);
    // A precondition of the Escape checks below: the side bar toggle belongs to shortcut set 2, so
    // a start under another set ends the test here and not in a misleading failure further down.
    ASSERT_EQ(frame.Dialogs().ShortcutVersion(), 2);
    const bool shownAtStart = frame.SideBar().IsShown();
    TypeIntoWindow(*chart, "\x1b");
    EXPECT_NE(frame.SideBar().IsShown(), shownAtStart) << "Escape toggles the side bar";
    TypeIntoWindow(*chart, "\x1b");
    EXPECT_EQ(frame.SideBar().IsShown(), shownAtStart) << "a second Escape toggles it back";

    // Typed into the code box, "&" never arrives.
    CFrameEdit& box = frame.SideBar().CodeEntryBox();
    // Emptied first, so that the text compared below consists of the typed characters alone.
    box.SetText("");
    TypeIntoWindow(box, "6&0");
    EXPECT_EQ(box.Text(), "60");

    // Under set 3 Escape is the views' own.
    ASSERT_TRUE(PickMenuBarItemOf(frame, CMainFrame::ID_SHORTCUT_SET_30)) << "no item sends " << CMainFrame::ID_SHORTCUT_SET_30;
    EXPECT_EQ(frame.Dialogs().ShortcutVersion(), 3);
    // The two Escapes above left the side bar as it started. One more key without a change is
    // therefore enough to tell set 3 from set 2, where the same key would have flipped it.
    TypeIntoWindow(*chart, "\x1b");
    EXPECT_EQ(frame.SideBar().IsShown(), shownAtStart);

    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}

// Each switch is picked from the menu and setup.ini is read straight afterwards, long before the
// exit. A switch that was stored only at shutdown would fail here.
TEST_F(DevaAppTest, TheSwitchCommandsFlipTheirFlagsCheckTheirItemsAndWriteSetupIniAtOnce) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    ProcessPendingEvents();
    // The source for the table's last row, which expects this same list under Custom. It has to be
    // there before that command is picked.
    platform::ProfileWriteString("setup.ini", "DEFAULT_TPT", "Default", "MAIN.TPT,CHARTS.TPT,");
    // Starts the auto-run rows from a known 0, whatever the settings held. The old value is put
    // back at the end, because LoginSettings is shared by the whole program and outlives this
    // application object.
    const int autoRun = std::exchange(LoginSettings.autoRun, 0);
    const auto value = [](const char* section, const char* key) {
        return platform::ProfileGetString("setup.ini", section, key, "<none>");
    };
    struct Case {
        uint32_t id;
        const char* section;
        const char* key;
        std::string written;
        bool checked;
    } cases[] = {
        {CMainFrame::ID_SHORTCUT_SET_30, "LOGIN", "ShortcutV", "3", true},
        {CMainFrame::ID_SHORTCUT_SET_20, "LOGIN", "ShortcutV", "2", true},
        {CMainFrame::ID_MENUITEM_AUTORUN, "LOGIN", "AUTORUN", "1", true},
        {CMainFrame::ID_MENUITEM_AUTORUN, "LOGIN", "AUTORUN", "0", false},
        {CMainFrame::ID_AUTORUN_SWITCH, "LOGIN", "AUTORUN", "1", true},
        {CMainFrame::ID_SAVE_CUSTOM_SWITCH, "DEFAULT_TPT", "bSaveCustom", "0", false},
        {CMainFrame::ID_SAVE_CUSTOM_SWITCH, "DEFAULT_TPT", "bSaveCustom", "1", true},
        {CMainFrame::ID_COPY_DEFAULT_TO_CUSTOM, "DEFAULT_TPT", "Custom", "MAIN.TPT,CHARTS.TPT,", false},
    };
    // The rows depend on their order, since each starts from the state the one before left.
    // Auto-run goes 0, 1, 0 through its first command and then to 1 through the second, which
    // flips the same flag. The custom-save switch goes to "0" and then back to "1", so it must be
    // on at the start.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(PickMenuBarItemOf(frame, c.id)) << "no item sends " << c.id;
        EXPECT_EQ(value(c.section, c.key), c.written);
        EXPECT_EQ(Checked(frame, c.id), c.checked);
    }
    EXPECT_EQ(value("LOGIN", "USERNAME"), LoginSettings.loginAccount) << "the login settings written with it";
    // Choosing the set in use writes nothing.
    platform::ProfileWriteString("setup.ini", "LOGIN", "ShortcutV", "x");
    // The table's second row left set 2 in use. Had the command written its number again, the "x"
    // placed in the key would have become "2".
    ASSERT_TRUE(PickMenuBarItemOf(frame, CMainFrame::ID_SHORTCUT_SET_20)) << "no item sends " << CMainFrame::ID_SHORTCUT_SET_20;
    EXPECT_EQ(value("LOGIN", "ShortcutV"), "x");
    LoginSettings.autoRun = autoRun;

    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}

// A small shell script stands in for the order program and reports the arguments it got, so the
// splitting of the configured line is checked from the receiving end. The failing starts are then
// told apart by their messages.
TEST_F(DevaAppTest, TheOrderSystemStartsItsProgramWithItsArgumentsAndSaysWhyAStartFailed) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    ProcessPendingEvents();
    // The program lies in a folder with a blank and GBK characters in its name.
    const std::filesystem::path folder = install.Path() / platform::GbkToUtf8("下单 系统");
    std::filesystem::create_directories(folder);
    const std::filesystem::path program = folder / "order";
    const std::filesystem::path out = install.Path() / "args.txt";
    // The script prints one argument per line into a .tmp file and renames it when done.
    // WaitForFile reads args.txt as soon as it exists, so writing it directly could give the test
    // half of the list.
    std::ofstream(program) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << out.string()
                           << ".tmp'\nmv '" << out.string() << ".tmp' '" << out.string() << "'\n";
    // The owner's execute bit is what makes the script a program that can be started; a new file
    // from ofstream does not have it.
    chmod(program.c_str(), 0755);
    // The line is GBK throughout, so the UTF-8 path is converted before it is joined in. The path
    // is quoted for its blank, and a doubled quote inside quotes means one quote: "a ""b""" must
    // arrive as the single argument a "b". $PATH must arrive as it is written, which shows that no
    // shell expands the line.
    const std::string line = "\"" + platform::Utf8ToGbk(program.string()) + "\" -u \"张 三\" \"a \"\"b\"\"\" $PATH";
    platform::ProfileWriteString(".\\runexe.ini", "SOFT", "1", line);
    {
        PromptRecorder prompts;
        ASSERT_TRUE(PickMenuBarItemOf(frame, CMainFrame::ID_ORDER_SYSTEM)) << "no item sends " << CMainFrame::ID_ORDER_SYSTEM;
        // Four arguments come back, one to a line and without the program's own path. They are
        // compared in UTF-8, so the conversion from the GBK setting has to happen on the way to
        // the program.
        EXPECT_EQ(WaitForFile(out), platform::GbkToUtf8("-u\n张 三\na \"b\"\n$PATH\n"));
        EXPECT_TRUE(prompts.texts.empty());
    }
    // The rerun of the last confirmed program (33120) has no menu item, bar
    // button or key: MainFrameProgramsTest.cpp tests it on the frame alone.
    struct Case {
        uint32_t id;
        std::string slot1, slot2;
        std::vector<std::string> messages;
    } cases[] = {
        {CMainFrame::ID_ORDER_SYSTEM, "", "", {"请先进行下单系统的配置"}},
        {CMainFrame::ID_ORDER_SYSTEM, (install.Path() / "missing").string(), "", {"执行程序不存在"}},
        {CMainFrame::ID_ORDER_SYSTEM, (install.Path() / "nowhere" / "x").string(), "", {"执行程序路径不对"}},
        {CMainFrame::ID_RUN_EXE, "", (install.Path() / "args.txt").string(), {"不是Windows下的执行程序"}},
    };
    // Both slots are written for every row, so nothing of an earlier row remains. The order
    // command reads slot 1 and the other one slot 2. A missing file in an existing folder and a
    // file in a missing folder give different messages. The last row needs the args.txt made by
    // the run above: it exists but is not executable.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        platform::ProfileWriteString(".\\runexe.ini", "SOFT", "1", c.slot1);
        platform::ProfileWriteString(".\\runexe.ini", "SOFT", "2", c.slot2);
        PromptRecorder prompts;
        ASSERT_TRUE(PickMenuBarItemOf(frame, c.id)) << "no item sends " << c.id;
        EXPECT_EQ(prompts.texts, c.messages);
    }
    // No program of 33757: its notice, nothing started.
    platform::ProfileWriteString(".\\runexe.ini", "SOFT", "2", "");
    int notices = 0;
    {
        // Any window that comes up is closed with OK, but just the notice's own class is counted.
        // The expected 1 therefore means that this notice was shown, and shown once.
        ScopedModalAnswer answer([&](Window& window) {
            notices += dynamic_cast<CDlgWarnYM*>(&window) ? 1 : 0;
            return IDOK;
        });
        ASSERT_TRUE(PickMenuBarItemOf(frame, CMainFrame::ID_RUN_EXE)) << "no item sends " << CMainFrame::ID_RUN_EXE;
    }
    EXPECT_EQ(notices, 1);

    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}

// The double click is sent to the frame as the list box's notification, and the frame has to find
// the target itself. That is why the quote list is first made the active pane and why its rows are
// counted before and after.
TEST_F(DevaAppTest, AnExchangeDoubleClickedInTheSideBarFillsTheActiveQuoteListAndKeepsThePageInItsHistory) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    ProcessPendingEvents();
    CMyStockView* grid = nullptr;
    // Looks at the two children directly under the page's root and keeps the first whose view is a
    // quote list. A missing child is skipped, and the cast drops views of other kinds.
    for (CTree* node : {frame.PageBook().ShownRoot()->m_pFirstChild.get(), frame.PageBook().ShownRoot()->m_pSecondChild.get()})
        if (node && !grid) grid = dynamic_cast<CMyStockView*>(frame.PageBook().ShownFrame()->ViewOf(node));
    ASSERT_NE(grid, nullptr) << "the start page shows a quote list";
    // Packs a point as mouse messages carry it, y in the upper 16 bits and x in the lower. The
    // point (20, 30) becomes 30 * 65536 + 20 = 1966100.
    const auto pointAt = [](int x, int y) { return static_cast<LParam>((y << 16) | (x & 0xFFFF)); };
    // The right click may bring up a context menu; 0 answers it with no choice, so no command
    // runs. It must be set before the click and is removed right after it.
    SetPopupAnswerForTests([](const Menu&) { return 0u; });
    // A right click in the rows makes the list the active pane.
    grid->SendMessage(WM_RBUTTONDOWN, 0, pointAt(20, grid->TitleHeight() + grid->RowHeight() / 2));
    ProcessPendingEvents();
    SetPopupAnswerForTests(nullptr);
    ASSERT_EQ(frame.PageBook().ShownFrame()->ActiveView(), grid);

    ListBox& exchanges = frame.SideBar().Bar().ExchangeList();
    ASSERT_GT(exchanges.GetCount(), 0);
    int chosen = -1;
    size_t codes = 0;
    // Takes the first exchange that has instruments, since an empty one would add no rows and
    // prove nothing. The index is used both for the store and for the row in the list box, so the
    // two must be in the same order.
    for (int i = 0; i < exchanges.GetCount() && chosen < 0; ++i)
        if (const tagEXCHANGE_UNSORT_INFO* exchange = TheStore().GetExchangeAt(i))
            if (const tagEXCHANGE_SORT_INFO* sorted = FindExchangeById(exchange->id);
                sorted && !sorted->unsortedCodes.empty())
                chosen = i, codes = sorted->unsortedCodes.size();
    ASSERT_GE(chosen, 0) << "an exchange with instruments";
    const size_t rows = grid->Rows().size();
    const size_t images = frame.PageBook().ShownPage()->BackCount();
    // The row is selected first because the notification carries just the control's id and the
    // code for a double click, not the row that was hit.
    exchanges.SetCurSel(chosen);
    frame.SendMessage(WM_COMMAND, MakeWParam(CSideBar::IDC_EXCHANGE_LIST, LBN_DBLCLK), 0);
    ProcessPendingEvents();
    EXPECT_EQ(frame.PageBook().ShownPage()->BackCount(), images + 1) << "the page as it was kept in its history";
    EXPECT_GT(grid->Rows().size(), rows) << "the exchange's " << codes << " codes joined the list";
    EXPECT_EQ(frame.SideBar().SelectedExchange(), chosen);

    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(DevaAppTest, TheFirstStatusBarsTabControlFillsItsFirstPaneStaysEmptyAndAChosenTabShowsThatPage) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    // The command is a toggle and the bar is asserted visible after it, so the test relies on the
    // bar being hidden at the start.
    ASSERT_TRUE(PickMenuBarItemOf(frame, CMainFrame::ID_VIEW_STATUS_BAR)) << "no item sends " << CMainFrame::ID_VIEW_STATUS_BAR;
    CTog& bar = frame.StatusPanes().FirstStatusBar();
    ASSERT_TRUE(bar.IsVisible());
    CWindowTabCtrl& tabs = bar.Tabs();
    ASSERT_TRUE(tabs.Exists());
    EXPECT_TRUE(tabs.IsVisible());
    EXPECT_EQ(tabs.ControlId(), CWindowTabCtrl::kControlId);
    EXPECT_EQ(tabs.Parent(), &bar);
    EXPECT_EQ(tabs.GetItemCount(), 0) << "the page tabs are the strip's";
    EXPECT_GT(frame.PageTabs().Tabs().GetItemCount(), 1);

    // The control lies over the tab pane, and the panes after it stay on the bar.
    const int pane = bar.CommandToIndex(105);
    ASSERT_EQ(pane, 0);
    const Rect place = bar.GetItemRect(pane);
    EXPECT_GT(place.Width(), 0);
    const Rect shown = tabs.WindowRect();
    // WindowRect is in screen coordinates and the pane's rectangle is relative to the bar, so the
    // bar's left edge is taken off before the two are compared.
    EXPECT_EQ(shown.left - bar.WindowRect().left, place.left);
    EXPECT_EQ(shown.Width(), place.Width());
    for (uint32_t indicator : {CFrameStatus::kByteCounterIndicator, CFrameStatus::kNetworkIndicator, CFrameStatus::kDateIndicator}) {
        const Rect after = bar.GetItemRect(bar.CommandToIndex(indicator));
        EXPECT_GE(after.left, place.right) << indicator;
        EXPECT_LE(after.right, bar.ClientRect().right) << indicator;
    }

    // A tab chosen there shows the page of its index, as the strip's would.
    const int page = frame.PageTabs().Tabs().GetItemCount() - 1;
    // The control starts empty, so the strip's tabs are copied into it to give it something to
    // click. They go in at the same indexes, which is what ties a tab here to a page there: with
    // four tabs, page is 3 and 0 to 3 are inserted.
    for (int i = 0; i <= page; ++i) tabs.InsertItem(i, frame.PageTabs().Tabs().GetItemText(i), 0);
    const Rect target = tabs.GetItemRect(page);
    // The middle of the tab keeps the click clear of its edges; a tab from 40 to 100 is hit at 70.
    const int x = (target.left + target.right) / 2;
    const int y = (target.top + target.bottom) / 2;
    tabs.SendMessage(WM_LBUTTONDOWN, 0, static_cast<LParam>((y << 16) | x));
    // The page change may come some events after the click. A wait that runs out is not reported
    // here but by the comparisons that follow.
    ProcessEventsUntil([&] { return frame.PageTabs().Tabs().GetCurSel() == page; });
    EXPECT_EQ(tabs.GetCurSel(), page);
    EXPECT_EQ(frame.PageTabs().Tabs().GetCurSel(), page);
    ASSERT_NE(frame.PageBook().ShownPage(), nullptr);
    EXPECT_EQ(frame.PageBook().ShownPage(), frame.PageBook().Pages()[static_cast<size_t>(page)].get());

    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(DevaAppTest, TheFirstStatusBarShowsTheDateTheClockAndTheByteCountersInItsPanes) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    ASSERT_TRUE(PickMenuBarItemOf(frame, CMainFrame::ID_VIEW_STATUS_BAR)) << "no item sends " << CMainFrame::ID_VIEW_STATUS_BAR;
    const CTog& bar = frame.StatusPanes().FirstStatusBar();
    ASSERT_TRUE(bar.IsVisible());
    // The bar's one-second tick asks for the update; here it is asked at once.
    frame.SendMessage(WM_IDLEUPDATECMDUI, 0, 0);
    const StatusBar& marquee = frame.MarqueeBar();
    struct Case {
        uint32_t indicator;
        std::string text;
    };
    // The expected texts are read from the live frame, as the date, the clock and the counters
    // differ from run to run. The marquee bar shows the same date and clock, so the two bars are
    // held against each other.
    const Case cases[] = {
        {CFrameStatus::kDateIndicator, marquee.GetPaneText(5)},
        {CFrameStatus::kTimeIndicator, marquee.GetPaneText(6)},
        {CFrameStatus::kByteCounterIndicator, frame.StatusPanes().ByteCounterText()},
        // These peers have no history server, so the link pane says so.
        {CFrameStatus::kNetworkIndicator, "历史数据服务器无响应"},
    };
    // A search that may match at position 0 alone, in other words a test for the prefix. It and
    // the two checks after it keep two empty panes from passing as equal.
    EXPECT_EQ(cases[0].text.rfind("到期日期:", 0), 0u);
    EXPECT_FALSE(cases[1].text.empty());
    EXPECT_FALSE(cases[2].text.empty());
    // The left edge of the pane being looked at, kept as the sum of the widths before it. With
    // widths 200 and 80 the third pane starts at x = 280.
    int left = 0;
    const Bitmap shown = RenderClientArea(bar);
    for (int index = 0; index < bar.PaneCount(); ++index) {
        const int width = bar.GetPaneWidth(index);
        for (const Case& c : cases) {
            if (bar.CommandToIndex(c.indicator) != index) continue;
            EXPECT_EQ(bar.GetPaneText(index), c.text) << c.indicator;
            EXPECT_GT(width, 0) << c.indicator;
            // Text shows as pixels of the text colour inside the pane.
            bool inked = false;
            // Equal text in the pane does not prove that it was painted, so the picture is
            // searched too. One pixel of the text colour is enough and ends both loops; the image
            // width bounds x for a pane that runs past the edge.
            for (int y = 0; y < shown.Height() && !inked; ++y)
                for (int x = left; x < left + width && x < shown.Width() && !inked; ++x)
                    inked = shown.GetPixel(x, y) == GetSysColor(COLOR_BTNTEXT);
            EXPECT_EQ(inked, !c.text.empty()) << c.indicator;
        }
        // Added for panes without a case as well, or the search for the next pane's text would
        // begin too far left.
        left += width;
    }
    for (const Case& c : cases) EXPECT_GE(bar.CommandToIndex(c.indicator), 1) << "after the tab pane";

    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}

// One running application is taken through four kinds of user by setting the login state between
// the commands, so the command must judge the state at the moment it is given and not as it was at
// login.
TEST_F(DevaAppTest, TheLiveSectionOpensOnlyWithItsModuleRightAndAGuestIsToldToLogInProperly) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    ASSERT_NE(g_bGuestLogin, 0);
    // The refused rows expect this same section afterwards, so a refusal has to leave the current
    // page alone.
    const int section = frame.PageBook().Section();
    const auto guest = g_bGuestLogin.load();
    struct Case {
        const char* who;
        int userType;
        bool guest;
        const char* phone;
        std::vector<std::string> prompts;
        int sectionAfter;
    };
    // The row with the right comes last on purpose: it moves the frame to section 15, and the
    // refused rows before it are compared with the starting section. The guest also lacks the
    // right but gets the guest's message, so that check comes first.
    const Case cases[] = {
        {"a guest", 0, true, "", {"您是游客登录，请关闭软件，用正式账号登录！"}, section},
        {"an account without the right", 0, false, "", {"直播为收费模块，您的账号尚未开通。请联系客服开通。"}, section},
        {"the same with the service's number set", 0, false, "400-820-0000",
         {"直播为收费模块，您的账号尚未开通。请致电客服开通：400-820-0000"}, section},
        {"an account with the right", 1, false, "", {}, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        UserTypeFlag = c.userType;
        g_bGuestLogin = c.guest ? 1 : 0;
        // Written for every row, so the message must pick up the current setting. An empty number
        // gives the general wording, and a number is put at the end of the other one.
        platform::ProfileWriteString("server.ini", "SERVICE", "Phone", c.phone);
        PromptRecorder prompts;
        frame.SendMessage(WM_COMMAND, MakeWParam(11003, 0), 0);
        ProcessPendingEvents();
        EXPECT_EQ(prompts.texts, c.prompts);
        EXPECT_EQ(frame.PageBook().Section(), c.sectionAfter);
    }
    // The login state is global and would otherwise leak into the next test in the same process.
    UserTypeFlag = 0;
    g_bGuestLogin = guest;

    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}
