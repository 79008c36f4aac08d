#pragma once
// The one document of all pages: it routes arrived data to the views that
// show it. FIXME: no view exists yet; it counts what reached it and drops it.
#include <cstdint>
#include <string>

#include "feed/FeedMessages.h"

class CDrawGraphDoc {
public:
    // Reads the block; the block stays its sender's message's and is freed with it.
    void DispatchQuoteUpdate(int32_t kind, const FeedUpdateBlock* block);
    void AppendNewsTitles();

    int DispatchedCount() const { return dispatched_; }
    int LastKind() const { return lastKind_; }
    const std::string& LastCode() const { return lastCode_; }
    int NewsAppendCount() const { return newsAppends_; }

private:
    int dispatched_ = 0;
    int lastKind_ = 0;
    std::string lastCode_;
    int newsAppends_ = 0;
};
