// The chart's quote strip: which titles it shows from where, how wide each
// item is, and the bid/ask gauge's split.
#include <gtest/gtest.h>

#include <map>

#include "chart/QuoteStrip.h"

using platform::ui::Size;

namespace {

// Every character 6 pixels wide (a GBK character counts its two bytes), 12 high.
QuoteStripInput Strip(const std::vector<std::string>& titles, int mode, int right) {
    // The title 代码 is left out on purpose: its value has to come from the short name, not from
    // this lookup.
    static const std::map<std::string, std::string> values{{"最新价", "38.500"}, {"涨跌", "-0.50"}, {"买卖气", "75"},
                                                           {"成交量", "900"}};
    QuoteStripInput input;
    // Only a pointer is kept, so the caller's titles must live until the layout is done. A
    // temporary list passed within the same expression lives just long enough.
    input.titles = &titles;
    input.titleMode = mode;
    input.left = 40;
    input.right = right;
    input.shortName = "腾讯";
    input.valueOf = [](const std::string& title) {
        const auto found = values.find(title);
        return found == values.end() ? std::string() : found->second;
    };
    input.measure = [](const std::string& text) { return Size{6 * static_cast<int>(text.size()), 12}; };
    return input;
}

TEST(QuoteStrip, ItemsRunFromTheChartsLeftWithTheirValueAndGap) {
    const std::vector<std::string> titles{"最新价", "涨跌", "代码", "成交量", "买卖气"};
    const std::vector<QuoteStripItem> items = LayoutQuoteStrip(Strip(titles, 0, 1000));
    ASSERT_EQ(items.size(), 5u);
    struct Expected {
        const char* value;
        StripItemKind kind;
        int left;
        int width;
    };
    // An item is as wide as the wider of its title and value, plus a gap of 18 for prices and 12
    // for the rest. The gauge's value 75 is 12 wide but its title is 36, which gives 48. Each item
    // starts where the one before ends: 40 + 54 = 94, then 94 + 48 = 142.
    const Expected expected[] = {
        {"38.500", StripItemKind::Price, 40, 36 + 18}, {"-0.50", StripItemKind::Price, 94, 30 + 18},
        {"腾讯", StripItemKind::Plain, 142, 24 + 12},  {"900", StripItemKind::Plain, 178, 36 + 12},
        {"75", StripItemKind::Gauge, 226, 36 + 12},
    };
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(items[i].title);
        EXPECT_EQ(items[i].value, expected[i].value);
        EXPECT_EQ(items[i].kind, expected[i].kind);
        EXPECT_EQ(items[i].valueRect.left, expected[i].left);
        EXPECT_EQ(items[i].valueRect.Width(), expected[i].width);
        EXPECT_EQ(items[i].titleRect.top, 5) << "the title line";
        EXPECT_EQ(items[i].valueRect.top, 17) << "the value line under it";
        // The value line is the text height and 2 pixels more: 17 + 12 + 2 = 31.
        EXPECT_EQ(items[i].valueRect.bottom, 31);
    }
}

TEST(QuoteStrip, TheStripStartsAtTheFirstShownTitleAndNoItemBeginsPastTheChart) {
    const std::vector<std::string> titles{"最新价", "涨跌", "代码", "成交量", "买卖气"};
    QuoteStripInput input = Strip(titles, 1, 1000);
    // The index counts from 0, so 3 skips three titles and leaves the last two.
    input.firstShown = 3;
    std::vector<QuoteStripItem> items = LayoutQuoteStrip(input);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].title, "成交量");
    EXPECT_TRUE(items[0].titleRect.IsEmpty()) << "one line: no titles";
    EXPECT_EQ(items[0].valueRect.top, 5);

    // With the edge at 100 the items at 40 and 94 are kept, and the third, which would begin at
    // 142, is dropped.
    items = LayoutQuoteStrip(Strip(titles, 0, 100));
    ASSERT_EQ(items.size(), 2u) << "the second item begins left of the edge and runs past it";
    EXPECT_GT(items.back().valueRect.right, 100);
    EXPECT_TRUE(LayoutQuoteStrip(Strip({}, 0, 1000)).empty());
}

TEST(QuoteStrip, TheGaugeSplitsByThePercentageAndTheBandFollowsTheMode) {
    // The gauge keeps 8 pixels free at each end of 0..116, which leaves 100 pixels, so 75 percent
    // falls at 8 + 75.
    EXPECT_EQ(GaugeSplit(0, 116, 75), 83) << "three quarters of 8..108";
    EXPECT_EQ(GaugeSplit(0, 116, 0), 8);
    EXPECT_EQ(GaugeSplit(0, 116, 100), 108);
    // The two modes differ by one text line, here 10 pixels, over the same 19 pixels of margin.
    EXPECT_EQ(QuoteBandHeight(0, 10), 39);
    EXPECT_EQ(QuoteBandHeight(1, 10), 29);
}

}  // namespace
