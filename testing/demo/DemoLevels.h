#pragma once
// The demo's support and resistance levels of the seven instruments of the
// levels table, round their usual prices: four resistances above, four
// supports below, each with its remark.
#include <string>
#include <utility>
#include <vector>

struct DemoLevels {
    std::string code;  // EUR, GBP, AUD, JPY, CHF, CAD, XAU
    // (price, remark), the highest first.
    std::vector<std::pair<std::string, std::string>> levels;
};

std::vector<DemoLevels> DemoLevelTables();
