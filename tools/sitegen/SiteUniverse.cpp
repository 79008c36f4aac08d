/*
 * Builds the exchanges and instruments that the site files are written from, and the
 * daylight-saving windows that go with them. The data sits in two hard-coded tables: mainland
 * futures, listed by product, and the other markets, listed instrument by instrument.
 * BuildSiteUniverse converts both to SiteExchange, futures first. FromFuturesTable expands each
 * product into a continuous contract and dated contracts counted from the base month, while
 * FromListedTable copies its rows and fills gaps from the exchange's defaults. The tables refer to
 * the session strings at the top, so those strings must be initialised before BuildSiteUniverse
 * runs; a call from another file's static initialiser could come too early.
 */
#include "tools/sitegen/SiteUniverse.h"

#include <algorithm>
#include <cstdio>

namespace {

// Chinese futures: the night session is listed first, because the trading
// day it belongs to begins with it.
const std::string kFuturesDay = "09:00-10:15|10:30-11:30|13:30-15:00";
// Built at start-up from kFuturesDay, which therefore has to stay above it: strings in one file
// are initialised from top to bottom. The result is
// "21:00-23:00|09:00-10:15|10:30-11:30|13:30-15:00".
const std::string kNightTo2300 = "21:00-23:00|" + kFuturesDay;
// The night range ends on the next calendar day, so its end time is smaller than its start. The
// same holds for the other ranges that run past midnight.
const std::string kNightTo0100 = "21:00-01:00|" + kFuturesDay;
const std::string kNightTo0230 = "21:00-02:30|" + kFuturesDay;
const std::string kFinancialIndex = "09:30-11:30|13:00-15:00";
// Closes a quarter of an hour later than the index futures, which is why the CFFE products do not
// share one string.
const std::string kFinancialBond = "09:30-11:30|13:00-15:15";
const std::string kGoldExchangeDay = "09:00-11:30|13:30-15:30";
// The night part opens at 20:00 and has to agree with the "20:00:00" night start of the SGE row,
// as nothing derives one from the other.
const std::string kGoldExchange = "20:00-02:30|" + kGoldExchangeDay;
const std::string kHongKongStocks = "09:30-12:00|13:00-16:00";
// Also lists the evening range first. Its 17:15 start is repeated as the night start of the HKFE
// row, so change both together.
const std::string kHongKongFutures = "17:15-03:00|09:15-12:00|13:00-16:30";
// The same hours as kFinancialIndex today, but used by the SHSE and SZSE tables, so a change to
// one leaves the other alone.
const std::string kMainlandIndex = "09:30-11:30|13:00-15:00";
// Round-the-clock markets, written in winter time; zones A and B move them
// an hour earlier inside their daylight-saving windows.
const std::string kForex = "06:00-05:59";
// Runs 23 hours, from 07:00 to 06:00 the next day, with the hour from 06:00 to 07:00 closed.
const std::string kAmericanFutures = "07:00-06:00";
// A 22-hour range ending at 07:00 the next day. The two London strings go with zone letter B, the
// American and spot metal ones with zone letter A.
const std::string kLondonEnergy = "09:00-07:00";
const std::string kLondonMetals = "09:00-03:00";
const std::string kSpotMetals = "07:00-06:00";

// Commodity types the store and the lists tell apart.
constexpr int kHongKongStock = 0;
// These numbers are written as they are into the eleventh field of each instrument line, so
// renumbering one changes the files and not just this code.
constexpr int kMainlandFutures = 1;
// Serves as the default type of SHSE and SZSE, and as a per-row override for the three indices
// inside the HKEX table, whose default is the stock type.
constexpr int kIndex = 2;
constexpr int kForexQuote = 3;
constexpr int kSpotMetal = 4;
constexpr int kForeignFutures = 5;
constexpr int kGoldExchangeContract = 6;
// The default type of HKFE, and also the type given to the two HKEX rows that have goods data.
constexpr int kHongKongFuture = 7;

// Selects how ContractSuffix writes the delivery year in a contract code. Contract names are not
// affected: NameSuffix uses two year digits for both styles.
enum class ContractCode {
    ProductYearMonth,      // cu2701
    ProductOneDigitYear,   // SR701
};

// One row of the futures tables, from which AddFuturesProduct makes four instruments. The code,
// name and initials are prefixes that get a suffix per contract. Initials are not unique, for
// example zn and sn both have "HX", so they cannot serve as a key.
struct FuturesProduct {
    const char* code;
    const char* name;
    const char* initials;
    int decimals;
    // A reference, not a copy, so it must be bound to one of the strings at the top of the file. A
    // literal here would create a temporary that is gone by the time the row is read.
    const std::string& sessions;
    std::vector<int> months;  // delivery months; empty means every month
};

// An exchange whose instruments are generated from products. The products carry their own
// sessions, because night hours differ within one exchange.
struct FuturesExchange {
    const char* code;
    const char* name;
    int id;
    // Null for an exchange without a night session; FromFuturesTable turns it into an empty
    // string, and the exchange is then left out of NightExchange.ini. It applies to the exchange
    // as a whole, even if products such as jd and lh trade by day only.
    const char* nightStart;
    ContractCode contractCode;
    std::vector<FuturesProduct> products;
};

// One fixed instrument. The last two members have defaults, so most rows stop after the decimals.
// A row that overrides the sessions has to write the commodity type first, with -1 to keep the
// exchange's own, as AU100G does.
struct ListedInstrument {
    const char* code;
    const char* shortName;
    const char* fullName;  // null: the short name
    const char* initials;
    int decimals;
    int commodityType = -1;                  // -1: the exchange's
    const std::string* sessions = nullptr;   // null: the exchange's
};

// An exchange whose instruments are listed one by one. Its sessions and commodity type are
// defaults that a row may override, whereas the zone letter applies to each of its instruments
// without exception.
struct ListedExchange {
    const char* code;
    const char* name;
    int id;
    const char* nightStart;
    // Bound to a string at the top of the file, under the same lifetime rule as the sessions of
    // FuturesProduct.
    const std::string& sessions;
    int commodityType;
    // A and B have a window in SiteDaylightZones. Z has none there, so the hours of an exchange
    // marked Z stay the same all year.
    char zoneLetter;
    std::vector<ListedInstrument> instruments;
};

// Empty on purpose: NextContractMonths takes an empty list as "no filter", so this is not the same
// as a product without deliveries.
const std::vector<int> kEveryMonth = {};
// The month lists are copied into each product row. Their values have to lie between 1 and 12 to
// match a calendar month; their order does not matter, since they are only searched.
const std::vector<int> kJanMayOct = {1, 5, 10};
const std::vector<int> kJanMaySep = {1, 5, 9};
const std::vector<int> kEvenMonths = {2, 4, 6, 8, 10, 12};
const std::vector<int> kQuarterMonths = {3, 6, 9, 12};

// Builds the tables anew on each call and returns them by value. The rows keep pointing to the
// session strings of this file, which outlive them. The order of exchanges and products here
// becomes the order in the generated files, and each id must be used once across both tables.
std::vector<FuturesExchange> FuturesExchanges() {
    return {
        {"SHFE", "上海期货", 6, "21:00:00", ContractCode::ProductYearMonth,
         {
             {"cu", "沪铜", "HT", 0, kNightTo0100, kEveryMonth},
             {"al", "沪铝", "HL", 0, kNightTo0100, kEveryMonth},
             {"zn", "沪锌", "HX", 0, kNightTo0100, kEveryMonth},
             {"pb", "沪铅", "HQ", 0, kNightTo0100, kEveryMonth},
             {"ni", "沪镍", "HN", 0, kNightTo0100, kEveryMonth},
             {"sn", "沪锡", "HX", 0, kNightTo0100, kEveryMonth},
             {"ao", "氧化铝", "YHL", 0, kNightTo0100, kEveryMonth},
             {"au", "沪金", "HJ", 2, kNightTo0230, kEvenMonths},
             {"ag", "沪银", "HY", 0, kNightTo0230, kEvenMonths},
             {"rb", "螺纹钢", "LWG", 0, kNightTo2300, kJanMayOct},
             {"hc", "热轧卷板", "RZJB", 0, kNightTo2300, kJanMayOct},
             {"ss", "不锈钢", "BXG", 0, kNightTo0100, kEveryMonth},
             {"fu", "燃料油", "RLY", 0, kNightTo2300, kJanMaySep},
             {"bu", "石油沥青", "SYLQ", 0, kNightTo2300, kQuarterMonths},
             {"ru", "天然橡胶", "TRXJ", 0, kNightTo2300, kJanMaySep},
             {"br", "丁二烯橡胶", "DEXXJ", 0, kNightTo2300, kEveryMonth},
             {"sp", "纸浆", "ZJ", 0, kNightTo2300, kJanMaySep},
         }},
        {"INE", "上海能源", 10, "21:00:00", ContractCode::ProductYearMonth,
         {
             {"sc", "原油", "YY", 1, kNightTo0230, kEveryMonth},
             {"lu", "低硫燃料油", "DLRLY", 0, kNightTo2300, kJanMaySep},
             {"nr", "20号胶", "20HJ", 0, kNightTo2300, kEveryMonth},
             {"bc", "国际铜", "GJT", 0, kNightTo0100, kEveryMonth},
             {"ec", "集运欧线", "JYOX", 1, kFuturesDay, kEvenMonths},
         }},
        {"DCE", "大连商品", 7, "21:00:00", ContractCode::ProductYearMonth,
         {
             {"m", "豆粕", "DP", 0, kNightTo2300, kJanMaySep},
             {"y", "豆油", "DY", 0, kNightTo2300, kJanMaySep},
             {"a", "豆一", "DY", 0, kNightTo2300, kJanMaySep},
             {"b", "豆二", "DE", 0, kNightTo2300, kJanMaySep},
             {"p", "棕榈油", "ZLY", 0, kNightTo2300, kJanMaySep},
             {"c", "玉米", "YM", 0, kNightTo2300, kJanMaySep},
             {"cs", "玉米淀粉", "YMDF", 0, kNightTo2300, kJanMaySep},
             {"jd", "鸡蛋", "JD", 0, kFuturesDay, kJanMaySep},
             {"lh", "生猪", "SZ", 0, kFuturesDay, {1, 3, 5, 7, 9, 11}},
             {"l", "塑料", "SL", 0, kNightTo2300, kJanMaySep},
             {"v", "聚氯乙烯", "JLYX", 0, kNightTo2300, kJanMaySep},
             {"pp", "聚丙烯", "JBX", 0, kNightTo2300, kJanMaySep},
             {"eg", "乙二醇", "YEC", 0, kNightTo2300, kJanMaySep},
             {"eb", "苯乙烯", "BYX", 0, kNightTo2300, kEveryMonth},
             {"pg", "液化石油气", "YHSYQ", 0, kNightTo2300, kEveryMonth},
             {"j", "焦炭", "JT", 1, kNightTo2300, kJanMaySep},
             {"jm", "焦煤", "JM", 1, kNightTo2300, kJanMaySep},
             {"i", "铁矿石", "TKS", 1, kNightTo2300, kJanMaySep},
         }},
        {"CZCE", "郑州商品", 8, "21:00:00", ContractCode::ProductOneDigitYear,
         {
             {"SR", "白糖", "BT", 0, kNightTo2300, kJanMaySep},
             {"CF", "棉花", "MH", 0, kNightTo2300, kJanMaySep},
             {"TA", "PTA", "PTA", 0, kNightTo2300, kJanMaySep},
             {"MA", "甲醇", "JC", 0, kNightTo2300, kJanMaySep},
             {"FG", "玻璃", "BL", 0, kNightTo2300, kJanMaySep},
             {"SA", "纯碱", "CJ", 0, kNightTo2300, kJanMaySep},
             {"RM", "菜粕", "CP", 0, kNightTo2300, kJanMaySep},
             {"OI", "菜油", "CY", 0, kNightTo2300, kJanMaySep},
             {"PF", "短纤", "DX", 0, kNightTo2300, kJanMaySep},
             {"SH", "烧碱", "SJ", 0, kNightTo2300, kJanMaySep},
             {"PX", "对二甲苯", "DEJB", 0, kNightTo2300, kJanMaySep},
             {"AP", "苹果", "PG", 0, kFuturesDay, kJanMayOct},
             {"CJ", "红枣", "HZ", 0, kFuturesDay, kJanMaySep},
             {"UR", "尿素", "NS", 0, kFuturesDay, kJanMaySep},
             {"SF", "硅铁", "GT", 0, kFuturesDay, kJanMaySep},
             {"SM", "锰硅", "MG", 0, kFuturesDay, kJanMaySep},
             {"PK", "花生", "HS", 0, kFuturesDay, {1, 4, 10}},
         }},
        {"CFFE", "中国金融", 9, nullptr, ContractCode::ProductYearMonth,
         {
             {"IF", "沪深300股指", "HS300GZ", 1, kFinancialIndex, kEveryMonth},
             {"IH", "上证50股指", "SZ50GZ", 1, kFinancialIndex, kEveryMonth},
             {"IC", "中证500股指", "ZZ500GZ", 1, kFinancialIndex, kEveryMonth},
             {"IM", "中证1000股指", "ZZ1000GZ", 1, kFinancialIndex, kEveryMonth},
             {"TS", "二年期国债", "ENQGZ", 3, kFinancialBond, kQuarterMonths},
             {"TF", "五年期国债", "WNQGZ", 3, kFinancialBond, kQuarterMonths},
             {"T", "十年期国债", "SNQGZ", 3, kFinancialBond, kQuarterMonths},
             {"TL", "三十年国债", "SSNGZ", 2, kFinancialBond, kQuarterMonths},
         }},
        {"GFEX", "广州期货", 11, nullptr, ContractCode::ProductYearMonth,
         {
             {"si", "工业硅", "GYG", 0, kFuturesDay, kJanMaySep},
             {"lc", "碳酸锂", "TSL", 0, kFuturesDay, kEveryMonth},
             {"ps", "多晶硅", "DJG", 0, kFuturesDay, kJanMaySep},
         }},
    };
}

// The counterpart of FuturesExchanges for instruments with fixed codes, which do not depend on the
// base month. In the AU100G row, -1 keeps the exchange's type 6 and the pointer replaces the
// sessions with the day-only string, so that bar has no 20:00 session. A null full name repeats
// the short name. The four-blank code of the first forex table is intended: it leads to the file
// CODE/WH.DAT.
std::vector<ListedExchange> ListedExchanges() {
    return {
        {"SGE", "上海黄金", 12, "20:00:00", kGoldExchange, kGoldExchangeContract, 'Z',
         {
             {"AUTD", "黄金延期", nullptr, "HJYQ", 2},
             {"MAUTD", "迷你黄金延期", nullptr, "MNHJYQ", 2},
             {"AGTD", "白银延期", nullptr, "BYYQ", 0},
             {"AU9999", "黄金9999", nullptr, "HJ9999", 2},
             {"AU9995", "黄金9995", nullptr, "HJ9995", 2},
             {"AU100G", "黄金100克", nullptr, "HJ100K", 2, -1, &kGoldExchangeDay},
             {"PT9995", "铂金9995", nullptr, "BJ9995", 2, -1, &kGoldExchangeDay},
         }},
        {"HKEX", "香港证券", 23, nullptr, kHongKongStocks, kHongKongStock, 'Z',
         {
             {"HSKI", "恒生指数", nullptr, "HSZS", 2, kIndex},
             {"HSCEI", "国企指数", nullptr, "GQZS", 2, kIndex},
             {"HSTECH", "恒生科技指数", nullptr, "HSKJZS", 2, kIndex},
             {"00001", "长和", nullptr, "CH", 3},
             {"00002", "中电控股", nullptr, "ZDKG", 3},
             {"00003", "香港中华煤气", nullptr, "XGZHMQ", 3},
             {"00005", "汇丰控股", nullptr, "HFKG", 3},
             {"00006", "电能实业", nullptr, "DNSY", 3},
             {"00011", "恒生银行", nullptr, "HSYH", 3},
             {"00012", "恒基地产", nullptr, "HJDC", 3},
             {"00016", "新鸿基地产", nullptr, "XHJDC", 3},
             {"00017", "新世界发展", nullptr, "XSJFZ", 3},
             {"00019", "太古股份公司A", nullptr, "TGGFGSA", 3},
             {"00027", "银河娱乐", nullptr, "YHYL", 3},
             {"00066", "港铁公司", nullptr, "GTGS", 3},
             {"00101", "恒隆地产", nullptr, "HLDC", 3},
             {"00175", "吉利汽车", nullptr, "JLQC", 3},
             {"00267", "中信股份", nullptr, "ZXGF", 3},
             {"00288", "万洲国际", nullptr, "WZGJ", 3},
             {"00291", "华润啤酒", nullptr, "HRPJ", 3},
             {"00386", "中国石油化工股份", nullptr, "ZGSYHGGF", 3},
             {"00388", "香港交易所", nullptr, "XGJYS", 3},
             {"00669", "创科实业", nullptr, "CKSY", 3},
             {"00688", "中国海外发展", nullptr, "ZGHWFZ", 3},
             {"00700", "腾讯控股", nullptr, "TXKG", 3},
             {"00762", "中国联通", nullptr, "ZGLT", 3},
             {"00823", "领展房产基金", nullptr, "LZFCJJ", 3},
             {"00857", "中国石油股份", nullptr, "ZGSYGF", 3},
             {"00883", "中国海洋石油", nullptr, "ZGHYSY", 3},
             {"00939", "建设银行", nullptr, "JSYH", 3},
             {"00941", "中国移动", nullptr, "ZGYD", 3},
             {"00968", "信义光能", nullptr, "XYGN", 3},
             {"00981", "中芯国际", nullptr, "ZXGJ", 3},
             {"00992", "联想集团", nullptr, "LXJT", 3},
             {"01024", "快手-W", nullptr, "KSW", 3},
             {"01038", "长江基建集团", nullptr, "CJJJJT", 3},
             {"01044", "恒安国际", nullptr, "HAGJ", 3},
             {"01088", "中国神华", nullptr, "ZGSH", 3},
             {"01093", "石药集团", nullptr, "SYJT", 3},
             {"01109", "华润置地", nullptr, "HRZD", 3},
             {"01113", "长实集团", nullptr, "CSJT", 3},
             {"01177", "中国生物制药", nullptr, "ZGSWZY", 3},
             {"01211", "比亚迪股份", nullptr, "BYDGF", 3},
             {"01299", "友邦保险", nullptr, "YBBX", 3},
             {"01398", "工商银行", nullptr, "GSYH", 3},
             {"01810", "小米集团-W", nullptr, "XMJTW", 3},
             {"01928", "金沙中国有限公司", nullptr, "JSZGYXGS", 3},
             {"01997", "九龙仓置业", nullptr, "JLCZY", 3},
             {"02020", "安踏体育", nullptr, "ATTY", 3},
             {"02269", "药明生物", nullptr, "YMSW", 3},
             {"02313", "申洲国际", nullptr, "SZGJ", 3},
             {"02318", "中国平安", nullptr, "ZGPA", 3},
             {"02319", "蒙牛乳业", nullptr, "MNRY", 3},
             {"02331", "李宁", nullptr, "LN", 3},
             {"02382", "舜宇光学科技", nullptr, "SYGXKJ", 3},
             {"02388", "中银香港", nullptr, "ZYXG", 3},
             {"02628", "中国人寿", nullptr, "ZGRS", 3},
             {"03328", "交通银行", nullptr, "JTYH", 3},
             {"03690", "美团-W", nullptr, "MTW", 3},
             {"03988", "中国银行", nullptr, "ZGYH", 3},
             {"06862", "海底捞", nullptr, "HDL", 3},
             {"09618", "京东集团-SW", nullptr, "JDJTSW", 3},
             {"09988", "阿里巴巴-SW", nullptr, "ALBBSW", 3},
             {"09999", "网易-S", nullptr, "WYS", 3},
             // NOTE: the feed's Hong Kong records reach instruments of commodity
             // type 7 only, so the two with goods data (CODE\rtrpt032.dat) have it.
             {"02800", "盈富基金", nullptr, "YFJJ", 3, kHongKongFuture},
             {"27001", "盈富认购", nullptr, "YFRG", 3, kHongKongFuture},
         }},
        {"HKFE", "香港期货", 24, "17:15:00", kHongKongFutures, kHongKongFuture, 'Z',
         {
             {"HSI", "恒指期货", nullptr, "HZQH", 0},
             {"MHI", "小型恒指", nullptr, "XXHZ", 0},
             {"HHI", "国企指数期货", nullptr, "GQZSQH", 0},
             {"MCH", "小型国企指数", nullptr, "XXGQZS", 0},
             {"HTI", "恒生科技期货", nullptr, "HSKJQH", 0},
         }},
        {"SHSE", "上海证券", 1, nullptr, kMainlandIndex, kIndex, 'Z',
         {
             {"000001", "上证指数", nullptr, "SZZS", 2},
             {"000016", "上证50", nullptr, "SZ50", 2},
             {"000300", "沪深300", nullptr, "HS300", 2},
         }},
        {"SZSE", "深圳证券", 2, nullptr, kMainlandIndex, kIndex, 'Z',
         {
             {"9901", "深证成指", nullptr, "SZCZ", 2},
             {"399006", "创业板指", nullptr, "CYBZ", 2},
         }},
        {"NYMX", "纽约商品", 30, nullptr, kAmericanFutures, kForeignFutures, 'A',
         {
             {"CL", "美原油", "WTI原油连续", "MYY", 2},
             {"NG", "美天然气", "NYMEX天然气连续", "MTRQ", 3},
             {"HO", "美取暖油", "NYMEX取暖油连续", "MQNY", 4},
             {"RBOB", "美汽油", "NYMEX汽油连续", "MQY", 4},
         }},
        {"COMX", "纽约金属", 31, nullptr, kAmericanFutures, kForeignFutures, 'A',
         {
             {"GC", "纽约金", "COMEX黄金连续", "NYJ", 1},
             {"SI", "纽约银", "COMEX白银连续", "NYY", 3},
             {"HG", "纽约铜", "COMEX铜连续", "NYT", 4},
             {"PL", "纽约铂金", "NYMEX铂金连续", "NYBJ", 1},
             {"PA", "纽约钯金", "NYMEX钯金连续", "NYBJ", 1},
         }},
        {"IPE", "伦敦洲际", 32, nullptr, kLondonEnergy, kForeignFutures, 'B',
         {
             {"BRN", "布伦特原油", "ICE布伦特原油连续", "BLTYY", 2},
             {"GOIL", "伦敦柴油", "ICE柴油连续", "LDCY", 2},
         }},
        {"LME", "伦敦金属", 33, nullptr, kLondonMetals, kForeignFutures, 'B',
         {
             {"LMCU", "伦铜", "LME三月铜", "LT", 2},
             {"LMAL", "伦铝", "LME三月铝", "LL", 2},
             {"LMZN", "伦锌", "LME三月锌", "LX", 2},
             {"LMPB", "伦铅", "LME三月铅", "LQ", 2},
             {"LMNI", "伦镍", "LME三月镍", "LN", 2},
             {"LMSN", "伦锡", "LME三月锡", "LX", 2},
         }},
        {"GJS", "贵金属", 41, nullptr, kSpotMetals, kSpotMetal, 'A',
         {
             {"XAU", "现货黄金", "伦敦现货黄金", "XHHJ", 2},
             {"XAG", "现货白银", "伦敦现货白银", "XHBY", 3},
             {"XPT", "现货铂金", "伦敦现货铂金", "XHBJ", 2},
             {"XPD", "现货钯金", "伦敦现货钯金", "XHBJ", 2},
         }},
        // Exchange ids 71 ('G'), 98 ('b'), 99 ('c') and 85 ('U') select the
        // forex displays of the quote lists: ask tails and bank sources.
        {"    ", "外汇直盘", 71, nullptr, kForex, kForexQuote, 'Z',
         {
             {"EURUSD", "欧元美元", "欧元兑美元", "OYMY", 4},
             {"GBPUSD", "英镑美元", "英镑兑美元", "YBMY", 4},
             {"AUDUSD", "澳元美元", "澳元兑美元", "AYMY", 4},
             {"NZDUSD", "纽元美元", "纽元兑美元", "NYMY", 4},
             {"USDJPY", "美元日元", "美元兑日元", "MYRY", 2},
             {"USDCHF", "美元瑞郎", "美元兑瑞郎", "MYRL", 4},
             {"USDCAD", "美元加元", "美元兑加元", "MYJY", 4},
             {"USDHKD", "美元港元", "美元兑港元", "MYGY", 4},
             {"USDSGD", "美元新元", "美元兑新加坡元", "MYXY", 4},
             {"USDCNY", "美元人民币", "美元兑人民币", "MYRMB", 4},
             {"USDCNH", "美元离岸人民币", "美元兑离岸人民币", "MYLARMB", 4},
             {"USDX", "美元指数", nullptr, "MYZS", 2},
         }},
        {"WHJC", "交叉汇率", 98, nullptr, kForex, kForexQuote, 'Z',
         {
             {"EURJPY", "欧元日元", "欧元兑日元", "OYRY", 2},
             {"EURGBP", "欧元英镑", "欧元兑英镑", "OYYB", 4},
             {"EURCHF", "欧元瑞郎", "欧元兑瑞郎", "OYRL", 4},
             {"EURAUD", "欧元澳元", "欧元兑澳元", "OYAY", 4},
             {"EURCAD", "欧元加元", "欧元兑加元", "OYJY", 4},
             {"GBPJPY", "英镑日元", "英镑兑日元", "YBRY", 2},
             {"GBPCHF", "英镑瑞郎", "英镑兑瑞郎", "YBRL", 4},
             {"AUDJPY", "澳元日元", "澳元兑日元", "AYRY", 2},
             {"AUDNZD", "澳元纽元", "澳元兑纽元", "AYNY", 4},
             {"CADJPY", "加元日元", "加元兑日元", "JYRY", 2},
             {"CHFJPY", "瑞郎日元", "瑞郎兑日元", "RLRY", 2},
             {"NZDJPY", "纽元日元", "纽元兑日元", "NYRY", 2},
         }},
        {"WHSP", "银行实盘", 99, nullptr, kForex, kForexQuote, 'Z',
         {
             {"SPEUR", "实盘欧元", "实盘欧元兑美元", "SPOY", 4},
             {"SPGBP", "实盘英镑", "实盘英镑兑美元", "SPYB", 4},
             {"SPAUD", "实盘澳元", "实盘澳元兑美元", "SPAY", 4},
             {"SPNZD", "实盘纽元", "实盘纽元兑美元", "SPNY", 4},
             {"SPJPY", "实盘日元", "实盘美元兑日元", "SPRY", 2},
             {"SPCHF", "实盘瑞郎", "实盘美元兑瑞郎", "SPRL", 4},
             {"SPCAD", "实盘加元", "实盘美元兑加元", "SPJY", 4},
             {"SPHKD", "实盘港元", "实盘美元兑港元", "SPGY", 4},
         }},
        {"WHPJ", "外汇牌价", 85, nullptr, kForex, kForexQuote, 'Z',
         {
             {"PJUSD", "美元牌价", "美元人民币牌价", "MYPJ", 2},
             {"PJEUR", "欧元牌价", "欧元人民币牌价", "OYPJ", 2},
             {"PJJPY", "日元牌价", "日元人民币牌价", "RYPJ", 4},
             {"PJHKD", "港元牌价", "港元人民币牌价", "GYPJ", 2},
             {"PJGBP", "英镑牌价", "英镑人民币牌价", "YBPJ", 2},
             {"PJAUD", "澳元牌价", "澳元人民币牌价", "AYPJ", 2},
             {"PJCAD", "加元牌价", "加元人民币牌价", "JYPJ", 2},
             {"PJCHF", "瑞郎牌价", "瑞郎人民币牌价", "RLPJ", 2},
             {"PJSGD", "新元牌价", "新加坡元人民币牌价", "XYPJ", 2},
         }},
    };
}

// The next `count` delivery months of a product after the base month.
std::vector<YearMonth> NextContractMonths(YearMonth base, const std::vector<int>& months, int count) {
    // Walks the calendar month by month and keeps those the product delivers in. With base
    // December 2026, months {1, 5, 9} and count 3, the result is January, May and September 2027.
    std::vector<YearMonth> result;
    YearMonth month = base;
    // Ends only when enough months are found, so a non-empty list must contain at least one value
    // from 1 to 12; otherwise the loop would never finish.
    while (static_cast<int>(result.size()) < count) {
        // The step comes before the test, so the base month itself is never returned. From base
        // January 2027 the list {1, 5, 9} gives May, September and then January 2028.
        if (++month.month > 12) {
            month.month = 1;
            ++month.year;
        }
        if (months.empty() || std::find(months.begin(), months.end(), month.month) != months.end())
            result.push_back(month);
    }
    return result;
}

// January 2027 becomes "2701", or "701" in the one-digit style. The month is padded to two digits
// in both, which keeps January ("01") and October ("10") apart. One-digit years repeat after ten
// years, which is harmless for the few contracts ahead that are generated here.
std::string ContractSuffix(YearMonth month, ContractCode style) {
    char text[8];
    if (style == ContractCode::ProductOneDigitYear)
        std::snprintf(text, sizeof text, "%d%02d", month.year % 10, month.month);
    else
        std::snprintf(text, sizeof text, "%02d%02d", month.year % 100, month.month);
    return text;
}

// Separate from ContractSuffix because names and initials show two year digits even where the code
// has one: the CZCE contract SR701 is named "白糖2701".
std::string NameSuffix(YearMonth month) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d%02d", month.year % 100, month.month);
    return text;
}

// With the continuous contract this makes four instruments per product, so the 17 SHFE products
// give 68 lines. For a product with three delivery months a year it covers one full year.
constexpr int kDatedContractsPerProduct = 3;

// The main continuous contract of a product, then its next dated contracts.
void AddFuturesProduct(const FuturesProduct& product, ContractCode style, YearMonth base,
                       std::vector<SiteInstrument>& instruments) {
    // One object is reused for all contracts of the product. push_back stores a copy, so the
    // sessions, decimals and type set here carry over while code, names and initials are replaced
    // before each push.
    SiteInstrument instrument;
    instrument.sessions = product.sessions;
    instrument.decimals = product.decimals;
    instrument.commodityType = kMainlandFutures;

    // The continuous contract keeps the same code whatever the base month is, such as "cu888". The
    // std::string wrapper is needed because two C strings cannot be joined with "+"; in the loop
    // below the suffix is already a std::string.
    instrument.code = std::string(product.code) + "888";
    instrument.shortName = instrument.fullName = std::string(product.name) + "主连";
    // "ZL" takes the place that the year and month have in the dated contracts, so cu gives "HTZL"
    // here and "HT2701" for January 2027.
    instrument.initials = std::string(product.initials) + "ZL";
    instruments.push_back(instrument);

    // The months come in ascending order, so the nearest delivery follows the continuous contract
    // directly.
    for (YearMonth month : NextContractMonths(base, product.months, kDatedContractsPerProduct)) {
        instrument.code = product.code + ContractSuffix(month, style);
        instrument.shortName = instrument.fullName = product.name + NameSuffix(month);
        instrument.initials = product.initials + NameSuffix(month);
        instruments.push_back(instrument);
    }
}

// Starts with an empty instrument list, which AddFuturesProduct then appends to, product by
// product. The null check on nightStart is required, since a std::string must not be built from a
// null pointer.
SiteExchange FromFuturesTable(const FuturesExchange& table, YearMonth base) {
    SiteExchange exchange{table.code, table.name, table.id, table.nightStart ? table.nightStart : "", {}};
    for (const FuturesProduct& product : table.products)
        AddFuturesProduct(product, table.contractCode, base, exchange.instruments);
    return exchange;
}

// Resolves the gaps of each row against its exchange, so the finished instruments hold plain
// values and no longer refer to the tables.
SiteExchange FromListedTable(const ListedExchange& table) {
    SiteExchange exchange{table.code, table.name, table.id, table.nightStart ? table.nightStart : "", {}};
    for (const ListedInstrument& listed : table.instruments) {
        SiteInstrument instrument;
        instrument.code = listed.code;
        instrument.shortName = listed.shortName;
        instrument.fullName = listed.fullName ? listed.fullName : listed.shortName;
        instrument.initials = listed.initials;
        // Copies the text behind the pointer or reference, so the instrument stays valid after the
        // table is destroyed.
        instrument.sessions = listed.sessions ? *listed.sessions : table.sessions;
        instrument.decimals = listed.decimals;
        // Tests for a negative value and not for zero, because 0 is a real type, the Hong Kong
        // stock. HSKI has its own type 2 and keeps it; 00001 has -1 and takes the exchange's 0.
        instrument.commodityType = listed.commodityType >= 0 ? listed.commodityType : table.commodityType;
        instrument.zoneLetter = table.zoneLetter;
        exchange.instruments.push_back(instrument);
    }
    return exchange;
}

}  // namespace

// The base month affects the futures alone. The exchange order fixed here, SHFE with id 6 first
// and the forex price table with id 85 last, is also the order of the exchange list and of the
// login's market list.
std::vector<SiteExchange> BuildSiteUniverse(YearMonth base) {
    std::vector<SiteExchange> universe;
    // The table returned by the call lives until the loop ends, so the references taken from it
    // are valid throughout the body.
    for (const FuturesExchange& table : FuturesExchanges()) universe.push_back(FromFuturesTable(table, base));
    for (const ListedExchange& table : ListedExchanges()) universe.push_back(FromListedTable(table));
    return universe;
}

// The windows are month and day, start to end, without a year. They do not follow the base month
// passed to BuildSiteUniverse, so they have to be edited by hand for another year. Each letter
// must match the zone letters used in ListedExchanges.
std::vector<DaylightZone> SiteDaylightZones() {
    // Fixed windows of the coming year: zone A the American, zone B the
    // European daylight-saving period.
    return {{'A', "0314-1106"}, {'B', "0328-1030"}};
}
