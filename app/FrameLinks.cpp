/*
 * Connects the charts, quote lists, side panels and web panels to the main frame without their
 * knowing its class. LinkFrameServices fills shared service tables with callbacks, and a pane's
 * call then runs through its table into the frame's page book, code router, dialogs or alerts.
 * Many callbacks hold the frame by reference, so they may be called only while it lives.
 * UnlinkFrameServices empties the tables again and belongs before the frame's end.
 */
#include "app/FrameLinks.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>

#include "account/LoginSequence.h"
#include "pages/PageViewType.h"
#include "common/TextLines.h"
#include "platform/Files.h"
#include "app/AppServices.h"
#include "app/HongKongPosts.h"
#include "feed/HongKongGoods.h"
#include "alerts/DlgWarnlist.h"
#include "app/MainFrame.h"
#include "app/TQPanes.h"
#include "app/WebPanes.h"
#include "chart/ChartNode.h"
#include "chart/DrawGraphView.h"
#include "history/DownLoadData.h"
#include "hkscreen/DlsFromView.h"
#include "history/HistoryServerList.h"
#include "hkscreen/KelmView.h"
#include "pages/DrawGraphDoc.h"
#include "hkscreen/HongKongPageViews.h"
#include "news/NewsPageViews.h"
#include "pages/PageViewMakers.h"
#include "pages/PageViews.h"
#include "webpanels/WebPanelPageViews.h"
#include "pages/ScreenSwitch.h"
#include "pages/Tree.h"
#include "lists/CustomCodes.h"
#include "lists/MyStockView.h"
#include "pages/ChartSidePanel.h"
#include "pages/ChildFrame.h"
#include "pages/RealTimeView.h"
#include "pages/SharedPalettes.h"
#include "pages/ScreenSwitch.h"
#include "pages/Tree.h"
#include "platform/ui/Messaging.h"
#include "webpanels/CommunityServices.h"
#include "webpanels/NewRightView.h"

namespace {

// The page frame's enlisting of a chart pane for the download of its series.
void QueueChartDownload(CChartNode& node, ChartKind kind, CDrawGraphView& view) {
    constexpr ChartKind kDownloading[] = {ChartKind::QuoteTrend, ChartKind::History, ChartKind::TickTrend, ChartKind::TimeSharingDay};
    // Only these four kinds are queued here; for another kind, or a node without view info to give
    // the code and cycle, nothing happens.
    if (!node.m_pViewInfo || std::find(std::begin(kDownloading), std::end(kDownloading), kind) == std::end(kDownloading))
        return;
    CDownLoadData request(node.m_pViewInfo->m_strCode, node.m_pViewInfo->m_nCycle);
    // The view's address marks it as a waiter; the removal hooks below name the waiter by address
    // too, so it must be the same view that was queued.
    request.AddWaiter(&view, 0);
    QueueDownLoadRequest(std::move(request));
}

// The real-time page a chart stands in, found up its parent windows.
CViewOfCode* RealTimePageCodesOf(const CDrawGraphView& view) {
    // The search begins at the parent, not the view itself, and takes the nearest real-time page;
    // a chart with none above it gets null.
    for (platform::ui::Window* parent = view.Parent(); parent; parent = parent->Parent())
        if (auto* page = dynamic_cast<CRealTimeView*>(parent)) return &page->Codes();
    return nullptr;
}

// The bar windows of the page frame a chart stands in.
ChartBarWindows PageBarWindowsOf(const CDrawGraphView& view) {
    // A chart outside a page frame gets a default-made pair, so callers must allow for missing bar
    // windows.
    if (CChildFrame* page = CChildFrame::Holding(view)) return {&page->ChartTip(), &page->IndexInfo()};
    return {};
}

// The broker list of the install folder: its non-empty lines, in file order,
// each naming a broker and its seat numbers; read when the frame is linked.
std::vector<std::string>& Brokers() {
    // The static lives until the program ends, so the address handed to the Hong Kong page views
    // stays good; a new reading refills this same vector.
    static std::vector<std::string> brokers;
    return brokers;
}

void ReadBrokers() {
    // Cleared before the file is read, so linking again does not double the entries, and an
    // unreadable file leaves an empty list.
    Brokers().clear();
    const std::optional<std::string> text = platform::ReadWholeFile(CDlsFromView::kBrokerFile);
    if (!text) return;
    for (std::string& line : SplitLines(*text))
        if (!line.empty()) Brokers().push_back(std::move(line));
}

}  // namespace

// The frame's window must exist by now, because its handle is copied for the nickname callback
// near the end.
void LinkFrameServices(CMainFrame& frame) {
    ReadBrokers();
    ChartServices& chart = TheChartServices();
    chart.writePaceLog = [](const std::string& text) { WritePaceLog(text); };
    chart.collectViewCodes = [&frame](const CChartNode& node) { frame.CodeRouter().CollectNodeCodes(node); };
    chart.collectPageCodes = [&frame](const CChartNode& root) { frame.CodeRouter().CollectRootCodes(root); };
    // This is a plain pointer into the frame rather than a callback, so it dangles once the frame
    // is gone unless unlinking has cleared it.
    chart.pageHost = &frame.PageBook();
    chart.isAutoCycling = [&frame] { return frame.PageBook().AutoCycle() != 0; };
    chart.clearBarHot = [&frame] { frame.Tickers().ClearBarHot(); };
    chart.requestHistory = [&frame](CDrawGraphView& view, int mode) { frame.CodeRouter().RequestChartHistory(view, mode); };
    chart.rotateHistoryServers = [] { HistoryServers().RotateFirstToEnd(); };
    chart.requestInitialHistory = [](CDrawGraphView& view) { view.RegisterHistoryNeeds(0); };
    chart.realTimePageCodes = RealTimePageCodesOf;
    chart.queueDownload = [](CChartNode& node, ChartKind kind, CDrawGraphView& view) {
        QueueChartDownload(node, kind, view);
    };
    chart.queuePaneDownload = [](const std::string& code, int datatype, const void* view) {
        // The request is made from code and data type, and removePaneWaiter builds it from the
        // same two values to find it again.
        CDownLoadData request(code, datatype);
        request.AddWaiter(view, 0);
        QueueDownLoadRequest(std::move(request));
    };
    chart.removePaneWaiter = [](const std::string& code, int datatype, const void* view) {
        RemoveDownLoadWaiter(CDownLoadData(code, datatype), view);
    };
    chart.removeDownloadWaiter = [](const std::string& code, int cycle, CDrawGraphView& view) {
        RemoveDownLoadWaiter(CDownLoadData(code, cycle), &view);
    };
    chart.openKeyboardWizard = [&frame](char character) {
        // The wizard is shown first so that the character that opened it can be typed into it.
        frame.SideBar().ShowKeyboardWizard();
        frame.SideBar().TypeToKeyboardWizard(character);
    };
    chart.quickAlert = [&frame](const std::string& code) { frame.Alerts().OnQuickAlert(code); };
    chart.switchScreen = [](CChartNode& node, ChartScreen screen) {
        // The node is cast to CTree without a check, so callers must pass a page node. Its present
        // view type goes along with the wanted one.
        return SwitchScreen(static_cast<CTree&>(node), PageViewTypeOf(screen), node.m_nPageViewType);
    };
    chart.redrawChartViews = [&frame] {
        if (frame.Document()) frame.Document()->RedrawChartViews();
    };
    chart.shortcutSet = [&frame] { return frame.Dialogs().ShortcutVersion(); };
    chart.shortcutAction = [&frame](int set, ShortcutAction action, platform::ui::Window& view) {
        return frame.Dialogs().RunShortcutAction(set, action, view);
    };
    chart.showMenuBar = [&frame] { frame.Caption().PostMenuBarToggleIfHidden(); };
    chart.barWindows = PageBarWindowsOf;
    chart.showAlertList = [&frame] {
        if (frame.Alerts().List()) frame.Alerts().List()->Show(true);
    };
    chart.addToSelfSelect = [](const std::string& entry) { AddToSelfSelectList(entry); };
    chart.currentPageName = [&frame] { return frame.PageBook().ShownPageName(); };
    chart.pageBack = [&frame] { frame.PageBook().OnPageBack(); };
    QuoteListServices& lists = TheQuoteListServices();
    lists.markPageModified = [&frame] {
        // The first page with m_bIsSel equal to 1 is marked, together with the book's own flag for
        // the shown page; false tells the caller that no page was selected.
        for (const auto& page : frame.PageBook().Pages())
            if (page->m_bIsSel == 1) {
                page->m_bModify = 1;
                frame.PageBook().SetShownModify(1);
                return true;
            }
        return false;
    };
    lists.isDefaultTemplate = [&frame] { return frame.PageBook().IsDefaultPage(); };
    lists.currentPageName = [&frame] { return frame.PageBook().ShownPageName(); };
    lists.collectActivePageCodes = [&frame] { frame.CodeRouter().CollectActivePageCodes(); };
    lists.shortcutSet = [&frame] { return frame.Dialogs().ShortcutVersion(); };
    // Unlike the charts' hook, this one passes true as the second argument of OnQuickAlert.
    lists.quickAlert = [&frame](const std::string& code) { frame.Alerts().OnQuickAlert(code, true); };
    // Every grid of the running frame shows a page node.
    lists.switchScreen = [](CQuoteListNode& node, uint32_t command, const std::string& code) {
        // The cast is unchecked and rests on the rule above; screenKind and zoomPane rely on it
        // too.
        return SwitchQuoteListScreen(static_cast<CTree&>(node), command, code);
    };
    lists.screenKind = [](const CQuoteListNode& node) { return static_cast<const CTree&>(node).m_nListMode; };
    lists.zoomPane = [](CQuoteListNode& node, bool zoom) {
        CTree& pane = static_cast<CTree&>(node);
        return zoom ? ZoomPane(pane) : RestorePage(pane);
    };
    lists.activatePane = [](const platform::ui::Window& view) { CChildFrame::ActivatePaneOfView(view); };
    lists.pageColor = [](const platform::ui::Window& view, int index) -> std::optional<platform::ui::ColorRef> {
        // A view outside a page frame gets no colour, which leaves the choice to the caller. The
        // index is used as given, so it must lie within the page's colours.
        if (const CChildFrame* page = CChildFrame::Holding(view)) return page->m_Colors.m_PageColor[static_cast<size_t>(index)];
        return std::nullopt;
    };
    lists.schemeColors = [](const platform::ui::Window& view) -> std::optional<GridScheme> {
        const CChildFrame* page = CChildFrame::Holding(view);
        if (!page) return std::nullopt;
        const SharedListPaletteTable& palette = SharedListPalette();
        // A colour is found in two steps: position i picks an entry number from
        // kGridPaletteEntries, and that number picks the colour from the shared palette.
        const auto entry = [&palette](int i) { return palette[static_cast<size_t>(kGridPaletteEntries[i])]; };
        // NOTE: the lists' frame pen (accent 1) frames the pointer row, their
        // fill (accent 2) is the flash text, the bar brush (accent 3) the band.
        const CPageColors& colors = page->m_Colors;
        // Five colours come from the shared palette and three from the page itself. The accents go
        // in as 2, 1, 3, because the scheme takes them by position.
        return GridScheme{entry(0), entry(1), entry(2), entry(3), entry(4),
                          colors.m_crAccent2, colors.m_crAccent1, colors.m_crAccent3};
    };
    ChartPanelLinks::Get().makeCommunityPanel = [] { return std::make_unique<CNewRightView>(); };
    RegisterWebPanelPageViews();
    // The views get the list's address, not a copy, so they see what ReadBrokers put there.
    RegisterHongKongPageViews(&Brokers());
    RegisterNewsPageViews();
    KelmScreenLinks::Get().hasCurrentPage = [&frame] {
        const CPageBook& book = frame.PageBook();
        // The null test matters: with no shown root, a page that has no root either would
        // otherwise compare equal and count as current.
        return std::any_of(book.Pages().begin(), book.Pages().end(),
                           [&book](const auto& page) { return page->m_pRoot && page->m_pRoot.get() == book.ShownRoot(); });
    };
    CommunityServices& community = CommunityServices::Get();
    community.showWebWindow = [&frame](const std::string& title, const std::string& address) {
        frame.WebSection().OpenWebWindow(title, address);
    };
    community.pageMode = [&frame] { return frame.PageBook().Section(); };
    frame.TradePanel().Link();
    // The login runs on a worker: the name reaches the frame on its own thread.
    CLoginSequence::SetNickNameDisplay([&frame, handle = frame.Handle()](const std::string& account) {
        platform::ui::PostToUiThread([&frame, handle, account] {
            // The frame may have closed between the post and this call, so the reference is used
            // only if its window still exists.
            if (platform::ui::IsWindow(handle)) frame.Caption().ShowNickName(account);
        });
    });
    LinkHongKongPosts();
}

// Call this while the frame is still there: after it, the cleared hooks no longer lead into a
// frame about to be freed.
void UnlinkFrameServices() {
    ChartServices& chart = TheChartServices();
    chart.writePaceLog = nullptr;
    chart.collectViewCodes = nullptr;
    chart.collectPageCodes = nullptr;
    chart.pageHost = nullptr;
    chart.isAutoCycling = nullptr;
    chart.clearBarHot = nullptr;
    chart.requestHistory = nullptr;
    chart.rotateHistoryServers = nullptr;
    chart.requestInitialHistory = nullptr;
    chart.realTimePageCodes = nullptr;
    chart.queueDownload = nullptr;
    chart.queuePaneDownload = nullptr;
    chart.removePaneWaiter = nullptr;
    chart.removeDownloadWaiter = nullptr;
    chart.openKeyboardWizard = nullptr;
    chart.quickAlert = nullptr;
    chart.redrawChartViews = nullptr;
    chart.switchScreen = nullptr;
    chart.shortcutSet = nullptr;
    chart.barWindows = nullptr;
    chart.showAlertList = nullptr;
    chart.addToSelfSelect = nullptr;
    chart.currentPageName = nullptr;
    chart.pageBack = nullptr;
    chart.makeNewsStrip = nullptr;
    // Assigning a default-made value drops all of this table's hooks at once, and the table itself
    // stays in place for those who refer to it.
    TheQuoteListServices() = {};
    ChartPanelLinks::Get() = {};
    UnlinkTQPanes();
    PageViewMakers::Get() = {};
    KelmScreenLinks::Get() = {};
    CommunityServices::Get() = {};
    CTradePanel::Unlink();
    // Later logins no longer reach the frame; a name already posted is still held back by the
    // window check in its callback.
    CLoginSequence::SetNickNameDisplay(nullptr);
    TheHongKongGoods().SetPoster({});
}
