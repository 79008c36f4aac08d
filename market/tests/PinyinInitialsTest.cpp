// Pinyin initials of GB2312 names, as the code-book loader makes them.
#include <gtest/gtest.h>

#include "market/PinyinInitials.h"

TEST(PinyinInitials, RangeEdgesGapsAndOtherCodesGiveTheirTexts) {
    struct Case {
        uint16_t code;
        const char* initial;
    };
    // 0xB0C4 and 0xB0C5 sit on either side of a range edge, while 0xC5BD falls between O and P and
    // gives no text. Full-width letters, from 0xA3C1 for A, come out as plain ones.
    const Case cases[] = {
        {0xB0A1, "A"}, {0xB0C4, "A"}, {0xB0C5, "B"}, {0xC5BC, "O"}, {0xC5BD, ""},  {0xC5BE, "P"},
        {0xC6D9, ""},  {0xD188, "X"}, {0xD189, ""},  {0xD1B8, ""},  {0xD1B9, "Y"}, {0xD7F9, "Z"},
        {0xD7FA, ""},  {0xA3C1, "A"}, {0xA3C9, "I"}, {0xA3DA, "Z"}, {'7', "7"},    {'a', "a"},
        {0xB0A0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(GetPYIndex(c.code), c.initial) << std::hex << c.code;
}

TEST(PinyinInitials, ReaderSkipsBlanksAndStepsOverDoubleByteCharacters) {
    // The literal must be compiled as GB2312, where 黄 is the two bytes 0xBB 0xC6: two blanks and
    // one character bring the position to 4. UTF-8 would use three bytes.
    const char text[] = "  黄a";
    uint16_t position = 0;
    EXPECT_EQ(GetNextGBChar(text, &position), 0xBBC6);
    EXPECT_EQ(position, 4);
    EXPECT_EQ(GetNextGBChar(text, &position), 'a');
    EXPECT_EQ(position, 5);
    EXPECT_EQ(GetNextGBChar(text, &position), 0);
}

TEST(PinyinInitials, NameInitialsStopAtTheLimitAndNeverReadPastTheName) {
    EXPECT_EQ(MakePinyinInitials("黄金 期货", 63), "HJQH");
    EXPECT_EQ(MakePinyinInitials("黄金期货", 2), "HJ");
    EXPECT_EQ(MakePinyinInitials(std::string_view("\xBB", 1), 63), "") << "a lead byte without its trail byte";
    EXPECT_EQ(MakePinyinInitials("", 63), "");
}
