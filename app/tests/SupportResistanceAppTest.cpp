// The support/resistance table in the running terminal: the page's pane
// switch builds it, it fetches its levels file from the news server of the
// login settings and shows the served levels.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "DevaAppFixture.h"
#include "DialogButtonClick.h"
#include "app/DevaApp.h"
#include "app/MainFrame.h"
#include "chart/ChartSettings.h"
#include "pages/PageViewType.h"
#include "lists/MyStockView.h"
#include "pages/ChildFrame.h"
#include "pages/PageTemplate.h"
#include "pages/Tree.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/TestSupport.h"
#include "testing/NewsFilePeer.h"
#include "webpanels/SupportLevels.h"
#include "webpanels/SupportResistantDisplay.h"

using namespace platform::ui;

namespace {

constexpr uint32_t ID_SUPPORT_RESISTANCE = 33186;

// The prices come from joining text, not from arithmetic: a lead of "1.10" gives "1.101" to
// "1.108", and "1900." gives "1900.1" to "1900.8". Entry i of the list therefore ends in i + 1,
// which the checks on parsed files below rely on.
std::vector<std::pair<std::string, std::string>> Levels(const std::string& lead) {
    std::vector<std::pair<std::string, std::string>> levels;
    for (int i = 1; i <= 8; ++i) levels.emplace_back(lead + std::to_string(i), "level " + std::to_string(i));
    return levels;
}

class SupportResistanceApp : public DevaAppTest {};

TEST_F(SupportResistanceApp, ASwitchedPaneFetchesAndShowsTheServedLevelsAndAnotherInstrumentFetchesItsOwn) {
    CNewsFilePeer news;
    ASSERT_TRUE(news.Start());
    const std::string year = std::to_string(platform::NowLocal().year);
    // The two files carry different leads, so a price read back later tells which instrument's
    // file was fetched.
    news.Serve("HOLD/" + year + "/EUR.DAT", StoredLevelsFile("20260102", Levels("1.10")));
    news.Serve("HOLD/" + year + "/XAU.DAT", StoredLevelsFile("20260102", Levels("1900.")));
    std::unique_ptr<CLoginPeers> peers = StartPeers();
    // An empty entry first: it is skipped.
    ASSERT_TRUE(platform::ProfileWriteString("server.ini", "HISTORY SERVER", "NewsList", "," + news.Entry()));
    // Registered before InitInstance, so that a login dialog shown during startup is answered as a
    // guest.
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    ProcessPendingEvents();
    ASSERT_TRUE(platform::CreateFolders("S&R"));

    // The 页面 menu's item, as a user picks it.
    const Menu* pages = frame.MenuBarWindow().GetMenu().SubMenu(4);
    ASSERT_NE(pages, nullptr);
    // Stays 0 when no item has the caption, so a renamed or missing item fails the id check below
    // before the menu is used.
    uint32_t picked = 0;
    for (int i = 0; i < pages->ItemCount(); ++i)
        if (pages->ItemText(i) == "支持位阻力位画面") picked = pages->ItemId(i);
    ASSERT_EQ(picked, ID_SUPPORT_RESISTANCE);
    ASSERT_TRUE(ChooseMenuBarItem(frame.MenuBarWindow(), "页面", "支持位阻力位画面"));
    ProcessPendingEvents();
    ASSERT_NE(frame.PageBook().ShownFrame(), nullptr);
    CTree* active = SearchActive(frame.PageBook().ShownRoot());
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->m_nPageViewType, PageViewType::SupportResistance);
    auto* view = dynamic_cast<CSupportResistantDisplay*>(frame.PageBook().ShownFrame()->ViewOf(active));
    ASSERT_NE(view, nullptr) << "the pane shows the levels table";
    // Instruments count from 1 and the first is EUR, whose file is read below.
    EXPECT_EQ(view->Instrument(), 1);
    // The fetch runs on a worker; the view draws again when it ends.
    ASSERT_TRUE(ProcessEventsUntil([&] { return !view->IsWaitingForLevels(); }));
    const std::optional<std::string> stored = platform::ReadWholeFile("S&R\\EUR.dat");
    ASSERT_TRUE(stored) << "the levels file was fetched";
    EXPECT_EQ(ParseLevelsFile(*stored)[0].price, "1.101");

    // A fixed size keeps the pixel positions below inside the table: column 400 needs a width
    // above 400.
    view->Move(Rect{0, 0, 430, 260});
    ProcessPendingEvents();
    const Bitmap picture = RenderClientArea(*view);
    // Each pixel of columns 10 to 59 in rows 51 to 70 is compared with column 400 of the same row,
    // which stands for the bare background. The check thus needs no knowledge of the colour
    // scheme, and the scan stops at the first difference.
    bool price = false;
    for (int y = 31 + 20; y < 31 + 40 && !price; ++y)
        for (int x = 10; x < 60 && !price; ++x) price = picture.GetPixel(x, y) != picture.GetPixel(400, y);
    EXPECT_TRUE(price) << "the first resistance price is drawn";

    // Button commands count from 0 but instruments from 1, so offset 6 selects instrument 7, XAU.
    ClickShownButton(*view, CSupportResistantDisplay::kFirstInstrumentCommand + 6);
    EXPECT_EQ(active->m_nCountry, 7);
    // The click must already have started the fetch; otherwise this wait ends at once and the file
    // read below finds nothing.
    ASSERT_TRUE(ProcessEventsUntil([&] { return !view->IsWaitingForLevels(); }));
    const std::optional<std::string> gold = platform::ReadWholeFile("S&R\\XAU.dat");
    ASSERT_TRUE(gold);
    EXPECT_EQ(ParseLevelsFile(*gold)[4].price, "1900.5");
    // The page saved and read again shows the chosen instrument.
    frame.PageBook().ShownFrame()->UpdateRectInfo();
    // The round trip goes through the image in memory. The tree that is read back belongs to
    // `again`, so `reread` is valid just as long as `again` lives.
    const auto image = SavePageTemplate(*frame.PageBook().ShownRoot(), {});
    ASSERT_TRUE(image);
    const auto again = RestorePageContent(*image, TemplateVersion(*image), ProgramReadContext());
    ASSERT_TRUE(again);
    const CTree* reread = SearchActive(again.get());
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->m_nCountry, 7);
    // rfind with position 0 can match at the start alone, which makes this a prefix test. The two
    // files read above show that the loop has requests to look at.
    for (const HttpPeerRequest& request : news.Requests()) EXPECT_EQ(request.path.rfind("/HOLD/" + year + "/", 0), 0u);

    // "返回" turns the pane back into a quote list.
    view->SendMessage(WM_COMMAND, 32940, 0);
    ProcessPendingEvents();
    // The active cell is looked up afresh, because the command changes the pane; `view` and
    // `active` from before it are not used again.
    CTree* back = SearchActive(frame.PageBook().ShownRoot());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_nPageViewType, PageViewType::QuoteList);
    EXPECT_NE(dynamic_cast<CMyStockView*>(frame.PageBook().ShownFrame()->ViewOf(back)), nullptr);
}

// No news server is started here: the samples are taken from band backgrounds, so the table needs
// no levels.
TEST_F(SupportResistanceApp, TheSchemesWithoutColoursOfTheirOwnPaintTheTableInTheirPalettesColours) {
    std::unique_ptr<CLoginPeers> peers = StartPeers();
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    ProcessPendingEvents();
    ASSERT_TRUE(ChooseMenuBarItem(frame.MenuBarWindow(), "页面", "支持位阻力位画面"));
    ProcessPendingEvents();
    CTree* active = SearchActive(frame.PageBook().ShownRoot());
    ASSERT_NE(active, nullptr);
    auto* view = dynamic_cast<CSupportResistantDisplay*>(frame.PageBook().ShownFrame()->ViewOf(active));
    ASSERT_NE(view, nullptr);
    view->Move(Rect{0, 0, 430, 260});
    ProcessPendingEvents();
    struct Case {
        const char* scheme;
        int skin;
        // Colours are written blue, green, red from the high byte down: 0x2100BD has red 0xBD,
        // green 0 and blue 0x21.
        ColorRef titleBand, evenRow, oddRow;
    };
    // Skins 4 and 5 share their colours and are kept apart in the order. Neighbouring cases differ
    // in title band and odd row, so a table that was not repainted after a switch fails.
    const Case cases[] = {
        {"海洋靛蓝", 4, 0x804000, 0x000000, 0x895100},
        {"红色地带", 2, 0x2100BD, 0xE2E0E6, 0xFDFDFD},
        {"蓝色海洋", 3, 0x70DBE0, 0xF0F0ED, 0xFCFFFE},
        {"黑色风暴33", 8, 0x312C29, 0x000000, 0x181C18},
        {"海洋炫蓝", 5, 0x804000, 0x000000, 0x895100},
    };
    // `view` is fetched once, before the loop, so a scheme switch has to leave the pane's view
    // alive.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scheme);
        ASSERT_TRUE(ChooseMenuBarItem(frame.MenuBarWindow(), "页面", c.scheme));
        ProcessPendingEvents();
        // Tells apart the schemes whose colours are equal, which the pixels cannot do.
        ASSERT_EQ(g_nSkinType, c.skin);
        // Bands are 20 pixels high and sampled at mid-height: band 2 is read 50 pixels below
        // kTableTop.
        const Bitmap picture = RenderClientArea(*view);
        // Right of every text: band 0 is the resistances' title, 1 and 2 their first rows.
        const auto band = [&](int i) { return picture.GetPixel(400, CSupportResistantDisplay::kTableTop + 20 * i + 10); };
        EXPECT_EQ(band(0), c.titleBand) << "the title band";
        EXPECT_EQ(band(1), c.evenRow) << "the first row";
        EXPECT_EQ(band(2), c.oddRow) << "the second row";
    }
}

}  // namespace
