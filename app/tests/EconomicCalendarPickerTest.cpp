// The economic calendar's date picker as a person opens it from the page's
// calendar icon: Chinese month and day names, and a window no larger than
// its calendar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GuestTerminalFixture.h"
#include "feed/FeedDateTime.h"
#include "pages/ChildFrame.h"
#include "pages/Tree.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/WindowRegistry.h"
#include "webpanels/DlgEconomicTime.h"
#include "webpanels/EconomicCalendar.h"

using namespace platform::ui;

namespace {

// Opens the economic calendar page under a fixed server date, clicks its icon and checks the date
// picker that appears. The picker is examined while it is open: a condition and an action are
// registered first, and the click then sets them off. The action copies what it reads into locals
// and cancels the picker, so the expectations run after it has ended.
class EconomicCalendarPicker : public GuestTerminalTest {};

TEST_F(EconomicCalendarPicker, TheIconsPickerShowsChineseNamesInAWindowSizedToItsCalendar) {
    StartApp();
    // Fixes the day the later checks rely on: November gives the title 十一月, and the untouched date
    // reads 20121115.
    TheFeedClock().SetServerTime(2012, 11, 15, 9, 30);
    ASSERT_TRUE(ChooseMenuBarItem(frame->MenuBarWindow(), "页面", "财经月历画面"));
    ProcessPendingEvents();
    auto* view = dynamic_cast<CEconomicCalendar*>(
        frame->PageBook().ShownFrame()->ViewOf(SearchActive(frame->PageBook().ShownRoot())));
    ASSERT_NE(view, nullptr);

    std::string title;
    std::vector<std::string> days;
    Rect calendar, client;
    bool seen = false;
    // Registered before the click, because seen is checked straight after it with no further event
    // processing.
    WhenTrue(
        [] {
            for (Window* window : WindowRegistry::Instance().Windows())
                if (auto* picker = dynamic_cast<CDlgEconomicTime*>(window); picker && picker->IsVisible()) return true;
            return false;
        },
        [&] {
            for (Window* window : WindowRegistry::Instance().Windows())
                if (auto* picker = dynamic_cast<CDlgEconomicTime*>(window); picker && picker->IsVisible()) {
                    seen = true;
                    title = picker->Calendar()->MonthTitle();
                    days = picker->Calendar()->DayNames();
                    // Goes through screen coordinates to place the calendar in the picker's client
                    // area, so that its edges compare directly with ClientRect.
                    const Point origin = picker->ScreenToClient(picker->Calendar()->ClientToScreen(Point{0, 0}));
                    calendar = Rect::FromSize(origin.x, origin.y, picker->Calendar()->WindowRect().Width(),
                                              picker->Calendar()->WindowRect().Height());
                    client = picker->ClientRect();
                    picker->EndDialog(IDCANCEL);
                }
        });
    // The icon at the tab strip's left, as a person clicks it.
    ClickAsPerson(*view, Point{82, 15});
    // Stops here if the action never ran, as the locals would still hold their initial values.
    ASSERT_TRUE(seen) << "the icon opens the picker";
    EXPECT_EQ(title, "十一月");
    EXPECT_EQ(days, (std::vector<std::string>{"周日", "周一", "周二", "周三", "周四", "周五", "周六"}));
    // Exactly one unit is left past the calendar: with calendar.right at 201, client.right must be
    // 202.
    EXPECT_EQ(client.right, calendar.right + 1) << "no empty band right of the calendar";
    EXPECT_EQ(client.bottom, calendar.bottom + 1) << "nor below it";
    EXPECT_EQ(view->Date(), "20121115") << "Cancel keeps the day";
}

}  // namespace
