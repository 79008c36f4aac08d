/*
 * Turns the exchange universe and the daylight-saving zones into the text files of the install
 * folder. The small builders each return one line or one whole file as a string, and SiteFiles
 * pairs those strings with relative paths, so nothing touches the disk until WriteSiteFiles runs.
 * The order of exchanges in the universe carries over to each list built from it.
 * InstrumentFileName ties the parts together, since it yields both a file's path and the first
 * cell of that file's lines.
 */
#include "tools/sitegen/SiteFiles.h"

#include <cstdio>

#include "common/TextTrim.h"
#include "platform/Files.h"
#include "tools/sitegen/SiteGoods.h"

namespace {

// A plain C string, so an expression that starts with a literal has to wrap it in std::string
// before kLineEnd can be added with "+".
const char* const kLineEnd = "\r\n";

std::string PadRight(std::string text, size_t width) {
    // The size check also guards the unsigned subtraction, which would wrap to a huge count for
    // longer text. Text at or over the width comes back uncut.
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// The snapshot's market text: it names the series-file folder. An all-blank
// text stays blank, so that folder and the exchange cell read "WH".
std::string MarketText(const SiteExchange& exchange) {
    std::string trimmed(TrimRight(exchange.code));
    return trimmed.empty() ? std::string(4, ' ') : trimmed;
}

}  // namespace

// The fixed columns hold as long as the code has at most 4 bytes and the name at most 8, because
// PadRight never shortens. Id 6 is written as "006".
std::string CodeBookLine(const SiteExchange& exchange) {
    char id[8];
    std::snprintf(id, sizeof id, "%03d", exchange.id);
    return PadRight(exchange.code, 4) + " " + PadRight(exchange.name, 8) + " " + id + kLineEnd;
}

std::string CodeBookText(const std::vector<SiteExchange>& universe) {
    std::string text = std::string("; 交易所列表: 代码(4) 名称(8) 编号(3)") + kLineEnd;
    for (const SiteExchange& exchange : universe) text += CodeBookLine(exchange);
    return text;
}

std::string InstrumentFileName(const SiteExchange& exchange) {
    std::string name(TrimRight(exchange.code));
    return name.empty() ? "WH" : name;
}

// Readers find a field by its position, so the empty and "0" entries must stay in place. Nothing
// is escaped: a comma inside a name would shift the fields after it. Spot gold gives
// "GJS,GJS,XAU,现货黄金,伦敦现货黄金,2,XHHJ,07:00-06:00,,,4,0,,A,,0,".
std::string InstrumentLine(const SiteExchange& exchange, const SiteInstrument& instrument) {
    const std::string fields[16] = {
        InstrumentFileName(exchange),
        MarketText(exchange),
        instrument.code,
        instrument.shortName,
        instrument.fullName,
        std::to_string(instrument.decimals),
        instrument.initials,
        instrument.sessions,
        "",
        "",
        std::to_string(instrument.commodityType),
        "0",
        "",
        std::string(1, instrument.zoneLetter),
        "",
        "0",
    };
    std::string line;
    for (const std::string& field : fields) line += field + ",";
    return line + kLineEnd;
}

std::string InstrumentFileText(const SiteExchange& exchange) {
    std::string text = "; " + exchange.name + kLineEnd;
    text += std::string("; 市场,市场,代码,简称,名称,小数位,拼音,交易时段,,,商品类型,,,夏令时区,,,") + kLineEnd;
    for (const SiteInstrument& instrument : exchange.instruments) text += InstrumentLine(exchange, instrument);
    return text;
}

std::string DaylightTableText(const std::vector<DaylightZone>& zones) {
    std::string text = std::string("; 夏令时: 时区字母,起始月日-结束月日") + kLineEnd;
    for (const DaylightZone& zone : zones) text += std::string(1, zone.letter) + "," + zone.window + kLineEnd;
    return text;
}

std::string NightExchangeText(const std::vector<SiteExchange>& universe) {
    std::string text = std::string("; 夜盘交易所: 交易所编号,时刻 (此时刻起的行情属下一交易日)") + kLineEnd;
    // An empty nightStart means no night session, and such an exchange gets no line. SHFE gives
    // "6,21:00:00".
    for (const SiteExchange& exchange : universe)
        if (!exchange.nightStart.empty()) text += std::to_string(exchange.id) + "," + exchange.nightStart + kLineEnd;
    return text;
}

// The news categories of the feed's titles: "[" key, one blank, name "]",
// then its sub-categories, "key class,name,". The demo's headlines are of
// class A of category A.
std::string NewsTypeText() {
    struct Category {
        const char* header;
        const char* subCategory;
    };
    const Category kCategories[] = {
        {"A 财经要闻", "AA,市场综述,"}, {"B 期货市场", "BA,期货行情,"}, {"C 外汇市场", "CA,汇市行情,"},
        {"D 贵金属", "DA,金银行情,"},   {"E 港股动态", "EA,港股行情,"}, {"F 原油能源", "FA,油市行情,"},
        {"G 宏观经济", "GA,经济数据,"}, {"H 交易所公告", "HA,交易所通知,"},
    };
    std::string text;
    for (const Category& category : kCategories)
        text += std::string("[") + category.header + "]" + kLineEnd + category.subCategory + kLineEnd;
    return text;
}

// The last id has its semicolon too, so ids 6, 10 and 7 give "6;10;7;", and an empty universe
// gives an empty string.
std::string AllowedMarketList(const std::vector<SiteExchange>& universe) {
    std::string list;
    for (const SiteExchange& exchange : universe) list += std::to_string(exchange.id) + ";";
    return list;
}

std::vector<SiteFile> SiteFiles(const std::vector<SiteExchange>& universe, const std::vector<DaylightZone>& zones) {
    std::vector<SiteFile> files;
    files.push_back({"CODE/CODEBOOK.DAT", CodeBookText(universe)});
    // Two exchanges whose trimmed codes are equal would get the same path here, so codes must
    // differ.
    for (const SiteExchange& exchange : universe)
        files.push_back({"CODE/" + InstrumentFileName(exchange) + ".DAT", InstrumentFileText(exchange)});
    files.push_back({"CODE/DST.TXT", DaylightTableText(zones)});
    files.push_back({"NightExchange.ini", NightExchangeText(universe)});
    files.push_back({"newstype.dat", NewsTypeText()});
    for (SiteFile& goods : HongKongGoodsFiles()) files.push_back(std::move(goods));
    return files;
}

// Stops at the first failure and leaves the files already written in place.
bool WriteSiteFiles(const std::filesystem::path& folder, const std::vector<SiteFile>& files) {
    for (const SiteFile& file : files) {
        const std::filesystem::path path = folder / file.relativePath;
        // Must come before the write, because the "CODE/" entries lie in a subfolder that a fresh
        // install folder does not have yet.
        if (!platform::CreateFolders(path.parent_path().string())) return false;
        if (!platform::WriteWholeFile(path.string(), file.bytes)) return false;
    }
    return true;
}
