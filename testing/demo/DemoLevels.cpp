/*
 * Builds a table of price levels, as text with remarks, around a fixed middle price for each
 * instrument; the prices are constants here and do not follow the demo market's walk.
 */
#include "testing/demo/DemoLevels.h"

#include <cstdio>

std::vector<DemoLevels> DemoLevelTables() {
    const struct {
        const char* code;
        double price, step;
        int decimals;
    } instruments[] = {{"EUR", 1.0850, 0.0025, 4}, {"GBP", 1.2700, 0.0030, 4}, {"AUD", 0.6600, 0.0020, 4},
                       {"JPY", 149.50, 0.40, 2},   {"CHF", 0.8800, 0.0020, 4}, {"CAD", 1.3600, 0.0030, 4},
                       {"XAU", 2030.0, 6.0, 1}};
    // The literals are GBK already (the build's execution character set).
    const char* resistance[] = {"前高附近", "日内阻力", "短线压力", "强阻力"};
    const char* support[] = {"日内支撑", "前低附近", "短线支撑", "强支撑"};
    std::vector<DemoLevels> tables;
    for (const auto& instrument : instruments) {
        DemoLevels table{instrument.code, {}};
        char price[32];
        // Counts down so that the farthest resistance comes first: EUR gives 1.0950, 1.0925,
        // 1.0900, 1.0875, while 4 - i takes the remarks in array order. The supports count up and
        // so continue the descent, from 1.0825 to 1.0750.
        for (int i = 4; i >= 1; --i) {
            std::snprintf(price, sizeof price, "%.*f", instrument.decimals, instrument.price + i * instrument.step);
            table.levels.emplace_back(price, resistance[4 - i]);
        }
        for (int i = 1; i <= 4; ++i) {
            std::snprintf(price, sizeof price, "%.*f", instrument.decimals, instrument.price - i * instrument.step);
            table.levels.emplace_back(price, support[i - 1]);
        }
        tables.push_back(std::move(table));
    }
    return tables;
}
