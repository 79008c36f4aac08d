/*
 * Turns a page's splitter tree into windows and keeps the two in step: split nodes become two-pane
 * splitters, leaves become views, and both are found again by node through maps of window handles.
 * OnCreate picks the builder for the page's kind, and StoreRects later carries dragged sizes back
 * into the tree. Listed commands are offered to the active pane's view first, then to the links of
 * the surrounding frame. Colours flow from m_Colors through the derived chart palette to the
 * windows, so the palette must be refreshed before the window walk. The tree is not owned, and its
 * view links are cleared while the window is being destroyed.
 */
#include "pages/ChildFrame.h"
#include "pages/PageViewType.h"
#include "pages/PaneRefresher.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "chart/ChartMessages.h"
#include "chart/ChartSettings.h"
#include "chart/DrawGraphView.h"
#include "chart/HistoryDataView.h"
#include "common/LogWriters.h"
#include "common/controls/PromptMessage.h"
#include "lists/MetalStockView.h"
#include "pages/BlankView.h"
#include "pages/ChartContainer.h"
#include "pages/DrawGraphDoc.h"
#include "pages/PageMenus.h"
#include "pages/NewForm.h"
#include "pages/NewsSettingsText.h"
#include "pages/PageTemplate.h"
#include "pages/PageViewMakers.h"
#include "pages/PageViews.h"
#include "pages/PaneLayout.h"
#include "pages/PaneSwitch.h"
#include "pages/TQLayout.h"
#include "pages/TalvoSplitter.h"
#include "pages/TikListView.h"
#include "pages/TodayView.h"
#include "pages/Tree.h"
#include "pages/XGView.h"
#include "platform/Files.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/Menu.h"
#include "platform/ui/StringTable.h"

using namespace platform::ui;

// The colours and the chart palette are filled here because the builders hand m_ChartPalette to
// each view as soon as it is made.
CChildFrame::CChildFrame() {
    SetBackgroundColor(Rgb(0, 0, 0));
    SetColor();
}

CChildFrame::~CChildFrame() {
    // The links are cleared as the window goes; the tree may be gone by the
    // time a frame deleted with its window is deleted.
    if (Exists()) Destroy();
}

bool CChildFrame::Create(std::string_view title, uint32_t style, const Rect& rect, Window* parent, CTree* root,
                         CDrawGraphDoc* document) {
    // OnCreate uses m_pRoot without a test, so a null root is refused here, and root and document
    // are stored before the window is made.
    if (!root) return false;
    m_pRoot = root;
    m_pDocument = document;
    if (!Window::Create(parent, rect, style)) return false;
    SetText(title);
    return true;
}

int CChildFrame::OnCreate() {
    if (Window::OnCreate() == -1) return -1;
    m_wndTip.CreateTip(this);
    m_wndIndexInfo.CreateInfo(this);
    try {
        const Rect client = ClientRect();
        // The order of the tests matters: a zoomed TQ page takes the zoomed view, not the TQ
        // layout. A zoomed page whose root is a leaf falls through to the ordinary builders, since
        // its single pane already fills the page.
        Window* made = m_pRoot->m_nZoom != 0 && !m_pRoot->IsLeaf() ? CreateZoomedView(client)
                       : m_pRoot->m_nPageViewType == PageViewType::TQRoot  ? CreateTQSplitWnd(client)
                       : IsInformRoot()                            ? CreateInformWnd(client)
                                                                  : CreateSplitWnd(m_pRoot, this, client);
        if (made) m_hRootWindow = made->Handle();
    } catch (const std::exception& error) {
        // What was built stays.
        WriteDroppedError("CChildFrame::OnCreate", error);
    }
    // The scales fit a saved layout to this window once. They are reset after a caught build error
    // too, as the handler does not return.
    m_scaleX = m_scaleY = 1.0;
    return 0;
}

void CChildFrame::OnDestroy() {
    // The views are taken off the document and the nodes' links cleared while m_pRoot is still
    // set. With the root null afterwards, UpdateRectInfo does nothing.
    if (m_pDocument)
        for (const auto& [node, view] : m_mapView) m_pDocument->RemoveView(view);
    ClearViewLinks(m_pRoot);
    m_pRoot = nullptr;
    Window::OnDestroy();
}

void CChildFrame::OnSize(uint32_t type, int width, int height) {
    Window::OnSize(type, width, height);
    // The root window is looked up by handle at each resize; a page that built nothing gives null
    // and is skipped. The TQ columns are fitted after this, over the size the splitter has just
    // taken.
    if (Window* root = Window::FromHandle(m_hRootWindow)) root->Move(Rect{0, 0, width, height});
    FitTQColumns(width);
}

Window* CChildFrame::CreateZoomedView(const Rect& rect) {
    CTree* active = SearchActive(m_pRoot);
    if (!active) {
        PromptMessage("can't find the active window,sth. is wrong!");
        return nullptr;
    }
    BindPaneNews(*active);
    // A time-sharing chart zoomed out of a TQ page has a maker of its own; any other active pane
    // is made as in the normal layout.
    const bool loneTQTime = m_pRoot->m_nPageViewType == PageViewType::TQRoot && active->m_nPageViewType == PageViewType::TQTimeSharingChart;
    Window* view = loneTQTime ? CreateLoneTQTimeView(*active, *m_pRoot, m_pDocument, this, rect)
                              : CreatePaneView(*active, *m_pRoot, m_pDocument, this, rect);
    // The active leaf is the one node entered in the map, so ViewOf gives null for the hidden
    // panes and SplitterOf for every split node.
    if (view) m_mapView[active] = view->Handle();
    ApplyViewColors(view);
    return view;
}

// Without the informPage maker, a lone Information leaf is no special case and goes to
// CreateSplitWnd as a plain pane.
bool CChildFrame::IsInformRoot() const {
    return m_pRoot->IsLeaf() && m_pRoot->m_nPageViewType == PageViewType::Information && PageViewMakers::Get().informPage;
}

Window* CChildFrame::CreateInformWnd(const Rect& rect) {
    Window* made = PageViewMakers::Get().informPage(*m_pRoot, m_pDocument, this, rect);
    // The list is the page's one view: the document already routes titles to it.
    if (made && m_pRoot->m_pView) m_mapView[m_pRoot] = m_pRoot->m_pView->PaneWindow().Handle();
    return made;
}

void CChildFrame::BindPaneNews(CTree& node) {
    // Each compact news pane gets a freshly copied category list, handed over before its view is
    // made.
    if (node.m_nPageViewType != PageViewType::CompactNews || !m_Links.copyNewsCategories) return;
    std::vector<tagBigNewsCategory> categories;
    m_Links.copyNewsCategories(categories);
    BindCompactNewsCategories(node, std::move(categories));
}

Window* CChildFrame::CreateTQSplitWnd(const Rect& rect) {
    // Without its instrument the TQ page builds nothing.
    if (!FindTQInstrument()) return nullptr;
    // The height doubles as a switch: while it is 0 or more, FirstPaneSize and
    // ApplyFirstPaneMinimum use the TQ cells' own sizes. It goes back to -1 as soon as the walk is
    // done.
    m_nTQHeight = rect.Height();
    Window* made = CreateSplitWnd(m_pRoot, this, rect);
    m_nTQHeight = -1;
    // Split type 2 stands side by side, so only such a root has columns to refit on a resize.
    // Otherwise the handle stays unset and FitTQColumns returns at once.
    if (m_pRoot->m_nSplitType == 2)
        if (CTalvoSplitter* columns = SplitterOf(m_pRoot)) m_hTQColumns = columns->Handle();
    FitTQColumns(rect.Width());
    return made;
}

void CChildFrame::FitTQColumns(int width) {
    auto* columns = dynamic_cast<CTalvoSplitter*>(Window::FromHandle(m_hTQColumns));
    if (!columns || columns->PaneCount() != 2) return;
    // The charts' column takes half of what the code list leaves.
    const int rest = width - 120;
    if (rest <= 0) return;
    // For a width of 1000, rest is 880 and the first column gets 880 * 0.5 - 10 = 430; the second
    // gets 570 less the bar. At a width of 150, rest is 30 and the computed 5 is raised to 10.
    const int first = std::max(10, static_cast<int>(rest * 0.5 - 10));
    columns->SetPaneSizes({first, std::max(0, width - first - CTalvoSplitter::kBarWidth)});
}

// Gives the first pane's height for stacked panes or width for side-by-side ones. A saved height
// of 300 with m_scaleY at 1.5 gives 450. The result is not limited here; CreateSplitWnd clamps it
// to the splitter.
double CChildFrame::FirstPaneSize(const CTree& node, bool rows) const {
    const CTree* first = node.m_pFirstChild.get();
    if (!first) return 0;
    // The TQ layout's cells start at sizes of their own.
    if (m_nTQHeight >= 0 && first->IsLeaf())
        if (const std::optional<int> fixed = TQFirstPaneSize(first->m_nPageViewType, rows, m_nTQHeight)) return *fixed;
    return rows ? first->m_rcPane.Height() * m_scaleY : first->m_rcPane.Width() * m_scaleX;
}

void CChildFrame::ApplyFirstPaneMinimum(const CTree& node, bool rows, CTalvoSplitter& splitter) const {
    const CTree* first = node.m_pFirstChild.get();
    // A minimum applies only while a TQ page is being built, and only where the first child is a
    // cell itself, not another split.
    if (m_nTQHeight < 0 || !first || !first->IsLeaf()) return;
    if (const std::optional<int> least = TQFirstPaneMinimum(first->m_nPageViewType, rows)) splitter.SetPaneMinimum(0, *least);
}

// Builds the sub-tree depth first: a leaf becomes its view, a split node becomes a splitter that
// is passed down as the parent of both children. A null node builds nothing, and its splitter is
// then left with fewer than two panes.
Window* CChildFrame::CreateSplitWnd(CTree* node, Window* parent, const Rect& rect) {
    if (!node) return nullptr;
    if (node->IsLeaf()) {
        BindPaneNews(*node);
        Window* view = CreatePaneView(*node, *m_pRoot, m_pDocument, parent, rect);
        if (view) m_mapView[node] = view->Handle();
        ApplyViewColors(view);
        return view;
    }
    // Split type 1 stacks the panes; any other value puts them side by side.
    const bool rows = node->m_nSplitType == 1;
    auto splitter = std::make_unique<CTalvoSplitter>(rows ? SplitDirection::Stacked : SplitDirection::SideBySide);
    splitter->SetLifetime(Window::Lifetime::DeletedWithWindow);
    if (!splitter->Create(parent, rect, WS_CHILD | WS_VISIBLE)) return nullptr;
    // Ownership passes on once the window exists: from here the splitter is deleted with its
    // window, and the map holds just its handle.
    CTalvoSplitter* made = splitter.release();
    m_mapSplitter[node] = made->Handle();
    // NOTE: each pane's window is made straight inside its splitter, so a
    // split child needs no placeholder view that its own splitter replaces.
    const int whole = rows ? rect.Height() : rect.Width();
    // NOTE: a saved size read from a file may be anything; the first pane
    // stays within its splitter.
    const int first = static_cast<int>(std::clamp(FirstPaneSize(*node, rows), 0.0, static_cast<double>(std::max(whole, 0))));
    // These rectangles are provisional and leave no room for the bar. The final sizes are set
    // below, once both panes exist.
    Rect firstRect = rows ? Rect{0, 0, rect.Width(), first} : Rect{0, 0, first, rect.Height()};
    Rect secondRect = rows ? Rect{0, first, rect.Width(), rect.Height()} : Rect{first, 0, rect.Width(), rect.Height()};
    CreateSplitWnd(node->m_pFirstChild.get(), made, firstRect);
    CreateSplitWnd(node->m_pSecondChild.get(), made, secondRect);
    // The sizes need two panes, so they are left alone when a child built nothing. The minimum is
    // set before the sizes. With a whole of 600 and a first pane of 200, the second gets 400 less
    // the bar.
    if (made->PaneCount() == 2) {
        ApplyFirstPaneMinimum(*node, rows, *made);
        made->SetPaneSizes({first, std::max(0, whole - first - CTalvoSplitter::kBarWidth)});
    }
    ApplyViewColors(made);
    return made;
}

// Null has two causes: the node never got a view, or the window behind the stored handle no longer
// exists.
Window* CChildFrame::ViewOf(const CTree* node) const {
    const auto found = m_mapView.find(node);
    return found == m_mapView.end() ? nullptr : Window::FromHandle(found->second);
}

void CChildFrame::ActivatePaneOfView(const Window& view) {
    CChildFrame* frame = Holding(view);
    if (!frame || !frame->m_pRoot || frame->m_pRoot->m_nZoom != 0 || frame->m_pRoot->m_nPageViewType == PageViewType::TQRoot) return;
    // The map runs from node to window, so the pane is found by comparing handles. A view that is
    // not itself a pane's window, such as one inside a container, matches nothing and changes
    // nothing.
    for (const auto& [node, handle] : frame->m_mapView) {
        if (handle != view.Handle()) continue;
        CTree* leaf = const_cast<CTree*>(node);
        // A click in the pane that is already active ends here and costs no repaint.
        if (leaf->m_bActive == 1) return;
        leaf->MakeActivePane();
        frame->Invalidate(true);
        return;
    }
}

// Without an active node the search key is null, which the map does not hold, so the result is
// null too.
Window* CChildFrame::ActiveView() const { return ViewOf(SearchActive(m_pRoot)); }

std::vector<CDrawGraphView*> CChildFrame::ChartViews() const {
    std::vector<CDrawGraphView*> charts;
    // Each pane is asked for its chart, which is how a container's inner chart is found. The order
    // follows the node addresses in the map, not the layout of the page.
    for (const auto& [node, handle] : m_mapView) {
        PaneView* pane = PaneViewOf(Window::FromHandle(handle));
        if (CDrawGraphView* chart = pane ? pane->ChartOfPane() : nullptr) charts.push_back(chart);
    }
    return charts;
}

CTalvoSplitter* CChildFrame::SplitterOf(const CTree* node) const {
    const auto found = m_mapSplitter.find(node);
    return found == m_mapSplitter.end() ? nullptr : dynamic_cast<CTalvoSplitter*>(Window::FromHandle(found->second));
}

// With section "A" and value 5, "[A]\r\nTime=30\r\n[B]" has its header at 0 and its value at 0 + 3
// + 7 = 10. The next CR is at 12, and the result is "[A]\r\nTime=5\r\n[B]". A value with no CR
// after it gives nullopt.
std::optional<std::string> CChildFrame::DtimeWithInterval(std::string_view file, std::string_view section,
                                                          int value) {
    const std::string header = "[" + std::string(section) + "]";
    const size_t at = file.find(header);
    if (at == std::string_view::npos) return std::nullopt;
    // The old value follows the CR LF and "Time=" after the header.
    const size_t valueAt = at + header.size() + 7;
    if (valueAt > file.size()) return std::nullopt;
    const size_t cr = file.find('\r', valueAt);
    if (cr == std::string_view::npos) return std::nullopt;
    // NOTE: the whole rest of the file is kept, however long, so the
    // sections after this one survive the write.
    return std::string(file.substr(0, at)) + header + "\r\nTime=" + std::to_string(value) + std::string(file.substr(cr));
}

int CChildFrame::SaveNewsCategory(const CTree& node, const std::vector<tag_news_template>& templates,
                                  const std::string& path) {
    try {
        if (path.empty()) return 0;
        // The check comes before the write, so a text whose separators would break reading it back
        // does not replace an existing file.
        if (!NewsSettingsWritable(node, templates)) {
            WriteDownLoadLog("新闻模板含分隔符，不能导出: " + path);
            return 0;
        }
        return platform::WriteWholeFile(path, NewsSettingsText(node, templates)) ? 1 : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

void CChildFrame::WriteToDtime(std::string_view section, int value) {
    const std::optional<std::string> file = platform::ReadWholeFile("dtime.ini");
    if (!file) return;
    // The file is written only when the new text could be made, so an unknown section leaves it
    // untouched.
    if (const std::optional<std::string> text = DtimeWithInterval(*file, section, value))
        platform::WriteWholeFile("dtime.ini", *text);
}

// For "pages\day.tpt" the name starts at 6 and the dot is at 9, giving "day". A path without a dot
// gives an empty string, and so does one whose last dot stands before the last backslash.
std::string CChildFrame::ExtractName(std::string_view path) {
    if (path.empty()) return LoadResourceString(31460);
    const size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) return {};
    const size_t slash = path.rfind('\\');
    const size_t start = slash == std::string_view::npos ? 0 : slash + 1;
    return start <= dot ? std::string(path.substr(start, dot - start)) : std::string();
}

void CChildFrame::ClearViewLinks(CTree* node) {
    ForEachNode(node, [](CTree& each) {
        each.m_pView = nullptr;
        each.m_pDownLoadView = nullptr;
    });
}

// The new view is made before the old one is touched, so a failure leaves the page as it was.
// After that the document, the splitter, the map and the root handle all have to move from the old
// window to the new one.
bool CChildFrame::ReplaceView(CTree& node) {
    Window* old = ViewOf(&node);
    if (!old) return false;
    Window* parent = old->Parent();
    if (!parent) return false;
    auto* splitter = dynamic_cast<CTalvoSplitter*>(parent);
    int index = -1;
    std::vector<int> sizes;
    // Position and sizes are noted first, because taking the old pane out and adding the new one
    // disturbs both.
    if (splitter) {
        sizes = splitter->PaneSizes();
        for (int i = 0; i < splitter->PaneCount(); ++i)
            if (splitter->Pane(i) == old) index = i;
    }
    // The old view's place is worked out in its parent's client coordinates, which the new child
    // window is created in.
    const Point origin = parent->ScreenToClient(old->ClientToScreen(Point{0, 0}));
    const Rect client = old->ClientRect();
    const Rect place{origin.x, origin.y, origin.x + client.Width(), origin.y + client.Height()};
    // The node's link is emptied while the new view is made and put back if none could be.
    PaneView* linked = std::exchange(node.m_pView, nullptr);
    Window* made = CreatePaneView(node, *m_pRoot, m_pDocument, parent, place);
    if (!made) {
        node.m_pView = linked;
        return false;
    }
    if (m_pDocument) m_pDocument->RemoveView(old->Handle());
    // The comparison has to come before Destroy, while the old view still has its handle.
    const bool wasRoot = old->Handle() == m_hRootWindow;
    if (splitter) splitter->RemovePane(*old);
    old->Destroy();
    m_mapView[&node] = made->Handle();
    if (wasRoot) m_hRootWindow = made->Handle();
    if (splitter && index >= 0) {
        // The new pane is moved to the old position before the sizes are set, since the sizes are
        // listed by position.
        splitter->PlacePane(*made, index);
        splitter->SetPaneSizes(sizes);
    }
    made->Show(ShowCommand::Show);
    return true;
}

void CChildFrame::OnRButtonDown(uint32_t, Point point) {
    ShowContextMenu(point);
    Default();
}

void CChildFrame::OfferPaneMenu(Window& view, CTree& node, CTree& root, Point point) {
    // The active mark is moved before the menu is shown, because ShowContextMenu chooses the menu
    // by the active node. Clearing first and setting after also works when `node` was already the
    // active one.
    if (CTree* active = SearchActive(&root)) active->m_bActive = 0;
    node.m_bActive = 1;
    if (CChildFrame* frame = Holding(view)) {
        frame->Invalidate(false);
        // The point goes from the view's client area to the screen and then to the frame's client
        // area, the coordinates ShowContextMenu expects.
        frame->ShowContextMenu(frame->ScreenToClient(view.ClientToScreen(point)));
    }
}

void CChildFrame::ShowContextMenu(Point point) {
    if (m_Links.isCycleRunning && m_Links.isCycleRunning()) return;
    const CTree* active = SearchActive(m_pRoot);
    if (!active) return;
    // A page type without a context menu gives no value, and the right click then shows nothing.
    std::optional<Menu> menu = PageContextMenu(active->m_nPageViewType);
    if (!menu) return;
    if (!ActiveView()) {
        PromptMessage("can't get active view");
        return;
    }
    // NOTE: the menu is made afresh for every popup: what is greyed for
    // one pane is not greyed for the next.
    if (active->m_nPageViewType == PageViewType::HongKongScreen)
        for (int position = 3; position <= 11 && position < menu->ItemCount(); ++position)
            if (const uint32_t id = menu->ItemId(position)) menu->EnableItem(id, false);
    // The teletext form's basic-data item is shown but never offered.
    if (active->m_nPageViewType == PageViewType::TeletextForm) menu->EnableItem(32930, false);
    const bool quoteList = active->m_nPageViewType == PageViewType::QuoteList;
    // A metal list is recognised by the class of its view, not by the node's page type, so it
    // loses the add and remove items on every page. A quote list loses them only on a fixed page.
    const bool metalList = dynamic_cast<CMetalStockView*>(ActiveView()) != nullptr;
    if ((quoteList && m_Links.isFixedPage && m_Links.isFixedPage()) || metalList) {
        menu->EnableItem(page_cmd::kAddCode, false);
        menu->EnableItem(page_cmd::kRemoveCode, false);
    }
    TrackPopupMenu(*menu, ClientToScreen(point), *this);
}

namespace {

// The commands the page frame marks in the trail before passing them on.
struct TrailedCommand {
    uint32_t id;
    const char* trail;
};
constexpr TrailedCommand kTrailedCommands[] = {
    {page_cmd::kFileClose, "CChildFrame 关闭当前模版"},
    {page_cmd::kWindowCopy, "CChildFrame拷贝窗口信息"},
    {page_cmd::kWindowPaste, "CChildFrame粘贴窗口信息"},
    {page_cmd::kSavePage, "CChildFrame保存当前页面"},
    {page_cmd::kNewsScroll, "CChildFrame设置滚动新闻"},
};

}  // namespace

// The Hong Kong screen's way back to the quote list is its own, from its
// menu; a blank pane takes the command to become a quote list.
bool CChildFrame::IsHongKongScreenCommand(uint32_t id) const {
    const CTree* active = SearchActive(m_pRoot);
    return id == ID_QUOTE_LIST_SCREEN && active && (active->m_nPageViewType == PageViewType::HongKongScreen || active->m_nPageViewType == PageViewType::Blank);
}

// The active pane's view takes the screen commands of its page first, and
// says whether their items are offered.
// NOTE: the quote menu's code and chart-style commands are the grid's,
// and the chart menu's TIK the chart's own.
bool CChildFrame::IsViewFirstCommand(uint32_t id) const {
    // OnCommand and OnUpdateCommand both ask this, so the view that carries a command out also
    // decides whether its item is enabled. A command added here changes both routes.
    return IsScreenCommand(id) || id == ID_TRADE_DETAIL_SCREEN || id == ID_QUICK_ALERT || id == ID_CYCLE_TIK ||
           id == page_cmd::kAddCode || id == page_cmd::kRemoveCode || id == page_cmd::kAddToCustom ||
           id == CTikListView::kMultiPage || id == CTikListView::kSinglePage ||
           (id >= page_cmd::kFirstChartStyle && id <= page_cmd::kLastChartStyle) || IsHongKongScreenCommand(id);
}

bool CChildFrame::OnCommand(uint32_t id, uint32_t) {
    // Saving is refused while pages are cycling, before the trail is written or any view is asked.
    if (id == page_cmd::kSavePage && m_Links.isCycleRunning && m_Links.isCycleRunning()) {
        PromptMessage("save failed!");
        return true;
    }
    // The trail is written before the command is passed on, so it records the request even when
    // nothing carries it out.
    for (const TrailedCommand& command : kTrailedCommands)
        if (command.id == id && TheChartServices().writePaceLog) TheChartServices().writePaceLog(command.trail);
    // A view that declines the command lets it go on to the surrounding frame. Without a
    // runCommand link the result is false, meaning unhandled.
    if (IsViewFirstCommand(id))
        if (Window* view = ActiveView(); view && view->RouteCommand(id, 0)) return true;
    return m_Links.runCommand && m_Links.runCommand(id);
}

void CChildFrame::HideChartTip() {
    if (m_wndTip.Exists()) m_wndTip.SendMessage(WM_CHART_CURSOR, 0, kChartCursorHide);
}

bool CChildFrame::OnUpdateCommand(CommandState& state) {
    if (IsViewFirstCommand(state.id))
        if (Window* view = ActiveView(); view && view->RouteCommandUpdate(state)) return true;
    return m_Links.updateCommand && m_Links.updateCommand(state);
}

void CChildFrame::UpdateRectInfo() {
    // A zoomed page shows a single pane and has no splitters to read, so the stored layout is left
    // alone.
    if (!m_pRoot || m_pRoot->m_nZoom != 0) return;
    // NOTE: the root takes the size its panes are stored in: opening scales
    // them by the window over the root's size, and a root left at the size
    // the page opened in squeezes a resized page's last pane to nothing.
    m_pRoot->m_rcPane = ClientRect();
    StoreRects(m_pRoot, ClientRect());
}

void CChildFrame::StoreRects(CTree* node, const Rect& pane) {
    if (!node) return;
    // `pane` is the area the node covers now. The root has no parent and is skipped, as
    // UpdateRectInfo has already set its rectangle.
    if (node->m_pParent) node->m_rcPane = StoredPaneRect(*node, pane);
    if (node->IsLeaf()) return;
    CTalvoSplitter* splitter = SplitterOf(node);
    // Without a live splitter the nodes below keep the rectangles they had.
    if (!splitter) return;
    const std::vector<int> sizes = splitter->PaneSizes();
    if (sizes.size() != 2 || (node->m_nSplitType != 1 && node->m_nSplitType != 2)) return;
    // The first pane's size is enough; the second rectangle follows from it and the area of the
    // node.
    const auto [first, second] = SplitPaneRects(pane, node->m_nSplitType, sizes[0]);
    StoreRects(node->m_pFirstChild.get(), first);
    StoreRects(node->m_pSecondChild.get(), second);
}

void CChildFrame::SetColor() {
    // The skin is read at the time of the call. Windows already shown keep their old colours until
    // UpdateWindowColor reaches them.
    m_Colors.SetColor(g_nSkinType);
    RefreshChartPalette();
}

void CChildFrame::RefreshChartPalette() {
    const CChartPalette& defaults = DefaultChartPalette();
    for (size_t i = 0; i < m_ChartPalette.m_crColors.size(); ++i) {
        const ColorRef page = m_Colors.m_PageColor[i];
        // NOTE: a line slot no scheme writes stays 0 from the constructor
        // and would draw black on the dark charts; it takes the chart's own
        // visible colour, and the falling bars (99) the page's falling colour.
        const bool unsetLine = page == 0 && i >= SLOT_MA_FIRST;
        m_ChartPalette.m_crColors[i] = !unsetLine ? page : i == SLOT_FALLING ? m_Colors.m_PageColor[SLOT_FALL]
                                                                             : defaults.m_crColors[i];
    }
    m_ChartPalette.m_crBackground = m_Colors.m_PageColor[SLOT_BACKGROUND];
    m_ChartPalette.m_crPanel = m_Colors.m_crPanel;
    // Page font 4 is the charts' text, 5 their crosshair label.
    m_ChartPalette.m_lfFonts[FONT_TITLE] = m_Colors.m_PageFont[4];
    m_ChartPalette.m_lfFonts[FONT_AXIS] = m_Colors.m_PageFont[4];
    m_ChartPalette.m_lfFonts[FONT_SCALE] = m_Colors.m_PageFont[5];
}

void CChildFrame::TakeSlotColors(const std::vector<PageSlotColor>& colors) {
    // The choice goes into m_Colors, not into the palette, because RefreshChartPalette rebuilds
    // the palette from m_Colors and would overwrite it.
    for (const PageSlotColor& chosen : colors)
        if (chosen.slot >= 0 && chosen.slot < static_cast<int>(m_ChartPalette.m_crColors.size()))
            m_Colors.m_PageColor[static_cast<size_t>(chosen.slot)] = chosen.color;
    RefreshChartPalette();
}

CChildFrame* CChildFrame::Holding(const Window& view) {
    // The search starts at the parent, so a frame passed in itself is not its own holder.
    for (Window* up = view.Parent(); up; up = up->Parent())
        if (auto* frame = dynamic_cast<CChildFrame*>(up)) return frame;
    return nullptr;
}

void CChildFrame::ApplyViewColors(Window* window) {
    // A pane that takes the palette is finished. A splitter takes just its bar colour here:
    // CreateSplitWnd colours the panes as they are made, and UpdateWindowColor walks down to them
    // itself.
    if (PaneView* pane = PaneViewOf(window); pane && pane->TakePalette(m_ChartPalette)) return;
    if (auto* blank = dynamic_cast<CBlankView*>(window))
        blank->SetBackgroundColor(static_cast<ColorRef>(m_Colors.m_BackFormat[0].m_crColor));
    else if (auto* splitter = dynamic_cast<CTalvoSplitter*>(window)) splitter->SetBarColor(m_Colors.m_crSplitter);
    else if (window)
        // A composite page's panes, a container or two down.
        for (Window* child : window->Children()) ApplyViewColors(child);
}

namespace {

// The colour refresh of the composite page a pane stands in, if any.
void RefreshEnclosingComposite(Window& pane, int parts) {
    // The nearest chart container takes the refresh; the walk stops at the page frame, so a pane
    // standing directly in the page does nothing. `parts` holds the bits of
    // CChartContainer::UpdateColor.
    for (Window* up = pane.Parent(); up && !dynamic_cast<CChildFrame*>(up); up = up->Parent())
        if (auto* composite = dynamic_cast<CChartContainer*>(up)) return composite->UpdateColor(parts);
}

}  // namespace

CPaneRefresher* CPaneRefresher::Enclosing(Window* window) {
    // Unlike Holding, this search begins with the window itself, so a refresher is found when the
    // walk reaches it and not only from its panes.
    for (Window* up = window; up && !dynamic_cast<CChildFrame*>(up); up = up->Parent())
        if (auto* refresher = dynamic_cast<CPaneRefresher*>(up)) return refresher;
    return nullptr;
}

namespace {

// A view that refreshes its own panes takes the walk for all of them.
bool RefreshedByItsView(Window& window) {
    CPaneRefresher* refresher = CPaneRefresher::Enclosing(&window);
    if (!refresher) return false;
    refresher->RefreshPanes();
    window.Invalidate(true);
    return true;
}

}  // namespace

// A refresher takes over first. Otherwise the colours are handed out, and then the pane says
// whether it took them; one that did ends the walk, anything else is treated as a container.
int CChildFrame::UpdateWindowColor(Window* window) {
    if (!window) return 0;
    if (RefreshedByItsView(*window)) return 1;
    ApplyViewColors(window);
    PaneView* pane = PaneViewOf(window);
    if (const ColourTaking taking = pane ? pane->TakePageColours() : ColourTaking{}; taking.taken) {
        window->Invalidate(true);
        // paintNow repaints at once instead of waiting for the next paint message.
        if (taking.paintNow) window->UpdateWindow();
        if (taking.compositeParts) RefreshEnclosingComposite(*window, taking.compositeParts);
        return 1;
    }
    // A container: every pane under it.
    const std::vector<Window*> children = window->Children();
    if (children.empty()) return 0;
    for (Window* child : children) UpdateWindowColor(child);
    window->Invalidate(true);
    return 1;
}

void CChildFrame::UpdateWindowFont(Window* window) {
    if (!window || RefreshedByItsView(*window)) return;
    PaneView* pane = PaneViewOf(window);
    // A window that is no PaneView counts as a container. Repaint ends the walk after painting,
    // and any value other than Panes ends it without going further down.
    const FontTaking taking = pane ? pane->TakePageFonts() : FontTaking::Panes;
    if (taking == FontTaking::Repaint) {
        window->Invalidate(true);
        window->UpdateWindow();
    }
    if (taking != FontTaking::Panes) return;
    // Any other window is a container: the walk goes on to its first two
    // children (a splitter's two panes).
    const std::vector<Window*>& panes = window->Children();
    for (size_t i = 0; i < panes.size() && i < 2; ++i) UpdateWindowFont(panes[i]);
}

bool CChildFrame::IsPageTurning(const CTree* node) const {
    const Window* view = ViewOf(node);
    // The flag is looked up by the view shown now, so a pane whose view was replaced no longer
    // counts as turning.
    return view && IsPageTurning(*view);
}

void CChildFrame::SetPageTurning(const Window& view, bool on) {
    if (on)
        m_PageTurning.insert(view.Handle().id);
    else
        m_PageTurning.erase(view.Handle().id);
}

Window* CChildFrame::FirstChildWindow() const { return Window::FromHandle(m_hRootWindow); }

TptPageBlock CChildFrame::PageBlock() const {
    TptPageBlock block{m_bLinked, m_bLocked, {}};
    for (size_t i = 0; i < block.m_crColors.size(); ++i)
        block.m_crColors[i] = static_cast<int32_t>(m_Colors.m_PageColor[i]);
    return block;
}

void CTalvoSplitter::OnBarMoved() {
    // A splitter may be nested in others, so the walk goes up to the first page frame, which
    // reports the page as changed through its link.
    for (Window* window = Parent(); window; window = window->Parent())
        if (auto* page = dynamic_cast<CChildFrame*>(window)) {
            page->OnPaneBarMoved();
            return;
        }
}
