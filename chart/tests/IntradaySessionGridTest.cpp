// The minute grid of a time-sharing day: which minutes get a mark, at which
// slot and with which flags, for the session layouts and trading-time classes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "chart/IntradaySessionGrid.h"

namespace {

// "hh:mm@slot", then "~" for a mark without text and "!" for a major one.
std::string Describe(const TIME_LABEL& label) {
    // The longest text expected here, such as 05:59@1439!, has 11 characters, so the buffer leaves
    // ample room, and snprintf would cut rather than overrun it.
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d@%d%s%s", label.hour, label.minute, label.slot,
                  label.textFlag ? "" : "~", label.major ? "!" : "");
    return text;
}

// Keeps the order of the marks, so comparing the result also checks their sequence.
std::vector<std::string> Described(const std::vector<TIME_LABEL>& labels) {
    std::vector<std::string> out;
    for (const TIME_LABEL& label : labels) out.push_back(Describe(label));
    return out;
}

using Marks = std::vector<std::string>;

}  // namespace

TEST(IntradaySessionGrid, MarksOfEachSessionLayout) {
    struct Case {
        const char* what;
        const char* hours;
        int timeClass;
        bool daylightSaving;
        Marks marks;
    };
    // Slots count trading minutes, not clock time: the morning takes 120, so 13:30 is 120 + 30 =
    // 150 and the break itself uses none. Two cases share this list to show that the
    // daylight-saving flag makes no difference to several sessions.
    const Marks lunchBreak = {"09:30@0!", "10:00@30", "10:30@60", "11:00@90",  "11:30@120",
                              "13:30@150", "14:00@180", "14:30@210", "15:00@240!"};
    // Minutes past midnight keep counting from the opening: 00:20 after a 09:00 start is 15 h 20
    // min, slot 920. Across sessions the earlier minutes are added, so in class 4 the 09:30 mark
    // is 330 + 30 = 360. The major flag goes to the first and last mark, and for class 2 also to
    // 11:30.
    const Case cases[] = {
        {"day session: both ends major, every half hour between", "09:00-15:00", 0, false,
         {"09:00@0!", "09:30@30", "10:00@60", "10:30@90", "11:00@120", "11:30@150", "12:00@180", "12:30@210",
          "13:00@240", "13:30@270", "14:00@300", "14:30@330", "15:00@360!"}},
        {"lunch break: the afternoon opening shares slot 120 and gets no mark", "09:30-11:30|13:00-15:00", 0, false,
         lunchBreak},
        {"several sessions are never moved for daylight saving", "09:30-11:30|13:00-15:00", 0, true, lunchBreak},
        {"a trailing separator adds no session", "09:30-11:30|", 0, false,
         {"09:30@0!", "10:00@30", "10:30@60", "11:00@90", "11:30@120"}},
        {"night session across midnight: 330 minutes", "21:00-02:30", 0, false,
         {"21:00@0!", "21:30@30", "22:00@60", "22:30@90", "23:00@120", "23:30@150", "00:00@180", "00:30@210",
          "01:00@240", "01:30@270", "02:00@300", "02:30@330!"}},
        {"daylight saving moves a single session an hour earlier", "09:00-11:00", 0, true,
         {"08:00@0!", "08:30@30", "09:00@60", "09:30@90", "10:00@120!"}},
        {"class 2 makes 11:30 major", "09:30-11:30|13:00-14:00", 2, false,
         {"09:30@0!", "10:00@30", "10:30@60", "11:00@90", "11:30@120!", "13:30@150", "14:00@180!"}},
        {"class 3 marks only the middle slot, without text", "09:00-13:00", 3, false,
         {"09:00@0!", "11:00@120~", "13:00@240!"}},
        {"class 4: 23:00, 01:00, 09:30 and 11:30 only", "21:00-02:30|09:00-11:30", 4, false,
         {"21:00@0!", "23:00@120", "01:00@240", "09:30@360", "11:30@480!"}},
        {"class 5: its five minutes only", "09:00-01:00", 5, false,
         {"09:00@0!", "09:40@40", "13:20@260", "17:00@480", "20:40@700", "00:20@920", "01:00@960!"}},
        {"a text that is not a session gives no marks", "closed", 0, false, {}},
        {"no trading hours give no marks", "", 0, false, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Described(IntradaySessionLabels(c.hours, c.timeClass, c.daylightSaving)), c.marks) << c.what;
}

TEST(IntradaySessionGrid, ClassOneTradesRoundTheClockWhateverItsHours) {
    // The hours passed here are those of an ordinary day session and must have no effect on the
    // result.
    const std::vector<TIME_LABEL> labels = IntradaySessionLabels("09:00-15:00", 1, false);
    // Half hours fall on slots 30 to 1410, which is 1410 / 30 = 47 marks. The closing minute 1439
    // is no multiple of 30 and adds its own.
    ASSERT_EQ(labels.size(), 49u) << "two ends and the 47 half hours between";
    EXPECT_EQ(Describe(labels.front()), "06:00@0!");
    EXPECT_EQ(Describe(labels[1]), "06:30@30~") << "class 1 writes full hours only";
    EXPECT_EQ(Describe(labels[2]), "07:00@60");
    EXPECT_EQ(Describe(labels[labels.size() - 2]), "05:30@1410~");
    EXPECT_EQ(Describe(labels.back()), "05:59@1439!") << "1,439 minutes: slots 0 to 1,439";
}

TEST(IntradaySessionGrid, EachSessionAdvancesTheSlotBaseByItsMinutes) {
    std::vector<TIME_LABEL> labels;
    // The caller owns the running base: a call places its marks from this value and then raises it
    // by the session's minutes, so sessions have to be added in trading order.
    int base = 0;
    AddSessionMinutes("21:00-02:30", 0, &base, 0, labels);
    EXPECT_EQ(base, 330);
    const size_t nightMarks = labels.size();
    AddSessionMinutes("bad", 1, &base, 0, labels);
    EXPECT_EQ(base, 330) << "a piece that is not a session changes nothing";
    EXPECT_EQ(labels.size(), nightMarks);
    // The rejected piece left the base at 330, so this hour occupies slots 330 to 390. Its 09:00
    // opening shares slot 330 with the night close and gets no mark.
    AddSessionMinutes("09:00-10:00", 2, &base, 0, labels);
    EXPECT_EQ(base, 390);
    // The braces build a vector from the last two marks alone.
    EXPECT_EQ(Described({labels.end() - 2, labels.end()}), (Marks{"09:30@360", "10:00@390!"}));
    AddSessionMinutes("09:00-10:00", 0, nullptr, 0, labels);
    // The two extra marks are the 09:30 and 10:00 of the call before; the null base must be caught
    // before it is read or anything is added.
    EXPECT_EQ(labels.size(), nightMarks + 2) << "no slot base, nothing appended";
}
