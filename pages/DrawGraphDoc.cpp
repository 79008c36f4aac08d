#include "pages/DrawGraphDoc.h"

#include <algorithm>

#include "chart/ChartMessages.h"
#include "chart/DrawGraphView.h"
#include "common/TextTrim.h"
#include "feed/FeedFlags.h"
#include "lists/MyStockView.h"
#include "pages/BlankView.h"
#include "pages/TikListView.h"
#include "pages/Tree.h"
#include "platform/ui/Messaging.h"

using namespace platform::ui;

namespace {

// A chart view of a page that is not shown: it hears no updates.
bool IsHiddenChart(const CDrawGraphView& chart) {
    const ChartServices& services = TheChartServices();
    return services.isOnShownPage && !services.isOnShownPage(chart);
}

}  // namespace

void CDrawGraphDoc::DispatchQuoteUpdate(int32_t kind, const FeedUpdateBlock* block) {
    ++dispatched_;
    lastKind_ = kind;
    lastCode_ = block ? std::string(block->Code()) : std::string();
    if (!block) return;
    // NOTE: a snapshot batch (value 30) carries no code and has its own path.
    if (lastCode_.empty() && block->Value() != kSnapshotBatchValue) return;
    // NOTE: the walk visits every view; a view whose window is gone is passed
    // over, not the end of the walk, so the views after it still hear.
    for (const WindowHandle handle : std::vector<WindowHandle>(views_)) {
        Window* view = IsWindow(handle) ? Window::FromHandle(handle) : nullptr;
        if (view && Hears(*view, kind))
            SendMessage(handle, WM_QUOTE_UPDATE, reinterpret_cast<WParam>(lastCode_.c_str()), kind);
    }
    PostTickerRefresh(lastCode_);
}

bool CDrawGraphDoc::Hears(Window& view, int32_t kind) const {
    if (dynamic_cast<CBlankView*>(&view)) return false;
    if (auto* ticks = dynamic_cast<CTikListView*>(&view)) return kind == kUpdateNewPrice && IsShown(ticks->Node());
    if (auto* chart = dynamic_cast<CDrawGraphView*>(&view)) return !IsHiddenChart(*chart);
    // Only the grids of the shown page flash.
    if (auto* grid = dynamic_cast<CMyStockView*>(&view)) return IsShown(grid->Node());
    return true;
}

bool CDrawGraphDoc::IsShown(const CChartNode* node) const { return node && (!isShown_ || isShown_(*node)); }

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
    g_bNewsArrived = false;
}

void CDrawGraphDoc::AddView(WindowHandle view) {
    if (std::find(views_.begin(), views_.end(), view) == views_.end()) views_.push_back(view);
}

void CDrawGraphDoc::RemoveView(WindowHandle view) { std::erase(views_, view); }

void CDrawGraphDoc::ReloadChartViews() {
    for (const WindowHandle handle : views_) {
        auto* view = IsWindow(handle) ? dynamic_cast<CDrawGraphView*>(Window::FromHandle(handle)) : nullptr;
        if (!view || !view->Node()) continue;
        view->OnInitial(view->Node());
        view->Invalidate(true);
    }
}
