#include "pages/DrawGraphDoc.h"

#include "feed/FeedFlags.h"

void CDrawGraphDoc::DispatchQuoteUpdate(int32_t kind, const FeedUpdateBlock* block) {
    ++dispatched_;
    lastKind_ = kind;
    lastCode_ = block ? std::string(block->Code()) : std::string();
}

void CDrawGraphDoc::AppendNewsTitles() {
    ++newsAppends_;
    g_bNewsArrived = false;
}
