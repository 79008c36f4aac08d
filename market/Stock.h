#pragma once
// The per-instrument cell texts: one ready-made text per quote field, the
// decimals, the direction mark, the quote type letter and the download state
// of the four base series. The formatter writes the cells on the thread that
// stored a snapshot while the lists read them on the user-interface thread,
// so the cells are only reached through copies taken under the block's lock.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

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
};

class CStock {
public:
    CStock();
    virtual ~CStock() = default;
    CStock(const CStock&) = delete;
    CStock& operator=(const CStock&) = delete;

    // The text of a quote field; nullopt for an id outside 0 to 69.
    std::optional<std::string> GetFieldText(int fieldId) const;
    int16_t GetDecimals() const;

    // The whole block as the formatter last stored it.
    STOCK_CELLS CopyCells() const;
    // Replaces the block; every cell keeps its last byte NUL.
    void StoreCells(const STOCK_CELLS& cells);

    int16_t m_nFlashTime = 0;   // user-interface thread only
    CStockDLState m_DLState[4];  // data types 0, 1, 6 and 12

private:
    mutable std::mutex m_lock;
    STOCK_CELLS m_cells;
};
