/*
 * Tests a view that parses JSON-like replies into support and resistance rows and draws them in a
 * table. The first two tests need no window: one hands replies straight to the parser, the other
 * checks the table geometry alone. The fixture tests run a real view against a local web server,
 * following a button press through the request and the parsed rows to rendered pixels and the
 * day's log. The shown instrument, the rows and the log are state that carries from one press to
 * the next within a test, so the order of presses matters.
 */
#include "webpanels/SupportResistantDisplay33.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/TestSupport.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/TestSupport.h"
#include "testing/WebSitesPeer.h"

using namespace platform::ui;

namespace {

std::string Record(const std::string& body) { return "{" + body + "}"; }

// Builds a whole reply whose record i carries i as the last digit of its prices and descriptions,
// so a misplaced row shows at once: record 2 gives "1.02", "S2", "1.12" and "R2". The records
// follow one another without commas, so a parser run on this text has to find them by their
// braces.
std::string Levels(int records) {
    std::string array;
    for (int i = 0; i < records; ++i)
        array += Record("\"SupportPrice\":\"1.0" + std::to_string(i) + "\",\"SupportDescription\":\"S" +
                        std::to_string(i) + "\",\"ResistancePrice\":\"1.1" + std::to_string(i) +
                        "\",\"ResistanceDescription\":\"R" + std::to_string(i) + "\",\"Id\":\"1\"");
    return "{\"bCode\":\"USD\",\"Datas\":[" + array + "]}";
}

TEST(SupportLevels33Test, TheRepliesRecordsFillBothListsInTheirForm) {
    // A row is the price, a comma, the description and a comma. A missing field contributes
    // neither text nor comma, yet its record still adds a row to both lists, which is why the last
    // case expects one empty resistance row. A record counts only when its closing brace is found,
    // and the list needs its closing bracket.
    const struct {
        const char* name;
        std::string reply;
        std::vector<std::string> support;
        std::vector<std::string> resistance;
    } cases[] = {
        {"four records", Levels(4), {"1.00,S0,", "1.01,S1,", "1.02,S2,", "1.03,S3,"},
         {"1.10,R0,", "1.11,R1,", "1.12,R2,", "1.13,R3,"}},
        {"no support price: the description and its comma",
         "{\"Datas\":[{\"SupportDescription\":\"S\",\"ResistancePrice\":\"2\",\"ResistanceDescription\":\"R\",\"Id\":1}]}",
         {"S,"}, {"2,R,"}},
        {"no Datas array", "{\"bCode\":\"USD\",\"Levels\":[{}]}", {}, {}},
        {"no closing bracket", "{\"Datas\":[{\"SupportPrice\":\"1\",}", {}, {}},
        {"a record without its closing brace ends the list",
         "{\"Datas\":[{\"SupportPrice\":\"1\",\"SupportDescription\":\"a\",},{\"SupportPrice\":\"2\",]}", {"1,a,"},
         {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSupportResistantDisplay33 view;
        view.ParseLevels(c.reply);
        EXPECT_EQ(view.Support(), c.support);
        EXPECT_EQ(view.Resistance(), c.resistance);
    }
    // One view takes both replies here, unlike the loop above, which starts each case with a fresh
    // one; the four rows must outlive the second call.
    CSupportResistantDisplay33 view;
    view.ParseLevels(Levels(4));
    view.ParseLevels("");
    EXPECT_EQ(view.Support().size(), 4u) << "an empty reply changes nothing";
}

TEST(SupportLevels33Test, TheTableSplitsItsCellsByWidthAndStandsByHeight) {
    // The two cells share a width up to 440 equally, so 300 gives 150 each. In the wider cases
    // both cells stay 220 wide and margins appear: at 500 the first runs from 20 to 240 and the
    // second from 258 to 478. The top offset is 0 for the heights up to 200.
    const struct {
        int width, height;
        CSupportResistantDisplay33::Layout cells;
    } cases[] = {
        {440, 200, {0, 220, 220, 440, 0}},
        {500, 300, {20, 240, 258, 478, 14}},
        {450, 205, {10, 230, 240, 460, 5}},
        {300, 100, {0, 150, 150, 300, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const CSupportResistantDisplay33::Layout cells = CSupportResistantDisplay33::TableLayout(c.width, c.height);
        EXPECT_EQ(cells.levelLeft, c.cells.levelLeft);
        EXPECT_EQ(cells.levelRight, c.cells.levelRight);
        EXPECT_EQ(cells.descriptionLeft, c.cells.descriptionLeft);
        EXPECT_EQ(cells.descriptionRight, c.cells.descriptionRight);
        EXPECT_EQ(cells.top, c.cells.top);
    }
}

// The view on the data service of the local web sites.
class SupportView33 : public ::testing::Test {
protected:
    // The server starts before the settings are written and the host exists before its child view.
    // A failed assertion here makes gtest skip the test body, so the tests can rely on both
    // windows.
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_TRUE(sites.Start());
        sites.WriteSettings("server.ini", "menu.ini");
        ASSERT_TRUE(host.Create(nullptr, Rect{0, 0, 650, 340}, WS_POPUP | WS_VISIBLE));
        ASSERT_TRUE(view.Create(&host, Rect{0, 0, 650, 340}, WS_CHILD | WS_VISIBLE));
        ProcessPendingEvents();
    }
    // The check on the host covers a SetUp that stopped before creating it, since gtest still
    // calls TearDown then.
    void TearDown() override {
        if (host.Exists()) host.Destroy();
        ProcessPendingEvents();
    }
    // Adds the comparison's result as 0 or 1 for each request, so requests for other paths are
    // left out. The query is kept apart from the path and does not affect the count.
    size_t LevelRequests() const {
        size_t count = 0;
        for (const HttpPeerRequest& request : sites.Requests())
            count += request.path == "/IDataPlatform/SupportResistance/IData.ashx";
        return count;
    }
    // A missing log reads as an empty string, so callers can search it or take its size before
    // anything has been logged.
    static std::string TodaysLog() {
        const platform::LocalTime now = platform::NowLocal();
        char name[32];
        std::snprintf(name, sizeof name, "Log/%04d-%02d-%02d.txt", now.year, now.month, now.day);
        return platform::ReadWholeFile(name).value_or("");
    }
    // The button is pressed and released at the same point, and the events are drained so that the
    // effects can be checked on return. The assertion leaves only this helper; the calling test
    // goes on.
    void Press(int k) {
        CBitmapButton* button = view.Button(k);
        ASSERT_NE(button, nullptr);
        SendPointer(*button, WM_LBUTTONDOWN, Point{4, 4});
        SendPointer(*button, WM_LBUTTONUP, Point{4, 4});
        ProcessPendingEvents();
    }

    // Members are destroyed in reverse order, so the install folder is made first and outlasts the
    // server and both windows.
    platform::ScopedInstallFolder install;
    CWebSitesPeer sites;
    Window host;
    CSupportResistantDisplay33 view;
};

TEST_F(SupportView33, AnInstrumentsButtonLoadsItsLevelsOnceAndTheTableShowsThem) {
    EXPECT_EQ(view.Country(), -1);
    EXPECT_EQ(view.Button(7)->WindowRect().Width(), 25);
    EXPECT_EQ(view.Button(7)->ClientToScreen(Point{0, 0}).x - view.ClientToScreen(Point{0, 0}).x, 92);
    Press(7);
    EXPECT_EQ(view.Country(), 7);
    EXPECT_EQ(sites.Requests().back().query, "user=tenvar&bCode=XAU");
    // This must be fatal, because the next check indexes the first row.
    ASSERT_EQ(view.Support().size(), 4u);
    EXPECT_EQ(view.Support()[0], "1195.0000,第1支撑,");
    EXPECT_EQ(view.GetCurrencyName(), "黄金");
    Press(7);
    EXPECT_EQ(LevelRequests(), 1u) << "the shown instrument again loads nothing";

    // The table: the resistance header cell in its colour, the separating
    // lines' halves that the table leaves.
    const Bitmap shown = RenderClientArea(view);
    EXPECT_EQ(shown.GetPixel(160, 34), Rgb(150, 13, 9));
    EXPECT_EQ(shown.GetPixel(149, 200), Rgb(150, 13, 9));
    // The table area begins at (150, 35) in a view of 650 by 340, which leaves 500 by 305 for the
    // layout. The cell positions are relative to that corner, hence the offsets added below.
    const CSupportResistantDisplay33::Layout cells = CSupportResistantDisplay33::TableLayout(500, 305);
    EXPECT_EQ(shown.GetPixel(150 + cells.levelLeft + 2, 35 + cells.top + 2), Rgb(96, 84, 74));
    // Exact glyph pixels depend on the font, so one pixel in the text colour anywhere in the 20
    // rows below the header is enough.
    bool levelText = false;
    for (int x = 150 + cells.levelLeft; x < 150 + cells.levelRight; ++x)
        for (int y = 35 + cells.top + 20; y < 35 + cells.top + 40; ++y)
            levelText = levelText || shown.GetPixel(x, y) == Rgb(249, 238, 178);
    EXPECT_TRUE(levelText) << "the first resistance level is drawn";
}

TEST_F(SupportView33, TheStartLoadsTheFirstInstrumentAndItsButtonAgainOnlyLogs) {
    view.InitView();
    EXPECT_EQ(view.Country(), 0);
    EXPECT_EQ(sites.Requests().back().query, "user=tenvar&bCode=USD");
    const std::string log = TodaysLog();
    for (const char* line : {"CEconomicCalendar33中InitView() begin", "CEconomicCalendar33中OnReturn1() begin, m_nCountry= -1",
                             "CEconomicCalendar33中m_nCountry=-1", "CEconomicCalendar33中打开链接:http://",
                             "CEconomicCalendar33中打开链接成功:http://", "CEconomicCalendar33中OnReturn1() end"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    // The log only grows, so the size before the press marks where the newly added text starts. A
    // press on the shown instrument logs the begin line and returns before the end line, without a
    // request.
    const size_t before = TodaysLog().size();
    Press(0);
    const std::string added = TodaysLog().substr(before);
    EXPECT_NE(added.find("OnReturn1() begin, m_nCountry= 0"), std::string::npos) << added;
    EXPECT_EQ(added.find("OnReturn1() end"), std::string::npos) << added;
    EXPECT_EQ(LevelRequests(), 1u);
}

TEST_F(SupportView33, AFailedRequestKeepsThePreviousRowsUnderTheNewButton) {
    Press(2);
    ASSERT_EQ(view.Support().size(), 4u);
    // Redirects the service after the first load has succeeded, so only the second press fails. It
    // takes effect because the view reads the setting again for the later request.
    ASSERT_TRUE(platform::ProfileWriteString("server.ini", "WEB SITES", "DataPlatform", "127.0.0.1:1"));
    Press(3);
    EXPECT_EQ(view.Country(), 3);
    EXPECT_EQ(view.GetCurrencyName(), "澳元");
    // Still the row loaded for instrument 2, although the button and the name already belong to
    // instrument 3.
    EXPECT_EQ(view.Support()[0], "1.0775,第1支撑,");
    EXPECT_NE(TodaysLog().find("CEconomicCalendar33中下载财经日历失败："), std::string::npos);
}

}  // namespace
