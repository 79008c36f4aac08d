// The teletext record's sections: what the goods tables' blocks put there
// and the list lines the form draws from them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "hkscreen/TeletextRecord.h"

using namespace teletext;

namespace {

// Feeds trades, queue levels and broker lists into a teletext record with the Put functions and
// compares the text lines SectionLines makes of each section. Side 'B' fills the buy sections and
// 'A' the sell sections. The input blocks start zeroed and their text is copied in without a
// terminator. Tick builds one trade from a time of at least five characters, whose fifth character
// goes into a field of its own.
HK_NOTICE_BLOCK Tick(const char* time, char flag, int volume, float price) {
    HK_NOTICE_BLOCK tick{};
    std::memcpy(tick.firstFour, time, 4);
    tick.fifth = time[4];
    tick.sixth = flag;
    tick.secondWord = volume;
    tick.lastPart = price;
    return tick;
}

}  // namespace

TEST(TeletextRecord, TradesGoOnTopAndTheFifthPushesTheOldestOut) {
    HK_TELETEXT_RECORD record{};
    // An empty record still gives its four trade lines, all blank.
    EXPECT_EQ(SectionLines(record, Section::Trades), std::vector<std::string>(4));
    const char* times[] = {"10:01", "10:02", "10:03", "10:04", "10:05"};
    for (const char* time : times) PutTrade(record, Tick(time, 'U', 2000, 25.35f));
    const std::vector<std::string> lines = SectionLines(record, Section::Trades);
    ASSERT_EQ(lines.size(), 4u);
    // The volume is shortened and set to the right in five places, and the price drops a trailing
    // zero: 2000 becomes "   2K" and 25.35 is not shown as 25.350.
    EXPECT_EQ(lines[0], "10:05 U    2K 25.35");
    EXPECT_EQ(lines[3].substr(0, 5), "10:02") << "10:01 dropped out";
    for (const std::string& line : lines) EXPECT_LE(line.size(), static_cast<size_t>(kTradeWidth));
}

// The form shows what the HK screen shows: a price with three decimals and
// the widest volumes and order counts the feed gives, whole.
TEST(TeletextRecord, WideVolumesCountsAndThreeDecimalPricesShowWhole) {
    HK_TELETEXT_RECORD record{};
    PutTrade(record, Tick("10:06", 'U', 13500, 25.018f));
    EXPECT_EQ(SectionLines(record, Section::Trades)[0], "10:06 U 13.5K 25.018");
    PutTrade(record, Tick("10:07", ' ', 999, 1234.567f));
    // Below a thousand the volume stays as it is, and a blank flag keeps its place, so the columns
    // do not shift.
    EXPECT_EQ(SectionLines(record, Section::Trades)[0], "10:07     999 1234.567");
    HK_FIVE_LEVELS levels{};
    levels.side = 'A';
    // The entries of prices are printed first, as the volume, and those of counts follow in
    // brackets.
    std::memcpy(levels.prices[0], "13500", 5);
    std::memcpy(levels.counts[0], "12345", 5);
    std::memcpy(levels.prices[1], "1234567", 7);
    std::memcpy(levels.counts[1], "1350", 4);
    ASSERT_TRUE(PutQueue(record, levels));
    const std::vector<std::string> lines = SectionLines(record, Section::SellQueue);
    EXPECT_EQ(lines[0], "13500(12345)");
    EXPECT_EQ(lines[1], "1234567(1350)");
}

TEST(TeletextRecord, QueuesShowVolumeAndOrderCountOfEachOfFiveLevels) {
    HK_TELETEXT_RECORD record{};
    HK_FIVE_LEVELS levels{};
    levels.side = 'B';
    std::memcpy(levels.prices[0], "12K", 3);
    std::memcpy(levels.counts[0], "7", 1);
    std::memcpy(levels.prices[1], "1.5M", 4);
    std::memcpy(levels.counts[1], "123", 3);
    ASSERT_TRUE(PutQueue(record, levels));
    const std::vector<std::string> lines = SectionLines(record, Section::BuyQueue);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "12K(7)");
    EXPECT_EQ(lines[1], "1.5M(123)");
    EXPECT_EQ(lines[4], "") << "an empty level shows nothing";
    EXPECT_EQ(SectionText(record, Section::SellQueue), "") << "the other side is left alone";
    // A side other than 'A' or 'B' is refused.
    levels.side = 'X';
    EXPECT_FALSE(PutQueue(record, levels));
}

TEST(TeletextRecord, BrokerQueuesKeepSeatsAndMarkersUpToFortyEntries) {
    struct Case {
        const char* list;
        int count;
        std::vector<std::string> lines;
    };
    std::string forty;
    // The text holds 45 seats, 1000 to 1044, but the count of 40 must stop the reading at 1039.
    for (int n = 0; n < 45; ++n) forty += std::to_string(1000 + n) + "名,";
    std::vector<std::string> firstForty;
    for (int n = 0; n < 40; ++n) firstForty.push_back(std::to_string(1000 + n));
    // Only the four-digit seat number is kept of "1234" and the name after it. A marker such as -1
    // is padded to four characters and does not use up the count: a count of 2 gives three lines,
    // two seats and the marker between them.
    const Case cases[] = {
        {"1234演示证券,6003九龙证券", 2, {"1234", "6003"}},
        {"1234,-1,6003", 2, {"1234", "-1  ", "6003"}},
        {forty.c_str(), 40, firstForty},
    };
    for (const Case& c : cases) {
        HK_TELETEXT_RECORD record{};
        ASSERT_TRUE(PutBrokers(record, 'B', c.count, c.list)) << c.list;
        EXPECT_EQ(SectionLines(record, Section::BuyBrokers), c.lines) << c.list;
    }
    HK_TELETEXT_RECORD record{};
    // The count is refused as such, although the text holds a single seat.
    EXPECT_FALSE(PutBrokers(record, 'B', 41, "1234")) << "more than a side holds";
    EXPECT_FALSE(PutBrokers(record, 'B', 1, "")) << "an empty queue text";
}

TEST(TeletextRecord, ASectionDiffersByItsTextAndACopyMakesItEqual) {
    HK_TELETEXT_RECORD shown{}, held{};
    ASSERT_TRUE(PutBrokers(held, 'A', 1, "1234"));
    EXPECT_TRUE(SectionDiffers(held, shown, Section::SellBrokers));
    EXPECT_FALSE(SectionDiffers(held, shown, Section::BuyBrokers));
    // The target comes first and the source second, the reverse of the held, shown order in the
    // SectionDiffers calls. Only the named section is copied.
    CopySection(shown, held, Section::SellBrokers);
    EXPECT_FALSE(SectionDiffers(held, shown, Section::SellBrokers));
}
