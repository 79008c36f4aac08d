/*
 * Checks the text parts of start-up: the expiry warning, the window title built from it and two
 * ini files, and the switch read from the command line. Times are passed in and files live in a
 * scoped folder, so results do not depend on the day or the machine.
 */
#include <gtest/gtest.h>

#include "app/ComServerSwitch.h"
#include "app/WindowTitle.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/TestSupport.h"

namespace {

// Minutes and seconds keep the defaults of LocalTime.
int64_t LocalSeconds(int year, int month, int day, int hour) {
    platform::LocalTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    return platform::FromLocal(t);
}

}  // namespace

TEST(ExpiryTextTest, WarnsOnlyUnderFourteenDaysIncludingPastDates) {
    // From the 10th, the 23rd is 13 days off and warns, the 24th is 14 off and does not.
    const int64_t now = LocalSeconds(2026, 3, 10, 0);
    struct Case {
        const char* date;
        const char* expected;
    } cases[] = {
        {"2026-03-20", "还有10天到期"}, {"2026-03-24", ""},          {"2026-03-23", "还有13天到期"},
        {"", ""},                       {"2026-03-10", "还有0天到期"}, {"2026-03-01", "还有-9天到期"},
        {"not a date", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(ExpiryText(c.date, now), c.expected);
    }
}

TEST(ComposeWindowTitleTest, VersionTextUnlessUpdateIniNamesItsOwn) {
    platform::ScopedInstallFolder folder;
    platform::WriteWholeFile("TextInfo.ini", "[CAPTION]\nTitle=终端\n");
    const int64_t now = LocalSeconds(2026, 3, 10, 0);
    EXPECT_EQ(ComposeWindowTitle("2026-03-20", now), std::string("终端") + kTitleVersionText + "还有10天到期");
    // Text after the comma removes the version text and is not shown itself; an empty rest keeps
    // it.
    platform::WriteWholeFile("update.ini", "[VERSION]\nhengchuanver=1.0,自定\n");
    EXPECT_EQ(ComposeWindowTitle("", now), "终端");
    platform::WriteWholeFile("update.ini", "[VERSION]\nhengchuanver=1.0,\n");
    EXPECT_EQ(ComposeWindowTitle("", now), std::string("终端") + kTitleVersionText);
}

TEST(ComServerSwitchTest, MatchesTheWholeRestOfTheLineInAnyCase) {
    struct Case {
        const char* line;
        ComServerSwitch expected;
    } cases[] = {
        {"deva /RegServer", ComServerSwitch::RegServer},
        {"deva -unregserver", ComServerSwitch::UnregServer},
        {"deva -RegServer now", ComServerSwitch::None},
        {"deva", ComServerSwitch::None},
        {"deva a-b /REGSERVER", ComServerSwitch::RegServer},
    };
    // In "a-b /REGSERVER" the first dash leads to no match, so the search goes on to the slash.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(FindComServerSwitch(c.line), c.expected);
    }
}
