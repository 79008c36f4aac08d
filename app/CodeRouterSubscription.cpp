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
#include "pages/PageViewType.h"
#include "chart/PaneView.h"
#include "common/FieldText.h"
#include "common/TextTrim.h"
#include "feed/AgentConnection.h"
#include "feed/CurrentViewOfCode.h"
#include "feed/FeedFlags.h"
#include "history/ToolOfNewHistoryServer.h"
#include "market/AllCodeInfo.h"
#include "market/ManageHistoryData.h"
#include "market/StoreLinks.h"
#include "pages/PageViews.h"
#include "pages/Tree.h"

using namespace platform::ui;

namespace {

PaneSubscription SubscriptionOf(int type) {
    const PageViewRow* row = PageViewRowOf(type);
    return row ? row->subscription : PaneSubscription::None;
}

// The code list of the view a node shows, when its page collects it: null
// for a type whose codes are never subscribed or a view that is not built.
CViewOfCode* CollectedCodes(const CTree& node) {
    if (SubscriptionOf(node.m_nPageViewType) == PaneSubscription::None || !node.m_pView) return nullptr;
    return node.m_pView->ShownCodes();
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
    const PageViewRow* row = PageViewRowOf(node->m_nPageViewType);
    if (!row || row->subscription == PaneSubscription::None || row->subscription == PaneSubscription::Alone) return;
    if (rootFlag == 1 && row->skippedUnderCollectedRoot) return;
    if (row->subscription == PaneSubscription::List && node->m_bCodesCollected == 1) return;
    if (CViewOfCode* codes = CollectedCodes(*node))
        for (const VIEW_CODE& entry : codes->Codes()) AddToViewMap(collected, entry);
    if (row->subscription == PaneSubscription::Once) node->m_bCodesCollected = 1;
}

int CCodeRouter::CollectViewCodes(CTree& node) {
    if (!g_AgentConnection.open || !g_bLoggedIn) return 0;
    CViewOfCode* codes = CollectedCodes(node);
    if (!codes) return 0;
    node.m_bCodesCollected = SubscriptionOf(node.m_nPageViewType) == PaneSubscription::List ? 0 : 1;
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

