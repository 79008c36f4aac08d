#pragma once
// Which quote fields an update of a kind repaints in a quote grid's row.
#include <string_view>

// The update kinds that repaint cells, by the feed's numbers.
enum CELL_FLASH_CLASS : int {
    FLASH_TRADE = 1,
    FLASH_DAY_PRICES = 14,
    FLASH_BID_ASK1 = 15,
    FLASH_BID_ASK23 = 16,
    FLASH_BID_ASK45 = 17,
    FLASH_TOTALS = 18,
    FLASH_SETTLEMENT = 19,
    FLASH_SNAPSHOT = 20,
    FLASH_DEPTH = 21,
    FLASH_EVERY_COLUMN = 22,
    FLASH_SPOT_HOLDING = 23,
    FLASH_PREVIOUS_SETTLEMENT = 24,
};

// The class's field ids, each between ';' (";0;7;"); empty for a kind
// that repaints nothing.
std::string_view FlashFieldsOf(int kind);
// Whether a column of the field takes part in a flash of the kind; class 15
// also repaints the last price of a commodity of type 3.
bool FlashRepaintsField(int kind, int fieldId, int commodityType);
