#include "common/HalfWidth.h"

#include <gtest/gtest.h>

#include "platform/Text.h"

TEST(ToHalfWidth, TurnsFullWidthFormsIntoAsciiAndKeepsEverythingElse) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // Literals are GBK at run time, so these are the GBK full-width forms.
    const Case cases[] = {
        {"ＨＳＩ２６０３", "HSI2603"},
        {"（恒指）＋１．５％", "(恒指)+1.5%"},
        {"＄～！＠＃", "$~!@#"},
        {"腾讯　控股", "腾讯 控股"},
        {"plain ascii", "plain ascii"},
        {"黄金", "黄金"},
        {"end\xA3", "end\xA3"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ToHalfWidth(c.text), c.expected) << platform::GbkToUtf8(c.text);
}
