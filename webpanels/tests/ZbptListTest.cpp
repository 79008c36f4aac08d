// The live-trade list: its texts, its fill, its rows' pictures and the
// pointer over its rows (marks, row buttons, the period choice).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/IniFile.h"
#include "platform/TestSupport.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TestSupport.h"
#include "webpanels/CommunityPanel.h"
#include "webpanels/CommunityServices.h"
#include "webpanels/ZbptCycle.h"
#include "webpanels/ZbptList.h"

using namespace platform::ui;

namespace {

// Drives a CZbptList inside a real window, with a recording panel behind it, and checks its texts,
// painted pixels and calls to the panel. A fixture test fills the list from the panel's array,
// paints it so the rows get their rectangles, then sends pointer messages to the host at points
// taken from those rectangles. Clicks are answered from the panel's array as it stands at that
// moment, not from what was filled. The underlined block is static state shared by the lists, so
// the tests read it through the class.
tagTradeTrendData Trade(const char* time, const char* name, const char* type, const char* kind,
                        const char* login = "u1") {
    tagTradeTrendData t;
    t.strInputTime = time;
    t.strDearName = name;
    t.strType = type;
    t.strTradeType = kind;
    // Lots, price and limits are the same for each trade made here, so the expected trade text can
    // end in one constant tail, "2手 价格:1.2345" and two "--" limits.
    t.strLots = "2";
    t.strPrice = "1.2345";
    t.strLimitPrice = "--";
    t.strStopPrice = "--";
    t.strLoginCode = login;
    return t;
}

// Stands in for the panel and records each call in a vector or counter. It does nothing else, so
// an empty vector proves that no call was made.
class FakePanel : public ICommunityPanel {
public:
    const TradeTrends& CurrentTradeTrends() const override { return trends; }
    void MarkSingleTrade(const tagZbptPoint& mark) override { marks.push_back(mark); }
    void AskTradersTrades(const std::string& loginCode) override { asked.push_back(loginCode); }
    void OnCycleChanged() override { ++cycleChanges; }

    // Handed out by reference, so a test that resizes it changes what the list finds at the next
    // click without a new fill.
    TradeTrends trends;
    std::vector<tagZbptPoint> marks;
    std::vector<std::string> asked;
    int cycleChanges = 0;
};

std::vector<std::string> Trades(const CZbListBox& list) {
    std::vector<std::string> texts;
    // A row without an item becomes "?", so it shows up as a mismatch in the comparison instead of
    // a null dereference. The querying and no-trade notices are read through strTrade as well.
    for (int row = 0; row < list.GetCount(); ++row) texts.push_back(list.Item(row) ? list.Item(row)->strTrade : "?");
    return texts;
}

std::vector<std::string> Names(const CZbListBox& list) {
    std::vector<std::string> names;
    for (int row = 0; row < list.GetCount(); ++row) names.push_back(list.Item(row) ? list.Item(row)->strDearName : "?");
    return names;
}

Point Centre(const Rect& r) { return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Counts the pixels that equal the colour exactly; right and bottom are excluded. Pixels blended
// at the edge of a glyph do not count, which is why the text checks ask for more than 10 rather
// than an exact number.
int CountPixels(const Bitmap& image, const Rect& area, ColorRef color) {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) count += image.GetPixel(x, y) == color;
    return count;
}

}  // namespace

TEST(ZbptTexts, TheTimeLosesItsYearAndFractionAndATimeWithoutFractionStaysWhole) {
    const struct {
        const char* input;
        const char* shown;
    } cases[] = {
        {"2019-11-15 10:23:45.0", "11-15 10:23:45"},
        {"2019-11-15 10:23:45.123", "11-15 10:23:45"},
        {"2019-11-15 10:23:45", "11-15 10:23:45"},
        {"10:23:45.5", "10:23:45"},
        {"", ""},
    };
    // "2019-11-15 10:23:45.123" loses "2019-" in front and ".123" behind. "10:23:45.5" has no date
    // and loses only its fraction, and an empty time stays empty.
    for (const auto& c : cases) EXPECT_EQ(ZbptTimeText(c.input), c.shown) << c.input;
}

TEST(ZbptTexts, TheTradeTextNamesTheSideTheKindTheLotsThePriceAndBothLimits) {
    // Type "1" reads as a buy, and "0" and the empty type as a sell. Kinds 7 and empty fall to the
    // unknown text. The head for kind 4 ends in a space, so a gap stands before the lots there.
    const struct {
        const char* type;
        const char* kind;
        const char* head;
    } cases[] = {
        {"0", "3", "卖出平仓"}, {"1", "1", "买入开仓"}, {"1", "2", "买入挂单"},
        {"0", "4", "卖出撤单 "}, {"1", "7", "买入未知类型"}, {"", "", "卖出未知类型"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZbptTradeText(Trade("2019-11-15 10:23:45.0", "a", c.type, c.kind)),
                  std::string(c.head) + "2手 价格:1.2345\n\n止盈价:-- 止损价:--")
            << c.type << "/" << c.kind;
    }
}

TEST(ZbptTexts, ATradesMarkCarriesItsTimePriceAndSideAndKindLabel) {
    // Unlike the trade text, the label names no side for a type other than "0" or "1": type "2"
    // with kind 1 gives just "开  ". The two trailing spaces belong to each label.
    const struct {
        const char* type;
        const char* kind;
        const char* label;
    } cases[] = {
        {"1", "1", "买开  "}, {"0", "2", "卖挂  "}, {"0", "3", "卖平  "},
        {"1", "4", "买撤  "}, {"2", "1", "开  "},   {"1", "9", "买未知类型  "},
    };
    for (const auto& c : cases) {
        const tagZbptPoint mark = CZbListBox::MarkOf(Trade("2019-11-15 10:23:45.0", "a", c.type, c.kind));
        EXPECT_EQ(mark.label, c.label) << c.type << "/" << c.kind;
        // The mark keeps the full input time, with the year and fraction that the row's own time
        // text drops.
        EXPECT_EQ(mark.time, "2019-11-15 10:23:45.0");
        EXPECT_EQ(mark.price, "1.2345");
    }
}

namespace {

// Members are destroyed in reverse order, so the list goes before the host and the panel it was
// created with.
class ZbptListTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        std::filesystem::create_directories(install.Path() / "RES");
        // The source path is resolved against the working directory, so the tests must run from a
        // folder beside "install". copy_file throws when an image is missing, which fails the test
        // before any window exists.
        for (const char* image : {"5500.bmp", "5501.bmp"})
            std::filesystem::copy_file(std::filesystem::absolute("../install/RES") / image,
                                       install.Path() / "RES" / image);
        // A fatal failure here makes the test body be skipped, so the tests can rely on both
        // windows existing.
        ASSERT_TRUE(host.Create(nullptr, Rect::FromSize(0, 0, 300, 400), WS_OVERLAPPEDWINDOW | WS_VISIBLE));
        ASSERT_TRUE(list.Create(&host, &panel));
        list.Move(Rect::FromSize(0, 0, 284, 300));
        ProcessPendingEvents();
    }
    void TearDown() override {
        // The services are process-wide, and a test may have stored a lambda holding references to
        // its own locals. Clearing it keeps later tests from calling into a finished one.
        CommunityServices::Get().showWebWindow = nullptr;
        host.Destroy();
    }
    // The rows as the screen shows them, which fills their rectangles.
    Bitmap Shown() {
        list.UpdateWindow();
        return RenderClientArea(host);
    }
    void Fill(TradeTrends trends) {
        // The panel gets the trades first and the list is filled from the panel's copy, so a later
        // click looks in the same array that the rows came from.
        panel.trends = trends;
        list.Fill(panel.trends);
    }
    // Oldest first, the order in which the list expects its array. The last login code contains
    // "&" and "=" so that the address test can see them encoded.
    TradeTrends ThreeTrades() {
        return {Trade("2019-11-15 10:00:00.0", "first", "1", "1", "alice"),
                Trade("2019-11-15 10:05:00.0", "second", "0", "3", "bob"),
                Trade("2019-11-15 10:10:00.0", "third", "1", "2", "carol&x=1")};
    }

    struct Application {
        Application() { EnsureTestApplication(); }
    } application;  // before the dialog, which measures its font
    platform::ScopedInstallFolder install;
    FakePanel panel;
    Window host;
    CZbptList list;
};

}  // namespace

TEST_F(ZbptListTest, TheListSaysItIsQueryingUntilTheFirstFillAndShowsOverTheWholeDialogOnPaint) {
    EXPECT_EQ(Trades(list.List()), std::vector<std::string>{CZbptList::kQueryingText});
    // The string held by the list box itself is not the row's text; what the row shows comes from
    // its item, which Trades reads.
    EXPECT_EQ(list.List().GetText(0), "abc");
    Shown();
    EXPECT_TRUE(list.List().IsVisible());
    EXPECT_EQ(list.List().WindowRect().Width(), 284);
    EXPECT_EQ(list.List().WindowRect().Height(), 300);
}

TEST_F(ZbptListTest, AFillShowsTheNewestFirstAndIsRebuiltOnlyByANewerLastTrade) {
    Fill(ThreeTrades());
    EXPECT_EQ(Names(list.List()), (std::vector<std::string>{"third", "second", "first"}));
    EXPECT_EQ(list.List().Item(0)->strTime, "11-15 10:10:00");
    EXPECT_EQ(list.List().Item(0)->strLoginCode, "carol&x=1");
    EXPECT_EQ(list.NewestShownTime(), "2019-11-15 10:10:00.0");

    struct Case {
        const char* what;
        TradeTrends trends;
        std::vector<std::string> names;
    };
    TradeTrends sameLast = ThreeTrades();
    // Only the first trade differs and the last time is still 10:10:00.0, so the fill is ignored
    // and "changed" must not appear.
    sameLast[0].strDearName = "changed";
    TradeTrends older = {Trade("2019-11-14 09:00:00.0", "old", "1", "1")};
    TradeTrends newer = ThreeTrades();
    newer.push_back(Trade("2019-11-15 10:11:00.0", "fourth", "0", "1"));
    // The cases run in order on one list, each starting from the rows the previous one left. The
    // newer array must stay last, because the others expect the original three rows.
    const Case cases[] = {
        {"the same array again", ThreeTrades(), {"third", "second", "first"}},
        {"a change before the same last trade", sameLast, {"third", "second", "first"}},
        {"an older last trade", older, {"third", "second", "first"}},
        {"a newer last trade", newer, {"fourth", "third", "second", "first"}},
    };
    for (const Case& c : cases) {
        Fill(c.trends);
        EXPECT_EQ(Names(list.List()), c.names) << c.what;
    }
}

TEST_F(ZbptListTest, AnEmptyFillSaysThereAreNoTradesHidesTheRowButtonsAndTheSameTradesComeBackAfterIt) {
    Fill(ThreeTrades());
    Shown();
    // The row's rectangle is in list coordinates; it can serve as a host point because SetUp puts
    // the list at the host's origin.
    SendPointer(host, WM_MOUSEMOVE, Centre(list.List().TextRectOf(0)));
    ASSERT_NE(list.List().UserTradesButton(), nullptr);
    EXPECT_TRUE(list.List().UserTradesButton()->IsVisible());

    Fill({});
    EXPECT_EQ(Trades(list.List()), std::vector<std::string>{CZbptList::kNoTradeText});
    EXPECT_FALSE(list.List().UserTradesButton()->IsVisible());
    EXPECT_FALSE(list.List().UserDetailButton()->IsVisible());
    Shown();
    // The notice is a row with a text rectangle too, so pointing at it goes through the same hover
    // path as a trade.
    SendPointer(host, WM_MOUSEMOVE, Centre(list.List().TextRectOf(0)));
    EXPECT_FALSE(list.List().UserTradesButton()->IsVisible()) << "no trades, no buttons";

    // These trades end at 10:10:00.0, no newer than what was shown before. They appear only
    // because the empty fill also forgot the newest shown time.
    Fill(ThreeTrades());
    EXPECT_EQ(Names(list.List()), (std::vector<std::string>{"third", "second", "first"}));
}

TEST_F(ZbptListTest, ARowIsBlackWithWhiteTextOverItsGreyBottomLineAndItsBlocksFollowTheFont) {
    Fill(ThreeTrades());
    const Bitmap shown = Shown();
    const Rect row0 = list.List().GetItemRect(0);
    const Rect row1 = list.List().GetItemRect(1);
    ASSERT_EQ(row0.Height(), CZbListBox::kRowHeight);
    EXPECT_EQ(row1.top, row0.bottom);
    const Rect header = list.List().HeaderRectOf(0);
    const Rect text = list.List().TextRectOf(0);
    EXPECT_EQ(header.top, row0.top + 3);
    // The header's height follows the font while the margins of 3, 8 and 5 pixels and the row
    // height are fixed, so a larger font takes its space from the text block.
    EXPECT_GT(header.Height(), 8) << "the header is as high as its text";
    EXPECT_EQ(text.top, header.bottom + 8);
    EXPECT_EQ(text.bottom, row0.bottom - 5);
    EXPECT_EQ(text.left, row0.left);

    const Point listOrigin = host.ScreenToClient(list.List().WindowRect().TopLeft());
    // Rectangles of rows are in list coordinates but the picture is of the host, so each area is
    // shifted before its pixels are counted.
    const auto onHost = [&](const Rect& r) { return r.Offset(listOrigin.x, listOrigin.y); };
    const Rect bottomLine{row0.left + 1, row0.bottom - 1, row0.right - 20, row0.bottom};
    // The strip is one pixel high, so a fully drawn line gives a count equal to its width.
    EXPECT_EQ(CountPixels(shown, onHost(bottomLine), CZbListBox::kLineColor), bottomLine.Width());
    EXPECT_GT(CountPixels(shown, onHost(header), Rgb(255, 255, 255)), 10);
    EXPECT_GT(CountPixels(shown, onHost(text), Rgb(255, 255, 255)), 10);
    // Of the 8 pixel rows between the blocks, the 6 inner ones are checked; the row touching each
    // block is left out.
    const Rect gap{row0.left, header.bottom + 1, row0.right - 20, text.top - 1};
    EXPECT_EQ(CountPixels(shown, onHost(gap), Rgb(0, 0, 0)), gap.Width() * gap.Height()) << "black between the blocks";
}

TEST_F(ZbptListTest, ThePointerOverARowsTextUnderlinesItInRedAndOnlyThatRowOnlyWhileItIsThere) {
    Fill(ThreeTrades());
    Shown();
    const Point listOrigin = host.ScreenToClient(list.List().WindowRect().TopLeft());
    const auto onHost = [&](const Rect& r) { return r.Offset(listOrigin.x, listOrigin.y); };
    // Renders afresh on each call, so it counts the red of the current hover state and not of an
    // earlier picture.
    const auto redIn = [&](int row) {
        return CountPixels(Shown(), onHost(list.List().TextRectOf(row)), CZbListBox::kHighlightColor);
    };
    const auto hostPoint = [&](Point p) { return Point{p.x + listOrigin.x, p.y + listOrigin.y}; };
    EXPECT_EQ(redIn(0), 0);

    SendPointer(host, WM_MOUSEMOVE, hostPoint(Centre(list.List().TextRectOf(1))));
    EXPECT_EQ(list.List().HoverRow(), 1);
    EXPECT_EQ(CZbListBox::HighlightedRow(), 1);
    EXPECT_GT(redIn(1), 10);
    EXPECT_EQ(redIn(0), 0);

    SendPointer(host, WM_MOUSEMOVE, hostPoint(Centre(list.List().TextRectOf(0))));
    EXPECT_EQ(CZbListBox::HighlightedRow(), 0);
    EXPECT_GT(redIn(0), 10);
    EXPECT_EQ(redIn(1), 0) << "one block at a time";

    // The header belongs to the row but not to its text: HoverRow stays 0 while the highlighted
    // row goes back to -1. The two values must not be treated as one.
    SendPointer(host, WM_MOUSEMOVE, hostPoint(Centre(list.List().HeaderRectOf(0))));
    EXPECT_EQ(list.List().HoverRow(), 0);
    EXPECT_EQ(CZbListBox::HighlightedRow(), -1);
    EXPECT_EQ(redIn(0), 0) << "the pointer left the text";
}

TEST_F(ZbptListTest, TheRowButtonsSitAtTheRightEndOfTheHoveredRowsHeader) {
    Fill(ThreeTrades());
    Shown();
    EXPECT_EQ(list.List().UserTradesButton(), nullptr) << "made at the first move";
    const Point listOrigin = host.ScreenToClient(list.List().WindowRect().TopLeft());
    SendPointer(host, WM_MOUSEMOVE, Centre(list.List().TextRectOf(1).Offset(listOrigin.x, listOrigin.y)));
    const Rect header = list.List().HeaderRectOf(1);
    // Takes the button's screen rectangle back into list coordinates, the ones HeaderRectOf uses.
    const auto placeOf = [&](CBitmapButton* button) {
        const Rect screen = button->WindowRect();
        const Point at = list.List().ScreenToClient(screen.TopLeft());
        return Rect::FromSize(at.x, at.y, screen.Width(), screen.Height());
    };
    ASSERT_NE(list.List().UserDetailButton(), nullptr);
    // Both buttons are 16 wide and 13 high and stand on the header's bottom edge. The detail
    // button ends 8 pixels from the right, and the trades button ends 6 pixels before it.
    EXPECT_EQ(placeOf(list.List().UserDetailButton()), (Rect{header.right - 24, header.bottom - 13, header.right - 8, header.bottom}));
    EXPECT_EQ(placeOf(list.List().UserTradesButton()), (Rect{header.right - 46, header.bottom - 13, header.right - 30, header.bottom}));
    EXPECT_TRUE(list.List().UserDetailButton()->IsVisible());
    EXPECT_TRUE(list.List().UserTradesButton()->IsVisible());
}

TEST_F(ZbptListTest, AClickOnARowsTextMarksThatOneTradeAndAClickOnItsHeaderMarksNothing) {
    Fill(ThreeTrades());
    Shown();
    const Point listOrigin = host.ScreenToClient(list.List().WindowRect().TopLeft());
    const auto press = [&](const Rect& r) {
        const Point at = Centre(r.Offset(listOrigin.x, listOrigin.y));
        SendPointer(host, WM_LBUTTONDOWN, at);
        SendPointer(host, WM_LBUTTONUP, at);
    };
    press(list.List().HeaderRectOf(1));
    EXPECT_TRUE(panel.marks.empty()) << "the header line";

    press(list.List().TextRectOf(1));
    ASSERT_EQ(panel.marks.size(), 1u);
    // Row 1 is the middle trade whichever end is counted from; the shrunken array below is what
    // tells the two directions apart.
    EXPECT_EQ(panel.marks[0].time, "2019-11-15 10:05:00.0");
    EXPECT_EQ(panel.marks[0].label, "卖平  ");
    EXPECT_TRUE(list.List().HasFocus());

    // The panel's array shrank since the fill: rows 1 and 2 have no trade now.
    panel.trends.resize(1);
    // With one trade left, row 2 points past the array and must mark nothing. Row 0 still displays
    // the 10:10 trade but now marks the 10:00 one, since the lookup starts from the array's
    // current end.
    press(list.List().TextRectOf(2));
    press(list.List().TextRectOf(0));
    ASSERT_EQ(panel.marks.size(), 2u);
    EXPECT_EQ(panel.marks[1].time, "2019-11-15 10:00:00.0") << "row 0 is the newest the array now holds";
}

TEST_F(ZbptListTest, AfterTheListScrollsAClickStillMarksTheTradeOfTheRowUnderThePointer) {
    TradeTrends many;
    // Eight trades from 10:10 to 10:17, oldest first, so row 0 is 10:17 and row 7 is 10:10.
    for (int minute = 10; minute < 18; ++minute)
        many.push_back(Trade(("2019-11-15 10:" + std::to_string(minute) + ":00.0").c_str(), "t", "1", "1"));
    Fill(many);
    Shown();
    list.List().SetCurSel(7);  // the last row scrolls into sight
    // Scrolling moves the rows, and only painting fills their rectangles again, so TextRectOf(7)
    // is read after this second picture.
    Shown();
    ASSERT_LT(list.List().GetItemRect(0).top, 0) << "the first row has scrolled out";
    const Rect last = list.List().TextRectOf(7);
    ASSERT_FALSE(last.IsEmpty());
    SendPointer(host, WM_LBUTTONDOWN, Centre(last));
    SendPointer(host, WM_LBUTTONUP, Centre(last));
    ASSERT_EQ(panel.marks.size(), 1u);
    EXPECT_EQ(panel.marks[0].time, "2019-11-15 10:10:00.0") << "the oldest trade is the last row";
}

TEST_F(ZbptListTest, TheRowButtonsAskForTheTradersTradesAndOpenTheTradersPageWithTheCodeEncoded) {
    // Written before the click, because the trader's code is appended to this address when the
    // detail button is used.
    ASSERT_TRUE(platform::ProfileWriteString("server.ini", "ZBPTCFG", "DetailAddr", "http://127.0.0.1/detail?code="));
    std::vector<std::pair<std::string, std::string>> opened;
    CommunityServices::Get().showWebWindow = [&](const std::string& title, const std::string& address) {
        opened.emplace_back(title, address);
    };
    Fill(ThreeTrades());
    Shown();
    const Point listOrigin = host.ScreenToClient(list.List().WindowRect().TopLeft());
    SendPointer(host, WM_MOUSEMOVE, Centre(list.List().TextRectOf(0).Offset(listOrigin.x, listOrigin.y)));
    ASSERT_NE(list.List().UserTradesButton(), nullptr);
    list.List().UserTradesButton()->Click();
    EXPECT_EQ(panel.asked, std::vector<std::string>{"carol&x=1"});
    list.List().UserDetailButton()->Click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, "用户交易详情");
    // "&" becomes %26 and "=" becomes %3D. Left as they are, they would end the code at "carol"
    // and start a second query parameter.
    EXPECT_EQ(opened[0].second, "http://127.0.0.1/detail?code=carol%26x%3D1");
}

TEST_F(ZbptListTest, ALongLoginCodeIsAskedForInItsFirstTwentyNineCharacters) {
    TradeTrends trends = {Trade("2019-11-15 10:00:00.0", "a", "1", "1", "0123456789012345678901234567890123")};
    Fill(trends);
    Shown();
    const Point listOrigin = host.ScreenToClient(list.List().WindowRect().TopLeft());
    SendPointer(host, WM_MOUSEMOVE, Centre(list.List().TextRectOf(0).Offset(listOrigin.x, listOrigin.y)));
    ASSERT_NE(list.List().UserTradesButton(), nullptr);
    list.List().UserTradesButton()->Click();
    // The code has 34 characters; the first 29 are kept, so the result ends in the 8 of the third
    // run of digits.
    EXPECT_EQ(panel.asked, std::vector<std::string>{"01234567890123456789012345678"});
}

TEST_F(ZbptListTest, OutsideAPanelTheRowsShowButNoButtonShowsAndNoClickMarks) {
    CZbptList alone;
    ASSERT_TRUE(alone.Create(&host, nullptr));
    alone.Move(Rect::FromSize(0, 0, 284, 300));
    // Both lists cover the same part of the host, so the fixture's own list is hidden to let the
    // pointer reach this one.
    list.Show(ShowCommand::Hide);
    panel.trends = ThreeTrades();
    alone.Fill(panel.trends);
    alone.UpdateWindow();
    RenderClientArea(host);
    const Point origin = host.ScreenToClient(alone.List().WindowRect().TopLeft());
    const Point at = Centre(alone.List().TextRectOf(0).Offset(origin.x, origin.y));
    SendPointer(host, WM_MOUSEMOVE, at);
    SendPointer(host, WM_LBUTTONDOWN, at);
    // The first move creates the buttons even without a panel, but they stay hidden because there
    // is nobody to ask.
    ASSERT_NE(alone.List().UserTradesButton(), nullptr);
    EXPECT_FALSE(alone.List().UserTradesButton()->IsVisible());
    EXPECT_TRUE(panel.marks.empty());
    EXPECT_EQ(CZbListBox::HighlightedList(), &alone.List()) << "its text is still underlined";

    // One block in the whole program: pointing into the other list takes it over.
    alone.Show(ShowCommand::Hide);
    list.Show(ShowCommand::Show);
    Fill(ThreeTrades());
    list.UpdateWindow();
    RenderClientArea(host);
    SendPointer(host, WM_MOUSEMOVE, Centre(list.List().TextRectOf(2)));
    EXPECT_EQ(CZbListBox::HighlightedList(), &list.List());
    EXPECT_EQ(CZbListBox::HighlightedRow(), 2);
    // The highlight has already moved to the fixture's list, so destroying this one must clear it
    // only if it were still the owner.
    alone.Destroy();
    EXPECT_EQ(CZbListBox::HighlightedList(), &list.List()) << "the other list's going leaves it";
}

TEST(ZbptCycleTest, ThePeriodOffersAWeekAndAMonthAndAChosenOneAsksThePanelAgain) {
    EnsureTestApplication();
    FakePanel panel;
    Window host;
    ASSERT_TRUE(host.Create(nullptr, Rect::FromSize(0, 0, 200, 100), WS_OVERLAPPEDWINDOW));
    CZbptCycle cycle;
    ASSERT_TRUE(cycle.Create(&host, &panel));
    ASSERT_EQ(cycle.Combo().GetCount(), 2);
    EXPECT_EQ(cycle.Combo().GetLBText(0), "一周");
    EXPECT_EQ(cycle.Combo().GetLBText(1), "一个月");
    EXPECT_EQ(cycle.Combo().WindowRect().Width(), cycle.ClientRect().Width()) << "over the whole window";
    // Setting the selection from code sends no notice, while ChooseComboItem acts as the user
    // does. Only the latter may make the panel ask again.
    cycle.Combo().SetCurSel(0);
    EXPECT_EQ(panel.cycleChanges, 0) << "the program's own choice";
    ChooseComboItem(cycle.Combo(), 1);
    EXPECT_EQ(panel.cycleChanges, 1);
    EXPECT_EQ(cycle.Selection(), 1);
    // Going back to the first period counts as a new choice, so the panel is told a second time.
    ChooseComboItem(cycle.Combo(), 0);
    EXPECT_EQ(panel.cycleChanges, 2);
    EXPECT_EQ(cycle.Selection(), 0);
    host.Destroy();
}
