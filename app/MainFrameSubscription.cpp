// The subscription of what the shown page shows: the codes its views
// collect, with the tickers' and the alerts', sent to the agent.
#include "app/MainFrame.h"
#include "common/TextTrim.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "account/LoginState.h"
#include "app/AppServices.h"
#include "app/ChartPeriodCommands.h"
#include "app/LinkPageLists.h"
#include "chart/ChartSettings.h"
#include "chart/DrawGraphView.h"
#include "common/LogWriters.h"
#include "common/controls/PromptMessage.h"
#include "feed/AgentConnection.h"
#include "feed/CurrentViewOfCode.h"
#include "feed/FeedFlags.h"
#include "feed/FeedMessages.h"
#include "lists/MetalStockView.h"
#include "lists/MyStockView.h"
#include "market/AllCodeInfo.h"
#include "market/GB_ControlData.h"
#include "history/ToolOfNewHistoryServer.h"
#include "hkscreen/DlsFromView.h"
#include "hkscreen/KelmView.h"
#include "hkscreen/TQStockView.h"
#include "market/ManageHistoryData.h"
#include "market/StoreLinks.h"
#include "pages/ChartContainer.h"
#include "pages/ChartSidePanel.h"
#include "pages/ChildFrame.h"
#include "pages/PageTemplate.h"
#include "pages/RealTimeView.h"
#include "pages/TikView.h"
#include "pages/TimeView.h"
#include "pages/TextTemplate.h"
#include "pages/XGView.h"
#include "pages/Tree.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Text.h"
#include "platform/ui/Messages.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

std::vector<CMainFrame::ShownChart> CMainFrame::ShownPageCharts() const {
    std::vector<ShownChart> shown;
    if (!m_PageBook.ShownFrame()) return shown;
    for (CDrawGraphView* chart : m_PageBook.ShownFrame()->ChartViews())
        if (const CDrawViewInfo* info = chart->ViewInfo())
            shown.push_back({chart->Handle(), info->m_strCode, info->m_nCycle});
    // A trade-detail page takes its code's ticks for its tick list, the
    // community panel beside a chart for its own.
    ForEachNode(m_PageBook.ShownRoot(), [&](CTree& node) {
        Window* view = m_PageBook.ShownFrame()->ViewOf(&node);
        if (auto* page = dynamic_cast<CXGView*>(view))
            shown.push_back({page->Handle(), std::string(node.m_szCode, strnlen(node.m_szCode, 6)), DATATYPE_TICK});
        auto* container = dynamic_cast<CChartContainer*>(view);
        if (container && container->SidePanel() && node.DrawViewInfo())
            shown.push_back({container->SidePanel()->Handle(), node.DrawViewInfo()->m_strCode, DATATYPE_TICK, 1});
        // The Hong Kong screen reloads for its code's ticks and days.
        if (auto* screen = dynamic_cast<CKelmView*>(view); screen && node.DrawViewInfo())
            for (const int dataType : {DATATYPE_TICK, DATATYPE_DAY})
                shown.push_back({screen->Handle(), node.DrawViewInfo()->m_strCode, dataType});
    });
    return shown;
}

int CMainFrame::CollectActivePageCodes() {
    const int tabs = m_wndTabStatus.Tabs().GetItemCount();
    for (int i = 0; i < tabs && i < static_cast<int>(m_PageBook.Pages().size()); ++i)
        if (m_PageBook.Pages()[static_cast<size_t>(i)]->m_bIsSel == 1) return CollectPageCodes(*m_PageBook.Pages()[static_cast<size_t>(i)]);
    return 0;
}

namespace {

// The code list of the view a node shows, when its page collects it: null
// for a view of another class or one that is not built.
CViewOfCode* CollectedCodes(const CTree& node) {
    switch (node.m_nPageViewType) {
    case 2:
        if (auto* grid = dynamic_cast<CMyStockView*>(node.m_pView)) return &grid->RegisteredCodes();
        return nullptr;
    case 21: case 22:
        if (auto* grid = dynamic_cast<CMetalStockView*>(node.m_pView)) return &grid->RegisteredCodes();
        return nullptr;
    case 6: case 25: case 26:
        if (auto* chart = dynamic_cast<CDrawGraphView*>(node.m_pView)) return &chart->Codes();
        return nullptr;
    case 7:
        if (auto* detail = dynamic_cast<CXGView*>(node.m_pView)) return &detail->Codes();
        return nullptr;
    case 5: case 32:
        if (auto* page = dynamic_cast<CRealTimeView*>(node.m_pView)) return &page->Codes();
        return nullptr;
    case 18:
        if (auto* page = dynamic_cast<CTikView*>(node.m_pView)) return &page->Codes();
        return nullptr;
    case 19: case 31:
        if (auto* page = dynamic_cast<CTimeView*>(node.m_pView)) return &page->Codes();
        return nullptr;
    case 17:
        if (auto* screen = dynamic_cast<CKelmView*>(node.m_pView)) return &screen->Codes();
        return nullptr;
    case 9:
        if (auto* form = dynamic_cast<CDlsFromView*>(node.m_pView)) return &form->Codes();
        return nullptr;
    case 27:
        if (auto* list = dynamic_cast<CTQStockView*>(node.m_pView)) return &list->Codes();
        return nullptr;
    default: return nullptr;
    }
}

// The view types whose codes a page collects.
bool IsQuoteListType(int type) { return type == 2 || type == 21 || type == 22; }

// NOTE: the metals and oil lists (21, 22) are walked with the quote lists;
// left out, their rows would never be subscribed with the rest of the page.
bool IsCollectedType(int type) {
    constexpr int kCollected[] = {2, 5, 6, 7, 9, 17, 18, 19, 21, 22, 25, 26, 27};
    return std::find(std::begin(kCollected), std::end(kCollected), type) != std::end(kCollected);
}

}  // namespace

void CMainFrame::AddToViewMap(std::vector<VIEW_CODE>& collected, const VIEW_CODE& entry) {
    for (VIEW_CODE& present : collected) {
        if (present.code != entry.code) continue;
        for (int type : entry.dataTypes)
            if (std::find(present.dataTypes.begin(), present.dataTypes.end(), type) == present.dataTypes.end())
                present.dataTypes.push_back(type);
        return;
    }
    collected.push_back(entry);
}

void CMainFrame::CollectTreeCodes(CTree* node, int rootFlag, std::vector<VIEW_CODE>& collected) {
    if (!node) return;
    if (!node->IsLeaf()) {
        CollectTreeCodes(node->m_pFirstChild.get(), rootFlag, collected);
        CollectTreeCodes(node->m_pSecondChild.get(), rootFlag, collected);
        return;
    }
    const int type = node->m_nPageViewType;
    if (!IsCollectedType(type)) return;
    if (rootFlag == 1 && (type == 6 || type == 7 || type == 9 || type == 17)) return;
    if (IsQuoteListType(type) && node->m_bCodesCollected == 1) return;
    if (CViewOfCode* codes = CollectedCodes(*node))
        for (const VIEW_CODE& entry : codes->Codes()) AddToViewMap(collected, entry);
    if (type == 5 || type == 6 || type == 18 || type == 19) node->m_bCodesCollected = 1;
}

int CMainFrame::SendPageCodes(const std::vector<VIEW_CODE>& collected) {
    if (collected.empty()) return 0;
    g_CurrentViewOfCode.SetViewCodes(collected);
    AddWatchedCodesTo(g_CurrentViewOfCode);
    for (const tagALL_CODE_INFO* ticker : m_MarqueeCodes)
        if (ticker) g_CurrentViewOfCode.AddQuoteCode(
            std::string(TrimRight({ticker->m_szCode, strnlen(ticker->m_szCode, sizeof ticker->m_szCode)})));
    // The history client marks the shown codes active and queues their jobs.
    HistoryClient().RequestViewData(1);
    const std::vector<std::string> codes = g_CurrentViewOfCode.QuoteCodes();
    if (codes.empty() || !m_pSubscription) return 0;
    return m_pSubscription->SendNewTikCode(codes);
}

int CMainFrame::CollectViewCodes(CTree& node) {
    if (!g_AgentConnection.open || !g_bLoggedIn) return 0;
    CViewOfCode* codes = CollectedCodes(node);
    if (!codes) return 0;
    node.m_bCodesCollected = IsQuoteListType(node.m_nPageViewType) ? 0 : 1;
    std::vector<VIEW_CODE> collected = codes->Codes();
    return SendPageCodes(collected);
}

int CMainFrame::CollectPageCodes(CTreeList& page) {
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

int CMainFrame::ResubscribeCodes() {
    AddWatchedCodesTo(g_CurrentViewOfCode);
    for (const tagALL_CODE_INFO* ticker : m_MarqueeCodes)
        if (ticker) g_CurrentViewOfCode.AddQuoteCode(
            std::string(TrimRight({ticker->m_szCode, strnlen(ticker->m_szCode, sizeof ticker->m_szCode)})));
    HistoryClient().RequestViewData(0);
    const std::vector<std::string> codes = g_CurrentViewOfCode.QuoteCodes();
    if (codes.empty() || !m_pSubscription) return 0;
    return m_pSubscription->SendNewTikCode(codes);
}

LResult CMainFrame::OnReSendNewTikCode(WParam wParam, LParam lParam) {
    if (wParam == 20 && lParam == 0) {
        const std::vector<std::string> codes = g_CurrentViewOfCode.QuoteCodes();
        if (!codes.empty() && m_pSubscription) m_pSubscription->SendNewTikCode(codes);
    }
    return 1;
}

void CMainFrame::CollectNodeCodes(const CChartNode& node) {
    // The node is one of this frame's pages' own, handed back by its view.
    if (CTreeList* page = m_PageBook.FindPageNodeOfView(&node))
        ForEachNode(page->m_pRoot.get(), [&](CTree& each) {
            if (&each == &node) CollectViewCodes(each);
        });
}

void CMainFrame::CollectRootCodes(const CChartNode& root) {
    if (CTreeList* page = m_PageBook.PageOfRoot(root)) CollectPageCodes(*page);
}

void CMainFrame::ConnectPageServices() {
    // NOTE: a container's chart takes the chart commands of its page too.
    SetActiveChartSource([this] { return DrawingChart(); });
    SetDropNewestPageHistory([this] {
        if (CTreeList* page = m_PageBook.CurrentPageRecord()) page->PopBack();
    });
    // The button bar's Pen follows the shown page's root.
    m_wndDlgBar.SetPageNodeSource([this]() -> const CChartNode* { return m_PageBook.ShownRoot(); });
}

void CMainFrame::DisconnectPageServices() {
    SetActiveChartSource(nullptr);
    SetDropNewestPageHistory(nullptr);
    m_wndDlgBar.SetPageNodeSource(nullptr);
}
