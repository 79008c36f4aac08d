/*
 * Holds the fixed captions as constant pointer tables that do no work of their own; a reader picks
 * a table, then an entry by position, so an entry's place matters as much as its text. Including
 * the header gives these const objects external linkage, which they would otherwise lack.
 */
#include "hkscreen/HKFieldTitles.h"

namespace hk_titles {

const FullTable kShareTitles = {"升跌(%)", "开市",    "前收市",   "成交量",   "成交额",    "最高",
                                "最低",    "均价",    "IEP/IEV",  "差价",     "单位/货币", "52周高低",
                                "30日高低", "10日平均", "50日平均", "14日RSI",  "市盈率",    "周息率",
                                "每股盈利", "每股派息", "股本/市值", "宗数",     "股数/宗",   "金额/宗"};
// Entries 0 to 15 match the share table; only 16 to 23 depend on the kind of instrument.
const FullTable kWarrantTitles = {"升跌(%)", "开市",    "前收市",   "成交量",    "成交额",    "最高",
                                  "最低",    "均价",    "IEP/IEV",  "差价",      "单位/货币", "52周高低",
                                  "30日高低", "10日平均", "50日平均", "14日RSI",   "溢价/对冲", "杠杆比率",
                                  "有效杠杆", "引伸波幅", "换股比率", "街货量",    "行使价",    "类型/到期"};
// The tail is ordered differently from the warrant table: "行使价" is entry 21 here but 22 there.
const FullTable kRecallTitles = {"升跌(%)", "开市",    "前收市",   "成交量",   "成交额",    "最高",
                                 "最低",    "均价",    "IEP/IEV",  "差价",     "单位/货币", "52周高低",
                                 "30日高低", "10日平均", "50日平均", "14日RSI",  "溢价",      "杠杆比率",
                                 "内在值",  "兑换比率", "街货量",   "行使价",   "回收价",    "类型/到期"};
// The empty strings are spelled out because a shorter initializer would still compile and leave
// null pointers.
const ShortTable kShareShortTitles = {"升跌(%)",  "开市/前收", "成交量/额", "最高/最低", "52周高低", "30日高低",
                                      "PE/周息率", "股本/市值", "盈利/派息", "", "", "", "", "", "", "", "", "", "",
                                      "", "", "", "", ""};
const ShortTable kWarrantShortTitles = {"升跌(%)",  "开市/前收", "成交量/额", "最高/最低", "溢价/对冲", "有效杠杆",
                                        "引伸波幅", "兑换/街货", "行使/到期", "", "", "", "", "", "", "", "", "", "",
                                        "", "", "", "", ""};
// The five blanks are as wide as "行使/" in GBK, 2+2+1 bytes, so "到期" sits under a pair's second
// half.
const ShortTable kRecallShortTitles = {"升跌(%)",  "开市/前收", "成交量/额", "最高/最低", "溢价/内在", "杠杆比率",
                                       "兑换/街货", "行使/回收", "     到期", "", "", "", "", "", "", "", "", "", "",
                                       "", "", "", "", ""};
// Averages start at 3 and changes at 10 with the same periods, so 50 days is 7 and 14.
const std::array<const char*, kIndicatorCount> kIndicatorTitles = {
    "RSI(10)",  "RSI(14)",  "RSI(20)",  "5日均价",  "10日均价",  "20日均价",  "30日均价",  "50日均价", "120日均价",
    "250日均价", "5日涨幅", "10日涨幅", "20日涨幅", "30日涨幅", "50日涨幅", "120日涨幅", "250日涨幅"};

const char* const kSellTitle = "卖出";
const char* const kBuyTitle = "买入";
const char* const kRatioTitle = "买卖比率:";
const std::array<const char*, 5> kChartTabTitles = {"分时图", "Tick图", "技术指标", "历史数据", "个股新闻"};
const std::array<const char*, 4> kChartLabels = {"价", "量", "总量", "市盈率"};
const char* const kLinkedTitle = "关联品种";

}  // namespace hk_titles
