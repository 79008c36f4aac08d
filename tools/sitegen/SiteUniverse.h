#pragma once
// The instrument universe the install folder ships: exchanges, their
// instruments with names, decimals, sessions and commodity types, the
// daylight-saving zones and the night-session exchanges. Texts are GBK.
#include <string>
#include <vector>

struct YearMonth {
    int year = 0;
    int month = 0;  // 1..12
};

// Dated futures contracts are the next ones of each product after this month.
constexpr YearMonth kContractBaseMonth{2026, 12};

struct SiteInstrument {
    std::string code;       // 1 to 6 characters
    std::string shortName;  // at most 19 bytes
    std::string fullName;   // at most 29 bytes
    std::string initials;   // pinyin initials, at most 63 characters
    std::string sessions;   // "HH:MM-HH:MM" joined by "|", in trading order
    int decimals = 0;
    int commodityType = 0;
    char zoneLetter = 'Z';  // 'Z': no daylight saving
};

struct SiteExchange {
    std::string code;        // 4 characters at most; all blank for the direct forex quotes
    std::string name;        // at most 8 bytes
    int id = 0;              // 1 to 255
    std::string nightStart;  // "HH:MM:SS" from which quotes count for the next day; empty for none
    std::vector<SiteInstrument> instruments;
};

struct DaylightZone {
    char letter;
    std::string window;  // "MMDD-MMDD", both days included
};

std::vector<SiteExchange> BuildSiteUniverse(YearMonth base = kContractBaseMonth);
std::vector<DaylightZone> SiteDaylightZones();
