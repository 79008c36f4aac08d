#include "pages/DrawGraphDoc.h"

#include <algorithm>

#include "chart/ChartMessages.h"
#include "chart/DrawGraphView.h"
#include "common/TextTrim.h"
#include "feed/FeedFlags.h"
#include "platform/ui/Messaging.h"

using namespace platform::ui;

namespace {

// A chart view of a page that is not shown: it hears no updates.
bool IsHiddenChart(WindowHandle chart) {
    const auto* view = dynamic_cast<const CDrawGraphView*>(Window::FromHandle(chart));
    const ChartServices& services = TheChartServices();
    return view && services.isOnShownPage && !services.isOnShownPage(*view);
}

}  // namespace

void CDrawGraphDoc::DispatchQuoteUpdate(int32_t kind, const FeedUpdateBlock* block) {
    ++dispatched_;
    lastKind_ = kind;
    lastCode_ = block ? std::string(block->Code()) : std::string();
    if (!block) return;
    for (const WindowHandle chart : charts_)
        if (IsWindow(chart) && !IsHiddenChart(chart))
            SendMessage(chart, WM_QUOTE_UPDATE, reinterpret_cast<WParam>(lastCode_.c_str()), kind);
    PostTickerRefresh(lastCode_);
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
    g_bNewsArrived = false;
}

void CDrawGraphDoc::AddChartWindow(WindowHandle chart) {
    if (std::find(charts_.begin(), charts_.end(), chart) == charts_.end()) charts_.push_back(chart);
}

void CDrawGraphDoc::RemoveChartWindow(WindowHandle chart) { std::erase(charts_, chart); }

void CDrawGraphDoc::ReloadChartViews() {
    for (const WindowHandle chart : charts_) {
        auto* view = dynamic_cast<CDrawGraphView*>(Window::FromHandle(chart));
        if (!view || !view->Node()) continue;
        view->OnInitial(view->Node());
        view->Invalidate(true);
    }
}
