/*
 * Fills seven process-wide lists from two ini files and writes one of them, the custom templates,
 * back. Each loader clears its list before reading, so a repeated load replaces entries instead of
 * doubling them. The template lists share one loader driven by a table, while web pages and trade
 * links are parsed from "name,url" values. Appending a custom template changes the list in memory
 * first and then rewrites its ini section from it.
 */
#include "app/LinkPageLists.h"

#include <cstdio>
#include <cstdlib>

#include "platform/IniFile.h"
#include "platform/Text.h"

std::vector<HTML_LIST_URL> timHtmlList;
std::vector<CUSTOM_TPT_LIST> qxCusTptList;
std::vector<CUSTOM_TPT_LIST> qxForTptList;
std::vector<CUSTOM_TPT_LIST> qxFutTptList;
std::vector<CUSTOM_TPT_LIST> qxGoldTptList;
std::vector<CUSTOM_TPT_LIST> qxStockTptList;
std::vector<TRADE_LIST> qxTradeList;

namespace {

constexpr const char* kMenuIni = ".\\menu.ini";
constexpr const char* kSetupIni = ".\\setup.ini";
constexpr size_t kValueBuffer = 260;

struct TemplateListSource {
    std::vector<CUSTOM_TPT_LIST>* list;
    const char* section;
    const char* countFile;
};

// The row order is the list number LoadTptList takes, so moving a row changes which list a caller
// loads.
const TemplateListSource kTemplateLists[] = {
    {&qxCusTptList, "CUSTOM LIST", kSetupIni},   {&qxForTptList, "FOREIGN LIST", kMenuIni},
    {&qxFutTptList, "FUTURES LIST", kMenuIni},   {&qxGoldTptList, "GOLD LIST", kMenuIni},
    {&qxStockTptList, "STOCK LIST", kMenuIni},
};

// Only the upper end is limited: 12 becomes 10, while -3 stays -3 and the callers' loops then run
// zero times.
int ClampedCount(int count) { return count > kMaxListEntries ? kMaxListEntries : count; }

}  // namespace

void LoadHtmlList() {
    timHtmlList.clear();
    const std::string countText = platform::ProfileGetString(kMenuIni, "HTML LIST", "NUM", "0", 10);
    if (countText.empty()) return;
    const int count = ClampedCount(std::atoi(countText.c_str()));
    for (int i = 0; i < count; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "HTML%02d", i);
        const std::string value = platform::ProfileGetString(kMenuIni, "HTML LIST", key, "0", kValueBuffer);
        const size_t comma = value.find(',');
        // A missing key reads as "0", which has no comma, so it is skipped here along with values
        // whose name is empty.
        if (comma == std::string::npos || comma == 0) continue;
        HTML_LIST_URL entry;
        // Ids stay dense across skipped keys: if HTML01 is rejected, HTML02 gets id 1.
        entry.id = static_cast<int32_t>(timHtmlList.size());
        entry.name = value.substr(0, comma);
        entry.url = value.substr(comma + 1);
        timHtmlList.push_back(std::move(entry));
    }
}

void LoadTradeList() {
    qxTradeList.clear();
    const int count = platform::ProfileGetInt(kMenuIni, "TRADE", "Num", 0);
    // Unlike the other loaders, a count over the limit is not cut down: 11 leaves the list empty.
    if (count > kMaxListEntries || count < 0) return;
    for (int i = 0; i < count; ++i) {
        const std::string value =
            platform::ProfileGetString(kMenuIni, "TRADE", "Trade" + std::to_string(i), "", kValueBuffer);
        const size_t comma = value.find(',');
        if (comma == std::string::npos || comma == 0) continue;
        // The key number is kept despite gaps, and only the first comma splits, so later commas
        // stay in the url.
        qxTradeList.push_back(TRADE_LIST{i, 2, value.substr(0, comma), value.substr(comma + 1)});
    }
}

void LoadTptList(int list) {
    if (list < 0 || list >= static_cast<int>(std::size(kTemplateLists))) return;
    const TemplateListSource& source = kTemplateLists[list];
    source.list->clear();
    const int count = ClampedCount(platform::ProfileGetInt(source.countFile, source.section, "Num", 0));
    for (int page = 0; page < count; ++page) {
        // The names are always the user's, in setup.ini.
        const std::string value =
            platform::ProfileGetString(kSetupIni, source.section, "Page" + std::to_string(page), "", kValueBuffer);
        if (value.empty()) continue;
        source.list->push_back(CUSTOM_TPT_LIST{page, platform::GbkToUpper(value)});
    }
}

void WriteCusTptList() {
    // Keys are numbered by position, not by the stored page, which closes gaps left by skipped
    // entries.
    for (size_t i = 0; i < qxCusTptList.size(); ++i)
        platform::ProfileWriteString(kSetupIni, "CUSTOM LIST", "Page" + std::to_string(i), qxCusTptList[i].name);
    platform::ProfileWriteInt(kSetupIni, "CUSTOM LIST", "Num", static_cast<int>(qxCusTptList.size()));
}

bool AppendCusTptEntry(std::string text) {
    if (qxCusTptList.size() > static_cast<size_t>(kMaxListEntries)) return false;
    // With ten entries the first is dropped, leaving nine, so the new one gets page 9.
    if (qxCusTptList.size() == static_cast<size_t>(kMaxListEntries)) qxCusTptList.erase(qxCusTptList.begin());
    qxCusTptList.push_back({static_cast<int>(qxCusTptList.size()), std::move(text)});
    WriteCusTptList();
    return true;
}

void LoadLinkAndPageLists() {
    LoadHtmlList();
    for (int list = 0; list < 5; ++list) LoadTptList(list);
    LoadTradeList();
}

void FreeLinkAndPageLists() {
    timHtmlList.clear();
    for (const TemplateListSource& source : kTemplateLists) source.list->clear();
    qxTradeList.clear();
}
