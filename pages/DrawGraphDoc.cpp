#include "pages/DrawGraphDoc.h"

#include <algorithm>

#include "chart/ChartMessages.h"
#include "chart/PaneView.h"
#include "chart/TrainingMode.h"
#include "common/TextTrim.h"
#include "feed/FeedFlags.h"
#include "feed/FeedResults.h"
#include "feed/RecentTitleRing.h"
#include "pages/Tree.h"
#include "platform/ui/Messaging.h"
#include "platform/ui/Window.h"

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
    for (const Joined& joined : std::vector<Joined>(views_))
        if (IsWindow(joined.handle) && joined.view->HearsQuote(kind))
            SendMessage(joined.handle, WM_QUOTE_UPDATE, reinterpret_cast<WParam>(lastCode_.c_str()), kind);
    SendToAlertWindow(kind);
    PostTickerRefresh(lastCode_);
}

void CDrawGraphDoc::DispatchSnapshotBatch(int32_t kind) {
    if (kind == kSnapshotBatchKind && IsWindow(tickerFrame_)) PostMessage(tickerFrame_, kMarqueeRefreshMessage, 0, 0);
    for (const Joined& joined : std::vector<Joined>(views_)) {
        if (!IsWindow(joined.handle)) continue;
        switch (joined.view->TakesBatch()) {
        case BatchTaking::Repaints:
            if (kind == kSnapshotBatchKind) joined.view->PaneWindow().Invalidate(true);
            break;
        case BatchTaking::Ignores: break;
        case BatchTaking::Hears:
            if (joined.view->HearsQuote(kind))
                SendMessage(joined.handle, WM_QUOTE_UPDATE, reinterpret_cast<WParam>(lastCode_.c_str()), kind);
            break;
        }
    }
}

void CDrawGraphDoc::SendToAllViews(uint32_t message, WParam wParam) const {
    for (const Joined& joined : std::vector<Joined>(views_))
        if (IsWindow(joined.handle)) SendMessage(joined.handle, message, wParam, 0);
}

void CDrawGraphDoc::SendToAlertWindow(int32_t kind) const {
    // NOTE: the feed sends only subscribed codes and the alert list looks its
    // few alerts up by code first, so no store look-up is paid per update here.
    if (!IsWindow(alertWindow_) || lastCode_.empty()) return;
    SendMessage(alertWindow_, WM_QUOTE_UPDATE, reinterpret_cast<WParam>(lastCode_.c_str()), kind);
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
    const int live = RealTimeTitleStore().Count();
    if (live > 0) TellViews(DocumentEvent::LiveTitlesArrived, live);
    g_bNewsArrived = false;
}

int CDrawGraphDoc::ReloadNewsViews() {
    if (!g_bNewsLoaded) return 0;
    TellViews(DocumentEvent::TitlesReloaded, 0);
    return 1;
}

int CDrawGraphDoc::UpdateNewsViews(int count) {
    TellViews(DocumentEvent::TitlesAdded, count);
    return 1;
}

void CDrawGraphDoc::TellViews(DocumentEvent event, int count) const {
    for (const Joined& joined : std::vector<Joined>(views_))
        if (IsWindow(joined.handle)) joined.view->TakeDocumentEvent(event, count);
}

void CDrawGraphDoc::AddView(PaneView& view) {
    const WindowHandle handle = view.PaneWindow().Handle();
    if (std::none_of(views_.begin(), views_.end(), [handle](const Joined& joined) { return joined.handle == handle; }))
        views_.push_back({handle, &view});
}

void CDrawGraphDoc::RemoveView(WindowHandle view) {
    std::erase_if(views_, [view](const Joined& joined) { return joined.handle == view; });
}

void CDrawGraphDoc::RedrawChartViews() { TellViews(DocumentEvent::BarStyleChanged, 0); }

void CDrawGraphDoc::ReloadChartViews() { TellViews(DocumentEvent::NodesReloaded, 0); }
