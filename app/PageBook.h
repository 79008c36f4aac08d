#pragma once
// The open pages of the main window: one record a tab, in tab order, one of
// them shown in the client area; their files (opened, saved, renamed, the
// recent-page list), their editing (splits, pane switches, pane copy), their
// history, the page menus, the pane page turning and the automatic cycling
// through the pages. What it needs of the window around it comes through
// PageBookHost.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "chart/PageHost.h"
#include "pages/ChildFrame.h"
#include "pages/PaneCopy.h"
#include "pages/PaneSwitch.h"
#include "pages/Tree.h"
#include "pages/WindowTabCtrl.h"
#include "platform/ui/CommandTable.h"
#include "platform/ui/Messages.h"

class CBitmapClient;
class CChartNode;
class CDrawGraphDoc;
class CDrawGraphView;
class CTabStatus;
struct TptPageBlock;

namespace platform::ui {
class MenuBar;
class Window;
struct CommandState;
}  // namespace platform::ui

// What the page book asks of the window that holds it. The main frame
// implements it; the book never reaches the frame's other parts.
class CCodeRouter;
class CFrameNotices;
class CNewDlgBar;
class CWebSection;

class PageBookHost {
public:
    virtual ~PageBookHost() = default;

    // The window the page frames lie in, the strip of their tabs and the
    // menu bar that shows the shown page's menu.
    virtual CBitmapClient& PageArea() = 0;
    virtual CTabStatus& PageTabs() = 0;
    virtual platform::ui::MenuBar& MenuBarWindow() = 0;
    // The owner of the page dialogs.
    virtual platform::ui::Window& DialogOwner() = 0;
    virtual CDrawGraphDoc* Document() const = 0;
    virtual int SkinType() const = 0;
    // The window's caption: the program's title, and that title with the
    // shown page's name after it.
    virtual const std::string& MainTitle() const = 0;
    virtual void SetCaption(const std::string& text) = 0;
    virtual void BringWindowToTop() = 0;
    // The chart buttons follow the page just shown.
    virtual void ShowChartButtonsOfCurrentPage() = 0;
    // The side bar's cycling controls follow the cycle's switch.
    virtual void SetAutoPageControls(int state) = 0;
    // A custom page's entry added to the template classes of setup.ini.
    virtual void AddToTemplateClasses(int classIndex, const std::string& name) = 0;
    // The page tab strip shown or hidden, the page area laid out again.
    virtual void ShowPageStrip(bool shown) = 0;
    // The section bar: the section left repainted, the section entered selected.
    virtual CNewDlgBar& SectionBar() = 0;
    // A command and its item's state through the window's whole chain.
    virtual bool RouteFrameCommand(uint32_t id) = 0;
    virtual bool RouteFrameCommandUpdate(platform::ui::CommandState& state) = 0;
    // A notice for the person, shown once what they are doing has run (and,
    // during the start, after the login's notice, above it).
};

class CPageBook : public PageHost {
public:
    // The book subscribes its pages' codes through `codes` and opens the
    // calendar section of `web`.
    CPageBook(PageBookHost& host, CCodeRouter& codes, CWebSection& web, CFrameNotices& notices)
        : m_Host(host), m_Codes(codes), m_Web(web), m_Notices(notices) {}
    CPageBook(const CPageBook&) = delete;
    CPageBook& operator=(const CPageBook&) = delete;

    static constexpr int kPageLimit = 16;
    static constexpr int kSectionPageLimit = 10;

    // The shown page, as the page openers leave it; null when none.
    CChildFrame* ShownFrame() const { return m_pCurFrame; }
    CTree* ShownRoot() const { return m_pCurRoot; }
    // The shown page's active view; null when none.
    platform::ui::Window* ActiveView() const { return m_pCurFrame ? m_pCurFrame->ActiveView() : nullptr; }
    // NOTE: only for a state the openers cannot reach (a page record whose
    // root is gone).
    void SetShownRoot(CTree* root) { m_pCurRoot = root; }
    // The shown page's record and its active chart; null when none.
    CTreeList* ShownPage() const;
    // The start page stands, with its frame.
    bool HasShownPage() const { return ShownPage() != nullptr && ShownFrame() != nullptr; }
    CDrawGraphView* ActiveChart() const;
    const std::vector<std::unique_ptr<CTreeList>>& Pages() const { return m_listPages; }
    // The file name of the shown page; empty for a new page.
    const std::string& ShownPageName() const { return m_strCurPage; }
    void SetShownPageName(std::string name) { m_strCurPage = std::move(name); }
    // The shown page's changed mark, as the frame keeps it.
    int ShownModify() const { return m_bModify; }
    void SetShownModify(int value) { m_bModify = value; }
    // The tab shown, 1 onward; 0 when none.
    int CurrentTab() const { return m_nCurPage; }
    int TabCount() const { return m_nTabCount; }
    int NewPageCount() const { return m_nNewPageCount; }
    void SetNewPageCount(int16_t count) { m_nNewPageCount = count; }
    // The section whose pages the tabs hold, and whether its pages opened.
    int Section() const { return m_nSection; }
    void SetSection(int section) { m_nSection = section; }
    int SectionOpened() const { return m_bSectionOpened; }
    void SetSectionOpened(int opened) { m_bSectionOpened = opened; }
    // The factory pages' names, as setup.ini lists them.
    const std::string& DefaultTemplates() const { return m_strDefaultTemplates; }
    void SetDefaultTemplates(std::string names) { m_strDefaultTemplates = std::move(names); }

    // The template image made a page: its root, with the shown frame built
    // from it; null (nothing changed) when the image is refused.
    std::unique_ptr<CTree> OnOpenTemplate(std::string_view image, int rescale);
    // A listed page's tree, the start page's or a tab's chosen later. A file
    // that cannot be read (damaged, or past the writer's size) is kept as
    // NAME.bad, the user is told which page it was, and the shipped copy
    // opens in its place; null without one.
    std::unique_ptr<CTree> OpenPageFile(const std::string& path, const std::string& fileName);
    void OpenPageTabs(int section, const std::string& wanted);
    bool CloseSectionPages(int section);
    platform::ui::LResult ShowWind(platform::ui::WParam tabIndex);
    // Every chart of the page's tree forgets how far back it was scrolled.
    static void SetLastHPos(CTree* root);
    void SelectOpenedPage(int number);
    bool SaveShownPage();
    // Closing a section: the shown page's and every other changed page's save.
    std::string SaveQuestion() const;
    bool IsSavablePage(const std::string& name) const;
    void SaveClosingPage(int section, bool unnamed);
    bool OfferToSaveOtherPage(CTreeList& page, int section);
    void SaveTptClassList(int section, bool withCustomPages);
    // A section's command: a section chosen again whose shown view keeps it
    // open only gets the focus back.
    void OnSection(int section);
    // Closes the shown section and opens `section`, showing `wanted`.
    void SwitchSection(int section, const std::string& wanted);
    // Escape posted to the shown page's chart, then its active view focused.
    void FocusActiveChart();
    // Closes every page at shut-down, the shown one saved as on a switch.
    void CloseAllPages();
    // Every page's frame destroyed with the frame's window; the records stay.
    void DestroyPageFrames();
    // The page frames follow the client area.
    void MovePagesToClientArea();
    CTreeList* PageOfRoot(const CChartNode& root) const;
    // The open page whose root is the node's root; null for a null node or
    // a node of no open page.
    CTreeList* FindPageNodeOfView(const CChartNode* node) const;
    // True for a node of the shown page.
    bool IsOnShownPage(const CChartNode* node) const;
    // The host of the page views (chart/PageHost.h).
    bool IsOnShownPage(const CChartNode& node) const override { return IsOnShownPage(&node); }
    void PushPageHistory() override { PushPageHistory(0); }
    void ActivatePane(const platform::ui::Window& view) override { CChildFrame::ActivatePaneOfView(view); }
    void MarkPageModified() override { SetModify(1); }
    void SetPageColors(const platform::ui::Window& view, const std::vector<PageSlotColor>& colors) override {
        if (CChildFrame* page = CChildFrame::Holding(view)) page->TakeSlotColors(colors);
    }
    CTreeList* CurrentPageRecord() const;

    // Automatic page cycling: the next page, and its settings in setup.ini.
    static constexpr uint32_t ID_AUTO_CYCLE = 32871;
    void OnAutoChange();
    std::vector<std::string> GetAutoCyclePara();
    void SaveAutoCyclePara(int keep);
    // Command 32871: switches cycling off, or asks its settings and starts it.
    void OnAutoCycle();
    void StopAutoCycle();
    // The cycle stopped with its settings left as they are in setup.ini.
    void EndAutoCycle();
    // The cycle's second timer: the next page once its seconds are up.
    void OnCycleTick();
    int AutoCycle() const { return m_bAutoCycle; }
    void SetAutoCycle(int value) { m_bAutoCycle = value; }
    int CycleRunning() const { return m_bCycleRunning; }
    void SetCycleRunning(int value) { m_bCycleRunning = value; }
    int CycleSeconds() const { return m_nCycleSeconds; }
    int CycleTick() const { return m_nCycleTick; }

    // The active pane's automatic page turning: 33108 switches it, 33109
    // sets its interval, kept in dtime.ini.
    static constexpr uint32_t ID_AUTO_PAGE_TURN = 33108;
    static constexpr uint32_t ID_PAGE_TURN_SET = 33109;
    // The book's command families below, as rows of the frame's table.
    void RegisterCommands(platform::ui::CommandTable& table);
    // The sections' commands (PageBookSections.cpp): the sections of the
    // bar, 11003 the live section, only for a user with its module right,
    // 33770 and 33771 the time-sharing and the trend screen.
    void RegisterSectionCommands(platform::ui::CommandTable& table);
    void OnLiveSection();
    void OnOpenTimeChart();
    void OnOpenTrendChart();
    bool RunPageTurnCommand(uint32_t id);
    bool UpdatePageTurnCommand(platform::ui::CommandState& state) const;
    void OnNewsContent();
    void OnNewsSet();

    // Page history of the shown page: the page saved before an in-place
    // change (mode 0), and the commands that step back and forward.
    static constexpr uint32_t ID_PAGE_BACK = 33657;
    static constexpr uint32_t ID_PAGE_FORWARD = 33694;
    void PushPageHistory(int mode);
    void OnPageBack();
    void OnPageForward();
    // Closes the shown page (command 32884, WM_CLOSE_PAGE) and shows the
    // page that takes its tab's place.
    static constexpr uint32_t ID_FILE_CLOSE = 32884;
    static constexpr uint32_t WM_CLOSE_PAGE = 0x1531;
    void OnFileClose();
    // Removes the page (name with ".TPT") from the section lists and closes
    // the shown page.
    void DeletePage(const std::string& pageName);
    // WM_RENAME_PAGE from the tab menu: 1, or 0 when no page is shown.
    platform::ui::LResult OnRenamePage(platform::ui::WParam tabIndex);
    // A comma-terminated page list without the entries of the page.
    static std::string ListWithoutPage(const std::string& list, const std::string& pageName);
    // File New (command 57600, the "+" tab): a page of the new-page
    // template in a tab of its own, unnamed and changed.
    static constexpr uint32_t ID_FILE_NEW = CWindowTabCtrl::kFileNew;
    static constexpr int kMostNewPages = 16;
    void OpenNewPage();
    // The page of `root` built anew around `change` (composite page screen
    // switches); false, with nothing changed, when no open page has that root.
    bool RebuildPage(const CChartNode& root, const std::function<void()>& change) override;
    // The node's pane of the shown page made anew around `change`, the other
    // panes left as they are; false when the node is not on the shown page
    // or its new view could not be made.
    bool ReplacePane(CChartNode& node, const std::function<void()>& change) override;

    // Page editing: panes split, deleted and switched, the page rebuilt from
    // its changed tree.
    static constexpr uint32_t ID_HORSPLIT = 32800;
    static constexpr uint32_t ID_VERLICALSPLIT = 32801;
    static constexpr uint32_t ID_OPERTION_DELETE = 32802;
    bool RunPageEditCommand(uint32_t id);
    bool UpdatePageEditCommand(platform::ui::CommandState& state);
    void OnHorsplit();
    void OnVerlicalsplit();
    void OnOpertionDelete();
    void SplitShownPane(int splitType);
    // After a split, the bar of the active pane follows the mouse until a
    // click, Enter or Esc, when the pane's view is one that places it.
    void PlaceNewSplitBar();
    // Rebuilds the shown page from a copy of its tree changed by `edit`: the
    // new frame is built before the old one goes, and the page as it was is
    // put on its history. False, nothing changed, when `edit` declines or the
    // new page cannot be built.
    bool RebuildShownPage(const std::function<bool(CTree& root)>& edit);

    // The active pane switched to another view in place.
    bool RunPaneSwitchCommand(uint32_t id);
    bool UpdatePaneSwitchCommand(platform::ui::CommandState& state);
    bool SwitchActivePane(int target, int webIndex);
    // Gives the active pane `fields` and its new view; false, the pane as it
    // was, when nothing changes or no view could be made.
    bool ApplyPaneSwitch(CTree& active, const PaneSwitchFields& fields, bool stopsTicks, bool keepsHistory);
    // 33764: a compact news pane with the model's templates the user picks.
    void OnAddInfoView();
    // The word commands: the active pane the news view on the word of the
    // "新闻" item `index`; nothing when the item has no text.
    void OnNewsWord(size_t index);
    bool SetActiveNewsView(const std::string& word);

    // A quote list's codes and columns copied and pasted.
    static constexpr uint32_t ID_WINDOW_COPY = 32868;
    static constexpr uint32_t ID_WINDOW_PASTE = 32870;
    void OnWindowCopy();
    void OnWindowPaste();
    bool CanPastePaneCopy() const;
    bool RunPaneCopyCommand(uint32_t id);
    bool UpdatePaneCopyCommand(platform::ui::CommandState& state);
    const PaneCopy& CopiedPane() const { return m_PaneCopy; }

    // The page frames' links, the page commands' states, the page lock and
    // the changed mark the views set.
    PageFrameLinks PageFrameServices();
    bool IsDefaultPage() const;
    bool UpdatePageCommand(platform::ui::CommandState& state);
    void OnLockPage();
    // Command 32973: the page's linked analysis on or off; once on, every
    // pane takes the active pane's code.
    void OnCooperation();
    void SetModify(int value);

    // The shown page saved, saved as, renamed, exported, restored, and a page
    // file opened by name.
    static constexpr uint32_t ID_FILE_OPEN = 57601;
    bool RunSavePageCommand(uint32_t id);
    int OnFileSave();
    int OnFileSaveAs();
    // Saves under a name asked for; `name` gets the file name, or nothing
    // when the page was not written.
    int SaveAsReturnName(std::string& name);
    void OnExportTemplate();
    int OnRestoreDefaultPage();
    int RenamePage(const std::string& fileName);
    void OnFileOpen();
    // Opens a page by its name and ".D" (default) or ".C" (user) in a tab of
    // its own; an open page of the name is shown instead.
    void OpenCustomTPTFile(const std::string& key);
    // Opens a page file by its path in a tab of its own, named `name`.
    void OpenQuoteTPTFile(const std::string& path, const std::string& name);
    // The same page opened in section `section` - 1, whose pages replace the
    // shown section's; 1 when the page was open already.
    int OpenQuoteTPTFile(const std::string& path, const std::string& name, int section);
    // Entry `n` of the user-page menu, newest first.
    void OpenCusTpt(int n);
    // Adds a page just opened to the recent-page list: kind 0 default, 1
    // user (the name without ".TPT"), 2 a path in the install folder; 1 when
    // the list changed and was written.
    static int AddCusTptList(const std::string& name, int kind);
    static constexpr uint32_t ID_QX_CUSTOM_PAGE_00 = 17664;
    bool RunRecentPageCommand(uint32_t id);
    bool SelectPageByName(const std::string& name);
    // Writes the shown page to `path`; false when nothing was written.
    bool OnSaveNewTemplate(const std::string& path);
    // The shown page's pane sizes stored in its nodes, laid out again where
    // its rectangles break the layout, before any write of it. Returns the
    // fault no new layout mends, in words; empty when the page may be written.
    std::string StoreShownPaneRects();
    // While connected before the first news titles arrived the page data are
    // still being set up: a close or delete is refused with the notice; true then.
    static bool RefusedWhilePageDataInitialise();
    // Stores the shown frame's lock into an existing page file.
    bool WriteLockFlag(const std::string& path);
    // The close-time question of a changed page and its save; false when
    // the page is to stay open.
    bool SaveBeforeClose(CTreeList* shown);
    // Where a changed page is written: a 行情-menu page to its own file,
    // others into their page folder.
    std::string SaveTarget(const CTreeList& page) const;

    // The page menus: the recent pages' names, newest first; every page
    // frame's user-page popup refilled from them and the bar shown again;
    // the bar made the shown page's menu.
    static std::vector<std::string> RecentPageNames();
    void UpdateAllMenu();
    void ShowPageMenu();
    void StartPageMenuSync();
    bool RunPageMenuCommand(uint32_t id);
    // A "资讯" item's section command, by its id.
    void OnSectionRange(uint32_t id);
    void ShowPageStripInSection3();

private:
    std::unique_ptr<CTreeList> MakePageRecord(std::unique_ptr<CTree> root, std::string name);
    // Reads and builds a page file into a new tab; false leaves the shown page.
    bool OpenPageInTab(const std::string& path, const std::string& name, std::string recordName, int kind);
    // The shown tab's page into the recent-page list.
    int AddShownPageToRecentList(int tabIndex);
    void SetUpPageMenu(CChildFrame& frame);
    // A page frame over the client area for `root`; null when it could not
    // be made. `fitToClient` scales the saved layout to the client area.
    CChildFrame* MakePageFrame(CTree& root, const TptPageBlock& block, bool fitToClient);
    void DestroyPage(CTreeList& page);
    void ShowPageName(const std::string& fileName, bool renamed, bool padded);
    // Rebuilds the shown page from a history image; false, the page as it
    // was, when the image is refused.
    bool RestoreHistoryImage(CTreeList& page, const CTptContent& image, int rescale = 0);
    void StepHistory(bool back);

    void OpenChartScreen(const struct ChartScreenCommand& command);
    PageBookHost& m_Host;
    CCodeRouter& m_Codes;  // Not owned: the frame's, made after the book.
    CWebSection& m_Web;    // Not owned: the frame's, made after the book.
    CFrameNotices& m_Notices;  // Not owned: the frame's, made after the book.
    std::vector<std::unique_ptr<CTreeList>> m_listPages;
    CChildFrame* m_pCurFrame = nullptr;  // Not owned: its record's.
    CTree* m_pCurRoot = nullptr;         // Not owned: its record's.
    std::string m_strCurPage;
    int m_bModify = 0;
    int m_nTabCount = 0;
    int16_t m_nNewPageCount = 0;
    int m_nCurPage = 0;
    int m_nSection = 0;
    int m_bSectionOpened = 0;
    std::string m_strDefaultTemplates;
    PaneCopy m_PaneCopy;

    // Automatic page cycling (the page templates switch it on).
    int m_bAutoCycle = 0;
    int m_nCycleTick = 0;
    int m_nCycleSeconds = 10;
    int m_bCycleRunning = 0;
    // The page whose menu the bar shows, and the menus' revision it shows.
    const CChildFrame* m_pMenuFrame = nullptr;
    int m_nPageMenuRevision = 0;
    int m_nMenuBarRevision = -1;
};
