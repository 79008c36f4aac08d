/*
 * Ties numeric column ids to their display titles and gives the smaller panels and lists title
 * tables of their own. An id is a direct index into QuoteFieldTitle, and FindQuoteFieldId goes the
 * other way, from text to id. In the other tables the index is only a position in that table, so
 * it must not be used as an id. TitleTexts copies a table of either sort into strings.
 */
#pragma once
// The fixed column titles of the quote lists, boards and tick lists (GBK).
// The index of QuoteFieldTitle is the QUOTE_FIELD_ID: the column id of every
// quote list and page template and the cell index of CStock. The blanks
// inside titles are part of them: a saved title matches only as written.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "market/Stock.h"

// Levels 4 and 5 were given ids far from levels 1 to 3, so a level cannot be added to a base id:
// FIELD_BID1 + 3 is 11, which is FIELD_ASK1, while FIELD_BID4 is 36.
enum QUOTE_FIELD_ID : int {
    FIELD_TIME = 0,
    FIELD_CODE = 1,
    FIELD_NAME = 2,
    FIELD_OPEN = 3,
    FIELD_HIGH = 4,
    FIELD_LOW = 5,
    FIELD_PREVIOUS_CLOSE = 6,
    FIELD_LATEST = 7,
    FIELD_BID1 = 8,
    FIELD_BID2 = 9,
    FIELD_BID3 = 10,
    FIELD_ASK1 = 11,
    FIELD_ASK2 = 12,
    FIELD_ASK3 = 13,
    FIELD_BID_VOLUME1 = 14,
    FIELD_BID_VOLUME2 = 15,
    FIELD_BID_VOLUME3 = 16,
    FIELD_ASK_VOLUME1 = 17,
    FIELD_ASK_VOLUME2 = 18,
    FIELD_ASK_VOLUME3 = 19,
    FIELD_CHANGE = 20,
    FIELD_CHANGE_PERCENT = 21,
    FIELD_VOLUME = 22,
    FIELD_TOTAL_VOLUME = 23,
    FIELD_AMOUNT = 24,
    FIELD_TOTAL_AMOUNT = 25,
    FIELD_ORDER_RATIO = 26,
    FIELD_BID_SHARE = 27,
    FIELD_INNER_VOLUME = 28,
    FIELD_OUTER_VOLUME = 29,
    FIELD_OPENED = 30,
    FIELD_CLOSED = 31,
    FIELD_AMPLITUDE = 32,
    FIELD_PREMIUM = 33,
    FIELD_SETTLEMENT = 34,
    FIELD_EXCHANGE = 35,
    FIELD_BID4 = 36,
    FIELD_BID5 = 37,
    FIELD_ASK4 = 38,
    FIELD_ASK5 = 39,
    FIELD_BID_VOLUME4 = 40,
    FIELD_BID_VOLUME5 = 41,
    FIELD_ASK_VOLUME4 = 42,
    FIELD_ASK_VOLUME5 = 43,
    FIELD_AVERAGE = 44,
    FIELD_BID_STEP = 45,
    FIELD_SOURCE = 46,
    FIELD_ASK_STEP = 47,
    FIELD_BUY = 48,
    FIELD_SELL = 49,
    FIELD_BOARD_RATE = 50,
    FIELD_BID_HIGH = 51,
    FIELD_BID_LOW = 52,
    FIELD_ASK_HIGH = 53,
    FIELD_ASK_LOW = 54,
    FIELD_CURRENCY_NAME = 55,
    FIELD_MIDDLE = 56,
    FIELD_LATEST_SOURCE = 57,
    FIELD_HIGH_SOURCE = 58,
    FIELD_LOW_SOURCE = 59,
    FIELD_OPEN_SOURCE = 60,
    FIELD_PREVIOUS_CLOSE_SOURCE = 61,
    FIELD_BID_HIGH_SOURCE = 62,
    FIELD_BID_LOW_SOURCE = 63,
    FIELD_ASK_HIGH_SOURCE = 64,
    FIELD_ASK_LOW_SOURCE = 65,
    FIELD_BUY_SOURCE = 66,
    FIELD_SELL_SOURCE = 67,
    FIELD_SPOT_HOLDING = 68,
    FIELD_PREVIOUS_SETTLEMENT = 69,
};

// The order must follow the enum: the third title of the fourth row has index 20, FIELD_CHANGE. A
// new id needs its title here and a matching kQuoteFieldCount, since missing entries would compile
// as null pointers and FindQuoteFieldId compares each one as text.
inline constexpr std::array<const char*, kQuoteFieldCount> QuoteFieldTitle = {
    "时间",          "代码",         "商品名称",     "开盘价",       "最高价",       "最低价",
    "昨收价",        "最新价",       "买价一",       "买价二",       "买价三",       "卖价一",
    "卖价二",        "卖价三",       "买量一",       "买量二",       "买量三",       "卖量一",
    "卖量二",        "卖量三",       "涨跌",         "涨跌幅",       "成交量",       "总成交量",
    "金额/持仓",     "总金额/总持仓", "委比",        "买卖气",       "内盘",         "外盘",
    "开仓",          "平仓",         "振幅",         "升贴水",       "结算价",       "交易所",
    "买价四",        "买价五",       "卖价四",       "卖价五",       "买量四",       "买量五",
    "卖量四",        "卖量五",       "均价",         "买价步长",     "商品来源",     "卖价步长",
    "买入",          "卖出",         "外汇牌价",     "买最高",       "买最低",       "卖最高",
    "卖最低",        "货币名称",     "中间价",       "最新价 来源",  "最高价 来源",  "最低价 来源",
    "开盘价 来源",   "昨收价 来源",  "买价最高 来源", "买价最低 来源", "卖价最高 来源", "卖价最低 来源",
    "买  入 来源",   "卖  出 来源",  "现货持仓",     "昨日结算",
};

// Each of these texts also stands in QuoteFieldTitle, so FindQuoteFieldId can resolve it; position
// 2 here, for instance, is id 48, FIELD_BUY.
inline constexpr std::array<const char*, 17> ForexListTitle = {
    "时间",   "商品名称", "买入",   "卖出",   "涨跌",   "最高价", "最低价", "开盘价", "昨收价",
    "涨跌幅", "振幅",     "最新价", "买最高", "买最低", "卖最高", "卖最低", "代码",
};

// The latest price sits at index 5 with the levels mirrored around it: bid n is at 5 - n and ask n
// at 5 + n, so ask 3 is at 8. Many of these are short forms that FindQuoteFieldId does not match.
inline constexpr std::array<const char*, 30> DepthBoardTitle = {
    "买五", "买四", "买三", "买二",   "买一", "最新",   "卖一",   "卖二",   "卖三",   "卖四",
    "卖五", "开盘", "最高", "最低",   "昨收", "涨跌",   "涨跌幅", "总量",   "持仓",   "总额",
    "内盘", "外盘", "开仓", "平仓",   "振幅", "升贴水", "结算价", "交易所", "昨结算", "持仓量",
};

// The ask comes before the bid here, at 1 and 2.
inline constexpr std::array<const char*, 9> QuotePanelTitle = {
    "最新", "卖一", "买一", "涨跌", "涨跌幅", "开盘", "昨收", "最高", "最低",
};

inline constexpr std::array<const char*, 2> TickListTitle = {"时间", "最新价"};

// The blanks inside the first two titles are part of the text, so a comparison must include them.
inline constexpr std::array<const char*, 14> BoardQuoteTitle = {
    "卖    盘", "买    盘", "最新", "昨结算", "涨跌", "涨跌幅", "开盘",
    "昨收",     "最高",     "最低", "总量",   "总额", "持仓",   "持仓量",
};

// The first two columns match TickListTitle; the volume is added at index 2.
inline constexpr std::array<const char*, 3> TickVolumeTitle = {"时间", "最新价", "成交量"};

inline constexpr std::array<const char*, 8> CompactPanelTitle = {
    "最新", "开盘", "涨跌", "涨跌幅", "最高", "最低", "昨收", "总量",
};

inline constexpr std::array<const char*, 2> TickListTitle2 = {"时间", "最新价"};

// The titles at 4, 6 and 7 do not occur in QuoteFieldTitle, so looking them up gives -1.
inline constexpr std::array<const char*, 8> TickDetailTitle = {
    "时间", "最新价", "成交量", "开仓", "持仓", "平仓", "开平仓", "成交金额",
};

// A title table as the texts a list or box shows.
template <size_t N>
std::vector<std::string> TitleTexts(const std::array<const char*, N>& table) {
    // Each pointer is read as NUL-terminated text and copied, so the caller may change the result
    // without touching the table; a null entry is not allowed.
    return std::vector<std::string>(table.begin(), table.end());
}

// The QUOTE_FIELD_ID of a column title: the first title that equals it
// exactly, searched from id 0; -1 when none does.
int FindQuoteFieldId(std::string_view title);
