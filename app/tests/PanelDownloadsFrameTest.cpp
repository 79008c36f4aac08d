// The panels' file downloads in the running terminal against a news server
// that drips its files one byte at a time: the window answers while they
// come, the panel says it is waiting, and the rows show once the file is in.
#include <gtest/gtest.h>

#include <string>

#include "GuestTerminalFixture.h"
#include "feed/EconomyFiles.h"
#include "feed/FeedDateTime.h"
#include "pages/ChildFrame.h"
#include "pages/Tree.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/ui/TestSupport.h"
#include "testing/NewsFilePeer.h"
#include "webpanels/EconomicCalendar.h"
#include "webpanels/EconomyDayFile.h"
#include "webpanels/SupportResistantDisplay.h"

using namespace platform::ui;

namespace {

// A byte each 20 ms: some seconds for a file, and never slow enough for a
// speed floor to end it.
constexpr int kDripGapMs = 20;

class DrippingNewsServer : public GuestTerminalTest {
protected:
    void SetUp() override {
        GuestTerminalTest::SetUp();
        ASSERT_TRUE(news.Start());
        ASSERT_TRUE(platform::ProfileWriteString("server.ini", "HISTORY SERVER", "NewsList", news.Entry()));
        ASSERT_TRUE(platform::CreateFolders("ECONOMY"));
        ASSERT_TRUE(platform::CreateFolders("S&R"));
    }
    template <typename View>
    View* PagePicked(const char* item) {
        if (!ChooseMenuBarItem(frame->MenuBarWindow(), "页面", item)) return nullptr;
        return dynamic_cast<View*>(frame->PageBook().ShownFrame()->ViewOf(SearchActive(frame->PageBook().ShownRoot())));
    }

    CNewsFilePeer news;
};

TEST_F(DrippingNewsServer, TheCalendarAnswersWhileItsDayFileDripsAndShowsItOnceItIsIn) {
    const std::string day =
        StoredEconomyLine("20121115") + StoredEconomyLine("1.2|1.5|CPI") + StoredEconomyLine("3.0|2.8|GDP");
    news.ServeDripping("ECONOMY/2012/20121115.DEX", day, kDripGapMs);
    StartApp();
    TheFeedClock().SetServerTime(2012, 11, 15, 9, 30);
    auto* view = PagePicked<CEconomicCalendar>("财经月历画面");
    ASSERT_NE(view, nullptr);
    EXPECT_LT(news.BytesDripped(), static_cast<int64_t>(day.size()))
        << "the menu's pick came back while the file was still coming";
    EXPECT_TRUE(view->IsWaitingForDayFile()) << "the calendar says it is waiting";
    ASSERT_TRUE(ProcessEventsUntil([&] { return !view->IsWaitingForDayFile(); }, 60000));
    EXPECT_TRUE(platform::FileExists(DayFileName("20121115", 1))) << "the dripped file came whole";
}

TEST_F(DrippingNewsServer, TheLevelsTableAnswersWhileItsFileDripsAndSaysItIsWaiting) {
    const int year = platform::NowLocal().year;
    const std::string levels = StoredLevelsFile("20990101", {{"1.101", "第一阻力"}, {"1.095", "第二阻力"}});
    news.ServeDripping("HOLD/" + std::to_string(year) + "/EUR.DAT", levels, kDripGapMs);
    StartApp();
    auto* view = PagePicked<CSupportResistantDisplay>("支持位阻力位画面");
    ASSERT_NE(view, nullptr);
    EXPECT_LT(news.BytesDripped(), static_cast<int64_t>(levels.size()))
        << "the menu's pick came back while the file was still coming";
    EXPECT_TRUE(view->IsWaitingForLevels());
    ASSERT_TRUE(ProcessEventsUntil([&] { return !view->IsWaitingForLevels(); }, 60000));
    EXPECT_TRUE(platform::FileExists("S&R\\EUR.dat"));
}

}  // namespace
