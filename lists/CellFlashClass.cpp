/*
 * Decides whether an update of one kind touches a given field, using one text of
 * semicolon-separated field ids for each kind.
 */
#include "lists/CellFlashClass.h"

#include <string>

namespace {

struct FlashClassEntry {
    int kind;
    std::string_view fields;
};

constexpr FlashClassEntry kFlashClasses[] = {
    {FLASH_TRADE, ";0;7;8;11;20;21;22;23;24;25;48;49;69;"},
    {FLASH_DAY_PRICES, ";3;4;5;6;"},
    {FLASH_BID_ASK1, ";8;11;14;17;48;49;"},
    {FLASH_BID_ASK23, ";9;10;12;13;15;16;18;19;25;"},
    {FLASH_BID_ASK45, ";36;37;38;39;40;41;42;43;"},
    {FLASH_TOTALS, ";23;25;"},
    {FLASH_SETTLEMENT, ";34;44;"},
    {FLASH_SNAPSHOT, ";0;3;4;5;6;7;8;9;10;12;13;11;22;23;24;25;"},
    {FLASH_DEPTH, ";9;10;12;13;36;37;38;39;"},
    {FLASH_SPOT_HOLDING, ";68;"},
    {FLASH_PREVIOUS_SETTLEMENT, ";69;"},
};

// NOTE: commodities of type 3 trade on their bid and ask, so their last price
// moves with the first level.
constexpr std::string_view kBidAskOfType3 = ";7;8;11;14;17;48;49;";

}  // namespace

std::string_view FlashFieldsOf(int kind) {
    for (const FlashClassEntry& entry : kFlashClasses)
        if (entry.kind == kind) return entry.fields;
    // No id can be found in the empty text, so a kind without a row repaints nothing.
    return {};
}

bool FlashRepaintsField(int kind, int fieldId, int commodityType) {
    // This kind has no row in the table, so it must be answered before the lookup.
    if (kind == FLASH_EVERY_COLUMN) return true;
    const std::string_view fields =
        kind == FLASH_BID_ASK1 && commodityType == 3 ? kBidAskOfType3 : FlashFieldsOf(kind);
    // With its semicolons, field 3 is found in ";3;4;5;6;" but not in ";23;25;".
    const std::string needle = ";" + std::to_string(fieldId) + ";";
    return fields.find(needle) != std::string_view::npos;
}
