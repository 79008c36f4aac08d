// The page-turn display's rolling: one line a tick, and back to the first
// line once the lines left make two screens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "news/PageTurnText.h"

namespace {

// `count` lines of ten characters, each starting with its number.
std::string Lines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        std::string line = std::to_string(i);
        line.resize(10, '.');
        text += line;
    }
    return text;
}

TEST(PageTurnText, TheTextRollsALineATickAndBeginsAgain) {
    struct Case {
        int lines;
        std::vector<int> firstShown;  // the first line shown on each tick
    } cases[] = {
        {35, {1, 2, 3, 4, 5, 6, 7, 1, 2}},
        {25, {1, 1, 1}},
        {15, {1, 2, 3, 4, 5, 6, 1}},
        {10, {1, 1}},
    };
    for (const Case& c : cases) {
        CPageTurnText display;
        const std::string text = Lines(c.lines);
        for (size_t tick = 0; tick < c.firstShown.size(); ++tick) {
            const std::vector<std::string> shown = display.Tick([&] { return text; }, 10, 10);
            ASSERT_FALSE(shown.empty()) << c.lines << " lines, tick " << tick + 1;
            EXPECT_EQ(shown.front().substr(0, shown.front().find('.')), std::to_string(c.firstShown[tick]))
                << c.lines << " lines, tick " << tick + 1;
            EXPECT_LE(shown.size(), 10u);
        }
    }
}

}  // namespace
