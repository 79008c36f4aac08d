#pragma once
// The TQ screen's page (its root's view type is the TQ root): its code lists of setup.ini
// [TQSTOCK], the instrument its charts open on, and the fixed sizes its
// cells are first made with.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CTree;
struct tagALL_CODE_INFO;

// The two code lists of the TQ code list: "默认" and "自选".
struct TQCodeLists {
    std::vector<std::string> stockCodes;
    std::vector<std::string> customCodes;
};

// The codes of a [TQSTOCK] value: every piece a comma ends, empty pieces
// included; the piece after the last comma is dropped, and a value whose
// first character is a comma gives none.
std::vector<std::string> TQCodesOf(std::string_view value);
// setup.ini [TQSTOCK] `key`, at most 1,023 characters.
std::string TQSetupValue(std::string_view key);
// Empties the stock codes, then reads StockCode into them and appends the
// self-selected code list (LoadCustomCodes) to the custom codes.
void LoadTQCodeLists(TQCodeLists& lists);
// StockCode's text before its first comma; empty without one.
std::string GetFirstTQStockCode();
// The store's entry of the first TQ code; null when the store has none.
tagALL_CODE_INFO* FindTQInstrument();

bool IsTQCellType(int pageViewType);
// The size a TQ cell of `pageViewType` is first made with along the split
// (a height in two rows, a width in two columns); nullopt for other types.
// `height` is the page's client height.
std::optional<int> TQFirstPaneSize(int pageViewType, bool rows, int height);
// The least width a TQ cell of `pageViewType` keeps as the first of two
// columns: the web cell's page needs room; nullopt for the others.
std::optional<int> TQFirstPaneMinimum(int pageViewType, bool rows);

// Gives a TQ chart cell (time-sharing or day chart) the TQ instrument on its
// cycle: the time-sharing day or the day bars. False for another node or
// an instrument the store does not know.
bool LoadTQChartData(CTree& node, const tagALL_CODE_INFO& instrument);
