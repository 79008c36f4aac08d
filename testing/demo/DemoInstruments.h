#pragma once
// The instruments of the demo market and where their walks start: a level a
// trader recognises for the kind (an index in the thousands, a currency pair
// near one, copper in tens of thousands of yuan a ton).
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "testing/demo/DemoMarket.h"

class CManageHistoryData;

// The level in the instrument's own units: by the code (trailing blanks
// aside), else by the product (the letters before the first digit of a
// futures contract), else by the commodity type of the code book.
double DemoPriceLevel(std::string_view code, int commodityType);
// The same in units of the last decimal, as the feed carries prices.
int64_t DemoPriceUnits(std::string_view code, int commodityType, int decimals);

// From the store's code books: `firstCode` first when the store has it (the
// terminal's start chart), then up to `perExchange` codes of each exchange,
// so that every kind of instrument moves; each at its level.
std::vector<DemoInstrument> ChooseDemoInstruments(CManageHistoryData& store, std::string_view firstCode,
                                                  size_t perExchange);

// The Hong Kong goods of the code books: the instruments of exchange 23
// ("HKEX") of commodity type 7, the only ones the feed's Hong Kong records
// reach, each at its level; those already `chosen` are left out.
constexpr int kHongKongExchangeId = 23;
constexpr int kHongKongRecordType = 7;
std::vector<DemoInstrument> ChooseHongKongGoods(CManageHistoryData& store, const std::vector<DemoInstrument>& chosen);

// The instruments of a list of codes each followed by a comma (the TQ
// screen's setup.ini [TQSTOCK] StockCode) that the store knows, each at its
// level; those already `chosen` are left out.
std::vector<DemoInstrument> ChooseListedCodes(CManageHistoryData& store, std::string_view codes,
                                              const std::vector<DemoInstrument>& chosen);
