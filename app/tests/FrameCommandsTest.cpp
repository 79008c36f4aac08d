// Every command the frame's menus and bars offer, sent to the running
// terminal: each one does something a person could see or find, or it is
// listed below as waiting for the subsystem that will carry it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "BarButtonClick.h"
#include "ChartMenuPick.h"
#include "DevaAppFixture.h"
#include "FrameFixture.h"
#include "MenuBarPick.h"
#include "MenuIds.h"
#include "account/LoginSettings.h"
#include "account/NewLoginDlg.h"
#include "alerts/DlgWarnlist.h"
#include "app/DevaApp.h"
#include "app/PluginHost.h"
#include "chart/ChartSettings.h"
#include "chart/DrawGraphView.h"
#include "pages/PageViewType.h"
#include "lists/MyStockView.h"
#include "pages/ChildFrame.h"
#include "pages/Tree.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Process.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Printing.h"
#include "platform/ui/ShellOpen.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/WindowRegistry.h"

using namespace platform::ui;

namespace {

// The commands that do nothing yet, each with what it waits for.
const std::map<uint32_t, const char*> kWaiting = {
    {33612, "its drop-down is the chart menu's 报价类型, which has no items: it shows nothing"},
    {33104, "grey in every menu by its update rule"},
    {33336, "greyed until menu.ini [HTML TRADE] AnalogTrade names the simulated-trading site"},
    {33760, "greyed until menu.ini [HTML LIST] HTML00 names the page"},
    {33761, "greyed until menu.ini [HTML LIST] HTML01 names the page"},
    {33762, "greyed until menu.ini [HTML LIST] HTML02 names the page"},
    {33122, "greyed until server.ini [WEB SITES] ProductSite names the product's site"},
    {33179, "greyed until server.ini [WEB SITES] SiblingSite names the sibling's site"},
};

// The choices already made at the start: choosing them again changes nothing.
const std::map<uint32_t, const char*> kChosenAtStart = {
    {33676, "the shipped shortcut set 2"},
    {33183, "the shipped colour scheme"},
};

// Commands offered only in another state, and how the test gets there.
struct Preparation {
    uint32_t id;
    const char* state;
    void (*prepare)(CMainFrame& frame);
    void (*restore)(CMainFrame& frame) = nullptr;
};

// The shown page's first pane of the view type made the active one.
void ActivatePaneOfType(CMainFrame& frame, int viewType) {
    if (!frame.PageBook().ShownRoot()) return;
    CTree* chosen = nullptr;
    ForEachNode(frame.PageBook().ShownRoot(), [&](CTree& node) {
        if (!chosen && node.IsLeaf() && node.m_nPageViewType == viewType) chosen = &node;
    });
    if (!chosen) return;
    ForEachNode(frame.PageBook().ShownRoot(), [](CTree& node) { node.m_bActive = 0; });
    chosen->m_bActive = 1;
}
const Preparation kPreparations[] = {
    {33108, "the active pane's page turn switched off again after", [](CMainFrame&) {},
     [](CMainFrame& frame) {
         CChildFrame* shown = frame.PageBook().ShownFrame();
         if (shown && frame.PageBook().ShownRoot() && shown->IsPageTurning(SearchActive(frame.PageBook().ShownRoot())))
             ChooseMenuBarItem(frame.MenuBarWindow(), "页面", "自动翻屏");
     }},
    {33657, "a page in the history", [](CMainFrame& frame) { frame.PageBook().PushPageHistory(0); }},
    {33694, "a page stepped back from",
     [](CMainFrame& frame) {
         frame.PageBook().PushPageHistory(0);
         frame.PageBook().OnPageBack();
     }},
    {32916, "the chart on another cycle", [](CMainFrame& frame) { EXPECT_TRUE(PickFromChartMenu(*frame.PageBook().ActiveChart(), 32914)); }},
    {1511, "another tab shown", [](CMainFrame& frame) { frame.PageBook().ShowWind(1); }},
    {13344, "another page than the menu item's shown", [](CMainFrame& frame) { frame.PageBook().ShowWind(1); }},
    {32837, "the start page's quote list active", [](CMainFrame& frame) { ActivatePaneOfType(frame, PageViewType::QuoteList); },
     [](CMainFrame& frame) { ActivatePaneOfType(frame, PageViewType::HistoryChart); }},
    {33684, "a start list of the user's own",
     [](CMainFrame&) { platform::ProfileWriteString("setup.ini", "DEFAULT_TPT", "Custom", "MINE.TPT.C,"); }},
    // The link dropped by "连接/断开" comes back for the commands after it.
    {33068, "the link up", [](CMainFrame&) {},
     [](CMainFrame& frame) {
         ChooseMenuBarItem(frame.MenuBarWindow(), "系统设置", "连接/断开");
         ProcessEventsUntil([&frame] { return !frame.FeedSession().IsConnecting(); }, 10000);
     }},
    {33079, "the automatic reconnection on", [](CMainFrame&) {},
     [](CMainFrame& frame) { ChooseMenuBarItem(frame.MenuBarWindow(), "系统设置", "自动连接"); }},
};

std::vector<uint32_t> FrameCommandIds(CMainFrame& frame) {
    std::vector<uint32_t> ids;
    CollectMenuIds(frame.MenuBarWindow().GetMenu(), ids);
    for (CSkinToolBar* bar : {&frame.ToolBars().SystemBar(), &frame.ToolBars().FunctionBar(), &frame.ToolBars().AnalysisBar(), &frame.ToolBars().TimeCycleBar(),
                              &frame.ToolBars().DrawBar()})
        for (uint32_t id : bar->Buttons())
            if (id != 0) ids.push_back(id);
    for (uint32_t id : frame.ButtonBar().ButtonIds()) ids.push_back(id);
    std::vector<uint32_t> unique;
    for (uint32_t id : ids)
        if (std::find(unique.begin(), unique.end(), id) == unique.end()) unique.push_back(id);
    return unique;
}

// The command sent by the control that carries it: the menu bar's item, a
// toolbar's button or a shown button of the button bar. False, with nothing
// sent, for a bar button the bar's template hides (hidden, or shown with no
// size, as 33670 with the chart buttons): no control a person reaches.
bool SendFromItsControl(CMainFrame& frame, uint32_t id) {
    std::string popup, item;
    if (FindMenuBarItem(frame.MenuBarWindow().GetMenu(), id, popup, item)) {
        EXPECT_TRUE(ChooseMenuBarItem(frame.MenuBarWindow(), popup, item)) << popup << " " << item;
        return true;
    }
    for (CSkinToolBar* bar : {&frame.ToolBars().SystemBar(), &frame.ToolBars().FunctionBar(), &frame.ToolBars().AnalysisBar(),
                              &frame.ToolBars().TimeCycleBar(), &frame.ToolBars().DrawBar()})
        if (bar->CommandToIndex(id) >= 0) return bar->PressButton(id), true;
    if (Window* button = frame.ButtonBar().ButtonOf(id); button && button->IsVisible() && !button->WindowRect().IsEmpty())
        return ClickBarButton(frame, id), true;
    return false;
}

// What a command may change, written as text so that a difference names itself.
// NOTE: the shown page is told by its frame's handle, never reused, not by an
// address the allocator may hand out again to a rebuilt page.
std::string Snapshot(CMainFrame& frame) {
    std::ostringstream out;
    out << "bars";
    for (CSkinToolBar* bar : {&frame.ToolBars().SystemBar(), &frame.ToolBars().FunctionBar(), &frame.ToolBars().AnalysisBar(), &frame.ToolBars().TimeCycleBar(),
                              &frame.ToolBars().DrawBar()})
        out << bar->IsShown();
    out << " side " << frame.SideBar().IsShown() << " status " << frame.StatusPanes().IsFirstStatusBarShown() << " menu "
        << frame.Caption().IsMenuBarShown() << frame.Caption().MenuBarSwitch() << " caption " << frame.Caption().CaptionSwitch() << frame.IsCaptionShown()
        << " tabs " << frame.IsTabStripShown() << " keys " << frame.Dialogs().ShortcutVersion() << " section "
        << frame.PageBook().Section() << " page " << frame.PageBook().ShownPageName() << "/" << frame.PageBook().TabCount() << "/"
        << (frame.PageBook().ShownFrame() ? frame.PageBook().ShownFrame()->Handle().id : 0u) << " cycle " << frame.PageBook().AutoCycle() << " save "
        << frame.Switches().SavesCustomPages() << " autorun " << LoginSettings.autoRun << " web " << frame.WebSection().WebAddress()
        << " screen days " << g_bManualDisplayCount << " print " << g_bDefaultPrint << " title " << frame.Text() << " box " << frame.TitleBox().IsShown() << " skin " << frame.SkinType() << " link " << g_bLoggedIn
        << g_nLinkState << " reconnect " << g_bAutoReconnect;
    if (CDrawGraphView* chart = frame.PageBook().ActiveChart(); chart && chart->ViewInfo())
        out << " chart " << chart->Palette().Color(7) << "/" << chart->ViewInfo()->m_nCycle << " panes " << chart->ViewInfo()->m_aPane.size() << " index " << chart->ViewInfo()->m_nCurIndex
            << " bars " << chart->ViewInfo()->m_nView4 << "/" << chart->ViewInfo()->m_nView7 << "/"
            << chart->ViewInfo()->m_fView8 << "/" << chart->ViewInfo()->m_nView5 << " pan " << chart->PanMode();
    if (CChildFrame* shown = frame.PageBook().ShownFrame(); shown && frame.PageBook().ShownRoot())
        out << " turning " << shown->IsPageTurning(SearchActive(frame.PageBook().ShownRoot()));
    if (CTreeList* page = frame.PageBook().ShownPage())
        out << " history " << page->BackCount() << "/" << page->ForwardCount() << " modified "
            << page->m_bModify << " linked " << page->m_bLinked;
    if (frame.Alerts().List()) out << " alerts " << frame.Alerts().List()->IsVisible();
    out << " setup.ini " << platform::ReadWholeFile("setup.ini").value_or("");
    return out.str();
}

std::set<Window*> ShownTopLevelWindows(const CMainFrame& frame) {
    std::set<Window*> shown;
    for (Window* window : WindowRegistry::Instance().Windows())
        if (window != &frame && (window->Style() & WS_CHILD) == 0 && window->Exists() && window->IsVisible())
            shown.insert(window);
    return shown;
}

}  // namespace

TEST_F(DevaAppTest, EveryCommandOfTheFramesMenusAndBarsActsOrWaitsForItsSubsystem) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    ProcessPendingEvents();
    ASSERT_NE(frame.PageBook().ActiveChart(), nullptr) << "the start page's chart is active";
    const int screenDays = g_bManualDisplayCount, autoRun = LoginSettings.autoRun;
    const int startSection = frame.PageBook().Section();
    const size_t startPages = frame.PageBook().Pages().size();
    // The programs of runexe.ini, and the web sites the commands open.
    const std::string program = (install.Path() / "order.sh").string();
    platform::WriteWholeFile("order.sh", "#!/bin/sh\nexit 0\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    platform::ProfileWriteString(".\\runexe.ini", "SOFT", "1", "\"" + program + "\" order");
    platform::ProfileWriteString(".\\runexe.ini", "SOFT", "2", "\"" + program + "\" start");
    platform::ProfileWriteString(".\\menu.ini", "HTML TRADE", "ONLINECS", "http://127.0.0.1:1/cs");
    for (const char* site : {"Community", "CommunityEdu", "CommunityFront", "PartnerNews"})
        platform::ProfileWriteString("server.ini", "WEB SITES", site, "127.0.0.1:1");
    int starts = 0;
    platform::SetProgramStartObserverForTests([&](const std::vector<std::string>&, int result) {
        EXPECT_GT(result, 31) << "the program started";
        ++starts;
    });

    int modals = 0;
    int popups = 0;
    int shellOpens = 0;
    std::string lastModal;
    ScopedModalAnswer answer([&](Window& window) {
        ++modals;
        lastModal = window.Text();
        return IDCANCEL;
    });
    // The file dialogs (a page's export) count as the modal windows they are.
    ScopedFileDialogAnswer files([&](const FileDialogRequest&) {
        ++modals;
        return std::optional<std::string>();
    });
    // The print, preview and set-up dialogs count as the windows they are.
    int prints = 0;
    SetPrintAnswerForTests([&](const PrintRequest&) {
        ++prints;
        return std::optional<PrintChoice>();
    });
    SetPopupAnswerForTests([&](const Menu&) {
        ++popups;
        return 0u;
    });
    SetShellOpenForTests([&](const std::filesystem::path&) { return ++shellOpens, true; });
    SetShellOpenAddressForTests([&](const std::string&) { return ++shellOpens, true; });

    const std::vector<uint32_t> ids = FrameCommandIds(frame);
    ASSERT_GT(ids.size(), 60u) << "the menus and bars are there";
    for (const auto& [id, reason] : kWaiting)
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id << " waits but no menu or bar offers it";

    std::vector<std::string> dead;
    for (uint32_t id : ids) {
        SCOPED_TRACE(id);
        const std::set<Window*> windowsBefore = ShownTopLevelWindows(frame);
        for (const Preparation& preparation : kPreparations)
            if (preparation.id == id) preparation.prepare(frame);
        ProcessPendingEvents();
        const std::string before = Snapshot(frame);
        const int modalsBefore = modals, popupsBefore = popups, opensBefore = shellOpens, startsBefore = starts,
                  printsBefore = prints;
        CommandState state;
        state.id = id;
        frame.RouteCommandUpdate(state);
        bool reached = true;
        if (state.enabled) {
            reached = SendFromItsControl(frame, id);
            // The drop-down buttons show their menu from the arrow.
            for (CSkinToolBar* bar : {&frame.ToolBars().SystemBar(), &frame.ToolBars().AnalysisBar()})
                if (bar->IsButtonDropDown(id)) bar->PressDropDown(id);
        }
        // The trading panel's button works on a thread of its own.
        ThePluginHost().JoinCloseThreads();
        ProcessPendingEvents();
        const std::set<Window*> windowsAfter = ShownTopLevelWindows(frame);
        const bool acted = !state.enabled ? false
                           : Snapshot(frame) != before || modals != modalsBefore || popups != popupsBefore ||
                                 shellOpens != opensBefore || windowsAfter != windowsBefore || starts != startsBefore ||
                                 prints != printsBefore;
        const bool waiting = kWaiting.count(id) != 0;
        // A choice already made may change nothing; made anew it must act.
        const bool chosen = kChosenAtStart.count(id) != 0 && state.checked;
        // A command no control a person reaches could send is not asked to act.
        if (!acted && !waiting && !chosen && reached) dead.push_back(std::to_string(id) + (state.enabled ? "" : " (greyed)"));
        if (acted && waiting) ADD_FAILURE() << id << " acts: take it off the waiting list";
        for (const Preparation& preparation : kPreparations)
            if (preparation.id == id && preparation.restore) preparation.restore(frame);
        // Back to the start: windows the command opened closed, the start section shown again.
        for (Window* window : windowsAfter)
            if (!windowsBefore.count(window)) window->Show(ShowCommand::Hide);
        // NOTE: the start leaves its section number one above the section it
        // opened, so the start's pages come back by opening that section.
        if (frame.PageBook().Section() != startSection || frame.PageBook().Pages().size() != startPages)
            frame.PageBook().OnSection(CMainFrame::kStartSection);
        if (frame.PageBook().TabCount() > 0 && frame.PageBook().ShownPage() != frame.PageBook().Pages().front().get()) frame.PageBook().ShowWind(0);
        ProcessPendingEvents();
    }
    EXPECT_TRUE(dead.empty()) << "commands that did nothing: " << ::testing::PrintToString(dead);

    g_bManualDisplayCount = screenDays;
    LoginSettings.autoRun = autoRun;
    platform::SetProgramStartObserverForTests(nullptr);
    SetPopupAnswerForTests(nullptr);
    SetPrintAnswerForTests(nullptr);
    SetShellOpenForTests(nullptr);
    SetShellOpenAddressForTests(nullptr);
    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}

// A bar's command that no routine of the frame takes goes on to the active
// pane's view: the function bar's 放大字体 reaches a quote list, which notes
// it in the trail.
TEST_F(DevaAppTest, ABarsCommandTheFrameDoesNotTakeGoesOnToTheActivePanesView) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    Window* list = frame.PageBook().ShownFrame()->ViewOf(frame.PageBook().ShownRoot()->m_pSecondChild.get());
    ASSERT_NE(dynamic_cast<CMyStockView*>(list), nullptr) << "the start page's quote list";
    SendPointer(*list, WM_LBUTTONDOWN, {40, 40});
    SendPointer(*list, WM_LBUTTONUP, {40, 40});
    ProcessPendingEvents();
    ASSERT_EQ(frame.PageBook().ShownFrame()->ActiveView(), list);
    ASSERT_NE(frame.ToolBars().FunctionBar().CommandToIndex(CMyStockView::kLargerFont), -1);
    frame.ToolBars().FunctionBar().PressButton(CMyStockView::kLargerFont);
    ProcessPendingEvents();
    EXPECT_NE(platform::ReadWholeFile("Log\\pacelog.txt").value_or("").find("CMyStockView放大字体"), std::string::npos);
    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    app.ExitInstance();
}
