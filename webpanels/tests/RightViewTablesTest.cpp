// The community panel's tables: kinds, fields, tick cells, value colours,
// the live report's ladder and the short names.
#include <gtest/gtest.h>

#include "webpanels/RightViewTables.h"

using namespace platform::ui;

namespace {

// The type is looked for with its brackets, as "[5]", in the three texts in order. A hit in the
// first gives kind 2, in the second kind 3, and in the third the type number itself, so 6 found in
// "[6][7]" is kind 6. No hit gives -1.
TEST(RightViewKind, TheFirstTypeTextHoldingTheCommodityTypeDecidesItsKind) {
    struct Case {
        RightViewTypes types;
        int commodityType;
        int kind;
    };
    const Case cases[] = {
        {{"[1][5]", "", "[6][7]"}, 1, 2},
        {{"[1][5]", "", "[6][7]"}, 5, 2},
        {{"[1][5]", "", "[6][7]"}, 6, 6},
        {{"[1][5]", "", "[6][7]"}, 7, 7},
        {{"[3]", "", "[3]"}, 3, 2},  // the first text wins
        {{"", "[3]", "[3]"}, 3, 3},
        {{"[1]", "[2]", "[4]"}, 4, 4},  // Type3 gives the type itself
        {{"[11]", "", ""}, 1, -1},      // "[1]" is not inside "[11]"
        {{"", "", ""}, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.types[0] + "|" + c.types[1] + "|" + c.types[2] + " " + std::to_string(c.commodityType));
        EXPECT_EQ(RightViewKindOf(c.commodityType, c.types), c.kind);
    }
}

TEST(RightViewKind, EachKindHasItsFieldsTickColumnsAndPlaces) {
    struct Case {
        int kind;
        size_t fields;
        std::vector<int> firstIds;
        std::vector<std::string> tickTitles;
        int listTop;
        int bandBottom;
    };
    // Kinds 6 and 7 have 20 level fields and 12 statistics, which makes 32 ids, but only 2 + 12 =
    // 14 titles, since one title serves a whole side. Ids and titles therefore can't be paired by
    // index there. Where there is a tick list, it starts 24 pixels below the quote band.
    const Case cases[] = {
        {2, 8, {7, 3, 20, 21}, {"时间", "最新价"}, 144, 120},
        {3, 9, {7, 11, 8, 20}, {"时间", "最新价"}, 214, 190},
        {6, 32, {39, 43, 38, 42}, {"时间", "最新价", "成交量", "-"}, 384, 360},
        {7, 32, {39, 43, 38, 42}, {"时间", "最新价", "成交量", "-"}, 384, 360},
        {4, 0, {}, {}, 0, -1},
        {-1, 0, {}, {}, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const QuoteFields fields = QuoteFieldsOf(c.kind);
        EXPECT_EQ(fields.ids.size(), c.fields);
        EXPECT_EQ(fields.titles.size(), c.kind == 6 || c.kind == 7 ? 14u : c.fields) << "two side titles for 20 levels";
        EXPECT_EQ(std::vector<int>(fields.ids.begin(), fields.ids.begin() + static_cast<long>(c.firstIds.size())),
                  c.firstIds);
        EXPECT_EQ(TickTitlesOf(c.kind), c.tickTitles);
        EXPECT_EQ(TickListTopOf(c.kind), c.listTop);
        EXPECT_EQ(QuoteBandBottomOf(c.kind), c.bandBottom);
    }
    // The first title belongs to a side of the levels, not to the first id alone.
    const QuoteFields levels = QuoteFieldsOf(6);
    EXPECT_EQ(levels.titles[0], "卖    盘");
    EXPECT_EQ(levels.ids[20], 7) << "the statistics follow the twenty level fields";
    EXPECT_EQ(levels.ids.back(), 68);
}

TEST(RightViewTicks, ATicksCellsShowItsTimePriceAtTheDecimalsAndItsSideBeforeTheVolume) {
    TIK tick{};
    tick.year = 2026;
    tick.month = 12;
    tick.day = 15;
    tick.hour = 9;
    tick.minute = 5;
    tick.second = 7;
    // Prices are whole numbers and the decimals only place the point: 385005 is 3850.05 at two and
    // 385.005 at three.
    tick.price = 385005;
    // Above 32 bits on purpose: the cell shows 12, so only the low 32 bits reach the text. The
    // side digit goes in front, giving "012" for side 0 and "112" for side 1.
    tick.volume = (int64_t{1} << 32) + 12;
    tick.volumeFlag = 0;
    struct Case {
        std::string title;
        int decimals;
        uint32_t side;
        std::string text;
    };
    const Case cases[] = {
        {"时间", 2, 0, "09:05:07"},   {"最新价", 2, 0, "3850.05"}, {"最新价", 3, 0, "385.005"},
        {"最新价", 0, 0, "385005"},   {"成交量", 2, 0, "012"},     {"成交量", 2, 1, "112"},
        {"-", 2, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title + " " + std::to_string(c.decimals));
        tick.volumeFlag = c.side;
        EXPECT_EQ(TickCell(c.title, tick, c.decimals), c.text);
    }
    // A short price is padded with spaces on the left up to five characters; 3850.05 is already
    // longer and stays as it is.
    tick.price = 5;
    EXPECT_EQ(TickCell("最新价", tick, 2), " 0.05") << "five wide";
}

TEST(RightViewColors, PricesFollowThePreviousCloseAndTheChangeItsSign) {
    // Five different colours, so that a mix-up of any two shows.
    const PanelColors colors{Rgb(1, 1, 1), Rgb(5, 5, 5), Rgb(7, 7, 7), Rgb(8, 8, 8), Rgb(9, 9, 9)};
    struct Case {
        int id;
        std::string value;
        ColorRef color;
    };
    // The previous close is 10.0 in each row. Field 20 with 0.3 is far below it and still rises,
    // because a change is judged by its own sign. A price equal to the close takes the text
    // colour, while a change of zero has a colour of its own.
    const Case cases[] = {
        {7, "10.00", colors.text},  {7, "10.01", colors.rise}, {7, "9.99", colors.fall},
        {3, "9.00", colors.fall},   {13, "11", colors.rise},   {36, "11", colors.rise},
        {39, "9", colors.fall},     {14, "9", colors.text},    // a level's volume
        {21, "0.00%", colors.unchanged}, {21, "-1.5%", colors.fall}, {20, "0.3", colors.rise},
        {23, "100", colors.text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.value);
        EXPECT_EQ(QuoteValueColor(c.id, c.value, 10.0, colors), c.color);
    }
}

LiveReports Reports(const std::vector<std::pair<std::string, std::string>>& buySell) {
    LiveReports reports;
    int price = 100;
    // The pairs are given as buy then sell, but the record takes sell before buy. Prices count up
    // from 100, so the last pair has the highest price and becomes the top row.
    for (const auto& [buy, sell] : buySell) reports.push_back({std::to_string(price++), "AU", sell, buy});
    return reports;
}

TEST(LiveReportLadder, PitchBarsAndLabelsFollowTheRecordsAndTheWidth) {
    const int width = 284;
    EXPECT_TRUE(LayOutLadder({}, width).rows.empty());

    // One record: a 30-pixel row labelled at its top; buyers lead in red over the whole scale.
    const Ladder one = LayOutLadder(Reports({{"10", "5"}}), width);
    EXPECT_EQ(one.pitch, 30);
    ASSERT_EQ(one.rows.size(), 1u);
    EXPECT_EQ(one.rows[0].bar, (Rect{10, 95, width - 70, 125}));
    EXPECT_EQ(one.rows[0].color, Rgb(255, 0, 0));
    EXPECT_TRUE(one.rows[0].labelled);
    EXPECT_EQ(one.rows[0].label, (Rect{width - 65, 95, width, 105}));

    // Lots are numbers: 12 is the scale, not "9".
    const Ladder two = LayOutLadder(Reports({{"9", "0"}, {"0", "12"}}), width);
    ASSERT_EQ(two.rows.size(), 2u);
    EXPECT_EQ(two.rows[0].price, "101") << "the highest price on top";
    EXPECT_EQ(two.rows[0].bar.left, 10) << "the scale's own record spans the whole ladder";
    EXPECT_EQ(two.rows[0].color, Rgb(0, 255, 255));
    // A bar ends at width - 70 = 214 and grows to the left. The full length is 204, and 9 of 12
    // lots take 153 of it, so the bar starts at 10 + 51 = 61. Compared as text, "9" would beat
    // "12" and become the scale.
    EXPECT_EQ(two.rows[1].bar.left, 10 + static_cast<int>((width - 80) * (1 - 9.0 / 12)));
    EXPECT_EQ(two.rows[1].bar.top, 125);

    // Equal sides: white; both 0 draws nothing wide at the fixed right end.
    const Ladder even = LayOutLadder(Reports({{"0", "0"}, {"4", "4"}}), width);
    EXPECT_EQ(even.rows[0].color, Rgb(255, 255, 255));
    EXPECT_EQ(even.rows[1].bar.left, width - 70);
    EXPECT_EQ(even.rows[1].bar.Width(), 0);

    // No lots at all: the pitch is kept, nothing is drawn.
    EXPECT_TRUE(LayOutLadder(Reports({{"0", "0"}}), width).rows.empty());

    // 300 records: 1-pixel rows of 2 pixels each, stopping at the ladder's foot.
    std::vector<std::pair<std::string, std::string>> many(300, {"1", "2"});
    const Ladder dense = LayOutLadder(Reports(many), width);
    EXPECT_EQ(dense.pitch, 1);
    ASSERT_FALSE(dense.rows.empty());
    EXPECT_EQ(dense.rows[0].bar.Height(), 2);
    EXPECT_LE(dense.rows.back().bar.bottom - 1, kLadderBottom);
    // Tops run from 95 to 334, one pixel apart. Rows are filled from the highest price down, so
    // the 60 lowest records drop out.
    EXPECT_EQ(dense.rows.size(), 240u);
    EXPECT_FALSE(dense.rows.back().labelled) << "the first record lies below the foot and is not drawn";
}

TEST(LiveReportLadder, LabelsKeepThirtyPixelsApartBelowTheTopOneAndTheFirstRecordIsLabelled) {
    // 24 records: a pitch of 10; labels on top, then every row more than 30 below the last label.
    std::vector<std::pair<std::string, std::string>> records(24, {"3", "1"});
    const Ladder ladder = LayOutLadder(Reports(records), 284);
    EXPECT_EQ(ladder.pitch, 10);
    std::vector<int> labelledTops;
    for (const LadderRow& row : ladder.rows)
        if (row.labelled) labelledTops.push_back(row.bar.top);
    // Top label 95..105; the next row whose top is below 135 is 145 (label 144..154), then 185, 225, 265;
    // 305 would be next, but its record (index 2) is within 30 / 10 of the first; the first record at 325.
    EXPECT_EQ(labelledTops, (std::vector<int>{95, 145, 185, 225, 265, 325}));
    EXPECT_EQ(ladder.rows.back().label, (Rect{284 - 65, 324, 284, 334})) << "the bottom row's label ends at its bottom";
}

TEST(NameShorter, TheFirstLineWhoseNameMatchesExactlyGivesTheShortName) {
    const std::vector<std::string> lines =
        NameShorterLines("; comments and empty lines go\r\n\r\n伦敦金,伦金\r\nno comma here\r\n伦敦金,second\r\n美原油,油,x\n");
    // Six lines go in; the comment and the empty one are dropped. The line without a comma is kept
    // but never matches a name. Both kinds of line end are accepted.
    EXPECT_EQ(lines.size(), 4u);
    struct Case {
        std::string name;
        std::string shown;
    };
    // The short name is all that follows the first comma, hence "油,x". A trailing space is enough
    // to miss the match, and a name without a match comes back unchanged.
    const Case cases[] = {
        {"伦敦金", "伦金"}, {"伦敦金 ", "伦敦金 "}, {"美原油", "油,x"}, {"no comma here", "no comma here"}, {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ShortenName(lines, c.name), c.shown) << c.name;
    EXPECT_EQ(ShortenName({}, "伦敦金"), "伦敦金") << "no file: names unshortened";
}

}  // namespace
