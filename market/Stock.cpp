#include "market/Stock.h"

#include <cstddef>
#include <cstring>
#include <thread>

#include "market/QuoteFieldTitles.h"
#include "market/StockCellFormat.h"

CStock::CStock() {
    const int32_t baseTypes[4] = {0, 1, 6, 12};
    for (int i = 0; i < 4; ++i) m_DLState[i].m_nDataType = baseTypes[i];
}

std::optional<std::string> CStock::GetFieldText(int fieldId) const {
    if (fieldId < 0 || fieldId >= kQuoteFieldCount) return std::nullopt;
    std::lock_guard lock(m_lock);
    FormatIfStale();
    return std::string(m_cells.texts[fieldId]);
}

std::string CStock::GetFieldTextByTitle(std::string_view title) const {
    return GetFieldText(FindQuoteFieldId(title)).value_or("");
}

int16_t CStock::GetDecimals() const { return static_cast<int8_t>(LoadSource().source.snapshot.decimals); }

STOCK_CELLS CStock::CopyCells() const {
    std::lock_guard lock(m_lock);
    FormatIfStale();
    return m_cells;
}

void CStock::StoreSource(const STOCK_CELL_SOURCE& source) {
    StoreSource(source.snapshot, source.commodityType, source.spotHolding, source.previousSettlement);
}

void CStock::WriteTail(uint8_t flag, int commodityType, int64_t spotHolding, const char* previousSettlement) {
    STOCK_CELL_SOURCE& source = m_writing.source;
    source.commodityType = commodityType;
    source.spotHolding = spotHolding;
    if (previousSettlement)
        std::memcpy(source.previousSettlement, previousSettlement, sizeof source.previousSettlement);
    else
        std::memset(source.previousSettlement, 0, sizeof source.previousSettlement);
    // The arrow of flag bits 3 is the one the previous quote left, so it is
    // settled now, in write order, and never by a later read.
    WriteDirectionArrow(flag, m_arrow);
    std::memcpy(m_writing.arrow, m_arrow, sizeof m_arrow);
}

void CStock::StoreSource(const tagQUOTE_SNAPSHOT& snapshot, int commodityType, int64_t spotHolding,
                         const char* previousSettlement) {
    WriteTail(snapshot.flag, commodityType, spotHolding, previousSettlement);
    m_writing.followed = nullptr;
    // NOTE: the snapshot goes from where it lies into the published words;
    // the kept block gives only what follows it.
    static_assert(offsetof(PublishedSource, source) == 0 && offsetof(STOCK_CELL_SOURCE, snapshot) == 0);
    m_published.StoreWithHead<sizeof(tagQUOTE_SNAPSHOT)>(&snapshot, m_writing);
}

void CStock::StoreSourceFollowing(const SeqLocked<tagQUOTE_SNAPSHOT>& published, const tagQUOTE_SNAPSHOT& snapshot,
                                  int commodityType, int64_t spotHolding, const char* previousSettlement) {
    WriteTail(snapshot.flag, commodityType, spotHolding, previousSettlement);
    m_writing.followed = &published;
    m_writing.followedSequence = published.Sequence();
    // Only the words from the one the snapshot ends in: the snapshot's own
    // are not read while the block follows.
    constexpr size_t kFirstTailWord = sizeof(tagQUOTE_SNAPSHOT) / 8;
    m_published.StoreFrom<kFirstTailWord>(m_writing);
}

void CStock::KeepFollowedSnapshot() {
    if (!m_writing.followed) return;
    const SeqLocked<tagQUOTE_SNAPSHOT>& followed = *m_writing.followed;
    m_writing.followed = nullptr;
    // NOTE: every write of the followed copy comes here first or hands the
    // block a new quote, so the copy still holds the snapshot of the texts.
    followed.Load(m_writing.source.snapshot);
    m_published.Store(m_writing);
}

CStock::PublishedSource CStock::LoadSource() const {
    PublishedSource published;
    for (int attempt = 0;; ++attempt) {
        m_published.Load(published);
        if (!published.followed) return published;
        // The followed copy at the count it had when the block took its
        // quote; past it, the block has a newer quote or its own snapshot.
        if (published.followed->LoadWithSequence(published.source.snapshot) == published.followedSequence)
            return published;
        if (attempt > 64) std::this_thread::yield();
    }
}

void CStock::FormatIfStale() const {
    const uint32_t sequence = m_published.Sequence();
    if (sequence == m_formattedSequence) return;
    // The copy may be newer than `sequence`; then the next read formats again.
    const PublishedSource published = LoadSource();
    m_cells = FormatStockCells(published.source, published.arrow);
    m_formattedSequence = sequence;
}
