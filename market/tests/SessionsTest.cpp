// Trading-session breaks and the daylight-saving table.
#include <gtest/gtest.h>

#include "StoreFixture.h"

namespace {

// Fields other than hour and minute stay zero, so the break checks below can rest on the time of
// day alone.
stock At(int hour, int minute) {
    stock bar{};
    bar.hour = static_cast<uint8_t>(hour);
    bar.minute = static_cast<uint8_t>(minute);
    return bar;
}

}  // namespace

using SessionBreaks = StoreFixture;

// A time strictly between two sessions gives 0. Both edges count as trading time, so 11:30 and
// 13:30 give 1 while 12:00 gives 0.
TEST_F(SessionBreaks, TimesInsideABreakGiveZeroAndBoundariesGiveOne) {
    struct Case {
        const char* sessions;
        int hour;
        int minute;
        int outside;
    };
    // 16:00 gives 1 after a plain last session, but 0 when the text ends in a bar; a leading bar
    // has no such effect at 3:00. A gap may also cross midnight: after 21:00-23:30, with the next
    // session at 9:00, both 23:45 and 3:00 fall in the break.
    const Case cases[] = {
        {"9:00-11:30|13:30-15:00", 12, 0, 0},
        {"9:00-11:30|13:30-15:00", 11, 30, 1},
        {"9:00-11:30|13:30-15:00", 13, 30, 1},
        {"9:00-11:30|13:30-15:00", 10, 0, 1},
        {"9:00-11:30|13:30-15:00", 16, 0, 1},
        {"21:00-2:30|9:00-11:30|13:30-15:00", 5, 0, 0},
        {"21:00-2:30|9:00-11:30|13:30-15:00", 12, 0, 0},
        {"21:00-2:30|9:00-11:30|13:30-15:00", 23, 0, 1},
        {"21:00-23:30|9:00-11:30", 23, 45, 0},
        {"21:00-23:30|9:00-11:30", 3, 0, 0},
        {"21:00-23:30|9:00-11:30", 22, 0, 1},
        {"9:00-11:30|", 16, 0, 0},
        {"9:00-11:30|", 23, 59, 0},
        {"9:00-11:30|", 10, 0, 1},
        {"9:00-15:00", 3, 0, 1},
        {"9:00-11:30|11:30-15:00", 11, 30, 1},
        {"|9:00-11:30", 3, 0, 1},
    };
    // Each case gets its own instrument, S0, S1 and so on, so one load covers the whole table. The
    // check loop must build the same codes from the same index.
    std::vector<std::string> lines;
    for (size_t i = 0; i < std::size(cases); ++i)
        lines.push_back(Instrument("SHFE", "S" + std::to_string(i), "品种", cases[i].sessions));
    ASSERT_EQ(LoadOneExchange(lines), 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const stock time = At(cases[i].hour, cases[i].minute);
        EXPECT_EQ(store.IsOutsideSessionBreak("S" + std::to_string(i), &time), cases[i].outside)
            << cases[i].sessions << " at " << cases[i].hour << ":" << cases[i].minute;
    }
}

// An unknown code gives the same 0 as a time inside a break, so callers can't tell the two apart.
// The last check shows that 10:00 itself gives 1 for a loaded code.
TEST_F(SessionBreaks, UnknownOrEmptyCodeGivesZero) {
    ASSERT_EQ(LoadOneExchange({Instrument("SHFE", "AU", "黄金")}), 1);
    const stock time = At(10, 0);
    EXPECT_EQ(store.IsOutsideSessionBreak("", &time), 0);
    EXPECT_EQ(store.IsOutsideSessionBreak("XX", &time), 0);
    EXPECT_EQ(store.IsOutsideSessionBreak("AU", &time), 1);
}

TEST_F(SessionBreaks, TickRecordsAreReadByTheirHourAndMinuteBytes) {
    ASSERT_EQ(LoadOneExchange({Instrument("SHFE", "AU", "黄金")}), 1);
    // The same call takes a TIK in place of a stock. 12:01 lies in the midday break of the
    // sessions Instrument supplies by default.
    TIK tick{};
    tick.hour = 12;
    tick.minute = 1;
    EXPECT_EQ(store.IsOutsideSessionBreak("AU", &tick), 0);
}

using DaylightTable = StoreFixture;

TEST_F(DaylightTable, FirstWindowOfALetterWinsAndAnEmptyLineEndsTheTable) {
    platform::CreateFolders("CODE");
    // The second A line must not replace the first, and D is a well-formed line that is lost only
    // because the empty line comes before it.
    platform::WriteWholeFile("CODE\\DST.TXT", "; comment\r\nA,0310-1103\r\nA,0101-0202\r\nBB,0101-0202\r\nC,0329-1025\r\n\r\nD,0101-0102\r\n");
    store.InitDST();
    EXPECT_EQ(store.GetDSTWindow('A'), "0310-1103");
    EXPECT_EQ(store.GetDSTWindow('B'), "") << "its first comma is not the second character";
    EXPECT_EQ(store.GetDSTWindow('C'), "0329-1025");
    EXPECT_EQ(store.GetDSTWindow('D'), "") << "after the empty line";
    EXPECT_EQ(store.GetDSTWindow(0), "");
}

TEST_F(DaylightTable, MissingFileKeepsTheMapAsItIs) {
    platform::CreateFolders("CODE");
    platform::WriteWholeFile("CODE\\DST.TXT", "A,0310-1103\n");
    store.InitDST();
    // With the file gone, the second InitDST has nothing to read, so the window found afterwards
    // can only come from the first call.
    platform::RemoveFile("CODE\\DST.TXT");
    store.InitDST();
    EXPECT_EQ(store.GetDSTWindow('A'), "0310-1103");
}
