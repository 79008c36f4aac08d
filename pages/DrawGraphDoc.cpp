#include "pages/DrawGraphDoc.h"

#include <algorithm>

#include "chart/ChartMessages.h"
#include "chart/DrawGraphView.h"
#include "chart/TrainingMode.h"
#include "common/TextTrim.h"
#include "feed/FeedFlags.h"
#include "feed/FeedResults.h"
#include "feed/RecentTitleRing.h"
#include "lists/MyStockView.h"
#include "pages/BlankView.h"
#include "pages/NewForm.h"
#include "pages/NewsPane.h"
#include "pages/NewsView4.h"
#include "pages/TikListView.h"
#include "pages/TodayView.h"
#include "pages/Tree.h"
#include "pages/XGView.h"
#include "platform/ui/Messaging.h"

using namespace platform::ui;

void CDrawGraphDoc::DispatchQuoteUpdate(int32_t kind, const FeedUpdateBlock* block) {
    ++dispatched_;
    lastKind_ = kind;
    lastCode_ = block ? std::string(block->Code()) : std::string();
    if (!block) return;
    if (kind == kUpdateEconomyFile || kind == kUpdateSupportResistance) {
        SendToAllViews(kind == kUpdateEconomyFile ? kEconomyFileMessage : kLevelsFileMessage,
                       static_cast<WParam>(block->Value()));
        return;
    }
    // NOTE: a snapshot batch (value 30) carries no code and has its own path.
    if (lastCode_.empty() && block->Value() != kSnapshotBatchValue) return;
    // NOTE: while a chart trains, no view hears the market; the alert list
    // and the ticker still do.
    if (g_bTrainMode) {
        SendToAlertWindow(kind);
        PostTickerRefresh(lastCode_);
        return;
    }
    if (lastCode_.empty()) return DispatchSnapshotBatch(kind);
    // NOTE: the walk visits every view; a view whose window is gone is passed
    // over, not the end of the walk, so the views after it still hear.
    for (const WindowHandle handle : std::vector<WindowHandle>(views_)) {
        Window* view = IsWindow(handle) ? Window::FromHandle(handle) : nullptr;
        if (view && Hears(*view, kind))
            SendMessage(handle, WM_QUOTE_UPDATE, reinterpret_cast<WParam>(lastCode_.c_str()), kind);
    }
    SendToAlertWindow(kind);
    PostTickerRefresh(lastCode_);
}

void CDrawGraphDoc::DispatchSnapshotBatch(int32_t kind) {
    if (kind == kSnapshotBatchKind && IsWindow(tickerFrame_)) PostMessage(tickerFrame_, kMarqueeRefreshMessage, 0, 0);
    for (const WindowHandle handle : std::vector<WindowHandle>(views_)) {
        Window* view = IsWindow(handle) ? Window::FromHandle(handle) : nullptr;
        if (!view) continue;
        if (dynamic_cast<CMyStockView*>(view)) {
            if (kind == kSnapshotBatchKind) view->Invalidate(true);
            continue;
        }
        // The views of one instrument's quotes take nothing from a batch
        // that names none.
        if (dynamic_cast<CDrawGraphView*>(view) || dynamic_cast<CNewForm*>(view) || dynamic_cast<CTikListView*>(view) ||
            dynamic_cast<CTodayView*>(view))
            continue;
        if (Hears(*view, kind)) SendMessage(handle, WM_QUOTE_UPDATE, reinterpret_cast<WParam>(lastCode_.c_str()), kind);
    }
}

void CDrawGraphDoc::SendToAllViews(uint32_t message, WParam wParam) const {
    for (const WindowHandle handle : std::vector<WindowHandle>(views_))
        if (IsWindow(handle)) SendMessage(handle, message, wParam, 0);
}

void CDrawGraphDoc::SendToAlertWindow(int32_t kind) const {
    // NOTE: the feed sends only subscribed codes and the alert list looks its
    // few alerts up by code first, so no store look-up is paid per update here.
    if (!IsWindow(alertWindow_) || lastCode_.empty()) return;
    SendMessage(alertWindow_, WM_QUOTE_UPDATE, reinterpret_cast<WParam>(lastCode_.c_str()), kind);
}

bool CDrawGraphDoc::Hears(Window& view, int32_t kind) const {
    // NOTE: a container hears nothing itself: its board and list are views of their own.
    if (dynamic_cast<CBlankView*>(&view) || dynamic_cast<CXGView*>(&view)) return false;
    if (auto* board = dynamic_cast<CNewForm*>(&view)) return board->IsOnShownPage();
    if (auto* today = dynamic_cast<CTodayView*>(&view)) return IsShown(today->Node());
    if (auto* ticks = dynamic_cast<CTikListView*>(&view)) return kind == kUpdateNewPrice && IsShown(ticks->Node());
    if (auto* chart = dynamic_cast<CDrawGraphView*>(&view)) return IsShown(chart->Node());
    // Only the grids of the shown page flash.
    if (auto* grid = dynamic_cast<CMyStockView*>(&view)) return IsShown(grid->Node());
    return true;
}

// Without the frame's test every page counts as shown.
bool CDrawGraphDoc::IsShown(const CChartNode* node) {
    const ChartServices& services = TheChartServices();
    return node && (!services.isOnShownPage || services.isOnShownPage(*node));
}

void CDrawGraphDoc::PostTickerRefresh(std::string code) const {
    if (!tickerCodes_ || !IsWindow(tickerFrame_)) return;
    // NOTE: the feed pads codes with blanks; ticker codes have none.
    code.resize(TrimRight(code).size());
    const std::vector<std::string> tickers = tickerCodes_();
    for (size_t pane = 0; pane < tickers.size() && pane < 3; ++pane)
        if (tickers[pane] == code) {
            PostMessage(tickerFrame_, kMarqueeRefreshMessage, static_cast<WParam>(pane + 1), 0);
            return;
        }
}

void CDrawGraphDoc::SetTickerFrame(WindowHandle frame, std::function<std::vector<std::string>()> tickerCodes) {
    tickerFrame_ = frame;
    tickerCodes_ = std::move(tickerCodes);
}

void CDrawGraphDoc::AppendNewsTitles() {
    ++newsAppends_;
    // Each compact list takes the newest live title only.
    const int live = RealTimeTitleStore().Count();
    for (const WindowHandle handle : views_) {
        auto* list = IsWindow(handle) ? dynamic_cast<CNewsView4*>(Window::FromHandle(handle)) : nullptr;
        if (!list || live <= 0) continue;
        // NOTE: the mark follows the rows put at its head, not the titles of
        // its categories: a repeated notice of the head title adds no row.
        const size_t rows = list->Entries().size();
        list->BuildTitleList(live - 1, live);
        if (list->Entries().size() > rows) list->ShiftSelection(static_cast<int>(list->Entries().size() - rows));
        if (list->IsVisible()) list->Invalidate(false);
    }
    if (live > 0)
        for (CNewsPane* news : NewsPanes()) {
            news->BuildTitleList(live - 1, live);
            if (!news->IsArticleMode() && news->IsOnShownPage()) news->Redraw();
        }
    g_bNewsArrived = false;
}

std::vector<CNewsPane*> CDrawGraphDoc::NewsPanes() const {
    std::vector<CNewsPane*> panes;
    for (const WindowHandle handle : views_)
        if (auto* pane = IsWindow(handle) ? dynamic_cast<CNewsPane*>(Window::FromHandle(handle)) : nullptr)
            panes.push_back(pane);
    return panes;
}

int CDrawGraphDoc::ReloadNewsViews() {
    if (!g_bNewsLoaded) return 0;
    for (CNewsPane* news : NewsPanes()) {
        news->ReloadTitles();
        if (news->IsOnShownPage()) news->Redraw();
    }
    return 1;
}

int CDrawGraphDoc::UpdateNewsViews(int count) {
    for (CNewsPane* news : NewsPanes()) {
        news->AddTitle(count);
        if (news->IsOnShownPage()) news->Redraw();
    }
    return 1;
}

void CDrawGraphDoc::AddView(WindowHandle view) {
    if (std::find(views_.begin(), views_.end(), view) == views_.end()) views_.push_back(view);
}

void CDrawGraphDoc::RemoveView(WindowHandle view) { std::erase(views_, view); }

void CDrawGraphDoc::RedrawChartViews() {
    for (const WindowHandle handle : views_)
        if (auto* view = IsWindow(handle) ? dynamic_cast<CDrawGraphView*>(Window::FromHandle(handle)) : nullptr)
            view->RedrawForBarStyle();
}

void CDrawGraphDoc::ReloadChartViews() {
    for (const WindowHandle handle : views_) {
        auto* view = IsWindow(handle) ? dynamic_cast<CDrawGraphView*>(Window::FromHandle(handle)) : nullptr;
        if (!view || !view->Node()) continue;
        view->OnInitial(view->Node());
        view->Invalidate(true);
    }
}
