#pragma once
// The one document of all pages: every page view registers here, and each
// arrived update is routed to the views that show it. Runs on the
// user-interface thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "feed/FeedMessages.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowHandle.h"

class CChartNode;
enum class DocumentEvent;
class PaneView;
namespace platform::ui {
class Window;
}

class CDrawGraphDoc {
public:
    // Reads the block; the block stays its sender's message's and is freed
    // with it. The views are walked in the order they came, each hearing
    // what it says it hears (`PaneView::HearsQuote`): charts, tick lists and
    // quote grids only on the shown page, tick lists only of trades, blank
    // views never; every other view hears every update.
    void DispatchQuoteUpdate(int32_t kind, const FeedUpdateBlock* block);
    void AppendNewsTitles();
    // Every news view rebuilds its list (only once the news is loaded; 0
    // when it is not), or takes `count` new history titles (-1: all).
    int ReloadNewsViews();
    int UpdateNewsViews(int count);

    // The main frame and its ticker codes, in pane order: an update of a
    // ticker code asks the frame to refresh that pane.
    void SetTickerFrame(platform::ui::WindowHandle frame, std::function<std::vector<std::string>()> tickerCodes);
    bool HasTickerCodes() const { return static_cast<bool>(tickerCodes_); }
    // A page view joins when its window is made and leaves before it goes.
    void AddView(PaneView& view);
    void RemoveView(platform::ui::WindowHandle view);
    // The alert list window hears every update of a subscribed instrument the
    // store knows, whether or not it is shown.
    void SetAlertWindow(platform::ui::WindowHandle window) { alertWindow_ = window; }
    bool HasAlertWindow() const { return static_cast<bool>(alertWindow_); }
    // Every chart view re-applies its page node and is repainted.
    void ReloadChartViews();
    // Every chart recomputes and recomposes in place (a new bar-price style).
    void RedrawChartViews();

    int DispatchedCount() const { return dispatched_; }
    int LastKind() const { return lastKind_; }
    const std::string& LastCode() const { return lastCode_; }
    int NewsAppendCount() const { return newsAppends_; }

    // The frame's marquee refresh (its number as the frame knows it).
    static constexpr uint32_t kMarqueeRefreshMessage = 0x1524;
    // Sent to every view when an economy file arrived; wParam is the feed's
    // number of the file (its date digits and its section digit).
    static constexpr uint32_t kEconomyFileMessage = 0x1532;
    // Sent to every view when a levels file arrived; wParam is the feed's
    // number of its instrument (1 EUR to 6 CAD).
    static constexpr uint32_t kLevelsFileMessage = 0x1533;
    // The value of a block that announces a finished batch of snapshots.
    static constexpr int32_t kSnapshotBatchValue = 30;
    // The update kind of that batch.
    static constexpr int32_t kSnapshotBatchKind = 2;

private:
    // After a batch of snapshots: the marquee refreshes whole, the quote
    // grids repaint whole; the views of one instrument's quotes hear nothing.
    void DispatchSnapshotBatch(int32_t kind);
    void PostTickerRefresh(std::string code) const;
    void SendToAlertWindow(int32_t kind) const;
    void SendToAllViews(uint32_t message, platform::ui::WParam wParam) const;
    void TellViews(DocumentEvent event, int count) const;

    int dispatched_ = 0;
    int lastKind_ = 0;
    std::string lastCode_;
    int newsAppends_ = 0;
    // A view is reached through its handle first: its window may be gone.
    struct Joined {
        platform::ui::WindowHandle handle;
        PaneView* view;  // Not owned: the window's own.
    };
    std::vector<Joined> views_;
    platform::ui::WindowHandle tickerFrame_;
    platform::ui::WindowHandle alertWindow_;
    std::function<std::vector<std::string>()> tickerCodes_;
};
