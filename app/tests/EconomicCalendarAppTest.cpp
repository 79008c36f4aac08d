// The economic calendar in the running terminal: the page's pane switch
// builds it, it fetches the feed day's file from the news server of the
// login settings and shows the served rows.
#include <gtest/gtest.h>

#include <string>

#include "DevaAppFixture.h"
#include "DialogButtonClick.h"
#include "PageMenuPick.h"
#include "app/DevaApp.h"
#include "app/MainFrame.h"
#include "pages/PageViewType.h"
#include "feed/EconomyFiles.h"
#include "feed/FeedDateTime.h"
#include "pages/ChildFrame.h"
#include "pages/Tree.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/TestSupport.h"
#include "testing/NewsFilePeer.h"
#include "webpanels/EconomicCalendar.h"
#include "webpanels/EconomyDayFile.h"

using namespace platform::ui;

namespace {

// Runs the application against a local news server and follows the calendar from menu pick to
// pixels. The server's address goes into server.ini before the application starts, and the feed
// clock is set before the pane is switched, because the calendar takes its date from it. The day
// file then arrives on a worker, so the test runs events until the view stops waiting before it
// looks at files or pictures. After that it changes section, maximises the pane and restores it.
constexpr uint32_t ID_CALENDAR = 33187;

// Whether row `k` of section 1 shows something between x0 and x1.
bool RowHasText(const Bitmap& picture, int k, int x0, int x1) {
    // Rows are 20 pixels apart from y = 48, and the 12 lines read start 6 pixels into the row,
    // clear of its edges: row 2 covers y = 94 to 105.
    const int top = 48 + 20 * k + 6;
    // The pixel at x = 300 on the same line serves as the background, so the test does not depend
    // on the row's colour but needs that column to be free of text.
    for (int y = top; y < top + 12; ++y)
        for (int x = x0; x < x1; ++x)
            if (picture.GetPixel(x, y) != picture.GetPixel(300, y)) return true;
    return false;
}

// Adds nothing to the fixture; it gives the test a suite name of its own.
class EconomicCalendarApp : public DevaAppTest {};

TEST_F(EconomicCalendarApp, ASwitchedPaneFetchesTheFeedDaysFileAndShowsItsRows) {
    CNewsFilePeer news;
    ASSERT_TRUE(news.Start());
    // The first line repeats the date and the two after it are data rows, which the picture shows
    // as rows 1 and 2.
    news.Serve("ECONOMY/2012/20121115.DEX", StoredEconomyLine("20121115") + StoredEconomyLine("1.2|1.5|CPI") +
                                                StoredEconomyLine("3.0|2.8|GDP"));
    news.Serve("ECONOMY/2012/20121115.DYN", StoredEconomyLine("rate decision"));
    std::unique_ptr<CLoginPeers> peers = StartPeers();
    ASSERT_TRUE(platform::ProfileWriteString("server.ini", "HISTORY SERVER", "NewsList", news.Entry()));
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    ProcessPendingEvents();
    ASSERT_TRUE(platform::CreateFolders("ECONOMY"));
    TheFeedClock().SetServerTime(2012, 11, 15, 9, 30);

    // The 页面 menu's item, as a user picks it.
    const Menu* pages = frame.MenuBarWindow().GetMenu().SubMenu(4);
    ASSERT_NE(pages, nullptr);
    // Stays 0 when no item has this text, so the assertion below fails for a missing item as well
    // as for one with another command.
    uint32_t picked = 0;
    for (int i = 0; i < pages->ItemCount(); ++i)
        if (pages->ItemText(i) == "财经月历画面") picked = pages->ItemId(i);
    ASSERT_EQ(picked, ID_CALENDAR);
    ASSERT_TRUE(ChooseMenuBarItem(frame.MenuBarWindow(), "页面", "财经月历画面"));
    ProcessPendingEvents();
    ASSERT_NE(frame.PageBook().ShownFrame(), nullptr);
    CTree* active = SearchActive(frame.PageBook().ShownRoot());
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->m_nPageViewType, PageViewType::EconomicCalendar);
    auto* view = dynamic_cast<CEconomicCalendar*>(frame.PageBook().ShownFrame()->ViewOf(active));
    ASSERT_NE(view, nullptr) << "the pane shows the calendar";
    EXPECT_EQ(view->Date(), "20121115");
    // The fetch runs on a worker; the view draws again when it ends.
    ASSERT_TRUE(ProcessEventsUntil([&] { return !view->IsWaitingForDayFile(); }));
    ASSERT_TRUE(platform::FileExists(DayFileName("20121115", 1))) << "the day file was fetched";

    // The size is fixed because the columns checked below are plain pixel positions.
    view->Move(Rect{0, 0, 640, 260});
    view->Invalidate();
    ProcessPendingEvents();
    Bitmap picture = RenderClientArea(*view);
    EXPECT_TRUE(RowHasText(picture, 1, 460, 500)) << "the served previous value";
    EXPECT_TRUE(RowHasText(picture, 2, 10, 60)) << "the second served row";
    // Two rows were served, so row 3, y = 114 to 125, must be plain background.
    EXPECT_FALSE(RowHasText(picture, 3, 10, 600)) << "nothing past the file";

    // A failed ASSERT inside the helper ends only the helper, so the section is checked here as
    // well.
    ClickShownButton(*view, SectionOf(2)->command);
    EXPECT_EQ(view->Section(), 2);
    EXPECT_TRUE(ProcessEventsUntil([&] { return !view->IsWaitingForDayFile(); }));
    EXPECT_TRUE(platform::FileExists(DayFileName("20121115", 2)));
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test on every request, for both sections.
    for (const HttpPeerRequest& request : news.Requests()) EXPECT_EQ(request.path.rfind("/ECONOMY/2012/", 0), 0u);

    // Maximised, the page shows this pane alone; restored, the split page again.
    CTree& root = *frame.PageBook().ShownRoot();
    ASSERT_FALSE(root.IsLeaf()) << "the start page is split";
    view->SendMessage(WM_COMMAND, 32866, 0);
    ProcessPendingEvents();
    EXPECT_NE(frame.PageBook().ShownRoot()->m_nZoom, 0);
    // The maximised page is searched again for its active leaf and view, and the restoring command
    // is picked on that view instead of the earlier one.
    CTree* zoomed = SearchActive(frame.PageBook().ShownRoot());
    ASSERT_NE(zoomed, nullptr);
    auto* alone = dynamic_cast<CEconomicCalendar*>(frame.PageBook().ShownFrame()->ViewOf(zoomed));
    ASSERT_NE(alone, nullptr);
    ASSERT_TRUE(PickFromPageMenu(*frame.PageBook().ShownFrame(), *alone, {"窗口操作", "恢复"}));
    ProcessPendingEvents();
    EXPECT_EQ(frame.PageBook().ShownRoot()->m_nZoom, 0);
    // A log that cannot be read becomes an empty string, so the two searches below fail as
    // ordinary expectations.
    const std::string pace = platform::ReadWholeFile("Log\\pacelog.txt").value_or("");
    EXPECT_NE(pace.find("CEconomicCalendar放大窗口"), std::string::npos) << "the user-action log";
    EXPECT_NE(pace.find("CEconomicCalendar缩小窗口"), std::string::npos);
}

}  // namespace
