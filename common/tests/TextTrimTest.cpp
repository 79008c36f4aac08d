/*
 * Checks that TrimLeft, TrimRight and Trim remove characters of the given set from the ends they
 * name, and return views into the caller's text.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "common/TextTrim.h"

TEST(TextTrim, TakesTheSetAwayFromTheEndsItIsAskedFor) {
    const struct {
        std::string_view text;
        std::string_view set;
        std::string_view left, right, both;
    } cases[] = {
        {"  AU  ", kTrimBlanks, "AU  ", "  AU", "AU"},
        {"AU", kTrimBlanks, "AU", "AU", "AU"},
        {"", kTrimBlanks, "", "", ""},
        {"    ", kTrimBlanks, "", "", ""},
        {"\tA B\r\n", kTrimBlanks, "\tA B\r\n", "\tA B\r\n", "\tA B\r\n"},
        {" \t\v\fA B\r\n ", kTrimWhiteSpace, "A B\r\n ", " \t\v\fA B", "A B"},
        {"\xC9\xCF\xBA\xA3  ", kTrimBlanks, "\xC9\xCF\xBA\xA3  ", "\xC9\xCF\xBA\xA3", "\xC9\xCF\xBA\xA3"},
    };
    // With kTrimBlanks the tab and line ends stay; kTrimWhiteSpace takes them too, but inner
    // blanks remain in both.
    for (const auto& c : cases) {
        EXPECT_EQ(TrimLeft(c.text, c.set), c.left) << c.text;
        EXPECT_EQ(TrimRight(c.text, c.set), c.right) << c.text;
        EXPECT_EQ(Trim(c.text, c.set), c.both) << c.text;
    }
    const std::string_view text = "  kept  ";
    // Two blanks skipped, so the view starts at offset 2 and lives no longer than the text.
    EXPECT_EQ(Trim(text).data(), text.data() + 2) << "a view of the text given, not a copy";
}
