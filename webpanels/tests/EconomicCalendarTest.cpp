// The economic calendar: its day files read back into rows, the section
// buttons by width, scrolling and its painting, headless.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "chart/ChartSettings.h"
#include "common/controls/BitmapButton.h"
#include "feed/EconomyFiles.h"
#include "feed/FeedDateTime.h"
#include "pages/DrawGraphDoc.h"
#include "pages/PageViews.h"
#include "pages/Tree.h"
#include "platform/Files.h"
#include "platform/TestSupport.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Button.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/ScrollCodes.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/WindowStyles.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/MonthCalendar.h"
#include "webpanels/DlgEconomicTime.h"
#include "webpanels/EconomicCalendar.h"
#include "webpanels/EconomyDayFile.h"

using namespace platform::ui;

namespace {

// Each line becomes one stored block of 80 bytes, so a file's size tells its number of rows.
std::string Stored(std::initializer_list<const char*> lines) {
    std::string file;
    for (const char* line : lines) file += StoredEconomyLine(line);
    return file;
}

TEST(EconomyDayFile, EachBlockIsReadBackAndTheBlocksJoinIntoOneText) {
    const std::string file = Stored({"1.2|1.5|CPI", "3.0|2.8|GDP"});
    ASSERT_EQ(file.size(), 160u);
    const std::string text = DayTextOf(file);
    ASSERT_EQ(text.size(), 160u) << "the empty third block adds nothing";
    EXPECT_EQ(text.find('\0'), std::string::npos) << "zero bytes become blanks";
    EconomyFieldReader reader(text);
    const EconomyRow first = ReadEconomyRow(reader, 1);
    EXPECT_EQ(first.previous, "1.2");
    EXPECT_EQ(first.forecast, "1.5");
    EXPECT_EQ(first.text, "CPI");
    const EconomyRow second = ReadEconomyRow(reader, 1);
    EXPECT_EQ(second.previous, "3.0");
    EXPECT_EQ(second.text, "GDP");
    EXPECT_EQ(ReadEconomyRow(reader, 1).text, "") << "past the last row";
}

TEST(EconomyDayFile, OnlyTheFirst9999BytesAreShown) {
    std::string file;
    // 130 blocks make 10,400 bytes. Row 124 starts at 124 * 80 = 9,920 and its text is inside the
    // cut, while row 125 would start at 10,000, just past the 9,999 bytes kept.
    for (int line = 0; line < 130; ++line) file += StoredEconomyLine("row " + std::to_string(line));
    const std::string text = DayTextOf(file);
    EXPECT_EQ(text.size(), 9999u);
    EXPECT_NE(text.find("row 124"), std::string::npos);
    EXPECT_EQ(text.find("row 125"), std::string::npos);
}

TEST(EconomyDayFile, FieldsEndAtTheirSeparator) {
    // The position is where the next field starts, one past the separator: the first text has its
    // bar at index 7, so 8. Kind 1 ends a field at the bar, kinds 0 and 3 end these at the
    // carriage return. Without its separator a field is empty and nothing is consumed.
    const struct Case {
        const char* text;
        int kind;
        const char* field;
        size_t position;
    } cases[] = {
        {"  1.5  |rest", 1, "1.5", 8},  // leading blanks and trailing white space go
        {"no separator", 1, "", 0},     // the position stays
        {"line\rnext", 0, "line", 5},
        {"a|b\r", 3, "a|b", 4},         // kind 3 reads up to CR, over "|"
        {"\tx \t\r", 0, "\tx", 5},      // only blanks are taken off the front
    };
    for (const Case& c : cases) {
        EconomyFieldReader reader(c.text);
        EXPECT_EQ(reader.ReadField(c.kind), c.field) << c.text;
        EXPECT_EQ(reader.Position(), c.position) << c.text;
    }
}

TEST(EconomyDayFile, AFirstFieldOfMoreThan80CharactersLeavesAnEmptyRowAndReadingGoesOn) {
    const std::string text = std::string(85, 'x') + "|1|text\r";
    EconomyFieldReader reader(text);
    // The 85 characters exceed the limit of 80: the first read gives up, consumes 80 of them and
    // leaves the whole row empty. The next read starts at 80 with the remaining five x, ends them
    // at the bar and goes on to 1 and text, so reading recovers within the same line.
    const EconomyRow row = ReadEconomyRow(reader, 1);
    EXPECT_EQ(row.previous, "");
    EXPECT_EQ(row.text, "");
    EXPECT_EQ(reader.Position(), 80u);
    const EconomyRow next = ReadEconomyRow(reader, 1);
    EXPECT_EQ(next.previous, "xxxxx");
    EXPECT_EQ(next.forecast, "1");
    EXPECT_EQ(next.text, "text");
    // Exactly 80 characters still make a field.
    const std::string exact = std::string(80, 'y') + "|";
    EconomyFieldReader edge(exact);
    EXPECT_EQ(edge.ReadField(1), std::string(80, 'y'));
}

TEST(EconomyDayFile, SectionsNameTheirFiles) {
    EXPECT_EQ(DayFileName("20121115", 1), "ECONOMY\\20121115.DEX");
    EXPECT_EQ(DayFileName("20121115", 5), "ECONOMY\\20121115.ELE");
    EXPECT_EQ(GetSectionExt(0), "");
    EXPECT_EQ(GetSectionExt(6), "");
}

TEST(EconomicCalendarButtons, TheClientWidthDecidesWhichSectionButtonsShow) {
    // At 300 pixels two buttons show and three are placed but hidden; at 420 all five show. The
    // lower border lies between 110, where nothing changes, and 111, where one button is placed
    // but still hidden.
    const struct Case {
        int width;
        SectionButtonLayout layout;
    } cases[] = {{300, {true, 2, 3}}, {420, {true, 5, 0}}, {900, {true, 5, 0}},
                 {100, {false, 0, 0}}, {110, {false, 0, 0}}, {111, {true, 0, 1}}};
    for (const Case& c : cases) {
        const SectionButtonLayout layout = SectionButtonsFor(c.width);
        EXPECT_EQ(layout.changes, c.layout.changes) << c.width;
        EXPECT_EQ(layout.shown, c.layout.shown) << c.width;
        EXPECT_EQ(layout.placedHidden, c.layout.placedHidden) << c.width;
    }
}

// A calendar view bound to a tree node in a host window. The skin type and the feed clock are
// global, so SetUp keeps the one and sets the other, and TearDown undoes both; otherwise a test's
// choice would carry over into the next.
class EconomicCalendarTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        keptSkin = g_nSkinType;
        // The views take their first date from this clock, so the day files written for 20121115
        // are the ones they show.
        TheFeedClock().SetServerTime(2012, 11, 15, 9, 30);
        ASSERT_TRUE(host.Create(nullptr, Rect::FromSize(0, 0, 700, 300), WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    }
    void TearDown() override {
        g_nSkinType = keptSkin;
        TheFeedClock().StartFromLocalTime();
        host.Destroy();
        // The view goes with the deferred deletions, and with it its download's
        // worker: one left running would meet the program's exit.
        ProcessPendingEvents();
    }
    // Creates the view, binds it to the node and then gives up ownership: the view is deleted
    // through the deferred deletions after the host is destroyed, so a test must not delete it.
    // EXPECT_TRUE is used because ASSERT_TRUE needs a function returning void.
    CEconomicCalendar& MakeView(int width = 640, int height = 260) {
        auto made = std::make_unique<CEconomicCalendar>();
        EXPECT_TRUE(CreateBlankBased(*made, node, node, &host, Rect::FromSize(0, 0, width, height)));
        made->BindPane(PaneBinding(node, node));
        view = made.release();
        ProcessPendingEvents();
        return *view;
    }
    void WriteDay(const std::string& date, int section, std::initializer_list<const char*> lines) {
        platform::CreateFolders(platform::InstallPath("ECONOMY").string());
        ASSERT_TRUE(platform::WriteWholeFile(DayFileName(date, section), Stored(lines)));
    }
    // Forces a paint before the picture is taken. Tests read the content height after such a
    // paint, and the scrolling test calls this for the paint alone.
    Bitmap Shown() {
        view->Invalidate();
        view->UpdateWindow();
        return RenderClientArea(*view);
    }

    // As the first member it runs EnsureTestApplication before the window, the node and the other
    // members are constructed; SetUp would be too late for them.
    struct Application {
        Application() { EnsureTestApplication(); }
    } application;
    platform::ScopedInstallFolder install;
    int keptSkin = 0;
    Window host;
    CTree node;
    CEconomicCalendar* view = nullptr;
};

// Whether some pixel of the band [top, bottom) between x0 and x1 differs from `back`.
bool HasInk(const Bitmap& shown, int x0, int x1, int top, int bottom, ColorRef back) {
    for (int y = top; y < bottom; ++y)
        for (int x = x0; x < x1; ++x)
            if (shown.GetPixel(x, y) != back) return true;
    return false;
}

TEST_F(EconomicCalendarTest, AttachingTakesTheFeedDateSectionOneAndTheNodesBarWishes) {
    // Set before the view is made, because the node's bar wishes are read when the view is
    // attached.
    node.m_bShowHScroll = 0;
    CEconomicCalendar& calendar = MakeView();
    EXPECT_EQ(calendar.Date(), "20121115");
    EXPECT_EQ(calendar.Section(), 1);
    EXPECT_FALSE(calendar.ShowsHorzBar());
    EXPECT_FALSE(calendar.HorzBar().IsVisible());
    EXPECT_TRUE(calendar.ShowsVertBar());
    EXPECT_EQ(node.m_pView, &calendar);
    ASSERT_NE(calendar.SectionButton(5), nullptr) << "640 pixels show every section";
    EXPECT_EQ(calendar.SectionButton(1)->GetCheck(), BST_CHECKED);
    EXPECT_EQ(calendar.SectionButton(2)->GetCheck(), BST_UNCHECKED);
}

TEST_F(EconomicCalendarTest, BeforeTheFeedDateTheDateIsEmptyUntilTheTimerFindsIt) {
    // Takes back the server time that SetUp gave, so the view is attached with no feed date known.
    TheFeedClock().StartFromLocalTime();
    CEconomicCalendar& calendar = MakeView();
    EXPECT_EQ(calendar.Date(), "");
    TheFeedClock().SetServerTime(2012, 3, 15, 9, 0);
    calendar.SendMessage(WM_TIMER, CEconomicCalendar::kDateTimer, 0);
    EXPECT_EQ(calendar.Date(), "20120315");
    // Once set, a later feed date does not move it.
    TheFeedClock().SetServerTime(2012, 3, 16, 9, 0);
    calendar.SendMessage(WM_TIMER, CEconomicCalendar::kDateTimer, 0);
    EXPECT_EQ(calendar.Date(), "20120315");
}

TEST_F(EconomicCalendarTest, ASectionButtonsCommandShowsThatSectionPushed) {
    CEconomicCalendar& calendar = MakeView();
    calendar.SendMessage(WM_COMMAND, SectionOf(3)->command, 0);
    EXPECT_EQ(calendar.Section(), 3);
    EXPECT_EQ(calendar.SectionButton(3)->GetCheck(), BST_CHECKED);
    EXPECT_EQ(calendar.SectionButton(1)->GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(node.m_bActive, 1) << "the section change activates the pane";
}

TEST_F(EconomicCalendarTest, SectionOneShowsThePreviousValueForecastAndTextInTheirColumns) {
    g_nSkinType = 1;
    WriteDay("20121115", 1, {"1.2|1.5|CPI"});
    CEconomicCalendar& calendar = MakeView();
    const Bitmap shown = Shown();
    EXPECT_EQ(shown.GetPixel(300, 40), Rgb(102, 102, 102)) << "the column header band";
    // Row 0's band from y 48, filled black in skin 1; its text sits 6 below.
    EXPECT_EQ(shown.GetPixel(300, 60), Rgb(0, 0, 0));
    EXPECT_TRUE(HasInk(shown, 460, 500, 54, 66, Rgb(0, 0, 0))) << "the previous value under 前值";
    EXPECT_TRUE(HasInk(shown, 540, 580, 54, 66, Rgb(0, 0, 0))) << "the forecast under 预测值";
    EXPECT_TRUE(HasInk(shown, 10, 40, 54, 66, Rgb(0, 0, 0))) << "the indicator text";
    EXPECT_FALSE(HasInk(shown, 100, 450, 54, 66, Rgb(0, 0, 0))) << "nothing between text and values";
    EXPECT_EQ(shown.GetPixel(300, 75), Rgb(24, 28, 24)) << "row 1 in the odd colour";
    EXPECT_FALSE(HasInk(shown, 10, 600, 74, 86, Rgb(24, 28, 24))) << "no second row in the file";
    // Each block of 80 bytes counts 80 / 4 = 20 pixels, one row, on top of the 20 and 26 that do
    // not depend on the number of rows: 66 here.
    EXPECT_EQ(calendar.ContentHeight(), 20 + 26 + 80 / 4);
}

TEST_F(EconomicCalendarTest, WithoutADayFileTheBandsAreFilledAndEmpty) {
    g_nSkinType = 7;
    CEconomicCalendar& calendar = MakeView();
    calendar.OnSection(2);
    const Bitmap shown = Shown();
    // In section 1 the column header pushes row 0 down to 48; section 2 starts its rows at 26.
    EXPECT_EQ(shown.GetPixel(300, 30), Rgb(255, 255, 255)) << "row 0 from y 26 in the even colour";
    EXPECT_EQ(shown.GetPixel(300, 50), Rgb(225, 225, 225));
    EXPECT_FALSE(HasInk(shown, 10, 600, 32, 44, Rgb(255, 255, 255)));
    // With no file only the fixed 20 counts; the 26 comes in with a file.
    EXPECT_EQ(calendar.ContentHeight(), 20);
}

TEST_F(EconomicCalendarTest, OnlyAnEightDigitDateAndAKnownSectionNameADayFile) {
    WriteDay("20121115", 1, {"1|2|x"});
    platform::CreateFolders(platform::InstallPath("ECONOMY\\sub").string());
    // The name with the sub folder is eight characters long and its file exists, so only the check
    // for digits can refuse it. The other dates fail by their length or by a letter.
    ASSERT_TRUE(platform::WriteWholeFile("ECONOMY\\sub\\1234.DEX", Stored({"1|2|x"})));
    EXPECT_TRUE(ReadDayText("20121115", 1));
    for (const char* date : {"sub\\1234", "2012111", "201211150", "2012111x", ""}) EXPECT_FALSE(ReadDayText(date, 1)) << date;
    EXPECT_FALSE(ReadDayText("20121115", 6));
}

TEST_F(EconomicCalendarTest, ScrollingStopsAtTheBottomLimit) {
    std::initializer_list<const char*> rows = {"a|b|1", "a|b|2", "a|b|3", "a|b|4", "a|b|5", "a|b|6"};
    WriteDay("20121115", 1, rows);
    CEconomicCalendar& calendar = MakeView();
    Shown();
    const int limit = calendar.ContentHeight() - 60;  // 20 + 26 + 480 / 4 - 60 = 106
    ASSERT_EQ(limit, 106);
    const Point inside = calendar.ClientToScreen(Point{50, 100});
    // The wheel message carries screen coordinates, hence ClientToScreen above. Each turn adds 20
    // only while the position is below the limit of 106: six turns go 20, 40 and on to 120, and
    // the other four do nothing. The position may therefore pass the limit by less than one step,
    // whereas ScrollEnd goes exactly to it.
    for (int turn = 0; turn < 10; ++turn) calendar.SendMessage(WM_MOUSEWHEEL, MakeWParam(0, static_cast<uint16_t>(-120)), MakeLParam(inside.x, inside.y));
    EXPECT_EQ(calendar.VScroll(), 120) << "20 a turn while below the limit";
    calendar.LineDown();
    EXPECT_EQ(calendar.VScroll(), 120);
    calendar.ScrollHome();
    EXPECT_EQ(calendar.VScroll(), 0);
    calendar.LineUp();
    EXPECT_EQ(calendar.VScroll(), 0);
    calendar.ScrollEnd();
    EXPECT_EQ(calendar.VScroll(), limit);
    calendar.OnVScroll(SB_THUMBTRACK, 40);
    EXPECT_EQ(calendar.VScroll(), 40);
    calendar.ScrollRight();
    EXPECT_EQ(calendar.HScroll(), 10);
    calendar.ScrollLeft();
    calendar.ScrollLeft();
    EXPECT_EQ(calendar.HScroll(), 0);
}

TEST_F(EconomicCalendarTest, AnArrivedFileOfTheShownDayAndSectionRepaintsFromTheNewFile) {
    g_nSkinType = 1;
    CEconomicCalendar& calendar = MakeView();
    CDrawGraphDoc document;
    document.AddView(calendar);
    // Paints the day while it has no file, so the ink found later can only come from reading the
    // new file.
    Shown();
    WriteDay("20121115", 1, {"7|8|NEW"});
    FeedUpdateBlock block;
    // The value is the date followed by the section digit: 20121115 * 10 + 1.
    block.SetValue(201211151);
    document.DispatchQuoteUpdate(6, &block);
    // Shown would invalidate the view itself and so hide a missing repaint request; UpdateWindow
    // paints only what the arrival has invalidated.
    calendar.UpdateWindow();
    const Bitmap shown = RenderClientArea(calendar);
    EXPECT_TRUE(HasInk(shown, 10, 40, 54, 66, Rgb(0, 0, 0)));
    EXPECT_EQ(calendar.ContentHeight(), 20 + 26 + 20);
    // The view lives on until TearDown, but the document ends with this test, so the link between
    // them is cut first.
    document.RemoveView(calendar.Handle());
}

TEST_F(EconomicCalendarTest, TheScrollBarSwitchesFlipTheBarsWithoutWritingTheNode) {
    CEconomicCalendar& calendar = MakeView();
    calendar.ToggleVertScrollBar();
    EXPECT_FALSE(calendar.ShowsVertBar());
    EXPECT_FALSE(calendar.VertBar().IsVisible());
    calendar.ToggleHorzScrollBar();
    EXPECT_FALSE(calendar.ShowsHorzBar());
    calendar.ToggleVertScrollBar();
    EXPECT_TRUE(calendar.VertBar().IsVisible());
    EXPECT_EQ(calendar.VertBar().WindowRect().Height(), 260 - 26) << "without the horizontal bar";
    EXPECT_EQ(node.m_bShowVScroll, 1);
    EXPECT_EQ(node.m_bShowHScroll, 1);
}

TEST(DlgEconomicTime, TheDateTextIsReadByItsPlaces) {
    EnsureTestApplication();
    // The year is the first four characters, the month the next two and the day the last two, and
    // a part that is no number counts as 0. So 2012 gives year 2012, month 00 and day 12, its last
    // two digits again, and 20x20315 loses only its year.
    const struct Case {
        const char* given;
        const char* shown;
    } cases[] = {{"20120315", "20120315"}, {"2012", "20120012"}, {"", "00000000"}, {"20x20315", "00000315"}};
    for (const Case& c : cases) {
        CDlgEconomicTime picker;
        picker.SetDate(c.given);
        EXPECT_EQ(picker.GetDate(), c.shown) << c.given;
    }
}

TEST_F(EconomicCalendarTest, TheIconOpensThePickerOnTheShownDayAndAClickedDayBecomesTheDate) {
    CEconomicCalendar& calendar = MakeView();
    calendar.SetDate("20120315");
    bool endedByTheClick = false;
    int year = 0, month = 0, day = 0;
    Point opened;
    {
        // The handler runs while the picker is open. It reads the selection before ClickDay
        // changes it, and notes whether that click by itself ended the dialog with OK; the
        // returned IDOK alone would not show this.
        ScopedModalAnswer answer([&](Window& window) {
            auto& picker = dynamic_cast<CDlgEconomicTime&>(window);
            opened = picker.WindowRect().TopLeft();
            picker.Calendar()->GetCurSel(year, month, day);
            picker.Calendar()->ClickDay(2012, 3, 20);
            endedByTheClick = picker.IsEnded() && picker.Result() == IDOK;
            return IDOK;
        });
        SendPointer(calendar, WM_LBUTTONDOWN, Point{80, 10});
    }
    EXPECT_EQ(year * 10000 + month * 100 + day, 20120315) << "the picker opens on the shown day";
    EXPECT_EQ(opened, calendar.ClientToScreen(Point{80, 10}));
    EXPECT_TRUE(endedByTheClick);
    EXPECT_EQ(calendar.Date(), "20120320");
}

TEST_F(EconomicCalendarTest, CancelOrAClickBesideTheIconLeavesTheDate) {
    CEconomicCalendar& calendar = MakeView();
    calendar.SetDate("20120315");
    int asked = 0;
    // The same answer stays in force for all three clicks, so a picker opened by mistake would
    // raise the count.
    ScopedModalAnswer answer([&](Window&) {
        ++asked;
        return IDCANCEL;
    });
    SendPointer(calendar, WM_LBUTTONDOWN, Point{80, 10});
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(calendar.Date(), "20120315");
    SendPointer(calendar, WM_LBUTTONDOWN, Point{95, 10});
    EXPECT_EQ(asked, 1) << "outside the icon no picker opens";
    calendar.SetDate("");
    SendPointer(calendar, WM_LBUTTONDOWN, Point{80, 10});
    EXPECT_EQ(asked, 1) << "without a date no picker opens";
}

TEST_F(EconomicCalendarTest, APickerPositionWithAZeroCoordinateIsIgnored) {
    Point placed, fromTemplate;
    // The first round opens the picker without a position, the second with x 0 and y 300. Equal
    // corners show that one zero makes the whole position void, the 300 included.
    for (Point* where : {&fromTemplate, &placed}) {
        CDlgEconomicTime picker;
        picker.SetDate("20120315");
        if (where == &placed) picker.SetPosition(0, 300);
        ScopedModalAnswer answer([where](Window& window) {
            *where = window.WindowRect().TopLeft();
            return IDCANCEL;
        });
        EXPECT_EQ(picker.DoModal(), IDCANCEL);
    }
    EXPECT_EQ(placed, fromTemplate);
}

}  // namespace
