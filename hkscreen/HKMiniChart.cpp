/*
 * Prepares the data, layout and scales of a chart pane showing today's minutes under an index
 * line, or today's ticks. Bind and SetClientSize supply the chart data and plot rectangle that the
 * rest works from. A mode command looks up the instrument, makes a new image and calls a Setup
 * method, which reloads the series, lays out two panes and ends in DrawChart; a quote update
 * repeats this without the lookup. CalcVisibleRange picks the records and leaves figures for
 * CalcIndexVisibleRange, the range methods find their extremes, and CalcAxisStep rounds these for
 * the scale.
 */
#include "hkscreen/HKMiniChart.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "chart/GridScale.h"
#include "common/FieldText.h"
#include "common/TextTrim.h"
#include "common/controls/PromptMessage.h"
#include "feed/ConverterServices.h"
#include "feed/TradingSessionTable.h"
#include "hkscreen/HKChartRecords.h"
#include "indicators/MovingAverage.h"
#include "indicators/TargetData.h"
#include "market/DateRoutines.h"
#include "market/ChartLinks.h"
#include "market/GB_ControlData.h"
#include "market/ManageHistoryData.h"
#include "market/SeriesFilePaths.h"
#include "market/Stock.h"
#include "platform/Clock.h"
#include "platform/ui/ClientContext.h"

using namespace platform::ui;

namespace {

// Start values of a range search, with the low above the high. A range that still holds both after
// the search has met no record.
constexpr double kNoLow = 10000000.0;
constexpr double kNoHigh = -10000000.0;
constexpr int kDragMargin = 20;

std::string CellText(const CStock& cells, int field) {
    const std::optional<std::string> text = cells.GetFieldText(field);
    return text ? std::string(Trim(text->c_str())) : std::string();
}

// Widens a price range to ten whole steps around its middle.
void WidenPriceRange(double& minimum, double& maximum) {
    // This also returns on the untouched start values, so NothingFound can still recognise them
    // after the call. A flat range stays flat.
    if (maximum <= 0 || maximum <= minimum) return;
    // For 100 to 150, e is 6 and the middle 125 less 30 gives 95, so the range becomes 95 to 155.
    // The low end stops at 0, and the high end is then counted from there.
    const double e = 1 + std::trunc((maximum - minimum) / 10);
    const double mid = (minimum + maximum) / 2 - 5 * e;
    minimum = std::max(0.0, std::trunc(mid));
    maximum = minimum + 10 * e;
}

// Exact comparison is sound here because the start values are stored and compared unchanged, with
// no arithmetic in between.
bool NothingFound(double minimum, double maximum) { return minimum == kNoLow && maximum == kNoHigh; }

// The boundary scan of today's records: from the newest back, the first of
// the current year dated another day or, for minutes, before the day's
// open (`openMinute` of the day; -1 for none).
// NOTE: today is the feed's date, and today's minutes begin at the first
// session's open of the instrument's exchange: a fixed 10:00 left the
// first half hour of a 09:30 open out, and with it the whole chart until
// ten. An exchange without sessions keeps 10:00.
template <typename Record>
int BoundaryOf(const std::vector<Record>& records, int openMinute) {
    // The result is the index of the record just before today's first, so callers start at the
    // result plus one. 0 is also the answer when the scan finds no such record.
    const platform::LocalTime today = ServerTimeNow();
    for (size_t i = records.size(); i-- > 0;) {
        const Record& r = records[i];
        if (r.year != today.year) continue;
        const bool beforeOpen = openMinute >= 0 && r.hour * 60 + r.minute < openMinute;
        if (r.month != today.month || r.day != today.day || beforeOpen) return static_cast<int>(i);
    }
    return 0;
}

constexpr int kDefaultOpenMinute = 10 * 60;

// Gives the open in minutes of the day, so 09:30 is 570. The session count is read as a signed
// byte, so a count of 128 or more is taken as no sessions, and an hour or minute out of range
// gives the default too.
int FirstOpenMinuteOf(const std::string& exchange) {
    const std::optional<TRADING_SESSION_ENTRY> entry = ConverterSessionTable().Find(exchange);
    if (!entry || static_cast<int8_t>(entry->sessionCount) < 1) return kDefaultOpenMinute;
    const int hour = entry->openHour[0], minute = entry->openMinute[0];
    return hour <= 23 && minute <= 59 ? hour * 60 + minute : kDefaultOpenMinute;
}

constexpr int kQuoteCode = 1;
constexpr int kQuoteMarket = 35;

}  // namespace

CHKMiniChart::CHKMiniChart() : m_strIndexName("恒生指数") { ResetLevels(); }

void CHKMiniChart::Bind(CDrawViewInfo* info, bool first) {
    if (!info) return;
    if (first) m_strIndexCode = "HSKI";
    m_pInfo = info;
    MeasureLabel();
    // The index averages take their settings from the instrument's averages, so both sets use the
    // same periods and types. Only settings are copied; CalcIndexLines computes the values from
    // the index's own bars.
    for (size_t i = 0; i < m_IndexLine.size(); ++i) {
        m_IndexLine[i].m_nDays = info->m_IndexMA[i].m_nDays;
        m_IndexLine[i].m_nMaType = info->m_IndexMA[i].m_nMaType;
        m_IndexLine[i].m_nPriceType = info->m_IndexMA[i].m_nPriceType;
    }
    m_strCode = info->m_strCode;
    if (first) {
        info->m_nCurPane = std::max(0, info->m_nCurPane);
        info->m_fView8 = 1.0f;
        info->m_nView5 = 0;
        m_aIndexBars.clear();
    }
    m_nDecimals = info->m_nViewShort;
    // Both rectangles and the divider come from the last SetClientSize, so the size must be known
    // before binding for the layout to mean anything.
    m_rcChartImage = Rect{0, kHeadBottom, m_nClientWidth, m_nClientHeight};
    m_rcCurPane = m_rcPlot;
    ResetDivider();
}

void CHKMiniChart::SetPageColours(const CPageColors* colours) {
    m_pColours = colours;
    if (m_pInfo) MeasureLabel();
}

void CHKMiniChart::SetHeadLayout(int layout) { m_nHeadLayout = layout; }

void CHKMiniChart::SetQuoteValues(const HKQuoteValues& values) { m_Quote = values; }

// The caller must pass five rows, because the loop reads one for each stored text.
void CHKMiniChart::SetLevels(const char (*quantities)[7], char side) {
    std::array<std::string, 5>* texts = side == 'B' ? &m_strBidVolume : side == 'A' ? &m_strAskVolume : nullptr;
    if (!texts || !quantities) return;
    for (size_t i = 0; i < texts->size(); ++i) {
        const char* field = quantities[i];
        // quantities[i] is an array and not a pointer, so sizeof gives the field's full 7 bytes.
        const std::string text(TrimRight(FixedFieldText(field, sizeof quantities[i])));
        (*texts)[i] = text.empty() ? "0" : text;
    }
}

void CHKMiniChart::ResetLevels() {
    m_strBidVolume.fill("0");
    m_strAskVolume.fill("0");
}

// Only the rectangles change here; the image and the divider keep their old size and place until
// they are rebuilt. A client of 400 x 300 gives a plot from (40, 50) to (360, 270).
void CHKMiniChart::SetClientSize(int width, int height) {
    m_nClientWidth = width;
    m_nClientHeight = height;
    m_rcPlot = Rect{40, 50, width - 40, height - 30};
    m_rcChartImage = Rect{0, kHeadBottom, width, height};
}

bool CHKMiniChart::CreateBuffer(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    m_rcChartImage = Rect{0, kHeadBottom, width, height};
    // The old image is dropped before the height check, so a pane too low for a chart is left with
    // no image rather than one of the former size.
    m_bmpChart = Bitmap();
    // NOTE: a pane no higher than its head has no chart to show; that is no
    // shortage of memory to report.
    if (height <= kHeadBottom) return false;
    // Row 0 of the image lies at client y kHeadBottom, so client coordinates must be shifted up by
    // that much when drawing into it.
    m_bmpChart = Bitmap(width, height - kHeadBottom, Background());
    if (m_bmpChart.IsNull()) {
        PromptMessage("内存不足，不能初始化图形视图");
        return false;
    }
    return true;
}

// Multiplying before dividing keeps the integer result close: a plot from 50 to 270 gives 50 + 440
// / 3 = 196.
void CHKMiniChart::ResetDivider() { m_nDivider = m_rcPlot.top + (m_rcPlot.bottom - m_rcPlot.top) * 2 / 3; }

// The allotted rectangle is the pane's own share, while the plot rectangle is the whole plot area
// and is the same for each pane.
PANE CHKMiniChart::MakePane(int type, const Rect& area) const {
    PANE pane{};
    pane.m_nFlag = 1;
    pane.m_nIndexId = type;
    pane.m_rcAlloc = PANE_RECT{area.left, area.top, area.right, area.bottom};
    pane.m_rcPlot = PANE_RECT{m_rcPlot.left, m_rcPlot.top, m_rcPlot.right, m_rcPlot.bottom};
    return pane;
}

// Every check comes before the first write, so a failed lookup leaves the chart data as it was and
// the Show methods can simply return false.
bool CHKMiniChart::TakeInstrument(int cycle) {
    if (!m_pInfo || m_strCode.empty()) return false;
    tagALL_CODE_INFO* info = FindCodeInfo(m_strCode);
    if (!info || !info->m_pStock) return false;
    CDrawViewInfo& chart = *m_pInfo;
    chart.m_strCode = CellText(*info->m_pStock, kQuoteCode);
    chart.m_strMarket = CellText(*info->m_pStock, kQuoteMarket);
    chart.m_nViewShort = info->m_pStock->GetDecimals();
    m_nDecimals = chart.m_nViewShort;
    chart.m_nCycle = cycle;
    return true;
}

// The mode is set first because the new image is filled with the background of the current mode.
// The mode and pane rectangle are set even if no image could be made.
void CHKMiniChart::RecreateImage(ChartMode mode) {
    m_nChartMode = mode;
    CreateBuffer(m_nClientWidth, m_nClientHeight);
    m_rcCurPane = m_rcPlot;
}

bool CHKMiniChart::ShowTimeChart() {
    if (!TakeInstrument(DATATYPE_MIN1)) return false;
    m_pInfo->m_nCurPane = 0;
    RecreateImage(kTimeChart);
    // A mode command puts the divider back at two thirds. QuoteUpdate does not do so for the time
    // chart, so there a dragged divider keeps its place as quotes arrive.
    ResetDivider();
    RefreshIndexValue();
    SetupTimeChart();
    return true;
}

bool CHKMiniChart::ShowTickChart() {
    if (!TakeInstrument(DATATYPE_TICK)) return false;
    RecreateImage(kTickChart);
    ResetDivider();
    SetupTickChart();
    return true;
}

void CHKMiniChart::SetupTimeChart() {
    if (!m_pInfo) return;
    CDrawViewInfo& chart = *m_pInfo;
    m_nChartMode = kTimeChart;
    ReloadMinutes(chart);
    chart.m_pCurBars = &chart.m_aMinBars;
    // Starting at the end of the series makes CalcVisibleRange choose the window of the newest
    // records; it then replaces this value with the real first record.
    chart.m_nView4 = static_cast<int32_t>(chart.m_aMinBars.size());
    chart.m_nCycle = DATATYPE_MIN1;
    chart.m_nCurIndex = kPricePane;
    const Rect price{m_rcPlot.left, m_rcPlot.top, m_rcPlot.right, m_nDivider};
    const Rect volume{m_rcPlot.left, m_nDivider, m_rcPlot.right, m_rcPlot.bottom};
    chart.m_aPane = {MakePane(kPricePane, price), MakePane(kVolumePane, volume)};
    LoadTargetData(chart, true);
    LoadIndexMinutes();
    m_nIndexFirstVisible = static_cast<int>(m_aIndexBars.size());
    m_nIndexCycle = DATATYPE_MIN1;
    m_nIndexPaneType = kPricePane;
    // The overlay shares the price pane's rectangle. It must be set before CalcIndexLines, which
    // returns at once unless the overlay is a price pane.
    m_OverlayPane = MakePane(kPricePane, price);
    // The averages are forced because the index bars may just have been reloaded, and values
    // computed from the former bars would no longer match.
    CalcIndexLines(true);
    DrawChart();
}

void CHKMiniChart::SetupTickChart() {
    if (!m_pInfo) return;
    CDrawViewInfo& chart = *m_pInfo;
    m_nChartMode = kTickChart;
    ReloadTicks(chart);
    chart.m_nView4 = static_cast<int32_t>(chart.m_aTik.size());
    chart.m_nCycle = DATATYPE_TICK;
    chart.m_nCurIndex = kTickPricePane;
    // The split is worked out afresh from the current pane rectangle and copied to m_nDivider, so
    // the divider agrees with the panes built here.
    const int split = m_rcCurPane.top + (m_rcCurPane.bottom - m_rcCurPane.top) * 2 / 3;
    const Rect price{m_rcCurPane.left, m_rcCurPane.top, m_rcCurPane.right, split};
    const Rect volume{m_rcCurPane.left, split, m_rcCurPane.right, m_rcCurPane.bottom};
    chart.m_aPane = {MakePane(kTickPricePane, price), MakePane(kTickVolumePane, volume)};
    m_nDivider = split;
    LoadTargetData(chart, true);
    DrawChart();
}

void CHKMiniChart::QuoteUpdate(int mode) {
    if (!m_pInfo) return;
    CDrawViewInfo& chart = *m_pInfo;
    if (mode == kTimeChart) RefreshIndexValue();
    // The caller's mode is tested before the chart data's cycle, so mode 1 rebuilds the time chart
    // whatever the cycle says.
    if (mode == kTimeChart || chart.m_nCycle == DATATYPE_MIN1) {
        RecreateImage(kTimeChart);
        SetupTimeChart();
    } else if (chart.m_nCycle == DATATYPE_TICK) {
        RecreateImage(kTickChart);
        SetupTickChart();
    }
}

// NOTE: the files end where the last download did; today's records come from
// the feed through the store and live only in the chart data. A reload of the
// file keeps those later than its last record and then takes the store's.
void CHKMiniChart::ReloadMinutes(CDrawViewInfo& chart) {
    BarSeries held;
    // Bars are held over only for the same instrument; otherwise one instrument's bars would be
    // appended to another's file records.
    if (m_strMinuteCode == chart.m_strCode) held.swap(chart.m_aMinBars);
    chart.GetMinuteData(&chart.m_aMinBars, DATATYPE_MIN1);
    // Each bar is compared with the last one of the growing series, so bars the file already
    // covers are dropped and the rest stay in time order.
    for (const stock& bar : held)
        if (chart.m_aMinBars.empty() || CompareBarTime(chart.m_aMinBars.back(), bar)) chart.m_aMinBars.push_back(bar);
    m_strMinuteCode = chart.m_strCode;
    chart.UpdateMinuteFromStore();
}

void ReloadTicksKeepingLive(CDrawViewInfo& chart, std::string& heldCode) {
    TikSeries held;
    if (heldCode == chart.m_strCode) held.swap(chart.m_aTik);
    chart.GetTikData();
    // The file's last time is fixed before the loop, unlike the moving comparison for bars, so
    // several live ticks with the same time are all kept. An empty file gives an empty text, which
    // sorts before any other.
    const std::string fileLast = chart.m_aTik.empty() ? std::string() : TickTimeText(chart.m_aTik.back());
    for (const TIK& tick : held)
        if (TickTimeText(tick) > fileLast) chart.m_aTik.push_back(tick);
    heldCode = chart.m_strCode;
    chart.UpdateTikFromStore();
}

void CHKMiniChart::ReloadTicks(CDrawViewInfo& chart) { ReloadTicksKeepingLive(chart, m_strTickCode); }

void CHKMiniChart::RefreshIndexValue() {
    tagQUOTE_SNAPSHOT snapshot{};
    int index = -1;
    // The value is cleared first, so each early return below leaves 0 and not an outdated price.
    m_fIndexValue = 0.0f;
    if (!ConverAccessSnapshot(m_strIndexCode.c_str(), &snapshot, kSnapshotRead, &index)) return;
    if (snapshot.latestPrice == 0) return;
    // The price is a scaled integer: 2534567 with 2 decimals becomes 25345.67.
    m_fIndexValue =
        static_cast<float>(snapshot.latestPrice / std::pow(10.0, static_cast<int8_t>(snapshot.decimals)));
}

bool CHKMiniChart::LoadIndexMinutes() {
    tagALL_CODE_INFO* info = GetCodeInfoAt(ConverGetCodeIndex(m_strIndexCode.c_str()));
    if (!info) return false;
    if (info->m_pStock) {
        // The store's own code and market replace the current ones before the path is built,
        // because the file is looked up by both.
        m_strIndexCode = CellText(*info->m_pStock, kQuoteCode);
        m_strIndexMarket = CellText(*info->m_pStock, kQuoteMarket);
        m_nIndexDecimals = info->m_pStock->GetDecimals();
    }
    // NOTE: the store's reader takes the file's whole records and keeps a
    // file whose last record was cut short, rather than deleting it; a
    // missing file leaves the bars as they were.
    const std::string path = SeriesFilePath(SERIES_MINUTE, m_strIndexMarket, m_strIndexCode);
    if (path.empty()) return false;
    int32_t markers[3] = {};
    return TheStore().ReadBarFileMapped(path, DATATYPE_MIN1, m_aIndexBars, markers) != 0;
}

// Lines are recomputed when they have no values, when the caller forces it, or when the chart data
// marks its main averages as dirty.
void CHKMiniChart::CalcIndexLines(bool force) {
    if (m_OverlayPane.m_nIndexId != kPricePane) return;
    const bool dirty = m_pInfo && m_pInfo->m_bMainMADirty;
    for (INDEX_LINE& line : m_IndexLine)
        if (line.m_arValue.empty() || force || dirty) CalculateMAL(&m_aIndexBars, &line, false, AVERAGE_PRICE);
}

// The open is that of the chart's instrument even when the bars are the index's, so both series
// are cut at the same minute of the day.
int CHKMiniChart::TodayBoundaryOf(const BarSeries& bars) const {
    return BoundaryOf(bars, FirstOpenMinuteOf(m_pInfo ? m_pInfo->m_strMarket : std::string()));
}

int CHKMiniChart::CalcVisibleRange(const Rect& pane) {
    if (!m_pInfo) return 0;
    CDrawViewInfo& chart = *m_pInfo;
    const bool ticks = chart.m_nCycle == DATATYPE_TICK;
    const bool minutes = chart.m_nCycle == DATATYPE_MIN1;
    // m_nView5 has to be set before RecordPitch is called, since the number of records that fit
    // the pane is derived from the chart data's settings.
    if (ticks) chart.m_nView5 = 1;
    if (minutes) chart.m_nView5 = 0;
    const BarSeries* bars = chart.m_pCurBars;
    const int n = ticks ? static_cast<int>(chart.m_aTik.size()) : bars ? static_cast<int>(bars->size()) : 0;
    const int b = ticks ? BoundaryOf(chart.m_aTik, -1) : minutes && bars ? TodayBoundaryOf(*bars) : 0;
    // m_nTodayCount is the length of the whole series, not of today's part. CalcIndexVisibleRange
    // uses its difference from the boundary, so this method must run first.
    m_nTodayCount = n;
    m_nTodayBoundary = b;
    const int m = pane.Width() / RecordPitch(chart);
    int first = chart.m_nView4;
    int count = 0;
    if (m >= n) {
        // When the whole series fits the pane, all of it is shown, records of earlier days
        // included.
        first = 0;
        count = n;
    } else if (first + m >= n) {
        const int fit = std::min(m, n - b - 1);
        if (ticks) {
            first = n - fit + 5;
            count = fit - 5;
            if (b + 1 >= n) first = b, count = 0;
        } else {
            // The window starts just after the boundary: with 500 bars, boundary 399 and room for
            // 300, first is 400 and count is 99.
            first = b + 1;
            count = std::min(m, n - b - 2);
        }
    } else {
        // NOTE: the end of the shown window is kept inside the series.
        const int shown = first + chart.m_nView6;
        const int e = shown > 0 ? std::min(shown, n) : n;
        const int fit = std::min(m, n - b - 1);
        if (ticks) {
            first = std::max(0, e - fit + 10);
            count = e - fit - 10;
            if (b + 1 >= n) first = b, count = 0;
        } else {
            first = b + 1;
            // With the boundary at 399 and e at 450, the window is records 400 to 449, which is
            // 50.
            count = e - b - 1;
        }
    }
    chart.m_nView4 = first;
    if (minutes) m_nMinuteVisibleCount = count;
    return count;
}

int CHKMiniChart::CalcIndexVisibleRange(const Rect& overlay) {
    if (m_nIndexCycle != DATATYPE_MIN1 || !m_pInfo) return 0;
    const int n = static_cast<int>(m_aIndexBars.size());
    int b = TodayBoundaryOf(m_aIndexBars);
    const int own = m_nTodayCount - m_nTodayBoundary;
    // The index may not have more records of today than the chart. With own = 500 - 399 = 101 and
    // 600 index bars cut at 480, 120 exceeds 101, so b moves to 499 and the index starts at 500.
    if (m_nTodayCount > 0 && m_nTodayBoundary > 0 && n - b > own) b = n - own;
    const int m = overlay.Width() / RecordPitch(*m_pInfo);
    int count = 0;
    if (m >= n) {
        m_nIndexFirstVisible = 0;
        count = n;
    } else if (m_nIndexFirstVisible + m >= n) {
        m_nIndexFirstVisible = b + 1;
        count = std::min(m, n - b - 2);
        // With no visible minute in the chart, the index shows none either.
        if (m_nMinuteVisibleCount == 0) m_nIndexFirstVisible = n - 1, count = 0;
    } else {
        const int shown = m_nIndexFirstVisible + m_nIndexVisibleCount;
        const int e = shown > 0 ? std::min(shown, n) : n;
        m_nIndexFirstVisible = b + 1;
        count = e - b - 1;
    }
    m_nIndexVisibleCount = count;
    return count;
}

// Widens the range it is given and never resets it, so the caller sets the start values. `lines`
// must point to six entries.
void CHKMiniChart::WindowExtremes(const BarSeries& bars, const INDEX_LINE* lines, int first, int count,
                                  double& minimum, double& maximum) const {
    // The end is taken before first is raised to 0, so a negative first shortens the window: -2
    // with a count of 10 covers records 0 to 7.
    const int end = std::min(first + count, static_cast<int>(bars.size()));
    first = std::max(first, 0);
    for (int l = 0; l < 6; ++l) {
        const INDEX_LINE& line = lines[l];
        const int n = line.m_nDays;
        for (int j = std::max(first, n - 1); j < end && n >= 1; ++j) {
            // Type 1 stores an average at its record's own index; the other types leave out the n
            // - 1 records that have none. With 5 days, record 4 reads value 4 for type 1 and value
            // 0 otherwise.
            const size_t at = static_cast<size_t>(line.m_nMaType == 1 ? j : j - (n - 1));
            if (at >= line.m_arValue.size()) break;
            minimum = std::min(minimum, static_cast<double>(line.m_arValue[at]));
            maximum = std::max(maximum, static_cast<double>(line.m_arValue[at]));
        }
    }
    for (int j = first; j < end; ++j) {
        minimum = std::min(minimum, static_cast<double>(bars[static_cast<size_t>(j)].low));
        maximum = std::max(maximum, static_cast<double>(bars[static_cast<size_t>(j)].high));
    }
}

void CHKMiniChart::CalcPaneRange(int first, int count, int type, double& minimum, double& maximum) const {
    minimum = kNoLow;
    maximum = kNoHigh;
    const BarSeries* bars = m_pInfo ? m_pInfo->m_pCurBars : nullptr;
    const TikSeries* ticks = m_pInfo ? &m_pInfo->m_aTik : nullptr;
    const int start = std::max(first, 0);
    if (type == kPricePane && bars) {
        WindowExtremes(*bars, m_pInfo->m_IndexMA, first, count, minimum, maximum);
        WidenPriceRange(minimum, maximum);
    } else if (type == kVolumePane && bars) {
        const int end = std::min(first + count, static_cast<int>(bars->size()));
        for (int j = start; j < end; ++j) {
            minimum = std::min(minimum, BarVolume((*bars)[static_cast<size_t>(j)]));
            maximum = std::max(maximum, BarVolume((*bars)[static_cast<size_t>(j)]));
        }
        // A narrow volume range is widened to 10 around its middle: 100 to 104 becomes 97 to 107.
        if (!NothingFound(minimum, maximum) && maximum - minimum < 10) {
            minimum = std::max(0.0, minimum + (maximum - minimum) / 2 - 5);
            maximum = minimum + 10;
        }
        // The low end then becomes a fixed base, 10000 if it lies above that and 0 otherwise, so
        // 97 to 107 ends as 0 to 107.
        if (!NothingFound(minimum, maximum)) minimum = minimum > 10000 ? 10000 : 0;
    } else if ((type == kTickPricePane || type == kTickVolumePane) && ticks) {
        const int end = std::min(first + count, static_cast<int>(ticks->size()));
        for (int j = start; j < end; ++j) {
            const TIK& tick = (*ticks)[static_cast<size_t>(j)];
            const double value = type == kTickPricePane ? static_cast<double>(tick.price) : TickVolume(tick);
            minimum = std::min(minimum, value);
            maximum = std::max(maximum, value);
        }
        if (type == kTickPricePane) WidenPriceRange(minimum, maximum);
    }
    // An empty window, an unhandled pane type or missing chart data gets 0 to 100, so the scale
    // still has a height to divide by.
    if (NothingFound(minimum, maximum)) minimum = 0, maximum = 100;
}

void CHKMiniChart::CalcIndexRange(int first, int count, double& minimum, double& maximum) const {
    minimum = kNoLow;
    maximum = kNoHigh;
    if (m_OverlayPane.m_nIndexId == kPricePane) {
        WindowExtremes(m_aIndexBars, m_IndexLine.data(), first, count, minimum, maximum);
        WidenPriceRange(minimum, maximum);
    }
    if (NothingFound(minimum, maximum)) minimum = 0, maximum = 100;
}

// Makes the final range exactly count times step, with the step a multiple of unit. Lower panes
// get fewer intervals. The range passed in is replaced by the rounded one.
HKAxisStep CHKMiniChart::CalcAxisStep(int height, double& minimum, double& maximum) {
    const double r = std::trunc(maximum - minimum);
    const int intervals = height <= 50 ? 2 : height <= 152 ? 3 : 5;
    const int unit = r <= 10 ? 1 : (r >= 21 && r <= 30) ? 2 : (r >= 41 && r <= 50) ? 3 : 5;
    const double up = RoundToTick(maximum, 0, unit, true);
    const double down = RoundToTick(minimum, 0, unit, false);
    const double above = std::trunc(up - maximum);
    const double below = std::trunc(minimum - down);
    // One more unit is added at each end, so the extremes stay clear of the pane's edges.
    maximum = up + unit;
    minimum = down - unit;
    const int64_t span = static_cast<int64_t>(std::trunc(maximum - minimum));
    // These divisions round up. At a height of 200, rounded ends of 95 and 155 with unit 5 become
    // 90 and 160; the span 70 over 5 intervals gives 14, raised to 15, and the count is 5.
    int64_t step = (span + intervals - 1) / intervals;
    step = (step + unit - 1) / unit * unit;
    step = std::max<int64_t>(step, unit);
    const int64_t count = (span + step - 1) / step;
    // The steps may cover more than the span, and the excess is shared out in units. Above, 75 -
    // 70 is one unit, which goes to the bottom and gives 85 to 160.
    const int64_t surplus = (count * step - span) / unit;
    const int64_t smaller = surplus / 2;
    const int64_t larger = surplus - smaller;
    // The larger share goes to the end where rounding added less room, and to the bottom on a tie.
    if (below > above) {
        minimum -= static_cast<double>(smaller * unit);
        maximum += static_cast<double>(larger * unit);
    } else {
        minimum -= static_cast<double>(larger * unit);
        maximum += static_cast<double>(smaller * unit);
    }
    // Each call overwrites this factor, so it belongs to the scale computed last.
    m_fUnitsPerPixel = height > 0 ? static_cast<float>((maximum - minimum) / height) : 0.0f;
    return HKAxisStep{static_cast<int>(count), static_cast<double>(step)};
}

int CHKMiniChart::PaneEdgeAt(Point point) const {
    if (!m_pInfo) return -1;
    const std::vector<PANE>& panes = m_pInfo->m_aPane;
    // Pane 0 is left out because its top is the plot's edge and not a divider. One pixel either
    // way counts as a hit.
    for (size_t i = 1; i < panes.size(); ++i) {
        const PANE_RECT& r = panes[i].m_rcAlloc;
        if (point.x >= r.left && point.x < r.right && std::abs(point.y - r.top) <= 1) return static_cast<int>(i);
    }
    return -1;
}

// Inverting the same pixels twice restores them, so one call draws the line and the next erases
// it. An empty rectangle means no line is on screen.
void CHKMiniChart::InvertDragLine(Window& pane) {
    if (m_rcDragLine.Width() <= 0) return;
    ClientContext dc(pane);
    dc.SetROP2(R2_NOT);
    dc.MoveTo(m_rcDragLine.left, m_rcDragLine.top);
    dc.LineTo(m_rcDragLine.right, m_rcDragLine.top);
}

bool CHKMiniChart::TrackDivider(Window& pane, Point point) {
    if (!m_bDragging) {
        if (PaneEdgeAt(point) < 0) return false;
        pane.SetCursor(CursorShape::SizeNS);
        return true;
    }
    // The old line is erased before m_rcDragLine changes; afterwards its position would be lost
    // and it would stay on screen.
    InvertDragLine(pane);
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp does
    // not allow. A plot from 50 to 270 limits y to 70 to 250; one under 40 high pins it to the top
    // margin.
    const int y = std::clamp(point.y, m_rcPlot.top + kDragMargin, std::max(m_rcPlot.top + kDragMargin,
                                                                          m_rcPlot.bottom - kDragMargin));
    m_rcDragLine = Rect{m_rcPlot.left, y, m_rcPlot.right, y + 1};
    InvertDragLine(pane);
    m_nDivider = y;
    return true;
}

bool CHKMiniChart::BeginDividerDrag(Window& pane, Point point) {
    const int edge = PaneEdgeAt(point);
    if (edge < 0) return false;
    m_bDragging = true;
    pane.SetCursor(CursorShape::SizeNS);
    pane.SetCapture();
    m_nDragPane = edge;
    m_nDivider = point.y;
    // An empty line tells the first move that there is nothing to erase.
    m_rcDragLine = Rect{};
    return true;
}

void CHKMiniChart::EndDividerDrag(Window& pane, Point) {
    if (m_bDragging) {
        InvertDragLine(pane);
        m_rcDragLine = Rect{};
        m_bDragging = false;
        pane.SetCursor(CursorShape::Arrow);
        // Capture is released only if this pane still holds it, so another window's capture is
        // left alone.
        if (Window::CaptureWindow() == &pane) Window::ReleaseCapture();
        ApplyDivider();
    }
    pane.Invalidate(false);
}

void CHKMiniChart::ApplyDivider() {
    // The dragged pane needs a neighbour above it, so index 0 and the initial -1 are refused, as
    // is an index beyond the current pane list.
    if (!m_pInfo || m_nDragPane < 1 || m_nDragPane >= static_cast<int>(m_pInfo->m_aPane.size())) return;
    // Both sides of the shared edge move together, so no gap or overlap arises. In the time chart
    // the overlay follows, as it covers the price pane.
    m_pInfo->m_aPane[static_cast<size_t>(m_nDragPane)].m_rcAlloc.top = m_nDivider;
    m_pInfo->m_aPane[static_cast<size_t>(m_nDragPane - 1)].m_rcAlloc.bottom = m_nDivider;
    if (m_nChartMode == kTimeChart) m_OverlayPane.m_rcAlloc.bottom = m_nDivider;
    DrawChart();
}

CursorShape CHKMiniChart::Cursor() const { return m_bDragging ? CursorShape::SizeNS : CursorShape::Arrow; }
