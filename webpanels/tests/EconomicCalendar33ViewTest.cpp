/*
 * Runs the calendar view in a headless window against an HTTP peer on this machine and checks what
 * it shows, requests and remembers. The fixture writes the peer's port into server.ini; the peer
 * answers a path containing "Detial" with the history text and other paths with the event list. A
 * test may replace either text, opens the view, loads a day through InitView or a country button,
 * and sends pointer or scroll input. It then compares the view's own values, the requests the peer
 * recorded and single pixels of a rendered picture.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/TestSupport.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/ScrollCodes.h"
#include "platform/ui/TestSupport.h"
#include "testing/HttpPeer.h"
#include "webpanels/DlgEconomicTime.h"
#include "webpanels/EconomicCalendar33.h"

using namespace platform::ui;

namespace {

// `count` events of one day; event 1 has no ColumnCode.
std::string Events(int count) {
    std::string records;
    for (int i = 0; i < count; ++i) {
        if (!records.empty()) records += ',';
        const std::string column = i == 1 ? "" : "C" + std::to_string(i);
        records += "{\"Time\":\"08:" + std::to_string(10 + i) + "\",\"Weightiness\":\"" + std::to_string(i % 3 + 1) +
                   "\",\"CountryName\":\"US\",\"Content\":\"E" + std::to_string(i) + "\",\"ColumnCode\":\"" + column +
                   "\",\"Previous\":\"1\",\"Predict\":\"2\",\"CurrentValue\":\"V" + std::to_string(i) +
                   "\",\"Id\":\"1\"}";
    }
    return "{\"FinancialCalendarData\":[" + records + "]}";
}

// Months go from 1 to 9 and begin again and values run from 1.5 to 4.5, so the last of ten points
// is 2015-01-05 with 2.5. The list is wrapped in a SuccessCallback( ) call.
std::string History(int points) {
    std::string records;
    for (int i = 0; i < points; ++i) {
        if (!records.empty()) records += ',';
        records += "{\"DataPubTime\":\"2015-0" + std::to_string(i % 9 + 1) + "-05\",\"DataValue\":\"" +
                   std::to_string(1 + i % 4) + ".5\"}";
    }
    return "SuccessCallback({\"DataHistory\":[" + records + "]})";
}

// The view on a data service whose list and history replies the test sets.
class CalendarView33 : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_TRUE(peer.Start());
        // The peer is started first because its port has to go into the address written here.
        platform::ProfileWriteString("server.ini", "WEB SITES", "DataPlatform", "127.0.0.1:" + std::to_string(peer.Port()));
        ASSERT_TRUE(platform::CreateFolders("IMAGE\\CEconomicCalendar33"));
        ASSERT_TRUE(Bitmap(60, 31).SaveFile("IMAGE\\CEconomicCalendar33\\EC33.bmp"));
    }
    void TearDown() override {
        if (host.Exists()) host.Destroy();
        ProcessPendingEvents();
    }
    void Open(int width, int height) {
        ASSERT_TRUE(host.Create(nullptr, Rect{0, 0, width, height}, WS_POPUP | WS_VISIBLE));
        ASSERT_TRUE(view.Create(&host, Rect{0, 0, width, height}, WS_CHILD | WS_VISIBLE));
        ProcessPendingEvents();
        RenderClientArea(view);
    }
    void Press(Window& button) {
        SendPointer(button, WM_LBUTTONDOWN, Point{4, 4});
        SendPointer(button, WM_LBUTTONUP, Point{4, 4});
        ProcessPendingEvents();
    }
    void Click(Point point) {
        SendPointer(view, WM_LBUTTONDOWN, point);
        SendPointer(view, WM_LBUTTONUP, point);
        ProcessPendingEvents();
    }
    // Uses the same path check as the peer's handler, so the requests found here are those
    // answered with the history.
    std::vector<HttpPeerRequest> HistoryRequests() const {
        std::vector<HttpPeerRequest> found;
        for (const HttpPeerRequest& request : peer.Requests())
            if (request.path.find("Detial") != std::string::npos) found.push_back(request);
        return found;
    }

    // Members are destroyed in reverse order: the peer goes before the two texts its handler
    // reads, and the install folder goes last.
    platform::ScopedInstallFolder install;
    std::string events = Events(3);
    std::string history = History(10);
    // The handler reads both strings at each request, so a test changes the next reply by
    // assigning to them.
    CHttpPeer peer{[this](const HttpPeerRequest& request) {
        HttpPeerResponse response;
        response.body = request.path.find("Detial") != std::string::npos ? history : events;
        return response;
    }};
    Window host;
    CEconomicCalendar33 view;
};

TEST_F(CalendarView33, ACountrysButtonListsItsDayInStripesThatGoOnBelowTheLastRow) {
    // A height of 253 is 63 above the list and exactly ten rows of 19.
    Open(900, 253);
    EXPECT_EQ(view.Country(), -1);
    ASSERT_NE(view.CountryButton(1), nullptr);
    EXPECT_EQ(view.CountryButton(1)->ClientToScreen(Point{0, 0}).x - view.ClientToScreen(Point{0, 0}).x, 297);
    Press(*view.CountryButton(1));
    EXPECT_EQ(view.Country(), 1);
    // The country number is not the button's index added to a base: button 1 asks for 10001,
    // button 3 in the last test for 10004.
    EXPECT_NE(peer.Requests().back().query.find("country=10001"), std::string::npos);
    ASSERT_EQ(view.m_arRowText.size(), 3u);
    Press(*view.CountryButton(1));
    EXPECT_EQ(peer.Requests().size(), 1u) << "the chosen country again loads nothing";

    const Bitmap shown = RenderClientArea(view);
    // Only rows 0 to 2 hold events; rows 3 to 9 show that the stripes continue. Row 9 is sampled
    // at 63 + 9 * 19 + 1 = 235.
    for (int row = 0; row < 10; ++row)
        EXPECT_EQ(shown.GetPixel(5, 63 + row * 19 + 1), row % 2 == 0 ? Rgb(45, 45, 45) : Rgb(16, 22, 40)) << row;
    EXPECT_EQ(shown.GetPixel(5, 45), Rgb(175, 175, 175)) << "the column titles' band";
}

TEST_F(CalendarView33, AClickedRowOpensTheChartOfItsValuesAndTheCloseButtonEndsIt) {
    Open(900, 400);
    view.InitView();
    ASSERT_EQ(view.m_arRowText.size(), 3u);
    // Rows are 19 high from y 63, so 63 + 5 falls in row 0 and 63 + 25 in row 1.
    Click(Point{300, 63 + 5});
    EXPECT_EQ(view.SelectedRow(), 0);
    EXPECT_EQ(view.ColumnCode(), "C0");
    EXPECT_EQ(view.HistoryTitle(), "US  E0");
    ASSERT_EQ(HistoryRequests().size(), 1u);
    EXPECT_NE(HistoryRequests().back().query.find("columnCode=C0"), std::string::npos);
    EXPECT_EQ(view.m_arHistory.size(), 10u);
    ASSERT_NE(view.CloseButton(), nullptr);
    EXPECT_TRUE(view.CloseButton()->IsVisible());
    const Bitmap chart = RenderClientArea(view);
    EXPECT_EQ(chart.GetPixel(200, 63 + 30), Rgb(89, 90, 93));

    Click(Point{300, 63 + 25});
    EXPECT_EQ(view.SelectedRow(), 0) << "while the chart is open the list takes no click";
    Press(*view.CloseButton());
    EXPECT_EQ(view.SelectedRow(), -1);
    EXPECT_FALSE(view.CloseButton()->IsVisible());

    // An event without a ColumnCode asks for the history of its published value.
    Click(Point{300, 63 + 25});
    EXPECT_EQ(view.SelectedRow(), 1);
    EXPECT_NE(HistoryRequests().back().query.find("columnCode=V1&"), std::string::npos);
    // A country chosen closes the chart; a failed history opens it empty.
    Press(*view.CountryButton(2));
    EXPECT_EQ(view.SelectedRow(), -1);
    // This text has no callback and no list, so no points are read, yet the chart still opens with
    // its close button.
    history = "nothing";
    Click(Point{300, 63 + 5});
    EXPECT_EQ(view.SelectedRow(), 0);
    EXPECT_TRUE(view.m_arHistory.empty());
    EXPECT_TRUE(view.CloseButton()->IsVisible());
}

TEST_F(CalendarView33, TheBarAndTheWheelScrollTheListByLinesAndPages) {
    events = Events(30);
    Open(900, 63 + 190);
    view.InitView();
    ASSERT_EQ(view.m_arRowText.size(), 30u);
    RenderClientArea(view);
    EXPECT_EQ(view.VertBar().GetScrollInfo().maximum, 109) << "more rows than fit";
    view.OnVScroll(SB_PAGEDOWN, 0);
    EXPECT_EQ(view.FirstRow(), 10);
    // The bar moves 5 units a row here: first row 10 stands at 50 and first row 20 at 100.
    EXPECT_EQ(view.VertBar().GetScrollInfo().position, 50);
    view.OnVScroll(SB_THUMBTRACK, 0);
    EXPECT_EQ(view.FirstRow(), 0);
    for (int i = 0; i < 10; ++i) view.OnVScroll(SB_LINEDOWN, 0);
    EXPECT_EQ(view.FirstRow(), 10);
    EXPECT_EQ(view.VertBar().GetScrollInfo().position, 50);
    view.OnVScroll(SB_THUMBTRACK, 0);
    view.OnVScroll(SB_LINEUP, 0);
    EXPECT_EQ(view.FirstRow(), 0);
    EXPECT_EQ(view.VertBar().GetScrollInfo().position, 1) << "a line up at the top";
    view.OnVScroll(SB_PAGEDOWN, 0);
    view.OnVScroll(SB_PAGEDOWN, 0);
    view.OnVScroll(SB_PAGEDOWN, 0);
    // Pages go to 10, to 20 and then stop: with 30 rows and ten in view, 30 - 10 = 20 is the last
    // first row.
    EXPECT_EQ(view.FirstRow(), 20) << "no further than the last page";
    EXPECT_EQ(view.VertBar().GetScrollInfo().position, 100);
    // The wheel delta is in the high word; a positive 120 moves one row up.
    view.SendMessage(WM_MOUSEWHEEL, MakeWParam(0, 120), 0);
    EXPECT_EQ(view.FirstRow(), 19);
}

TEST_F(CalendarView33, TheHoverBoxOfTheRightmostPointOpensToItsLeft) {
    Open(900, 400);
    view.InitView();
    Click(Point{300, 63 + 5});
    ASSERT_EQ(view.m_arHistory.size(), 10u);
    // Point 9 is the last of ten and point 8 its neighbour, so the pair shows where the box
    // changes sides.
    for (const int point : {8, 9}) {
        SCOPED_TRACE(point);
        const auto& dot = view.m_arHistory[static_cast<size_t>(point)].rcDot;
        const Point centre{(dot.left + dot.right) / 2, (dot.top + dot.bottom) / 2};
        SendPointer(view, WM_MOUSEMOVE, centre);
        ProcessPendingEvents();
        EXPECT_EQ(view.HotPoint(), point);
        const Bitmap shown = RenderClientArea(view);
        const ColorRef left = shown.GetPixel(dot.left - 3, centre.y);
        const ColorRef right = shown.GetPixel(dot.right + 3, centre.y);
        EXPECT_EQ(point == 9 ? left : right, Rgb(255, 255, 204));
        EXPECT_NE(point == 9 ? right : left, Rgb(255, 255, 204));
    }
    SendPointer(view, WM_MOUSEMOVE, Point{150, 50});
    ProcessPendingEvents();
    EXPECT_EQ(view.HotPoint(), -1);
}

TEST_F(CalendarView33, EqualWholeValuesStandOnTheChartsMiddleLine) {
    history = "SuccessCallback({\"DataHistory\":[{\"DataPubTime\":\"a\",\"DataValue\":\"2\"},"
              "{\"DataPubTime\":\"b\",\"DataValue\":\"2\"},{\"DataPubTime\":\"c\",\"DataValue\":\"2\"}]})";
    Open(900, 400);
    view.InitView();
    Click(Point{300, 63 + 5});
    ASSERT_EQ(view.m_arHistory.size(), 3u);
    // With equal values the range is 0, so a height computed as a share of it would mean a
    // division by zero.
    ASSERT_EQ(view.m_fMaxValue, view.m_fMinValue) << "a range of no height";
    RenderClientArea(view);
    // Here m is 338 / 7 = 48, and the middle line lies 48 + 240 / 2 = 168 below y 62.
    const int m = (400 - 62) / 7;
    for (const tagHistoryPoint& point : view.m_arHistory)
        EXPECT_EQ((point.rcDot.top + point.rcDot.bottom) / 2 - 62, m + 5 * m / 2) << point.szTime;
}

TEST_F(CalendarView33, ANewDateReloadsTheChosenCountryAndBeforeAnyCountryOnlyTheHeaderChanges) {
    Open(900, 400);
    const Rect date = view.DateRect();
    ASSERT_GT(date.Width(), 0) << "the date stands beside the title picture";
    // The answer has to be in place before the click, since the click itself opens the modal
    // picker; it sets the day and ends the picker with OK.
    const auto pick = [&](const char* day) {
        ScopedModalAnswer answer([day](Window& window) {
            auto& picker = dynamic_cast<CDlgEconomicTime&>(window);
            picker.SetDate(day);
            return IDOK;
        });
        Click(Point{date.left + 2, date.top + 10});
    };
    pick("20150306");
    EXPECT_EQ(view.m_strDate, "20150306");
    EXPECT_TRUE(peer.Requests().empty()) << "no country chosen yet";
    Press(*view.CountryButton(3));
    pick("20150309");
    // One request comes from the button and one from the second pick; the first pick sent none.
    // The date 20150309 goes out with dashes.
    ASSERT_EQ(peer.Requests().size(), 2u);
    EXPECT_NE(peer.Requests().back().query.find("beginDate=2015-03-09&country=10004"), std::string::npos);
}

}  // namespace
