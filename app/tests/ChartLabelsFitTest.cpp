// Labels a trader reads on the charts of the running terminal keep apart:
// the TQ time-sharing chart's short VOL and MACD panes draw only the scale
// labels they have room for, and the time axis of a 5-minute chart never
// runs two hours' labels together ("1011"), at any zoom.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BarButtonClick.h"
#include "DevaAppFixture.h"
#include "TQPageFixture.h"
#include "app/DevaApp.h"
#include "app/MainFrame.h"
#include "chart/ChartMessages.h"
#include "chart/DrawGraphView.h"
#include "pages/PageViewType.h"
#include "market/GB_ControlData.h"
#include "market/IndicatorId.h"
#include "market/ManageHistoryData.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Color.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"
#include "testing/FeedFrames.h"
#include "testing/FeedPacketEncoder.h"

using namespace platform::ui;

namespace {

// The font the scales and the time axis draw with.
Font LabelFont() {
    Font font;
    font.height = -12;
    font.face = "system";
    return font;
}

// Runs of consecutive indexes for which `lit` holds, as [first, last].
std::vector<std::pair<int, int>> Runs(int count, const std::function<bool(int)>& lit, int joinGap = 0) {
    std::vector<std::pair<int, int>> runs;
    for (int i = 0; i < count; ++i) {
        if (!lit(i)) continue;
        if (!runs.empty() && i - runs.back().second - 1 <= joinGap)
            runs.back().second = i;
        else
            runs.push_back({i, i});
    }
    return runs;
}

// The widest of the texts drawn in the label font, and the widest blank
// between two glyphs inside one of them.
struct TextInk {
    int widest = 0;
    int innerGap = 0;
};
TextInk InkOf(const std::vector<std::string>& texts) {
    TextInk ink;
    for (const std::string& text : texts) {
        Bitmap image(80, 30, Rgb(0, 0, 0));
        DeviceContext dc(image);
        dc.SelectFont(LabelFont());
        dc.SetTextColor(Rgb(255, 255, 255));
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(2, 2, text);
        const auto columns = Runs(image.Width(), [&](int x) {
            for (int y = 0; y < image.Height(); ++y)
                if (image.GetPixel(x, y) != Rgb(0, 0, 0)) return true;
            return false;
        });
        if (columns.empty()) continue;
        ink.widest = std::max(ink.widest, columns.back().second - columns.front().first + 1);
        for (size_t i = 1; i < columns.size(); ++i)
            ink.innerGap = std::max(ink.innerGap, columns[i].first - columns[i - 1].second - 1);
    }
    return ink;
}

// `days` trading days of one-minute bars from 09:30, `minutes` a day.
std::vector<stock> MinuteBars(int days, int minutes) {
    std::vector<stock> bars;
    for (int day = 0; day < days; ++day)
        for (int minute = 9 * 60 + 30; minute <= 9 * 60 + 30 + minutes; ++minute) {
            stock bar{};
            bar.year = 2026;
            bar.month = 12;
            bar.day = static_cast<uint8_t>(7 + day);
            bar.hour = static_cast<uint8_t>(minute / 60);
            bar.minute = static_cast<uint8_t>(minute % 60);
            bar.close = 30000 + (minute % 37) * 10;
            bar.open = bar.close - 20;
            bar.high = bar.close + 30;
            bar.low = bar.open - 30;
            bar.volume = 100 + (minute % 23) * 40;
            bars.push_back(bar);
        }
    return bars;
}


int LabelLineHeight() {
    Bitmap image(10, 10);
    DeviceContext dc(image);
    dc.SelectFont(LabelFont());
    return dc.GetTextExtent("0").height;
}

}  // namespace

// The VOL labels are yellow and the MACD ones red, in the scale column left
// of the plot; each run of rows holding them is one label high.
TEST_F(TQPageApp, TheTQTimeSharingChartsShortPanesDrawOnlyTheScaleLabelsTheyHaveRoomFor) {
    // The size of the screen the piled labels were seen on.
    frame->Move(Rect::FromSize(0, 0, 1600, 900));
    ProcessPendingEvents();
    OpenShippedPageView("TQ");
    auto* chart = dynamic_cast<CDrawGraphView*>(ViewOfType(PageViewType::TQTimeSharingChart));
    ASSERT_NE(chart, nullptr);
    ASSERT_NE(chart->Panes(), nullptr);
    ASSERT_TRUE(ProcessEventsUntil([] { return TheStore().GetCodeActive("00700") == 1; }));
    ASSERT_EQ(TheStore().LoadHistoryFile("00700", "HKEX", SERIES_TIME, nullptr, nullptr, nullptr), 1);
    ASSERT_EQ(TheStore().OpenSeriesCache("00700", SERIES_TIME), 1);
    // Trades of the chart's code over a few minutes, their prices and sizes apart.
    for (int minute = 0; minute < 90; ++minute) {
        char time[8];
        std::snprintf(time, sizeof time, "%02d%02d", 10 + (30 + minute) / 60, (30 + minute) % 60);
        const std::string price = std::to_string(380000 + minute * 400 - (minute % 4) * 900);
        const std::string volume = std::to_string(5 + (minute % 5) * 370);
        peers->Agent().SendToClient(StuffFrame(ServerTimePacket("20261215", time, 0x25)) +
                                    StuffFrame(TradePacket("00700", {{1, price}, {3, volume}, {5, "900"}}, std::string(time) + "00", 0x4A)));
        ASSERT_TRUE(ProcessEventsUntil([&] { return chart->ViewInfo()->m_aTimeBars.size() > static_cast<size_t>(minute); }))
            << minute;
    }
    chart->DrawBuffer();
    const Bitmap image = RenderClientArea(*chart);
    const int lineHeight = LabelLineHeight();
    struct Case {
        int id;
        bool (*isLabel)(ColorRef);
    };
    const Case cases[] = {
        {INDICATOR_VOL, [](ColorRef c) { return RedOf(c) > 150 && GreenOf(c) > 150 && BlueOf(c) < 100; }},
        {INDICATOR_MACD, [](ColorRef c) { return RedOf(c) > 150 && GreenOf(c) < 80 && BlueOf(c) < 80; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const PANE* pane = nullptr;
        for (const PANE& each : *chart->Panes())
            if (each.m_nIndexId == c.id) pane = &each;
        ASSERT_NE(pane, nullptr);
        const int left = chart->ChartRect().left, right = left + chart->ScaleWidth();
        const int top = pane->m_rcAlloc.top, bottom = std::min<int>(pane->m_rcAlloc.bottom, image.Height());
        ASSERT_LT(bottom - top, 8 * lineHeight) << "a short pane";
        const auto rows = Runs(bottom - top, [&](int y) {
            for (int x = left; x < right; ++x)
                if (c.isLabel(image.GetPixel(x, top + y))) return true;
            return false;
        });
        EXPECT_GE(rows.size(), 2u) << "labels drawn apart";
        for (const auto& [first, last] : rows) EXPECT_LE(last - first + 1, lineHeight) << "rows " << first << "-" << last;
    }
}


TEST_F(DevaAppTest, TheTimeAxisOfAFiveMinuteChartKeepsItsHourLabelsApartAtEveryZoom) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CDrawGraphView* chart = app.MainFrame()->PageBook().ActiveChart();
    ASSERT_NE(chart, nullptr);
    tagQUOTE_SNAPSHOT snapshot{};
    ASSERT_TRUE(TheStore().CopySnapshot(GetCodeInfoAt(TheStore().FindCode(chart->ViewInfo()->m_strCode)), &snapshot));
    int32_t markers[3] = {};
    ASSERT_EQ(TheStore().WriteSeriesFile(MinuteBars(5, 390), snapshot, SERIES_MINUTE, 0, markers), 1);
    // The time-cycle bar's "5", as a person picks the 5-minute period.
    PressToolBarButton(app.MainFrame()->ToolBars().TimeCycleBar(), ID_FRAME_CYCLE_MIN5);
    ASSERT_EQ(chart->ViewInfo()->m_nCycle, DATATYPE_MIN5);
    std::vector<std::string> hours;
    for (int hour = 9; hour <= 16; ++hour) hours.push_back(std::to_string(hour));
    const TextInk ink = InkOf(hours);
    ASSERT_GT(ink.widest, 0);
    int checked = 0;
    for (int zoom = 0; zoom < 12; ++zoom) {
        SCOPED_TRACE(zoom);
        const Bitmap image = RenderClientArea(*chart);
        const int top = chart->AxisBottom(), height = chart->AxisHeight();
        const Rect area = chart->ChartRect();
        ASSERT_GT(height, 0);
        ASSERT_LE(top + height, image.Height());
        const ColorRef back = image.GetPixel(area.left + 1, top + height - 1);
        // The labels' ink, glyphs of one label joined across their inner blanks.
        const auto words = Runs(area.Width(), [&](int x) {
            for (int y = top; y < top + height; ++y)
                if (image.GetPixel(area.left + x, y) != back) return true;
            return false;
        }, ink.innerGap);
        for (const auto& [first, last] : words) EXPECT_LE(last - first + 1, ink.widest) << "ink " << first << "-" << last;
        checked += words.size() >= 2 ? 1 : 0;
        // Zoomed out a step, as a person turns the wheel down.
        TypeIntoWindow(*chart, "", VK_DOWN);
        ProcessPendingEvents();
    }
    EXPECT_GT(checked, 6) << "zoom levels that showed several labels";
    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}
