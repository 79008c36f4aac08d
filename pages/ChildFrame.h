#pragma once
// One open page: a window whose client area is the page's splitter tree,
// every split node a two-pane splitter and every leaf the view its page
// view type names. The tree belongs to the page record; the frame only
// points into it.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "chart/ChartMessages.h"
#include "chart/ChartPalette.h"
#include "chart/FloatingTip.h"
#include "chart/IndexInfoWnd.h"
#include "pages/PageMenus.h"
#include "indicators/PageSlotColor.h"
#include "pages/PageColors.h"
#include "platform/ui/Window.h"

class CTree;
class CTalvoSplitter;
class CDrawGraphDoc;
class CDrawGraphView;
struct TptPageBlock;
struct tag_news_template;
struct tagBigNewsCategory;

// What a page frame asks of the frame around it.
struct PageFrameLinks {
    // True while automatic page cycling runs.
    std::function<bool()> isCycleRunning;
    // True while the shown page is a default page or one of the program's own.
    std::function<bool()> isFixedPage;
    // A command of the page's menus, carried on to the frame around it.
    std::function<bool(uint32_t id)> runCommand;
    std::function<bool(platform::ui::CommandState& state)> updateCommand;
    // What the page menus open: the shown page's file name, a page of a
    // section by its template (then its codes subscribed), a new empty page;
    // the tab strip shown again in section 3; a section command by its
    // "资讯" item id.
    std::function<std::string()> shownPageName;
    std::function<void(const std::string& file, const std::string& name, int section)> openSectionPage;
    std::function<void()> openNewPage;
    std::function<void()> showPageStripInSection3;
    std::function<void(uint32_t id)> runSectionRange;
    // The frame's news categories, nothing selected, that a compact news
    // pane's are rebuilt from when its page is built.
    std::function<void(std::vector<tagBigNewsCategory>& categories)> copyNewsCategories;
    // The page was changed where no command saw it (a splitter's bar moved).
    std::function<void()> markPageChanged;
};

class CChildFrame : public platform::ui::Window {
public:
    CChildFrame();
    ~CChildFrame() override;

    // Builds the panes of `root` over `rect` in `parent`. `document` gets
    // the page's charts. NOTE: the root and the document are handed over
    // here, not through the application object: the page layer knows no
    // application.
    bool Create(std::string_view title, uint32_t style, const platform::ui::Rect& rect, platform::ui::Window* parent,
                CTree* root, CDrawGraphDoc* document);

    CTree* Root() const { return m_pRoot; }
    // The view made for a leaf; null when its pane is empty.
    platform::ui::Window* ViewOf(const CTree* node) const;
    // The pane shown by `view` becomes the active pane of the page frame
    // holding it (not while the page is zoomed or of the fixed layout).
    static void ActivatePaneOfView(const platform::ui::Window& view);
    // The view of the active pane.
    platform::ui::Window* ActiveView() const;
    // The data tip the frame's charts feed.
    CMyTipWnd& ChartTip() { return m_wndTip; }
    // The data tip hidden and forgetting its chart.
    void HideChartTip();
    // True for a command the active Hong Kong screen takes from its menu.
    bool IsHongKongScreenCommand(uint32_t id) const;
    bool IsViewFirstCommand(uint32_t id) const;
    CIndexInfoWnd& IndexInfo() { return m_wndIndexInfo; }
    // The page's charts, those inside composite pages too.
    std::vector<CDrawGraphView*> ChartViews() const;
    CTalvoSplitter* SplitterOf(const CTree* node) const;
    int SplitterCount() const { return static_cast<int>(m_mapSplitter.size()); }
    // Stores the panes' present sizes into the nodes' rectangles, so a
    // saved page keeps the layout the user dragged.
    void UpdateRectInfo();
    // Puts a new view for `node`, a shown leaf, in its old view's place with
    // the same size, by the node's present view type. False, the old view
    // left, when no new view could be made.
    bool ReplaceView(CTree& node);

    // The saved size of first panes is multiplied by these while the frame
    // is built (a saved layout fitted to the window); 1.0 otherwise.
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
    int32_t m_bLinked = 0;
    int32_t m_bLocked = 0;

    // The text between the last '\' and the last '.' of a template path;
    // "用户自定义模板" for an empty path.
    static std::string ExtractName(std::string_view path);
    // Writes one page-turn interval under `section` of dtime.ini; a missing
    // file or section is left as it is.
    static void WriteToDtime(std::string_view section, int value);
    // The file text with the interval of `section` replaced; nullopt when
    // the section or the end of its value is not there.
    static std::optional<std::string> DtimeWithInterval(std::string_view file, std::string_view section, int value);
    // Writes the news settings text of `node`'s code values and `templates`
    // to `path` (a news template file); 1 when written, 0 for an empty path,
    // a text that would not read back, or a file that could not be written.
    static int SaveNewsCategory(const CTree& node, const std::vector<tag_news_template>& templates,
                                const std::string& path);
    // Clears the view links of every node of a sub-tree.
    static void ClearViewLinks(CTree* node);

    void SetLinks(PageFrameLinks links) { m_Links = std::move(links); }
    void OnPaneBarMoved() {
        if (m_Links.markPageChanged) m_Links.markPageChanged();
    }
    // The context menu of the active pane at a point of the client area.
    void ShowContextMenu(platform::ui::Point point);
    // Makes `node` the page's active pane and shows its menu at `point` of
    // `view`, a window inside a page frame.
    static void OfferPaneMenu(platform::ui::Window& view, CTree& node, CTree& root, platform::ui::Point point);
    // The page's colours and fonts. A scheme or a dialog changes them; the
    // views show the change once UpdateWindowColor has reached them.
    CPageColors m_Colors;
    // Applies the process-wide skin (g_nSkinType) to this page.
    void SetColor();
    // Makes `window` and, for a container, every pane under it take the
    // page's colours and repaint; 0 for a null window or a container
    // without panes.
    int UpdateWindowColor(platform::ui::Window* window);
    // Makes `window` and, for a container, the two panes under it take the
    // page fonts and repaint; a null window does nothing.
    void UpdateWindowFont(platform::ui::Window* window);
    // What the page's charts paint with, made from m_Colors; to be made
    // again after m_Colors changed.
    const CChartPalette& ChartPalette() const { return m_ChartPalette; }
    void RefreshChartPalette();
    // Colours chosen for slots of the page's colour table (the parameter
    // sheet's swatches); slots outside the table are left out.
    void TakeSlotColors(const std::vector<PageSlotColor>& colors);
    // The page frame that holds `view`, found up its parent windows.
    static CChildFrame* Holding(const platform::ui::Window& view);
    // The window of the root pane; null when the page built none.
    platform::ui::Window* FirstChildWindow() const;
    // The views that turn their pages on timer 1001 of the view (command
    // 33108). NOTE: kept here by the view's id, so the flag goes with the
    // view that armed the timer, whatever else the pane shows later.
    static constexpr uint32_t kPageTurnTimer = kPageTurnTimerId;
    // Whether the view the pane shows now turns its pages.
    bool IsPageTurning(const CTree* node) const;
    bool IsPageTurning(const platform::ui::Window& view) const { return m_PageTurning.count(view.Handle().id) != 0; }
    void SetPageTurning(const platform::ui::Window& view, bool on);
    // The page block a saved template carries: the flags and the colours.
    TptPageBlock PageBlock() const;

    // The page's menu bar: `menu` (menu 952) with its "行情" and "资讯"
    // placeholders filled from menu.ini and the user-page popup put in; 1
    // when both placeholders were there.
    int SetPageMenu(const platform::ui::Menu& menu);
    const platform::ui::Menu& PageMenu() const { return m_menuPage; }
    // Lists `names` (newest first) in the user-page popup; false when the
    // page menu has none.
    bool SetUserPages(const std::vector<std::string>& names);
    // 1 when both placeholders were replaced.
    int InitQuoteMenu();
    void SetMyMenu(platform::ui::Menu& menu, const std::string& section);
    void SetNewsMenu(platform::ui::Menu& menu, const std::string& section);
    static TPT_MENU_ITEM GetQuoteInfo(std::string_view entry);
    // The position of the first item whose text is `text`; -1 when none.
    static int FindMenuItem(const platform::ui::Menu& menu, std::string_view text);
    void OnMenuRange(uint32_t id);
    void QXOpenTpt(const TPT_MENU_ITEM& entry);
    void OnNewsMenuRange(uint32_t id);
    const std::vector<TPT_MENU_ITEM>& QuoteMenuItems() const { return m_listQuoteMenu; }
    // 1 when the template file of some "行情" page item contains `name`.
    int FindQuoteTpt(std::string_view name) const;
    const std::vector<TPT_MENU_ITEM>& NewsMenuItems() const { return m_listNewsMenu; }

protected:
    int OnCreate() override;
    void OnDestroy() override;
    void OnSize(uint32_t type, int width, int height) override;
    void OnRButtonDown(uint32_t flags, platform::ui::Point point) override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    bool OnUpdateCommand(platform::ui::CommandState& state) override;

private:
    CMyTipWnd m_wndTip;
    CIndexInfoWnd m_wndIndexInfo;
    // The window made for `node` in `parent`: its view, or its splitter
    // with the sub-trees' windows as panes.
    platform::ui::Window* CreateSplitWnd(CTree* node, platform::ui::Window* parent, const platform::ui::Rect& rect);
    platform::ui::Window* CreateZoomedView(const platform::ui::Rect& rect);
    // The TQ screen's page (a `TQRoot` root): the splitter walk with its cells'
    // own first sizes, nothing when the first TQ code is unknown.
    platform::ui::Window* CreateTQSplitWnd(const platform::ui::Rect& rect);
    // The TQ page's two columns at a frame `width` wide.
    void FitTQColumns(int width);
    // The first pane's size along a split of `node`.
    double FirstPaneSize(const CTree& node, bool rows) const;
    // The least size a TQ cell first in `node`'s split keeps, where it has one.
    void ApplyFirstPaneMinimum(const CTree& node, bool rows, CTalvoSplitter& splitter) const;
    // An `Information` root is the information page, made by its maker.
    bool IsInformRoot() const;
    platform::ui::Window* CreateInformWnd(const platform::ui::Rect& rect);
    void StoreRects(CTree* node, const platform::ui::Rect& rect);
    // One of the two menu.ini trees: its id range, whether items stand at
    // their key's position, and the list that keeps its page items.
    struct PageMenuTree {
        uint32_t firstId;
        uint32_t lastId;
        bool byPosition;
        std::vector<TPT_MENU_ITEM>* items;
    };
    void FillPageMenu(platform::ui::Menu& menu, const std::string& section, const PageMenuTree& tree);
    // The page's colours handed to one window, without repainting it.
    void ApplyViewColors(platform::ui::Window* window);
    // A compact news pane's categories, rebuilt as its page is built.
    void BindPaneNews(CTree& node);

    PageFrameLinks m_Links;
    CTree* m_pRoot = nullptr;             // Not owned: the page record's.
    CDrawGraphDoc* m_pDocument = nullptr; // Not owned.
    platform::ui::WindowHandle m_hRootWindow;
    // The client height while a TQ page is built; -1 otherwise.
    int m_nTQHeight = -1;
    // The TQ page's root splitter of two columns; none on other pages.
    platform::ui::WindowHandle m_hTQColumns;
    // The splitters are deleted with their windows; the map finds them.
    std::map<const CTree*, platform::ui::WindowHandle> m_mapSplitter;
    std::map<const CTree*, platform::ui::WindowHandle> m_mapView;
    CChartPalette m_ChartPalette;
    std::set<uint32_t> m_PageTurning;  // the ids of the views turning their pages
    // NOTE: the menus are values: the submenus go with the menu, so no
    // list of them is kept for freeing.
    platform::ui::Menu m_menuPage;
    std::vector<TPT_MENU_ITEM> m_listQuoteMenu;
    std::vector<TPT_MENU_ITEM> m_listNewsMenu;
};
