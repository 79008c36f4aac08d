#include <gtest/gtest.h>

#include "platform/Text.h"

using namespace platform;

TEST(Text, ChineseLiteralIsGbkBytesAtRunTime) {
    // 行情 in GBK is D0 D0 C7 E9.
    const std::string literal = "行情";
    ASSERT_EQ(literal.size(), 4u);
    EXPECT_EQ(static_cast<unsigned char>(literal[0]), 0xD0);
    EXPECT_EQ(static_cast<unsigned char>(literal[1]), 0xD0);
    EXPECT_EQ(static_cast<unsigned char>(literal[2]), 0xC7);
    EXPECT_EQ(static_cast<unsigned char>(literal[3]), 0xE9);
}

TEST(Text, GbkRoundTripsThroughUtf8AndUtf16) {
    const std::string gbk = "黄金 AU9999";
    std::string utf8 = GbkToUtf8(gbk);
    EXPECT_EQ(utf8, "\xE9\xBB\x84\xE9\x87\x91 AU9999");
    EXPECT_EQ(Utf8ToGbk(utf8), gbk);
    std::u16string utf16 = GbkToUtf16(gbk);
    EXPECT_EQ(utf16, u"黄金 AU9999");
    EXPECT_EQ(Utf16ToGbk(utf16), gbk);
}

TEST(Text, Big5DecodesToUnicode) {
    // 臺灣 in Big5: BB 4F C6 57.
    EXPECT_EQ(Big5ToUtf8("\xBB\x4F\xC6\x57"), "\xE8\x87\xBA\xE7\x81\xA3");
}

TEST(Text, InvalidBytesBecomeQuestionMarksAndTheRestSurvives) {
    std::string utf8 = GbkToUtf8(std::string("A\xFF") + "B");
    EXPECT_EQ(utf8.front(), 'A');
    EXPECT_EQ(utf8.back(), 'B');
    EXPECT_NE(utf8.find('?'), std::string::npos);
}

TEST(Text, UpperCaseLeavesGbkTrailBytesAlone) {
    struct Case {
        std::string in, out;
    };
    // 页 is D2 B3; 啊 is B0 A1; 竊 is B8 61 in GBK? use 乙 (D2 D2) and a
    // character whose trail byte is a lower-case letter: 亙 = 81 61? use raw bytes.
    const std::vector<Case> cases = {
        {"abc", "ABC"},
        {"\x81\x61x", "\x81\x61X"},          // trail byte 'a' stays
        {"a\xB0\x7A" "z", "A\xB0\x7A" "Z"},  // trail byte 'z' stays
        {"\x81", "\x81"},                    // lone lead byte at the end
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(GbkToUpper(c.in), c.out) << c.in;
}

TEST(Text, EqualsIgnoreCaseComparesAsciiOnly) {
    EXPECT_TRUE(EqualsIgnoreCase("Setup", "SETUP"));
    EXPECT_FALSE(EqualsIgnoreCase("Setup", "SETUPS"));
    EXPECT_FALSE(EqualsIgnoreCase("\xB0\xA1", "\xB0\x81"));
}
