#pragma once
// The short lists of the configuration files that the page menus, the
// page-template commands and the web-link pane read: web pages, trade links,
// the user's page templates and those offered per market. Loaded once before
// any window exists, freed by the frame's destruction or a cancelled login.
#include <cstdint>
#include <string>
#include <vector>

struct HTML_LIST_URL {
    int32_t id = 0;  // position among the accepted entries
    std::string name;
    std::string url = "about:blank";
};

struct TRADE_LIST {
    int32_t index = 0;  // the key number it came from
    int32_t kind = 2;
    std::string name;
    std::string url;
};

struct CUSTOM_TPT_LIST {
    int32_t page = 0;  // the key number it came from
    std::string name;  // in capitals
};

inline constexpr int kMaxListEntries = 10;

extern std::vector<HTML_LIST_URL> timHtmlList;
extern std::vector<CUSTOM_TPT_LIST> qxCusTptList;
extern std::vector<CUSTOM_TPT_LIST> qxForTptList;
extern std::vector<CUSTOM_TPT_LIST> qxFutTptList;
extern std::vector<CUSTOM_TPT_LIST> qxGoldTptList;
extern std::vector<CUSTOM_TPT_LIST> qxStockTptList;
extern std::vector<TRADE_LIST> qxTradeList;

// menu.ini [HTML LIST].
void LoadHtmlList();
// 0 custom, 1 forex, 2 futures, 3 gold, 4 stock; any other number does nothing.
void LoadTptList(int list);
// menu.ini [TRADE].
void LoadTradeList();
// Rewrites setup.ini [CUSTOM LIST] from `qxCusTptList`: Page0.. then Num.
void WriteCusTptList();
// The recent list's new entry, oldest pushed out at the limit; false when
// the list is over the limit already.
bool AppendCusTptEntry(std::string text);
// All seven, in the application's order.
void LoadLinkAndPageLists();
void FreeLinkAndPageLists();
