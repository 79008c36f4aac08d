#pragma once
// The quote-list cell texts of an instrument, made from a copy of its quote
// snapshot: which value each QUOTE_FIELD_ID shows, when it is blank, and in
// which format. The lists only copy these texts; the cell block makes them
// once per quote, when the quote is first read.
#include <cstdint>

#include "market/Records.h"
#include "market/Stock.h"

// All 70 cells and the side fields. The flag bits 3 keep `previousArrow`
// (the mark the block showed before).
STOCK_CELLS FormatStockCells(const STOCK_CELL_SOURCE& source, const char* previousArrow);

// Only the side fields: decimals, type letter, final byte and direction mark;
// flag bits 3 leave the mark `cells` holds.
void WriteStockSideFields(const tagQUOTE_SNAPSHOT& snapshot, STOCK_CELLS& cells);

// The direction mark of a quote's flag byte into `arrow` (3 bytes): up, down
// or blank; flag bits 3 leave the mark it holds.
void WriteDirectionArrow(uint8_t flag, char* arrow);
