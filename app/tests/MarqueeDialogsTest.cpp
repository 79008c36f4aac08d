// The bottom bar's right-click dialogs through the running terminal: the
// ticker instruments picked in the code-list editor and the big categories
// of the headlines, which the history download's titles fill.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CompactNewsPane.h"
#include "DevaAppFixture.h"
#include "DialogButtonClick.h"
#include "ListRowClick.h"
#include "PageMenuPick.h"
#include "app/DevaApp.h"
#include "app/MainFrame.h"
#include "app/TickerCodes.h"
#include "pages/PageViewType.h"
#include "feed/CurrentViewOfCode.h"
#include "feed/FeedFlags.h"
#include "feed/NewsTitleFile.h"
#include "lists/AddStock.h"
#include "market/NewsTitle.h"
#include "market/NewsTitleStore.h"
#include "news/DlgSetNewsType.h"
#include "news/SetNewsType33.h"
#include "pages/ChildFrame.h"
#include "pages/NewsSettingsText.h"
#include "pages/NewsView4.h"
#include "pages/Tree.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/TestSupport.h"
#include "testing/FeedFrames.h"
#include "testing/FeedPacketEncoder.h"
#include "testing/HistoryServerPeer.h"
#include "testing/LoginPeers.h"
#include "testing/NewsFeedPackets.h"
#include "testing/demo/DemoMarket.h"

using namespace platform::ui;

namespace {

// The system bar's button whose arrow drops the news pane's menu.
constexpr uint32_t kNewsMenuButton = 33687;

struct Headline {
    char category;
    const char* title;
};
// Oldest first, a minute apart, the newest a minute before the start.
const Headline kHeadlines[] = {
    {'A', "要闻一号"}, {'B', "期货二号"}, {'A', "要闻三号"}, {'B', "期货四号"},
};

// Builds a record as the title file and the history server hold it. It starts zeroed, so what the
// copies below leave untouched stays zero.
NEWS_TITLE TitleOf(const Headline& headline, int64_t epoch, int number) {
    NEWS_TITLE title{};
    title.category = headline.category;
    title.classKey = '1';
    const platform::LocalTime t = platform::ToLocal(epoch);
    char stamp[32];
    // The stamp has 17 digits: 15 December 2026, 10:30:00 gives 20261215103000000. The copy below
    // takes as many of them as the field holds.
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d%03d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second, 0);
    std::memcpy(title.time, stamp, sizeof title.time);
    std::snprintf(title.id, sizeof title.id, "N%015d", number);
    // The terminating zero is part of the string before the conversion, so it goes through
    // StoredTitleForm together with the text. The copy is cut at the field's size, so a long title
    // cannot run over the end of the record.
    const std::string stored = StoredTitleForm(std::string(headline.title) + '\0');
    std::memcpy(title.title, stored.data(), std::min(stored.size(), sizeof title.title));
    return title;
}

class MarqueeDialogsTest : public DevaAppTest {
protected:
    // Prepares the history server but not the program, so that a test can still write ini, news or
    // template files before it calls StartApp.
    void SetUp() override {
        DevaAppTest::SetUp();
        // These globals outlive a single test, so both are put back to false; otherwise a test
        // would start with what the one before it had loaded.
        g_bNewsLoaded = false;
        g_bStoreLoaded = false;
        const int64_t now = platform::FromLocal(platform::NowLocal());
        std::vector<NEWS_TITLE> titles;
        const int count = static_cast<int>(std::size(kHeadlines));
        // With four headlines, i = 0 is stamped 240 seconds before now and i = 3 is stamped 60
        // seconds before, so the list runs from oldest to newest.
        for (int i = 0; i < count; ++i) titles.push_back(TitleOf(kHeadlines[i], now - (count - i) * 60, i));
        history.SetNewsTitles(titles);
        ASSERT_TRUE(history.Start());
    }
    // The program is still there when a test did not call Exit. It is closed before the history
    // server stops, so it does not lose its server while it runs.
    void TearDown() override {
        if (app) {
            // A dialog raised during the exit is answered with OK, so the shutdown does not wait
            // for a person.
            SetModalAnswerForTests([](Window&) { return IDOK; });
            app->OnAppExit();
            app->ExitInstance();
            app.reset();
        }
        history.Stop();
        DevaAppTest::TearDown();
    }
    // The order matters: the history server's entry must be in server.ini and the guest login must
    // be arranged before InitInstance runs, since both are needed during the start.
    void StartApp() {
        peers = StartPeers({"HKEX", "SHSE"});
        platform::ProfileWriteString("server.ini", "HISTORY SERVER", "HistoryList", history.Entry());
        WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
        app = std::make_unique<CDevaApp>();
        ASSERT_TRUE(app->InitInstance("deva")) << TodaysLog();
        frame = app->MainFrame();
        ASSERT_NE(frame, nullptr);
    }
    // For tests that check what the exit writes. It resets the program pointer, so TearDown does
    // not close it a second time; the frame pointer must not be used after this call.
    void Exit() {
        SetModalAnswerForTests([](Window&) { return IDOK; });
        app->OnAppExit();
        app->ExitInstance();
        app.reset();
    }
    // The message goes straight to the bar, two pixels inside the pane's top left corner.
    // SendMessage returns only once it has been handled, so a modal dialog opened by the click is
    // over by then and its results can be checked on the next line.
    void RightClick(int pane) {
        CMarqueeStatus& bar = frame->MarqueeBar();
        const Rect rect = bar.ItemRect(pane);
        bar.SendMessage(WM_RBUTTONDOWN, 0, MakeLParam(rect.left + 2, rect.top + 2));
    }
    // The titles the headline pane shows, in order.
    std::vector<std::string> ShownTitles() {
        std::vector<std::string> titles;
        for (const std::string& line : frame->MarqueeBar().Headlines().Lines()) {
            const std::string shown = CHeadlineRing::ShownText(line);
            // The first six bytes stand before the title and are cut off; a text of six bytes or
            // fewer is kept whole.
            titles.push_back(shown.size() > 6 ? shown.substr(6) : shown);
        }
        return titles;
    }

    // A compact news list split off the active pane, made by its "新增资讯"
    // with the news model's template `index` picked; its list, or null.
    // `offered` gets the model's template names the dialog lists.
    CNewsView4* AddInformationPane(int index, std::vector<std::string>* offered = nullptr) {
        // The names are collected before the pick, so they are the list as the dialog opened with
        // it. Each row's item data points to the entry that holds its text. Without a vector for
        // the names the loop ends at once.
        CNewsView4* list = AddCompactNewsPane(frame->PageBook(), [&](CSetNewsType33& dialog) {
            for (int i = 0; offered && i < dialog.m_wndAvailable.GetCount(); ++i)
                offered->push_back(reinterpret_cast<FREE_LIST_ITEM*>(dialog.m_wndAvailable.GetItemData(i))->text);
            dialog.m_wndAvailable.SetCurSel(index);
            ClickButton(dialog, CSetNewsType33::IDC_ADD);
        });
        // This records the failure but does not stop the test, so the callers also assert that the
        // list is not null.
        if (!list) ADD_FAILURE() << "no compact news list was made";
        return list;
    }

    // Members are destroyed in reverse order, so the program goes first, then the login peers,
    // then this server, and the servers outlive their client.
    CHistoryServerPeer history;
    std::unique_ptr<CLoginPeers> peers;
    std::unique_ptr<CDevaApp> app;
    // Borrowed from the program, which it must not outlive.
    CMainFrame* frame = nullptr;
};

}  // namespace

TEST_F(MarqueeDialogsTest, TheTickerCodesPickedInTheEditorAreShownSubscribedAndWrittenAtTheClose) {
    StartApp();
    // The codes before the edit are needed twice: to compare with what the editor lists and with
    // its number of rows. An empty list would make both checks worthless.
    const std::vector<std::string> before = TickerCodeTexts(frame->Tickers().MarqueeCodes());
    ASSERT_FALSE(before.empty());
    std::vector<std::string> listed;
    int rows = 0;
    int mode = -1;
    {
        // Stands in for the person at the editor: it notes the opening state, then clears the
        // list, searches, adds and accepts. The notes are taken first because OnDeleteall empties
        // the chosen rows.
        ScopedModalAnswer answer([&](Window& window) {
            auto* editor = dynamic_cast<CAddStock*>(&window);
            if (!editor) return IDCANCEL;
            mode = editor->m_nMode;
            listed = editor->m_listCode;
            rows = editor->Chosen().GetCount();
            editor->OnDeleteall();
            editor->OnSearchFocus();
            // Part of the name is enough: the search for it leads to code 00005, whose full name
            // is awaited in the ticker pane further down.
            editor->SearchText().SetText("汇丰");
            editor->OnSearch();
            editor->OnAddCode();
            return IDOK;
        });
        RightClick(1);
    }
    EXPECT_EQ(mode, 1) << "the editor takes at most three codes at a time";
    EXPECT_EQ(listed, before) << "the editor lists the tickers' codes";
    EXPECT_EQ(rows, static_cast<int>(before.size()));
    // The pick, topped up with the defaults the store knows.
    EXPECT_EQ(TickerCodeTexts(frame->Tickers().MarqueeCodes()), (std::vector<std::string>{"00005", "000001", "000300"}));
    CMarqueeStatus& bar = frame->MarqueeBar();
    // The quote arrives through the event loop, so the pane's text is polled instead of being read
    // once.
    EXPECT_TRUE(ProcessEventsUntil([&] { return bar.PaneInfo(0).enabledText.find("汇丰控股") != std::string::npos; }))
        << bar.PaneInfo(0).enabledText;
    // The agent sees the request only after it has travelled over the connection, so this too is
    // waited for.
    EXPECT_TRUE(ProcessEventsUntil([&] { return peers->Agent().Received().find("00005") != std::string::npos; }))
        << "the new ticker code is subscribed";

    // A cancelled editor changes nothing.
    {
        // The list is emptied before the cancel, so a dialog that applied its changes at once
        // would show up as lost ticker codes.
        ScopedModalAnswer answer([](Window& window) {
            if (auto* editor = dynamic_cast<CAddStock*>(&window)) editor->OnDeleteall();
            return IDCANCEL;
        });
        // Pane 0 this time, where the first edit went through pane 1.
        RightClick(0);
    }
    EXPECT_EQ(TickerCodeTexts(frame->Tickers().MarqueeCodes()), (std::vector<std::string>{"00005", "000001", "000300"}));
    // The codes are read from setup.ini only after the exit, because the close writes them.
    Exit();
    // A comma follows every code, the last one included.
    EXPECT_EQ(platform::ProfileGetString("setup.ini", "MARQUEE", "Market", "", 1024), "00005,000001,000300,");
}

TEST_F(MarqueeDialogsTest, TheDownloadedHeadlinesScrollAndTheChosenCategoriesFilterThemUntilTheNextStart) {
    // Written before the start, so that the program finds the period when it sets the timer.
    platform::ProfileWriteString("setup.ini", "NEWS_TIMER", "Time", "12");
    StartApp();
    // The history download's titles reach the bar, newest first.
    ASSERT_TRUE(ProcessEventsUntil([&] { return ShownTitles().size() == std::size(kHeadlines); }, 10000))
        << TodaysLog();
    EXPECT_EQ(ShownTitles(), (std::vector<std::string>{"期货四号", "要闻三号", "期货二号", "要闻一号"}));
    EXPECT_NE(frame->MarqueeBar().PaneInfo(XStatusBar::kHeadlinePane).enabledText.find("要闻三号"), std::string::npos);
    // The ini value counts minutes and the timer milliseconds: 12 * 60000 = 720000.
    EXPECT_EQ(frame->TimerPeriod(CFrameNews::kNewsTimer), 12u * 60000u) << "the news timer runs once titles came";

    std::vector<std::string> offered;
    {
        ScopedModalAnswer answer([&](Window& window) {
            auto* dialog = dynamic_cast<CDlgSetNewsType*>(&window);
            if (!dialog) return IDCANCEL;
            // The rows are read before the add, so they show the choice as the dialog first offers
            // it.
            for (int i = 0; i < dialog->Available().GetCount(); ++i) offered.push_back(dialog->Available().GetText(i));
            // Row 1 is the second category, which turns out to have the letter B in the check
            // below.
            dialog->Available().SetCurSel(1);
            dialog->OnAdd();
            return IDOK;
        });
        RightClick(XStatusBar::kHeadlinePane);
    }
    // Row 1 was picked above, so fewer than two rows would make the filter checks below
    // meaningless.
    ASSERT_GE(offered.size(), 2u) << "the categories of newstype.dat";
    EXPECT_EQ(frame->Tickers().HeadlineTicker().NewsTypeLetters(), (std::vector<char>{'B'}));
    // Of the four headlines the second and the fourth carry B; they keep the order of newest
    // first.
    EXPECT_EQ(ShownTitles(), (std::vector<std::string>{"期货四号", "期货二号"}));

    // The system bar's news menu's "新闻滚动" opens the same choice: all categories back.
    {
        ScopedModalAnswer answer([](Window& window) {
            auto* dialog = dynamic_cast<CDlgSetNewsType*>(&window);
            if (!dialog) return IDCANCEL;
            // The B chosen before is taken out first. Then only row 0 is added, so the filter ends
            // as A alone and not as A and B.
            dialog->OnRemoveAll();
            dialog->Available().SetCurSel(0);
            dialog->OnAdd();
            return IDOK;
        });
        ASSERT_TRUE(frame->ToolBars().SystemBar().IsShown());
        // Checked first, because on a button without an arrow the press below would drop no menu
        // and the answer for it would never be asked.
        ASSERT_TRUE(frame->ToolBars().SystemBar().IsButtonDropDown(kNewsMenuButton));
        // Picks the entry by its text, so the test does not depend on its command id.
        SetPopupAnswerForTests([](const Menu& menu) { return FindCommand(menu, "新闻滚动"); });
        frame->ToolBars().SystemBar().PressDropDown(kNewsMenuButton);
        // Events are handled while both answers are still in place, so a dialog opened by a queued
        // command still gets its answer.
        ProcessPendingEvents();
        SetPopupAnswerForTests(nullptr);
    }
    EXPECT_EQ(frame->Tickers().HeadlineTicker().NewsTypeLetters(), (std::vector<char>{'A'}));
    EXPECT_EQ(ShownTitles(), (std::vector<std::string>{"要闻三号", "要闻一号"}));
    Exit();
    // The chosen letters are stored like the ticker codes, each followed by a comma.
    EXPECT_EQ(platform::ProfileGetString("setup.ini", "MARQUEE", "Newstype", "", 1024), "A,");
}

// A start after one that stored every title the server has: its download
// finds nothing new, and the bar scrolls the stored headlines all the same
// instead of only the live ones, and the news timer runs.
TEST_F(MarqueeDialogsTest, AStartWhoseTitleFileIsUpToDateScrollsTheStoredHeadlinesAndArmsTheNewsTimer) {
    platform::ProfileWriteString("setup.ini", "NEWS_TIMER", "Time", "12");
    const int64_t now = platform::FromLocal(platform::NowLocal());
    const int count = static_cast<int>(std::size(kHeadlines));
    NEWS_TITLE_FILE_HEADER header{};
    header.version = kNewsTitleFileVersion;
    // The count must match the records appended below.
    header.titleCount = static_cast<uint16_t>(count);
    header.capacity = kDefaultNewsTitleCapacity;
    header.marks[0] = header.marks[1] = header.marks[2] = 0xFFFF;
    std::string file(reinterpret_cast<const char*>(&header), sizeof header);
    // The same headlines with the same numbers as SetUp gave the history server, so the file
    // already holds what the download would bring. The records follow the header as raw bytes,
    // oldest first.
    for (int i = 0; i < count; ++i) {
        const NEWS_TITLE title = TitleOf(kHeadlines[i], now - (count - i) * 60, i);
        file.append(reinterpret_cast<const char*>(&title), sizeof title);
    }
    // The folder has to exist before the file is written into it, and the file has to be there
    // before the program starts.
    ASSERT_TRUE(platform::CreateFolders("NEWS"));
    ASSERT_TRUE(platform::WriteWholeFile(kNewsTitleFile, file));
    StartApp();
    ASSERT_TRUE(ProcessEventsUntil([&] { return ShownTitles().size() == std::size(kHeadlines); }, 10000))
        << TodaysLog();
    // The file holds the oldest title first, while the pane shows the newest first.
    EXPECT_EQ(ShownTitles(), (std::vector<std::string>{"期货四号", "要闻三号", "期货二号", "要闻一号"}));
    EXPECT_EQ(frame->TimerPeriod(CFrameNews::kNewsTimer), 12u * 60000u);
}

TEST_F(MarqueeDialogsTest, ANewInformationPaneListsTheDownloadedTitlesOfTheCategoriesItsTemplateSelects) {
    // The server's category file, which the login fetches, names the sub-categories.
    ASSERT_TRUE(platform::WriteWholeFile("newstype.dat", "[A 财经要闻]\r\nA1,要闻,\r\n[B 期货市场]\r\nB1,期货,\r\n"));
    // Subcategory 1 of category A matches the class key 1 that TitleOf gives every title, so
    // category A's two headlines pass this template and the two B ones do not.
    tagBigNewsCategory finance{'A', 1, "财经要闻", {{'1', 1, "要闻"}}};
    CTree holder;
    // This is the only template in the file, so index 0 below picks it.
    ASSERT_TRUE(platform::WriteWholeFile("TPT\\NewsModel.ntpt",
                                         NewsSettingsText(holder, {tag_news_template{0, "", "要闻", {finance}}})));
    StartApp();
    // The pane is made only after the download is complete, so its list is filled from titles
    // already in the store.
    ASSERT_TRUE(ProcessEventsUntil([&] { return ShownTitles().size() == std::size(kHeadlines); }, 10000))
        << TodaysLog();
    CNewsView4* list = AddInformationPane(0);
    ASSERT_NE(list, nullptr);
    std::vector<std::string> shown;
    for (const std::string& entry : list->Entries()) {
        const std::string_view text = CNewsView4::DisplayText(entry);
        // Keeps what follows the first blank at or after byte 9, which is the title. Without such
        // a blank, find returns npos, adding 1 gives 0, and the whole text is kept.
        shown.emplace_back(text.substr(text.find(' ', 9) + 1));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"要闻三号", "要闻一号"})) << "the A titles, newest first";
}

TEST_F(MarqueeDialogsTest, AnInformationPaneOfTheShippedNewsModelListsTheDemosHeadlinesAsTheyCome) {
    StartApp();
    // The headlines are sent to the logged-in client further down, so the login has to be complete
    // first.
    ASSERT_TRUE(peers->Agent().WaitForLogins(1, 10000));
    // The downloaded titles are of class 1, which the shipped categories do not name.
    ASSERT_TRUE(ProcessEventsUntil([&] { return ShownTitles().size() == std::size(kHeadlines); }, 10000))
        << TodaysLog();
    std::vector<std::string> offered;
    CNewsView4* list = AddInformationPane(0, &offered);
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(offered.empty());
    EXPECT_EQ(offered[0], "财经要闻") << "the shipped model's first template";
    // The downloaded titles are in the store but do not match the template, so entries that appear
    // later can only be the live ones.
    EXPECT_TRUE(list->Entries().empty());

    // The demo provider's headlines, a minute apart, each in its own send as
    // the provider paces them (a list takes the newest live title of a read).
    CDemoMarket market({}, 1);
    const std::vector<std::string>& titles = CDemoMarket::NewsTitles();
    // Reads the list anew at each call, so it can serve as the condition of the wait.
    auto shown = [list] {
        std::vector<std::string> texts;
        for (const std::string& entry : list->Entries()) texts.emplace_back(CNewsView4::DisplayText(entry));
        return texts;
    };
    for (size_t i = 0; i < titles.size(); ++i) {
        // The server time goes ahead of the title in the same send. For i = 0, 1, 2 it reads 1030,
        // 1031 and 1032, which are the times expected in front of the titles below. A single digit
        // is appended, so this holds for up to ten titles.
        peers->Agent().SendToClient(StuffFrame(ServerTimePacket("20261215", "103" + std::to_string(i), 0x25)) +
                                    market.NewsTitleFrames(static_cast<uint16_t>(i + 1), titles[i]));
        // The next headline is sent only when this one is listed; otherwise two could arrive in
        // one read and one of them would be missing from the list.
        ASSERT_TRUE(ProcessEventsUntil([&] { return shown().size() == i + 1; }, 10000)) << titles[i] << TodaysLog();
    }
    // The comparison also requires that the demo has exactly three headlines.
    EXPECT_EQ(shown(), (std::vector<std::string>{"12月15日 10:32 " + titles[2], "12月15日 10:31 " + titles[1],
                                                 "12月15日 10:30 " + titles[0]}))
        << "newest first";
}

// The same choice as a person makes it: a right click on the headlines
// through the window system, the category's row and the dialog's buttons
// clicked and held.
TEST_F(MarqueeDialogsTest, ACategoryAddedWithHeldClicksAfterARightClickOnTheHeadlinesFiltersThem) {
    StartApp();
    ASSERT_TRUE(ProcessEventsUntil([&] { return ShownTitles().size() == std::size(kHeadlines); }, 10000))
        << TodaysLog();
    // The clicks go through the window system, so the frame has to be on the screen first.
    frame->Show(ShowCommand::Show);
    ProcessPendingEvents();
    bool ended = false;
    // Set up before the click, because the dialog runs its own loop inside the event handling
    // below and the function has to be waiting for it.
    const WindowWatch watch = WhenShown<CDlgSetNewsType>([&](CDlgSetNewsType& dialog) {
        EXPECT_TRUE(ClickListRowAsPerson(dialog.Available(), 1));
        EXPECT_TRUE(ClickButtonAsPerson(dialog, CDlgSetNewsType::IDC_ADD));
        EXPECT_TRUE(ClickButtonAsPerson(dialog, IDOK));
        ended = IsModalEnded(dialog);
        // If the click on OK did not close the dialog, it is cancelled here, so the test fails
        // instead of hanging in the modal loop.
        if (!ended) dialog.EndDialog(IDCANCEL);
    });
    const Rect headlines = frame->MarqueeBar().ItemRect(XStatusBar::kHeadlinePane);
    RightClickAsPerson(frame->MarqueeBar(), Point{headlines.left + 2, headlines.top + 2});
    ProcessPendingEvents();
    // If no dialog opened, the expectations inside the function never ran; this check keeps the
    // test from passing in that case.
    EXPECT_TRUE(watch.Acted()) << "the right click opened the categories";
    EXPECT_TRUE(ended) << "the held click on OK closed the dialog";
    EXPECT_EQ(frame->Tickers().HeadlineTicker().NewsTypeLetters(), (std::vector<char>{'B'}));
    EXPECT_EQ(ShownTitles(), (std::vector<std::string>{"期货四号", "期货二号"}));
}

// The ticker's codes as a person edits them: a right click on a ticker pane,
// the list cleared, a name typed key by key into the search box and found,
// the code added and taken, each with a held click.
TEST_F(MarqueeDialogsTest, ATickerCodeFoundByATypedNameAndAddedWithHeldClicksIsTheTickersCode) {
    StartApp();
    frame->Show(ShowCommand::Show);
    ProcessPendingEvents();
    bool ended = false;
    const WindowWatch watch = WhenShown<CAddStock>([&](CAddStock& editor) {
        EXPECT_TRUE(ClickButtonAsPerson(editor, CAddStock::IDC_REMOVE_ALL));
        // The click puts the keyboard focus into the search box; the typed keys go to whatever has
        // the focus.
        EXPECT_TRUE(ClickPlaceOfAsPerson(editor, CAddStock::IDC_SEARCH_TEXT));
        TypeAsPerson("汇丰");
        EXPECT_TRUE(ClickButtonAsPerson(editor, CAddStock::IDC_SEARCH));
        EXPECT_TRUE(ClickButtonAsPerson(editor, CAddStock::IDC_ADD));
        EXPECT_TRUE(ClickButtonAsPerson(editor, IDOK));
        ended = IsModalEnded(editor);
        // Ends the editor's loop when the click on OK did not, so the test can go on and report
        // it.
        if (!ended) editor.EndDialog(IDCANCEL);
    });
    CMarqueeStatus& bar = frame->MarqueeBar();
    const Rect ticker = bar.ItemRect(1);
    RightClickAsPerson(bar, Point{ticker.left + 2, ticker.top + 2});
    ProcessPendingEvents();
    EXPECT_TRUE(watch.Acted()) << "the right click opened the code editor";
    EXPECT_TRUE(ended) << "the held click on OK closed the editor";
    // The same result as when the editor's handlers are called directly: the one pick, filled up
    // to three codes.
    EXPECT_EQ(TickerCodeTexts(frame->Tickers().MarqueeCodes()), (std::vector<std::string>{"00005", "000001", "000300"}));
    EXPECT_TRUE(ProcessEventsUntil([&] { return bar.PaneInfo(0).enabledText.find("汇丰控股") != std::string::npos; }))
        << bar.PaneInfo(0).enabledText;
}
