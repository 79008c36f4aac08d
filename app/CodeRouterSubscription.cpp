// The code router's side of the subscription: the shown page's codes
// collected from its views and sent with the tickers' and the watched ones,
// the chart's history requests, and the codes watched without a view.
#include "app/CodeRouter.h"

#include <algorithm>
#include <cstring>

#include "account/LoginState.h"
#include "app/FeedSession.h"
#include "app/MarqueeTickers.h"
#include "app/PageBook.h"
#include "chart/ChartNode.h"
#include "chart/DrawGraphView.h"
#include "chart/PageViewType.h"
#include "common/FieldText.h"
#include "common/TextTrim.h"
#include "feed/AgentConnection.h"
#include "feed/CurrentViewOfCode.h"
#include "feed/FeedFlags.h"
#include "history/ToolOfNewHistoryServer.h"
#include "hkscreen/DlsFromView.h"
#include "hkscreen/KelmView.h"
#include "hkscreen/TQStockView.h"
#include "lists/MetalStockView.h"
#include "lists/MyStockView.h"
#include "market/AllCodeInfo.h"
#include "market/ManageHistoryData.h"
#include "market/StoreLinks.h"
#include "pages/RealTimeView.h"
#include "pages/TikView.h"
#include "pages/TimeView.h"
#include "pages/TodayView.h"
#include "pages/Tree.h"
#include "pages/XGView.h"

using namespace platform::ui;

namespace {

// The code list of the view a node shows, when its page collects it: null
// for a view of another class or one that is not built.
CViewOfCode* CollectedCodes(const CTree& node) {
    switch (node.m_nPageViewType) {
    case PageViewType::QuoteList:
        if (auto* grid = dynamic_cast<CMyStockView*>(node.m_pView)) return &grid->RegisteredCodes();
        return nullptr;
    case PageViewType::MetalList: case PageViewType::OilList:
        if (auto* grid = dynamic_cast<CMetalStockView*>(node.m_pView)) return &grid->RegisteredCodes();
        return nullptr;
    case PageViewType::HistoryChart: case PageViewType::TQTimeSharingChart: case PageViewType::TQDayChart:
        if (auto* chart = dynamic_cast<CDrawGraphView*>(node.m_pView)) return &chart->Codes();
        return nullptr;
    case PageViewType::QuoteBoard:
        if (auto* detail = dynamic_cast<CXGView*>(node.m_pView)) return &detail->Codes();
        return nullptr;
    case PageViewType::RealTime: case PageViewType::RealTimeVariant:
        if (auto* page = dynamic_cast<CRealTimeView*>(node.m_pView)) return &page->Codes();
        return nullptr;
    case PageViewType::Tick:
        if (auto* page = dynamic_cast<CTikView*>(node.m_pView)) return &page->Codes();
        return nullptr;
    case PageViewType::TimeSharing: case PageViewType::TimeSharingVariant:
        if (auto* page = dynamic_cast<CTimeView*>(node.m_pView)) return &page->Codes();
        return nullptr;
    case PageViewType::Intraday:
        if (auto* chart = dynamic_cast<CTodayView*>(node.m_pView)) return &chart->Codes();
        return nullptr;
    case PageViewType::HongKongScreen:
        if (auto* screen = dynamic_cast<CKelmView*>(node.m_pView)) return &screen->Codes();
        return nullptr;
    case PageViewType::TeletextForm:
        if (auto* form = dynamic_cast<CDlsFromView*>(node.m_pView)) return &form->Codes();
        return nullptr;
    case PageViewType::TQCodeList:
        if (auto* list = dynamic_cast<CTQStockView*>(node.m_pView)) return &list->Codes();
        return nullptr;
    default: return nullptr;
    }
}

// The view types whose codes a page collects.
bool IsQuoteListType(int type) { return type == PageViewType::QuoteList || type == PageViewType::MetalList || type == PageViewType::OilList; }

// NOTE: the metals and oil lists (21, 22) are walked with the quote lists;
// left out, their rows would never be subscribed with the rest of the page.
bool IsCollectedType(int type) {
    constexpr int kCollected[] = {PageViewType::QuoteList, PageViewType::RealTime, PageViewType::HistoryChart, PageViewType::QuoteBoard, PageViewType::TeletextForm, PageViewType::HongKongScreen, PageViewType::Tick, PageViewType::TimeSharing, PageViewType::Intraday, PageViewType::MetalList, PageViewType::OilList, PageViewType::TQTimeSharingChart, PageViewType::TQDayChart, PageViewType::TQCodeList};
    return std::find(std::begin(kCollected), std::end(kCollected), type) != std::end(kCollected);
}


bool IsOnline() { return g_bLoggedIn != 0 && IsAgentConnected(); }

int PageTypeOf(const CDrawGraphView& view) { return view.Node() ? view.Node()->m_nPageViewType : 0; }

}  // namespace

void CCodeRouter::AddStandingCodes() {
    AddWatchedCodesTo(g_CurrentViewOfCode);
    for (const tagALL_CODE_INFO* ticker : m_Tickers.MarqueeCodes())
        if (ticker) g_CurrentViewOfCode.AddQuoteCode(
            std::string(FixedFieldText(ticker->m_szCode, kTrimBlanks)));
}

int CCodeRouter::CollectActivePageCodes() {
    const int tabs = m_Host.PageTabCount();
    for (int i = 0; i < tabs && i < static_cast<int>(m_Pages.Pages().size()); ++i)
        if (m_Pages.Pages()[static_cast<size_t>(i)]->m_bIsSel == 1) return CollectPageCodes(*m_Pages.Pages()[static_cast<size_t>(i)]);
    return 0;
}

int CCodeRouter::SendPageCodes(const std::vector<VIEW_CODE>& collected) {
    if (collected.empty()) return 0;
    g_CurrentViewOfCode.SetViewCodes(collected);
    AddStandingCodes();
    // The history client marks the shown codes active and queues their jobs.
    HistoryClient().RequestViewData(1);
    return m_Feed.SendQuoteCodes(g_CurrentViewOfCode.QuoteCodes());
}

void CCodeRouter::AddToViewMap(std::vector<VIEW_CODE>& collected, const VIEW_CODE& entry) {
    for (VIEW_CODE& present : collected) {
        if (present.code != entry.code) continue;
        for (int type : entry.dataTypes)
            if (std::find(present.dataTypes.begin(), present.dataTypes.end(), type) == present.dataTypes.end())
                present.dataTypes.push_back(type);
        return;
    }
    collected.push_back(entry);
}

void CCodeRouter::CollectTreeCodes(CTree* node, int rootFlag, std::vector<VIEW_CODE>& collected) {
    if (!node) return;
    if (!node->IsLeaf()) {
        CollectTreeCodes(node->m_pFirstChild.get(), rootFlag, collected);
        CollectTreeCodes(node->m_pSecondChild.get(), rootFlag, collected);
        return;
    }
    const int type = node->m_nPageViewType;
    if (!IsCollectedType(type)) return;
    if (rootFlag == 1 && (type == PageViewType::HistoryChart || type == PageViewType::QuoteBoard || type == PageViewType::TeletextForm || type == PageViewType::HongKongScreen)) return;
    if (IsQuoteListType(type) && node->m_bCodesCollected == 1) return;
    if (CViewOfCode* codes = CollectedCodes(*node))
        for (const VIEW_CODE& entry : codes->Codes()) AddToViewMap(collected, entry);
    if (type == PageViewType::RealTime || type == PageViewType::HistoryChart || type == PageViewType::Tick || type == PageViewType::TimeSharing || type == PageViewType::Intraday) node->m_bCodesCollected = 1;
}

int CCodeRouter::CollectViewCodes(CTree& node) {
    if (!g_AgentConnection.open || !g_bLoggedIn) return 0;
    CViewOfCode* codes = CollectedCodes(node);
    if (!codes) return 0;
    node.m_bCodesCollected = IsQuoteListType(node.m_nPageViewType) ? 0 : 1;
    std::vector<VIEW_CODE> collected = codes->Codes();
    return SendPageCodes(collected);
}

int CCodeRouter::CollectPageCodes(CTreeList& page) {
    if (!g_AgentConnection.open || !g_bLoggedIn || !page.m_pRoot) return 0;
    CTree& root = *page.m_pRoot;
    if (root.m_nZoom != 0 && !root.IsLeaf()) {
        CTree* active = SearchActive(&root);
        return active ? CollectViewCodes(*active) : 0;
    }
    // NOTE: a one-pane page's root is its own leaf, whose mark says it was
    // collected before; passed down as the root's flag it would drop the
    // page's chart from every later subscription. Only a split root's flag
    // is passed down.
    std::vector<VIEW_CODE> collected;
    CollectTreeCodes(&root, root.IsLeaf() ? 0 : root.m_bCodesCollected, collected);
    return SendPageCodes(collected);
}

int CCodeRouter::ResubscribeCodes() {
    AddStandingCodes();
    HistoryClient().RequestViewData(0);
    return m_Feed.SendQuoteCodes(g_CurrentViewOfCode.QuoteCodes());
}

LResult CCodeRouter::OnReSendNewTikCode(WParam wParam, LParam lParam) {
    if (wParam == 20 && lParam == 0) m_Feed.SendQuoteCodes(g_CurrentViewOfCode.QuoteCodes());
    return 1;
}

void CCodeRouter::CollectNodeCodes(const CChartNode& node) {
    // The node is one of this frame's pages' own, handed back by its view.
    if (CTreeList* page = m_Pages.FindPageNodeOfView(&node))
        ForEachNode(page->m_pRoot.get(), [&](CTree& each) {
            if (&each == &node) CollectViewCodes(each);
        });
}

void CCodeRouter::CollectRootCodes(const CChartNode& root) {
    if (CTreeList* page = m_Pages.PageOfRoot(root)) CollectPageCodes(*page);
}

void CCodeRouter::RequestChartHistory(CDrawGraphView& view, int mode) {
    // A chart in a real-time page registers with the page too, whose
    // collection then subscribes for both.
    view.RegisterHistoryNeeds(mode);
    if (mode == 0 || PageTypeOf(view) == 26) {
        view.ResubscribeCodes();
        return;
    }
    view.HoldEndOffsetForHistory(mode);
    RequestCodeHistory(view.Codes().GetFirst(), mode);
}

int CCodeRouter::RequestCodeHistory(const VIEW_CODE& entry, int mode) {
    if (!IsOnline() || entry.code.empty()) return 0;
    g_CurrentViewOfCode.SetViewCodes({entry});
    return HistoryClient().RequestViewData(mode == 1 ? 2 : 3);
}

void CCodeRouter::AddWatchedCode(const std::string& code) {
    const std::string trimmed(TrimRight(code));
    if (trimmed.empty()) return;
    if (std::find(m_WatchedCodes.begin(), m_WatchedCodes.end(), trimmed) == m_WatchedCodes.end())
        m_WatchedCodes.push_back(trimmed);
    // Like a shown code, a watched one is active, so its snapshot follows the feed.
    if (TheStore().GetCodeActive(trimmed) == 0) TheStore().SetCodeActive(trimmed, 1);
    if (g_CurrentViewOfCode.AddQuoteCode(trimmed) == 1) m_Feed.SendQuoteCodes(g_CurrentViewOfCode.QuoteCodes());
}

void CCodeRouter::AddWatchedCodesTo(CCurrentViewOfCode& codes) const {
    for (const std::string& code : m_WatchedCodes) codes.AddQuoteCode(code);
}

