// The broker-queue list: the broker a seat belongs to, group lines, the tip
// and the blinking of a fresh set of lines.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/controls/WListBox.h"
#include "platform/Files.h"
#include "platform/TestSupport.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

TEST(WListBoxBrokers, ASeatIsFoundByTextOrByTheRangesOfAnEntry) {
    // In an entry, "1234/6" stands for seats 1234 to 1236: the digit after the slash replaces the
    // last one, and both ends count. So 1236 is found and 1237 is not. The third entry has two
    // blanks between its ranges, and 7022 is still found in the second, 7020 to 7025.
    const std::vector<std::string> brokers = {
        "1234/6 2345/9 高盛",
        "4001 摩根",
        "7010/2  7020/5 汇丰",
    };
    struct Case {
        const char* hovered;
        const char* broker;
    };
    // A seat that no entry covers gives a single blank, not an empty string. "12" lies in no range
    // but is found as part of the first entry's text.
    const Case cases[] = {
        {"1235", "1234/6 2345/9 高盛"}, {"1236", "1234/6 2345/9 高盛"}, {"1237", " "},
        {"2348", "1234/6 2345/9 高盛"}, {"4001", "4001 摩根"},          {"7022", "7010/2  7020/5 汇丰"},
        {"9999", " "},                  {"12", "1234/6 2345/9 高盛"},
    };
    for (const Case& c : cases) EXPECT_EQ(CWListBox::BrokerText(brokers, c.hovered), c.broker) << c.hovered;
}

namespace {

class WListBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        std::filesystem::copy_file(std::filesystem::absolute("../../install/strings.txt"), install.Path() / "strings.txt");
        ReloadStringTable();
        ASSERT_TRUE(owner.Create(nullptr, Rect::FromSize(0, 0, 300, 300), WS_OVERLAPPEDWINDOW));
        ASSERT_TRUE(list.Create(&owner, Rect::FromSize(0, 0, 100, 200), WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED, 3));
        list.SetBackColor(Rgb(0, 0, 0));
        list.SetHighlightColor(Rgb(0, 0, 128));
        list.SetBlinkColor(Rgb(255, 255, 0));
        // The return type is written out because a lambda would otherwise return a copy of the
        // vector; this way the list reads the fixture's own brokers.
        list.SetBrokerSource([this]() -> const std::vector<std::string>& { return brokers; });
    }
    void TearDown() override {
        owner.Destroy();
        ReloadStringTable();
    }
    // Draws one line into a bitmap of its own by calling DrawItem directly, so no window paint is
    // involved. The rectangle starts at the origin whatever the index, so tests can sample the
    // same pixel for each line.
    Bitmap Row(int index) {
        Bitmap row(100, 16, Rgb(9, 9, 9));
        DeviceContext dc(row);
        DrawItemInfo item;
        item.itemID = index;
        item.rcItem = Rect{0, 0, 100, 16};
        list.DrawItem(dc, item);
        return row;
    }

    platform::ScopedInstallFolder install;
    Window owner;
    CWListBox list;
    std::vector<std::string> brokers = {"1234/6 高盛"};
};

}  // namespace

TEST_F(WListBoxTest, GroupLinesAreFilledAndEveryLineWithAnSGetsTheGroupTip) {
    // The lines get indexes 0 to 4 in this order. The fill needs an S after the first character,
    // as in "+1 S1"; the tip takes an S at any place, so "S12" gets the group tip without the
    // fill.
    for (const char* line : {"+1 S1", "S12", "1235", "12 34", ""}) list.AddLine(line);
    EXPECT_EQ(Row(0).GetPixel(1, 1), Rgb(0, 0, 128)) << "the first S is the fourth character";
    EXPECT_EQ(Row(1).GetPixel(1, 1), Rgb(0, 0, 0)) << "a line that starts with S is drawn normally";
    EXPECT_EQ(list.TipFor(0), "经纪人分组");
    EXPECT_EQ(list.TipFor(1), "经纪人分组");
    EXPECT_EQ(list.TipFor(2), "1234/6 高盛");
    EXPECT_EQ(list.TipFor(3), " ") << "a line with a blank";
    EXPECT_EQ(list.TipFor(4), " ") << "an empty line";
    // Index 9 is past the five lines and gives the same blank as a line without a broker.
    EXPECT_EQ(list.TipFor(9), " ");
}

TEST_F(WListBoxTest, AFreshSetBlinksUntilTheSecondTickThenTheTimerStops) {
    list.StartTimer(1000);
    list.AddLine("1235");
    EXPECT_EQ(list.CurrentTextColor(), Rgb(255, 255, 0));
    // The ticks are sent by hand, so the test neither waits for the 1000 given to StartTimer nor
    // depends on its timing.
    list.SendMessage(WM_TIMER, CWListBox::kBlinkTimer);
    EXPECT_TRUE(list.IsBlinking()) << "the first tick keeps the blink colour";
    list.SendMessage(WM_TIMER, CWListBox::kBlinkTimer);
    EXPECT_FALSE(list.IsBlinking());
    // This is none of the colours set in SetUp: the list supplies it itself once the blinking is
    // over.
    EXPECT_EQ(list.CurrentTextColor(), Rgb(1, 1, 1));
    // KillTimer fails for a timer that does not exist, so a false result shows that the second
    // tick already stopped it.
    EXPECT_FALSE(list.KillTimer(CWListBox::kBlinkTimer)) << "the timer is gone";
}

TEST_F(WListBoxTest, TheListsOwnTipShowsWhereTheRowUnderTheMouseHasNone) {
    list.SetListTip("买盘经纪人列表");
    EXPECT_EQ(list.ShownTip(), "买盘经纪人列表");
    for (const char* line : {"1235", "12 34"}) list.AddLine(line);
    // AddLine supplies the texts that tips are made from, and AddString the rows that the mouse
    // can be over. Both get the same texts in the same order, so a row's index is also its line's
    // index.
    list.AddString("1235");
    list.AddString("12 34");
    const int rowHeight = list.GetItemRect(0).Height();
    list.SendMessage(WM_MOUSEMOVE, 0, MakeLParam(5, 2));
    EXPECT_EQ(list.ShownTip(), "1234/6 高盛") << "the row's broker";
    // Two pixels into the second row. Its line "12 34" has only the blank tip, so the list's own
    // tip takes over.
    list.SendMessage(WM_MOUSEMOVE, 0, MakeLParam(5, rowHeight + 2));
    EXPECT_EQ(list.ShownTip(), "买盘经纪人列表") << "a row without a broker";
    // Still inside the 200-high list, but past its two rows.
    list.SendMessage(WM_MOUSEMOVE, 0, MakeLParam(5, 150));
    EXPECT_EQ(list.ShownTip(), "买盘经纪人列表") << "below the rows";
}
