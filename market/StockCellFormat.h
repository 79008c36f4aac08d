#pragma once
// The quote-list cell texts of an instrument, made from a copy of its quote
// snapshot: which value each QUOTE_FIELD_ID shows, when it is blank, and in
// which format. The lists only copy these texts; they never format a number.
#include <cstdint>

#include "market/Records.h"
#include "market/Stock.h"

// What the cells are made of, copied under the snapshot lock.
struct STOCK_CELL_SOURCE {
    tagQUOTE_SNAPSHOT snapshot{};
    int commodityType = 0;
    // The detail record's option block; commodity type 7 shows them.
    int64_t spotHolding = 0;
    char previousSettlement[32] = {};
};

// All 70 cells, the decimals, the direction mark and the type letter. The
// flag bits 3 keep `previousArrow` (the mark the block showed before).
STOCK_CELLS FormatStockCells(const STOCK_CELL_SOURCE& source, const char* previousArrow);
