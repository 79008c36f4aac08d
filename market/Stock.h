#pragma once
// The per-instrument cell texts: one ready-made text per quote field, the
// decimals, the direction mark, the quote type letter and the download state
// of the four base series. Every snapshot write hands the block the quote it
// is made of; the texts are formatted once, when a reader first asks after
// that write, so the feed's path never formats a number. The writer (one at
// a time: the store's snapshot gate keeps them apart) publishes the quote
// without a lock; the lists' readers share the block's lock, format what was
// published last and get copies.
//
// NOTE: the feed's writes leave the snapshot in the instrument's published
// copy, which the block then follows (its texts are made of that copy at the
// sequence count it had), so a frame copies the snapshot once, not twice. A
// write of the published copy that does not refresh the texts (the code
// books') first gives the block its own copy of the snapshot it follows, so
// the texts still show the quote of the last write that handed one over.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "market/Records.h"
#include "market/SeqLocked.h"

constexpr int kQuoteFieldCount = 70;
constexpr int kCellTextSize = 64;

// The download state of one base series.
struct CStockDLState {
    virtual ~CStockDLState() = default;
    uint8_t m_bLoaded = 0;
    int32_t m_nDataType = 0;
};

// The texts and values the formatter writes, as one block.
struct STOCK_CELLS {
    int16_t decimals = 0;
    char texts[kQuoteFieldCount][kCellTextSize] = {};
    char arrow[3] = {};
    char typeLetter = 0;
    uint8_t finalByte = 0;  // the snapshot byte after the flag byte
};

// What the cells are made of, copied under the snapshot lock.
struct STOCK_CELL_SOURCE {
    tagQUOTE_SNAPSHOT snapshot{};
    int commodityType = 0;
    // The detail record's option block; commodity type 7 shows them.
    int64_t spotHolding = 0;
    char previousSettlement[32] = {};
};

class CStock {
public:
    CStock();
    virtual ~CStock() = default;
    CStock(const CStock&) = delete;
    CStock& operator=(const CStock&) = delete;

    // The text of a quote field; nullopt for an id outside 0 to 69.
    std::optional<std::string> GetFieldText(int fieldId) const;
    // The text of the field whose title equals `title` exactly; "" when no
    // field has that title.
    std::string GetFieldTextByTitle(std::string_view title) const;
    int16_t GetDecimals() const;

    // The whole block as the last stored quote makes it.
    STOCK_CELLS CopyCells() const;
    // Takes the instrument's new quote: the arrow follows at once (in write
    // order), the texts and side fields when they are next read. One writer
    // at a time.
    void StoreSource(const STOCK_CELL_SOURCE& source);
    // The same from its parts, without a block in between: the feed hands one
    // over for every quote. `previousSettlement` (32 bytes) may be null.
    void StoreSource(const tagQUOTE_SNAPSHOT& snapshot, int commodityType, int64_t spotHolding,
                     const char* previousSettlement);
    // The same for the snapshot just stored in `published` (the instrument's
    // published copy, which outlives the block): the texts follow it.
    // `snapshot` is the one stored there.
    void StoreSourceFollowing(const SeqLocked<tagQUOTE_SNAPSHOT>& published, const tagQUOTE_SNAPSHOT& snapshot,
                              int commodityType, int64_t spotHolding, const char* previousSettlement);
    // Called by the writer before the followed copy takes a snapshot without
    // its texts: the block keeps the snapshot its texts are made of.
    void KeepFollowedSnapshot();

    int16_t m_nFlashTime = 0;   // user-interface thread only
    CStockDLState m_DLState[4];  // data types 0, 1, 6 and 12

private:
    // The stored quote with the arrow its write left; while `followed` is
    // set, the snapshot is the one `followed` held at `followedSequence`.
    struct PublishedSource {
        STOCK_CELL_SOURCE source;
        char arrow[3];
        uint32_t followedSequence;
        const SeqLocked<tagQUOTE_SNAPSHOT>* followed;
    };
    // The last stored quote, its snapshot taken from the followed copy.
    PublishedSource LoadSource() const;
    // The writer's side of a store: the arrow and what follows the snapshot
    // into m_writing.
    void WriteTail(uint8_t flag, int commodityType, int64_t spotHolding, const char* previousSettlement);
    // Formats the texts of the last stored quote if no reader has yet; under
    // m_lock.
    void FormatIfStale() const;

    mutable std::mutex m_lock;  // the readers'
    mutable STOCK_CELLS m_cells;
    mutable uint32_t m_formattedSequence = 0;
    SeqLocked<PublishedSource> m_published;
    char m_arrow[3] = {};  // the writer's
    // The writer's block for the next store, kept so that a store neither
    // clears nor builds one on the stack; it holds what the last store left
    // after the snapshot, and its snapshot only while the block keeps one.
    PublishedSource m_writing{};
};
