// The history download through the real frame and pool against the history
// server peer: a chart of each cycle opened with no local file asks for its
// history, the reply lands in the series file and the chart, and the chart's
// last bar then follows the trades of the agent server.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DevaAppFixture.h"
#include "GridPage.h"
#include "PageMenuPick.h"
#include "app/DevaApp.h"
#include "app/MainFrame.h"
#include "app/MarqueeStatus.h"
#include "chart/ChartMessages.h"
#include "chart/ChartPalette.h"
#include "chart/DrawGraphView.h"
#include "pages/PageViewType.h"
#include "common/TextTrim.h"
#include "history/ToolOfNewHistoryServer.h"
#include "lists/MyStockView.h"
#include "market/AllCodeInfo.h"
#include "market/ChartLinks.h"
#include "market/DrawViewInfo.h"
#include "market/GB_ControlData.h"
#include "market/QuoteFieldTitles.h"
#include "market/Records.h"
#include "pages/ChildFrame.h"
#include "pages/ScreenSwitch.h"
#include "pages/TalvoSplitter.h"
#include "pages/TikListView.h"
#include "pages/TimeView.h"
#include "pages/Tree.h"
#include "pages/XGView.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Messaging.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"
#include "testing/FeedFrames.h"
#include "testing/FeedPacketEncoder.h"
#include "testing/HistoryServerPeer.h"

using namespace platform::ui;

namespace {

constexpr const char* kCode = "00700";
constexpr int kSeriesLength = 300;
constexpr int kTickLength = 200;

// The newest record of a series file as the file format lays it out: a
// 32-byte header (version at 7, write position at 8, count at 12, capacity
// at 16), then the records written, `recordSize` bytes each, in a ring.
struct FileRecord {
    int count = 0;
    std::string time;  // yyyymmddhhmm
    int32_t price = 0;  // close of a bar, price of a tick
};

std::optional<FileRecord> NewestRecordOf(const std::filesystem::path& file, size_t recordSize, size_t priceAt) {
    const std::optional<std::string> bytes = platform::ReadWholeFile(file.string());
    if (!bytes || bytes->size() < 32 || (*bytes)[7] != 2) return std::nullopt;
    int32_t header[3];
    std::memcpy(header, bytes->data() + 8, sizeof header);
    const int32_t position = header[0], count = header[1], capacity = header[2];
    const size_t slots = (bytes->size() - 32) / recordSize;
    if (count <= 0 || (bytes->size() - 32) % recordSize != 0 || static_cast<size_t>(count) > slots) return std::nullopt;
    const int32_t slot = (count < capacity ? count : (position == 0 ? capacity : position)) - 1;
    const char* record = bytes->data() + 32 + static_cast<size_t>(slot) * recordSize;
    int16_t year;
    std::memcpy(&year, record, 2);
    char time[32];
    std::snprintf(time, sizeof time, "%04d%02d%02d%02d%02d", year, static_cast<uint8_t>(record[2]),
                  static_cast<uint8_t>(record[3]), static_cast<uint8_t>(record[4]), static_cast<uint8_t>(record[5]));
    FileRecord newest{count, time, 0};
    std::memcpy(&newest.price, record + priceAt, 4);
    return newest;
}

// A file under the install folder whatever the case of its path.
std::filesystem::path FindFile(const std::filesystem::path& root, const std::string& name) {
    auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        return text;
    };
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error))
        if (lower(entry.path().filename().string()) == lower(name)) return entry.path();
    return {};
}

struct CycleCase {
    const char* name;
    std::function<void(CDrawGraphView&)> open;
    const char* fileName;  // the series file the download writes
    size_t recordSize;
    size_t priceAt;
    const char* newestTime;  // of the downloaded series
    int series = kSeriesLength;  // records the file holds; 0: not fixed
};

class HistoryDownloadTest : public DevaAppTest {
protected:
    void SetUp() override {
        DevaAppTest::SetUp();
        history.SetBars(kCode, SERIES_MINUTE,
                        CHistoryServerPeer::GenerateBars(SERIES_MINUTE, "20261215102900", kSeriesLength, 38000, 1));
        history.SetBars(kCode, SERIES_MIN30,
                        CHistoryServerPeer::GenerateBars(SERIES_MIN30, "20261215100000", kSeriesLength, 38000, 2));
        history.SetBars(kCode, SERIES_DAY,
                        CHistoryServerPeer::GenerateBars(SERIES_DAY, "20261214000000", kSeriesLength, 38000, 3));
        history.SetTicks(kCode, CHistoryServerPeer::GenerateTicks("20261215102950", kTickLength, 38000, 4));
        ASSERT_TRUE(history.Start());
    }
    void TearDown() override {
        history.Stop();
        DevaAppTest::TearDown();
    }
    void StartTerminal(CDevaApp& app) {
        peers = StartPeers({"HKEX", "SHSE"});
        platform::ProfileWriteString("server.ini", "HISTORY SERVER", "HistoryList", history.Entry());
        WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
        ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
        SetFeedClock();
    }
    // The feed's clock at 10:30 of the day the series end on.
    void SetFeedClock() {
        peers->Agent().SendToClient(StuffFrame(ServerTimePacket("20261215", "1030", 0x25)));
        ASSERT_TRUE(ProcessEventsUntil([] {
            const platform::LocalTime now = ServerTimeNow();
            return now.day == 15 && now.hour == 10 && now.minute == 30 && now.second < 5;
        }));
    }
    static bool JobsDone() { return HistoryClient().m_TaskList.Count() == 0; }
    void Trade(const std::string& price, const std::string& time) {
        peers->Agent().SendToClient(StuffFrame(TradePacket(kCode, {{1, price}, {3, "5"}, {5, "900"}}, time, 0x4A)));
    }
    static void Exit(CDevaApp& app) {
        SetModalAnswerForTests([](Window&) { return IDOK; });
        app.OnAppExit();
        app.ExitInstance();
    }

    CHistoryServerPeer history;
    std::unique_ptr<CLoginPeers> peers;
};

// The newest price the chart shows in its current cycle.
std::optional<int32_t> ChartNewestPrice(CDrawGraphView& chart) {
    const CDrawViewInfo* info = chart.ViewInfo();
    if (!info) return std::nullopt;
    if (info->m_nCycle == DATATYPE_TICK) {
        if (info->m_aTik.empty()) return std::nullopt;
        return info->m_aTik.back().price;
    }
    if (!info->m_pCurBars || info->m_pCurBars->empty()) return std::nullopt;
    return info->m_pCurBars->back().close;
}

size_t ChartLength(CDrawGraphView& chart) {
    const CDrawViewInfo* info = chart.ViewInfo();
    if (!info) return 0;
    if (info->m_nCycle == DATATYPE_TICK) return info->m_aTik.size();
    return info->m_pCurBars ? info->m_pCurBars->size() : 0;
}

void OpenAnyMinutes(CDrawGraphView& chart, int minutes) {
    chart.RemoveFromDownLoadQueue();
    chart.Codes().RemoveAll();
    chart.LoadMinuteCycle(DATATYPE_ANY_MINUTES, minutes);
    TheChartServices().requestHistory(chart, 0);
}

void OpenTimeSharing(CDrawGraphView& chart) {
    chart.RemoveFromDownLoadQueue();
    chart.Codes().RemoveAll();
    chart.LoadCycleIntraday();
    TheChartServices().requestHistory(chart, 0);
}

}  // namespace

TEST_F(HistoryDownloadTest, AChartOfEveryCycleFillsFromTheDownloadAndThenFollowsTheTrades) {
    CDevaApp app;
    StartTerminal(app);
    CDrawGraphView* chart = app.MainFrame()->PageBook().ActiveChart();
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->ViewInfo()->m_strCode, kCode);

    const CycleCase cases[] = {
        {"tick", [](CDrawGraphView& c) { c.OnCycleTik(); }, "00700.TIK", sizeof(TIK), 7, "202612151029", kTickLength},
        {"1 minute", [](CDrawGraphView& c) { c.OnCycleMin1(); }, "00700.MIN", sizeof(stock), 18, "202612151029"},
        {"3 minutes", [](CDrawGraphView& c) { c.OnCycleMin3(); }, "00700.MIN", sizeof(stock), 18, "202612151029"},
        {"30 minutes", [](CDrawGraphView& c) { c.OnCycleMin30(); }, "00700.M30", sizeof(stock), 18, "202612151000"},
        {"60 minutes", [](CDrawGraphView& c) { c.OnCycleMin60(); }, "00700.M30", sizeof(stock), 18, "202612151000"},
        {"45 minutes", [](CDrawGraphView& c) { OpenAnyMinutes(c, 45); }, "00700.M30", sizeof(stock), 18,
         "202612151000"},
        {"20 minutes", [](CDrawGraphView& c) { OpenAnyMinutes(c, 20); }, "00700.MIN", sizeof(stock), 18,
         "202612151029"},
        {"day", [](CDrawGraphView& c) { c.OnCycleDay(); }, "00700.DAY", sizeof(stock), 18, "202612140000"},
        // The day completed up to the feed's clock.
        {"time-sharing", OpenTimeSharing, "00700.TIME", sizeof(stock), 18, "202612151030", 0},
    };
    int second = 1;
    for (const CycleCase& row : cases) {
        SCOPED_TRACE(row.name);
        SetFeedClock();  // a slow run stays within the minute the series end before
        row.open(*chart);
        ASSERT_TRUE(ProcessEventsUntil([&] { return JobsDone() && ChartLength(*chart) > 0; })) << TodaysLog();
        const std::filesystem::path file = FindFile(install.Path(), row.fileName);
        ASSERT_FALSE(file.empty()) << row.fileName << " was not written";
        const std::optional<FileRecord> newest = NewestRecordOf(file, row.recordSize, row.priceAt);
        ASSERT_TRUE(newest);
        EXPECT_EQ(newest->time, row.newestTime);
        if (row.series > 0) {
            EXPECT_EQ(newest->count, row.series);
        }

        // A trade at 10:30 moves the chart's newest bar or tick to its price.
        const std::string price = std::to_string(38100 + second);
        char time[16];
        std::snprintf(time, sizeof time, "1030%02d", second++);
        Trade(price, time);
        EXPECT_TRUE(ProcessEventsUntil([&] { return ChartNewestPrice(*chart) == std::stoi(price); }))
            << "the chart shows " << ChartNewestPrice(*chart).value_or(-1);
    }
    Exit(app);
}

TEST_F(HistoryDownloadTest, TheChartPaneSwitchedToTheTimeSharingPageDrawsItsDownloadedDay) {
    CDevaApp app;
    StartTerminal(app);
    CMainFrame& frame = *app.MainFrame();
    CTree* node = SearchActive(frame.PageBook().ShownRoot());
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->m_nPageViewType, PageViewType::HistoryChart);
    ASSERT_TRUE(SwitchScreen(*node, PageViewType::TimeSharing, PageViewType::HistoryChart));
    auto* time = dynamic_cast<CTimeView*>(frame.PageBook().ShownFrame()->ViewOf(node));
    ASSERT_NE(time, nullptr);
    CDrawGraphView& chart = *time->Chart();
    ASSERT_TRUE(ProcessEventsUntil([&] { return JobsDone() && ChartLength(chart) > 0; })) << TodaysLog();

    // Its panes are laid out and drawn: the day's curve stands on the background.
    ASSERT_FALSE(chart.ViewInfo()->m_aPane.empty());
    const platform::ui::Bitmap image = platform::ui::RenderClientArea(chart);
    const platform::ui::ColorRef background = chart.Palette().m_crBackground;
    int drawn = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (image.GetPixel(x, y) != background) ++drawn;
    EXPECT_GT(drawn, image.Width()) << "a time-sharing page's chart drew nothing";
    Exit(app);
}

// A double click on the shown quote list's first row: its time-sharing
// page, the list's pane alone; null when it did not open.
CTree* OpenRowsTimeSharingPage(CMainFrame& frame) {
    auto* grid = dynamic_cast<CMyStockView*>(frame.PageBook().ShownFrame()->ViewOf(frame.PageBook().ShownRoot()));
    if (!grid) return nullptr;
    grid->SendMessage(WM_LBUTTONDBLCLK, 0, static_cast<LParam>(((grid->TitleHeight() + 5) << 16) | 50));
    CTree* node = SearchActive(frame.PageBook().ShownRoot());
    return node && node->m_nPageViewType == PageViewType::TimeSharing && node->DrawViewInfo() ? node : nullptr;
}

size_t TimeBarsOf(const CTree& page) { return page.DrawViewInfo() ? page.DrawViewInfo()->m_aTimeBars.size() : 0; }

// With the history server gone, the row's time-sharing page shows the day
// its last download saved, and the file stays as that download wrote it.
TEST_F(HistoryDownloadTest, ARowsTimeSharingPageKeepsItsSavedDayWhenNoServerAnswers) {
    CDevaApp app;
    StartTerminal(app);
    CMainFrame& frame = *app.MainFrame();
    OpenGridPage(frame, PageViewType::QuoteList, {kCode});
    CTree* page = OpenRowsTimeSharingPage(frame);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(ProcessEventsUntil([&] { return JobsDone() && TimeBarsOf(*page) > 0; })) << TodaysLog();
    const std::filesystem::path file = FindFile(install.Path(), "00700.TIME");
    ASSERT_FALSE(file.empty());
    const std::optional<std::string> saved = platform::ReadWholeFile(file.string());
    const size_t shown = TimeBarsOf(*page);

    history.Stop();
    frame.PageBook().ShownFrame()->ViewOf(page)->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);  // back to the list
    ProcessPendingEvents();
    page = OpenRowsTimeSharingPage(frame);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(ProcessEventsUntil(
        [&] { return JobsDone() && HistoryClient().NoServerAnswers() && TimeBarsOf(*page) > 0; }, 30000))
        << TodaysLog();
    EXPECT_EQ(platform::ReadWholeFile(file.string()), saved);
    EXPECT_EQ(TimeBarsOf(*page), shown);
    Exit(app);
}

// Pixels of the marquee's text colour in its link pane right of the image.
int LinkPaneInk(const CMarqueeStatus& marquee) {
    const Rect pane = marquee.ItemRect(XStatusBar::kConnectionPane);
    const Bitmap image = RenderClientArea(marquee);
    int inked = 0;
    for (int y = pane.top; y < pane.bottom && y < image.Height(); ++y)
        for (int x = pane.left + XStatusBar::kConnectionImageWidth; x < pane.right && x < image.Width(); ++x)
            inked += image.GetPixel(x, y) == Rgb(255, 255, 255);
    return inked;
}

// With the first status bar hidden, as it is by default, the bottom bar's
// link pane says that history is not coming while the server is silent,
// and says nothing once a click on a cycle brings history again.
TEST_F(HistoryDownloadTest, ASilentHistoryServerIsSaidInTheShownStatusBarUntilHistoryComesAgain) {
    platform::ProfileWriteString("setup.ini", "HISTORY", "SilenceSeconds", "1");
    history.SetFault(CHistoryServerPeer::Fault::Silence);
    CDevaApp app;
    StartTerminal(app);
    CMainFrame& frame = *app.MainFrame();
    ASSERT_FALSE(frame.StatusPanes().IsFirstStatusBarShown()) << "hidden by default";
    const CMarqueeStatus& marquee = frame.MarqueeBar();
    ASSERT_TRUE(marquee.IsVisible());
    const int pane = XStatusBar::kConnectionPane;
    EXPECT_TRUE(ProcessEventsUntil([&] { return marquee.GetPaneText(pane) == "历史数据服务器无响应"; }, 30000))
        << TodaysLog();
    EXPECT_GT(marquee.GetPaneWidth(pane), CFrameStatus::kNetworkPaneWidth + 40) << "room for the words";
    EXPECT_GT(LinkPaneInk(marquee), 20) << "the words are drawn beside the image";

    history.SetFault(CHistoryServerPeer::Fault::None);
    CSkinToolBar& cycles = frame.ToolBars().TimeCycleBar();
    ASSERT_TRUE(cycles.IsShown());
    cycles.PressButton(ID_FRAME_CYCLE_MIN1);
    CDrawGraphView* chart = frame.PageBook().ActiveChart();
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(ProcessEventsUntil([&] { return ChartLength(*chart) > 0 && marquee.GetPaneText(pane).empty(); }, 30000))
        << TodaysLog();
    ProcessEventsUntil([&] { return marquee.GetPaneWidth(pane) == CFrameStatus::kNetworkPaneWidth; });
    EXPECT_EQ(marquee.GetPaneWidth(pane), CFrameStatus::kNetworkPaneWidth);
    EXPECT_EQ(LinkPaneInk(marquee), 0);
    Exit(app);
}

TEST_F(HistoryDownloadTest, TheTradeDetailScreensTickListShowsTheDownloadedTicks) {
    CDevaApp app;
    StartTerminal(app);
    CMainFrame& frame = *app.MainFrame();
    CTree* node = SearchActive(frame.PageBook().ShownRoot());
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(SwitchScreen(*node, PageViewType::QuoteBoard, node->m_nPageViewType));
    auto* detail = dynamic_cast<CXGView*>(frame.PageBook().ShownFrame()->ViewOf(node));
    ASSERT_NE(detail, nullptr);
    ASSERT_NE(detail->TickList(), nullptr);
    ASSERT_EQ(detail->TickList()->Code(), kCode);
    // The list is found again after each rebinding: the page may rebuild it.
    const auto list = [&]() -> const CTikListView* {
        auto* page = dynamic_cast<CXGView*>(frame.PageBook().ShownFrame()->ViewOf(node));
        return page ? page->TickList() : nullptr;
    };
    EXPECT_TRUE(ProcessEventsUntil([&] { return JobsDone() && list() && list()->Rows().size() >= kTickLength; }))
        << "the list shows " << (list() ? list()->Rows().size() : 0) << " rows";
    ASSERT_NE(list(), nullptr);
    ASSERT_FALSE(list()->Rows().empty());
    EXPECT_EQ(list()->Rows().front()[0].substr(0, 4), "1029") << "the newest downloaded tick on top";
    Exit(app);
}

TEST_F(HistoryDownloadTest, ACutReplyLeavesTheSeriesFileAsItWas) {
    CDevaApp app;
    StartTerminal(app);
    CDrawGraphView* chart = app.MainFrame()->PageBook().ActiveChart();
    ASSERT_NE(chart, nullptr);
    chart->OnCycleMin1();
    ASSERT_TRUE(ProcessEventsUntil([&] { return JobsDone() && ChartLength(*chart) > 0; })) << TodaysLog();
    const std::filesystem::path file = FindFile(install.Path(), "00700.MIN");
    ASSERT_FALSE(file.empty());
    const std::optional<std::string> before = platform::ReadWholeFile(file.string());

    // The server's series changes; a refresh (Ctrl+I) whose every reply is
    // cut merges and saves nothing of it.
    history.SetBars(kCode, SERIES_MINUTE,
                    CHistoryServerPeer::GenerateBars(SERIES_MINUTE, "20261215102900", kSeriesLength, 39000, 9));
    history.SetFault(CHistoryServerPeer::Fault::CutReply);
    size_t asked = history.RequestCount();
    PressKeyWithControl(*chart, 'I');
    ASSERT_TRUE(ProcessEventsUntil([&] { return history.RequestCount() > asked && JobsDone(); }));
    EXPECT_EQ(platform::ReadWholeFile(file.string()), before);

    // Whole replies again: the same refresh, from the chart's menu, saves the new series.
    history.SetFault(CHistoryServerPeer::Fault::None);
    asked = history.RequestCount();
    ASSERT_TRUE(PickFromPageMenu(*app.MainFrame()->PageBook().ShownFrame(), *chart, {"下载当前数据"}));
    ASSERT_TRUE(ProcessEventsUntil([&] { return history.RequestCount() > asked && JobsDone(); }));
    EXPECT_NE(platform::ReadWholeFile(file.string()), before);
    Exit(app);
}

// The band of the grid's row of `code` as the grid shows it now; empty when
// the grid has no such row on screen.
std::vector<ColorRef> RowBandOf(const CMyStockView& grid, const Bitmap& image, const std::string& code) {
    std::vector<ColorRef> band;
    for (size_t row = 0; row < grid.Rows().size(); ++row) {
        if (std::string(TrimRight(grid.Rows()[row]->m_szCode)) != code) continue;
        const int top = grid.TitleHeight() + (static_cast<int>(row) - grid.FirstVisibleRow()) * grid.RowHeight();
        for (int y = std::max(top, 0); y < top + grid.RowHeight() && y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) band.push_back(image.GetPixel(x, y));
    }
    return band;
}

// The start's snapshot job ends with a batch: the quote grid and the ticker,
// drawn before it came, show its values, which the feed never sent.
TEST_F(HistoryDownloadTest, TheStartsSnapshotJobEndsWithABatchThatTheQuoteGridAndTheTickerRepaintWith) {
    struct Quote {
        const char* code;
        int32_t latest;
        const char* shown;
    };
    const Quote quotes[] = {{"000001", 312345, "3123.45"}, {"000300", 401234, "4012.34"}};
    for (const Quote& quote : quotes) {
        SNAPSHOT_REPLY_RECORD record{};
        record.year = 2026;
        record.month = 12;
        record.day = 15;
        record.hour = 10;
        record.minute = 29;
        record.latestPrice = record.open = record.high = record.low = quote.latest;
        record.previousClose = quote.latest - 1000;
        history.SetSnapshot(quote.code, record);
    }
    history.HoldSnapshots(true);
    CDevaApp app;
    StartTerminal(app);
    CMainFrame& frame = *app.MainFrame();
    const CDrawGraphDoc* document = frame.Document();
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(ProcessEventsUntil([&] { return history.HeldSnapshotRequests() > 0; })) << TodaysLog();
    auto* grid = dynamic_cast<CMyStockView*>(
        frame.PageBook().ShownFrame()->ViewOf(frame.PageBook().ShownRoot()->m_pSecondChild.get()));
    ASSERT_NE(grid, nullptr) << "the start page's quote list";
    const CMarqueeStatus& marquee = frame.MarqueeBar();
    const auto tickerShows = [&](const Quote& quote) {
        for (int pane = 0; pane < 3; ++pane)
            if (marquee.PaneInfo(pane).enabledText.find(quote.shown) != std::string::npos) return true;
        return false;
    };
    // What a person sees while the job waits for its reply (the ticker draws
    // its panes' texts).
    ProcessPendingEvents();
    const Bitmap before = RenderClientArea(*grid);
    for (const Quote& quote : quotes) {
        ASSERT_FALSE(RowBandOf(*grid, before, quote.code).empty()) << quote.code << " is a row of the grid";
        EXPECT_FALSE(tickerShows(quote)) << quote.code;
    }
    ASSERT_NE(document->LastKind(), CDrawGraphDoc::kSnapshotBatchKind);

    history.HoldSnapshots(false);
    ASSERT_TRUE(ProcessEventsUntil([&] {
        return document->LastKind() == CDrawGraphDoc::kSnapshotBatchKind && document->LastCode().empty();
    })) << TodaysLog();
    ProcessPendingEvents();
    const Bitmap shown = RenderClientArea(*grid);
    grid->Invalidate(true);
    const Bitmap repainted = RenderClientArea(*grid);
    for (const Quote& quote : quotes) {
        SCOPED_TRACE(quote.code);
        EXPECT_EQ(FindCodeInfo(quote.code)->m_pStock->GetFieldText(FIELD_LATEST).value_or(""), quote.shown)
            << "the batch's price is the row's";
        EXPECT_TRUE(RowBandOf(*grid, shown, quote.code) != RowBandOf(*grid, before, quote.code))
            << "the row was repainted";
        EXPECT_TRUE(RowBandOf(*grid, shown, quote.code) == RowBandOf(*grid, repainted, quote.code))
            << "the row shows what its cells hold now";
        EXPECT_TRUE(tickerShows(quote)) << "the ticker shows the batch's price";
    }
    Exit(app);
}

// A page rebuilt by a split asks the history server again for the snapshots
// of the codes its lists show; the peer knows none and answers with empty
// records. The rows the feed filled keep their quotes and times.
TEST_F(HistoryDownloadTest, APageRebuiltByASplitKeepsTheQuotesItsListsRowsShowed) {
    CDevaApp app;
    StartTerminal(app);
    CMainFrame& frame = *app.MainFrame();
    const auto snapshotRequests = [&] {
        const std::vector<HistoryPeerRequest> requests = history.Requests();
        return std::count_if(requests.begin(), requests.end(),
                             [](const HistoryPeerRequest& request) { return request.requestCode == 160001; });
    };
    ASSERT_TRUE(ProcessEventsUntil([&] { return snapshotRequests() > 0 && JobsDone(); })) << TodaysLog();
    CTree* root = frame.PageBook().ShownRoot();
    ASSERT_TRUE(root->IsSplit());
    auto* grid = dynamic_cast<CMyStockView*>(frame.PageBook().ShownFrame()->ViewOf(root->m_pSecondChild.get()));
    ASSERT_NE(grid, nullptr) << "the start page's quote list";

    struct Row {
        const char* code;
        const char* price;
        const char* latest;  // as the list shows it
    };
    const Row rows[] = {{"000001", "312345", "3123.45"}, {"000300", "401234", "4012.34"}};
    for (const Row& row : rows)
        peers->Agent().SendToClient(
            StuffFrame(TradePacket(row.code, {{1, row.price}, {3, "5"}, {5, "900"}}, "103000", 0x4A)));
    const auto shown = [](const Row& row) {
        const CStock& stock = *FindCodeInfo(row.code)->m_pStock;
        return stock.GetFieldText(FIELD_LATEST).value_or("") == row.latest &&
               stock.GetFieldText(FIELD_TIME).value_or("") == "10:30:00";
    };
    ASSERT_TRUE(ProcessEventsUntil([&] { return std::all_of(std::begin(rows), std::end(rows), shown); }))
        << TodaysLog();

    const auto asked = snapshotRequests();
    CDrawGraphView* chart = frame.PageBook().ActiveChart();
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(PickFromPageMenu(*frame.PageBook().ShownFrame(), *chart, {"窗口操作", "横向拆分"}));
    CTalvoSplitter* placed =
        frame.PageBook().ShownFrame()->SplitterOf(SearchActive(frame.PageBook().ShownRoot())->Parent());
    ASSERT_NE(placed, nullptr);
    TypeIntoWindow(*placed, "", VK_RETURN);
    ASSERT_TRUE(ProcessEventsUntil([&] { return snapshotRequests() > asked && JobsDone(); })) << TodaysLog();
    ProcessPendingEvents();
    for (const Row& row : rows) {
        const CStock& stock = *FindCodeInfo(row.code)->m_pStock;
        EXPECT_EQ(stock.GetFieldText(FIELD_LATEST).value_or(""), row.latest) << row.code;
        EXPECT_EQ(stock.GetFieldText(FIELD_TIME).value_or(""), "10:30:00") << row.code;
    }
    Exit(app);
}

// A row's time-sharing page draws its day as a close line: no price bars
// under its panes, whose candles stood as tall lines before the first live
// minute.
TEST_F(HistoryDownloadTest, ARowsTimeSharingPageDrawsNoPriceBarsUnderItsPanes) {
    CDevaApp app;
    StartTerminal(app);
    CMainFrame& frame = *app.MainFrame();
    OpenGridPage(frame, PageViewType::QuoteList, {kCode});
    CTree* page = OpenRowsTimeSharingPage(frame);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(ProcessEventsUntil([&] { return JobsDone() && TimeBarsOf(*page) > 0; })) << TodaysLog();
    auto* time = dynamic_cast<CTimeView*>(frame.PageBook().ShownFrame()->ViewOf(page));
    ASSERT_NE(time, nullptr);
    CDrawGraphView& chart = *time->Chart();
    ProcessPendingEvents();
    ASSERT_NE(chart.Panes(), nullptr);
    ASSERT_FALSE(chart.Panes()->empty());
    const CChartPalette& palette = chart.Palette();
    const ColorRef rising = palette.Color(SLOT_RISE), falling = palette.Color(SLOT_FALLING);
    ASSERT_NE(palette.Color(98), falling) << "the close line is told from a falling bar";
    ASSERT_NE(palette.Color(98), rising);
    const Bitmap image = RenderClientArea(chart);
    const PANE_RECT plot = chart.Panes()->front().m_rcPlot;
    ASSERT_GT(plot.right - plot.left, 100);
    // NOTE: the price pane's own scale may leave the line off the pane (the
    // test's instrument has no reference price); price bars take their own.
    int barPixels = 0;
    for (int y = plot.top + 1; y < plot.bottom - 1 && y < image.Height(); ++y)
        for (int x = plot.left + 1; x < plot.right - 1 && x < image.Width(); ++x) {
            const ColorRef pixel = image.GetPixel(x, y);
            if (pixel == falling || pixel == rising) ++barPixels;
        }
    EXPECT_EQ(barPixels, 0) << "price bars drawn under the time-sharing pane";
    Exit(app);
}
