/*
 * Checks how the data types requested by the open views become lists of codes, one for quotes and
 * one for each group of chart data. SetViewCodes rebuilds those lists, and a code that drops out
 * of one moves to the matching old list. Type 17 fills the quote list, which AddQuoteCode can
 * extend without a view. The order of calls matters, since each rebuild compares with what the one
 * before it left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "feed/CurrentViewOfCode.h"

namespace {

// The view pointer is made from a small number and must not be dereferenced. The window is that
// number plus 1000, so a test can tell which view an entry came from.
VIEW_CODE Shown(const std::string& code, std::vector<int> dataTypes, int view) {
    VIEW_CODE v;
    v.code = code;
    v.dataTypes = std::move(dataTypes);
    v.view = reinterpret_cast<void*>(static_cast<uintptr_t>(view));
    v.window = static_cast<uintptr_t>(view) + 1000;
    return v;
}

std::vector<std::string> CodesOf(const std::vector<SHOWN_CODE>& list) {
    std::vector<std::string> codes;
    for (const SHOWN_CODE& c : list) codes.push_back(c.code);
    return codes;
}

}  // namespace

TEST(CurrentViewOfCode, ACodeNoLongerShownMovesToTheOldList) {
    CCurrentViewOfCode shown;
    shown.SetViewCodes({Shown("600000", {17, 12}, 1)});
    EXPECT_EQ(shown.QuoteCodes(), std::vector<std::string>{"600000"});
    EXPECT_EQ(shown.HasDayCode("600000"), 1);
    shown.SetViewCodes({Shown("600000", {17}, 1)});
    EXPECT_EQ(shown.HasDayCode("600000"), 0);
    // Old lists are kept per group: the code left the day group but is still quoted, so only the
    // day list names it.
    EXPECT_EQ(CodesOf(shown.OldCodes(ShownGroup::Day)), std::vector<std::string>{"600000"});
    EXPECT_TRUE(shown.OldQuoteCodes().empty());
}

// The groups are not plain ranges: 18 and 21 belong with 1 to 5, and 19 and 22 with 6 to 10. A new
// object for each case keeps earlier types out of the result.
TEST(CurrentViewOfCode, EachDataTypeLandsInItsGroup) {
    struct Case {
        int dataType;
        ShownGroup group;
    };
    const Case cases[] = {{0, ShownGroup::Tick},    {1, ShownGroup::Minute}, {5, ShownGroup::Minute},
                          {18, ShownGroup::Minute}, {21, ShownGroup::Minute}, {6, ShownGroup::Min30},
                          {10, ShownGroup::Min30},  {19, ShownGroup::Min30}, {22, ShownGroup::Min30},
                          {12, ShownGroup::Day},    {16, ShownGroup::Day},   {20, ShownGroup::Time},
                          {30, ShownGroup::Kind30}};
    for (const Case& c : cases) {
        CCurrentViewOfCode shown;
        shown.SetViewCodes({Shown("IF1612", {c.dataType}, 1)});
        EXPECT_EQ(CodesOf(shown.Codes(c.group)), std::vector<std::string>{"IF1612"}) << c.dataType;
        EXPECT_TRUE(shown.QuoteCodes().empty());
    }
}

// Type 11 lies in the gap between the 30-minute and the day types, so a range check that is one
// too wide would show here.
TEST(CurrentViewOfCode, DataTypesThatAreNotFollowedAddNothing) {
    CCurrentViewOfCode shown;
    shown.SetViewCodes({Shown("AU1612", {11, 23, -1}, 1)});
    for (ShownGroup group : {ShownGroup::Tick, ShownGroup::Minute, ShownGroup::Min30, ShownGroup::Day,
                             ShownGroup::Time, ShownGroup::Kind30})
        EXPECT_TRUE(shown.Codes(group).empty());
    EXPECT_TRUE(shown.QuoteCodes().empty());
}

// The second view also asks for minute data, but the entry keeps the pointer and window of the
// first. The quote list is filled by views 2 and 3 and still holds the code once.
TEST(CurrentViewOfCode, TwoViewsOfOneCodeGiveOneEntryOfTheFirstView) {
    CCurrentViewOfCode shown;
    shown.SetViewCodes({Shown("AU1612", {1}, 1), Shown("AU1612", {3, 17}, 2), Shown("AU1612", {17}, 3)});
    const std::vector<SHOWN_CODE> minute = shown.Codes(ShownGroup::Minute);
    ASSERT_EQ(minute.size(), 1u);
    EXPECT_EQ(minute[0].view, reinterpret_cast<void*>(1));
    EXPECT_EQ(minute[0].window, 1001u);
    EXPECT_EQ(shown.QuoteCodes().size(), 1u);
    EXPECT_EQ(shown.HasMinCode("AU1612"), 1);
    EXPECT_EQ(shown.HasTikCode("AU1612"), 0);
    EXPECT_EQ(shown.HasMin30Code("AU1612"), 0);
}

TEST(CurrentViewOfCode, AddedQuoteCodesAreKeptOnceAndAnEmptyListDoesNotRebuild) {
    CCurrentViewOfCode shown;
    shown.SetViewCodes({Shown("600000", {17}, 1)});
    EXPECT_EQ(shown.AddQuoteCode("XAUUSD"), 1);
    EXPECT_EQ(shown.AddQuoteCode("600000"), 0);
    EXPECT_EQ(shown.QuoteCodes(), (std::vector<std::string>{"600000", "XAUUSD"}));
    // An empty list alone leaves everything as it was. The explicit Rebuild then finds no views
    // and moves both codes to the old list, the one added by hand too.
    shown.SetViewCodes({});
    EXPECT_EQ(shown.QuoteCodes(), (std::vector<std::string>{"600000", "XAUUSD"}));
    shown.Rebuild();
    EXPECT_TRUE(shown.QuoteCodes().empty());
    EXPECT_EQ(shown.OldQuoteCodes(), (std::vector<std::string>{"600000", "XAUUSD"}));
}

// One view asks for a type of every group, so each list has something to lose. The list of type 30
// survives, and code that relies on Clear for a fresh start must allow for that.
TEST(CurrentViewOfCode, ClearEmptiesTheListsButTheDataType30Ones) {
    CCurrentViewOfCode shown;
    shown.SetViewCodes({Shown("A", {17, 0, 1, 6, 12, 20, 30}, 1)});
    shown.Clear();
    EXPECT_TRUE(shown.QuoteCodes().empty());
    EXPECT_EQ(shown.HasTikCode("A") + shown.HasMinCode("A") + shown.HasMin30Code("A") + shown.HasDayCode("A"), 0);
    EXPECT_TRUE(shown.Codes(ShownGroup::Time).empty());
    EXPECT_EQ(shown.Codes(ShownGroup::Kind30).size(), 1u);
}
