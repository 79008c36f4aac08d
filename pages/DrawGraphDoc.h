#pragma once
// The one document of all pages: it routes arrived data to the views that
// show it. FIXME: the page templates' views register here when they come;
// today the start chart is the one view.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "feed/FeedMessages.h"
#include "platform/ui/WindowHandle.h"

class CDrawGraphDoc {
public:
    // Reads the block; the block stays its sender's message's and is freed
    // with it. Every chart window is told of the update, but for chart views
    // of pages not shown; each keeps only its own code's.
    void DispatchQuoteUpdate(int32_t kind, const FeedUpdateBlock* block);
    void AppendNewsTitles();

    // The main frame and its ticker codes, in pane order: an update of a
    // ticker code asks the frame to refresh that pane.
    void SetTickerFrame(platform::ui::WindowHandle frame, std::function<std::vector<std::string>()> tickerCodes);
    bool HasTickerCodes() const { return static_cast<bool>(tickerCodes_); }
    void AddChartWindow(platform::ui::WindowHandle chart);
    void RemoveChartWindow(platform::ui::WindowHandle chart);
    // Every chart view re-applies its page node and is repainted.
    void ReloadChartViews();

    int DispatchedCount() const { return dispatched_; }
    int LastKind() const { return lastKind_; }
    const std::string& LastCode() const { return lastCode_; }
    int NewsAppendCount() const { return newsAppends_; }

    // The frame's marquee refresh (its number as the frame knows it).
    static constexpr uint32_t kMarqueeRefreshMessage = 0x1524;

private:
    void PostTickerRefresh(std::string code) const;

    int dispatched_ = 0;
    int lastKind_ = 0;
    std::string lastCode_;
    int newsAppends_ = 0;
    std::vector<platform::ui::WindowHandle> charts_;
    platform::ui::WindowHandle tickerFrame_;
    std::function<std::vector<std::string>()> tickerCodes_;
};
