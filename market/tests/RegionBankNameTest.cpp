/*
 * Checks that the two letters of a source give a region and a bank name, and that lowercase,
 * short, empty and null sources give two blanks.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "market/RegionBankName.h"

TEST(RegionBankName, FirstLetterGivesTheRegionAndSecondTheBank) {
    struct Case {
        const char* source;
        const char* name;
    };
    const Case cases[] = {
        {"AB", "北京工行"}, {"LL", "成都光大"}, {"MM", "黑龙江 "}, {"VA", "大庆中行"},
        {"ab", "  "},       {"W", "  "},        {"", "  "},       {nullptr, "  "},
    };
    for (const Case& c : cases) {
        char out[kRegionBankNameSize];
        // With the buffer full of 'x', a missing terminator shows in the text.
        std::memset(out, 'x', sizeof out);
        GetRegionBankName(c.source, out);
        EXPECT_EQ(std::string(out), c.name) << (c.source ? c.source : "null");
        EXPECT_LT(std::strlen(out), sizeof out);
    }
}
