#include <gtest/gtest.h>

#include <string_view>

#include "common/FieldText.h"

using namespace std::string_view_literals;

TEST(FieldText, ReadsAFieldUpToItsFirstZeroWithoutItsPadding) {
    const struct {
        std::string_view field;  // the field's whole width
        std::string_view padding;
        std::string_view text;
    } cases[] = {
        {"AU9999"sv, {}, "AU9999"},                                 // no zero: the whole width
        {"\0U9999"sv, {}, ""},                                      // zero at 0
        {"\0U9999"sv, kTrimBlanks, ""},
        {"AU\0\0\0\0"sv, {}, "AU"},                                 // zero padded
        {"AU\0 99"sv, {}, "AU"},                                    // what follows the zero is not read
        {"AU  \0\0"sv, {}, "AU  "},                                 // blanks kept without a padding
        {"AU  \0\0"sv, kTrimBlanks, "AU"},                          // trailing blanks
        {"AU    "sv, kTrimBlanks, "AU"},                            // blank padded, full width
        {"  AU  "sv, kTrimBlanks, "  AU"},                          // the left end stays
        {"      "sv, kTrimBlanks, ""},                              // blanks only
        {"AU\t\r\n \0"sv, kTrimBlanks, "AU\t\r\n"},                 // only the padding's bytes go
        {"AU\t\r\n \0"sv, kTrimWhiteSpace, "AU"},
        {""sv, kTrimBlanks, ""},                                    // no width
        {"AU\xC9\xCF"sv, kTrimBlanks, "AU\xC9\xCF"},                // a GBK character filling the end
        {"AUX\xC9"sv, kTrimBlanks, "AUX\xC9"},                      // a lead byte cut by the width, as it stands
        {"\xBB\xC6\xBD\xF0  "sv, kTrimBlanks, "\xBB\xC6\xBD\xF0"},  // GBK text, blank padded
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FixedFieldText(c.field, c.padding), c.text) << c.field;
        EXPECT_EQ(FixedFieldText(c.field.data(), c.field.size(), c.padding), c.text) << c.field;
    }
}

TEST(FieldText, ReadsAnArrayFieldOverItsWholeWidthAndGivesAViewOfIt) {
    const char full[4] = {'A', 'B', 'C', 'D'};  // no zero: the array's end ends it
    EXPECT_EQ(FixedFieldText(full), "ABCD");
    const char padded[8] = "IF  ";
    EXPECT_EQ(FixedFieldText(padded), "IF  ");
    EXPECT_EQ(FixedFieldText(padded, kTrimBlanks), "IF");
    EXPECT_EQ(FixedFieldText(padded).data(), padded) << "a view of the field, not a copy";
}
