#include "common/NumberText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    std::string text;
    int expected;
};

TEST(NumberTextTest, EachTextGetsItsResult) {
    const Case cases[] = {
        {"", -1},
        {"0", 1}, {"007", 1}, {"13812345678", 1},
        {"1.", 0}, {".5", 0}, {"12.34", 0}, {".", 0},
        {"1..2", -3}, {"1.2.3", -3}, {"..", -3},
        {"-1", -2}, {"+1", -2}, {" 12", -2}, {"12 ", -2}, {"1e5", -2}, {"1,000", -2},
        {"1.2.3a", -2},                   // a bad byte decides before the points count
        {"\xa3\xb1", -2},                 // a full-width digit is two GBK bytes
    };
    for (const Case& c : cases) EXPECT_EQ(CheckNumberText(c.text), c.expected) << '"' << c.text << '"';
}

}  // namespace
