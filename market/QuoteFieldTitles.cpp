/*
 * Finds a column's id by comparing title text, not pointers.
 */
#include "market/QuoteFieldTitles.h"

int FindQuoteFieldId(std::string_view title) {
    for (int id = 0; id < kQuoteFieldCount; ++id)
        if (title == QuoteFieldTitle[id]) return id;
    return -1;
}
