#pragma once
// The two chart modes of the Hong Kong chart pane: a time-sharing chart of
// today's 1-minute bars with the market index laid over its price pane, and
// a chart of today's ticks. It builds the panes of each mode in the node's
// chart data, loads the index's minute bars and their averages, chooses the
// window of today's records, scales each pane, paints the chart image and
// the head strip, and drags the divider between the price and volume panes.
// The pane owns it and routes its size, mode, quote and mouse events to it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "market/DrawViewInfo.h"
#include "market/IndicatorId.h"
#include "platform/Clock.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Window.h"

class CPageColors;

// What the head strip shows of the instrument's quote.
struct HKQuoteValues {
    float lastPrice = 0.0f;
    float previousClose = 0.0f;
    float priceEarnings = 0.0f;  // 0 when the earnings per share are not above 0
    int64_t volume = 0;
    int64_t totalVolume = 0;
};

// The values of a quote snapshot: prices over 10^decimals, the volume's low
// word without its flag bit, a total whose low word is flagged in units of
// 10,000 (else the whole total); volumes 0 while the price is 0.
HKQuoteValues QuoteValuesOf(const tagQUOTE_SNAPSHOT& snapshot, float earningsPerShare);

// The share of the bid volume in the five-level volume, from the volume
// texts as the feed sends them ("12K", "3M"); 0 unless both sides hold some.
float CalcBidRatio(const std::array<std::string, 5>& bid, const std::array<std::string, 5>& ask);

// The records of a window of `visible` that the time axis labels: every
// third of the window before 15:00, every quarter from then on, every second
// record in a window below 6; the last always the last visible record.
std::vector<int> TimeAxisPositions(int visible, const platform::LocalTime& now);

// A pane scale's label count and step, in raw value units.
struct HKAxisStep {
    int count = 0;
    double step = 0.0;
};

class CHKMiniChart {
public:
    static constexpr int kHeadBottom = 39;    // the chart image starts here
    static constexpr int kButtonBottom = 20;  // the mode buttons end here
    enum ChartMode { kNoChart = 0, kTimeChart = 1, kTickChart = 2 };
    // IndicatorIds of the panes.
    static constexpr int kPricePane = INDICATOR_MA;
    static constexpr int kVolumePane = INDICATOR_VOL;
    static constexpr int kTickPricePane = INDICATOR_TIK;
    static constexpr int kTickVolumePane = INDICATOR_TIK_VOLUME;

    CHKMiniChart();

    // Binds to the node's chart data. `first` is the initial binding: the
    // index code goes back to "HSKI", the index bars are emptied, the bar
    // width becomes 1 and the gap 0, the current pane index at least 0.
    // A null chart data leaves everything as it was.
    void Bind(CDrawViewInfo* info, bool first);
    CDrawViewInfo* Info() const { return m_pInfo; }
    // The page's colours and fonts; without them the default scheme's.
    void SetPageColours(const CPageColors* colours);
    // 0 share, 1 P or C warrant, 2 M or B contract.
    void SetHeadLayout(int layout);
    void SetQuoteValues(const HKQuoteValues& values);

    // Five volume texts of 7 bytes for side 'B' or 'A'; other sides change
    // nothing. Trailing blanks are removed; an empty text is "0".
    void SetLevels(const char (*quantities)[7], char side);
    void ResetLevels();
    const std::array<std::string, 5>& BidVolumes() const { return m_strBidVolume; }
    const std::array<std::string, 5>& AskVolumes() const { return m_strAskVolume; }
    float BidRatio() const { return m_fBidRatio; }

    // The client size of the pane: the plot rectangle is it inset by 40,
    // 50, 40 and 30; the chart image rectangle is below the head.
    void SetClientSize(int width, int height);
    // Recreates the chart image at width x (height - 39) in the mode's
    // background; false (with the memory message) when it cannot be made.
    // Nothing happens for a width or height of 0 or less; a height not
    // above the head leaves no image, silently.
    bool CreateBuffer(int width, int height);
    // The divider back at two thirds of the plot rectangle.
    void ResetDivider();

    // The mode commands' chart part: the chart data takes the instrument's
    // code, market and decimals from the store and the mode is built. False
    // (nothing changed) when the code is empty or the store lacks it.
    bool ShowTimeChart();
    bool ShowTickChart();
    // Builds mode 1 or 2 from the node's data and paints the chart image.
    // After these and the quote update the pane invalidates its client area
    // below the buttons.
    void SetupTimeChart();
    void SetupTickChart();
    // The quote update's chart part for the pane's mode: mode 1 reloads the
    // index and rebuilds; by the chart data's cycle the ticks or minutes are
    // brought up to date from the store and their mode rebuilt.
    void QuoteUpdate(int mode);
    // The index's latest price from its snapshot, 0 when it has none.
    void RefreshIndexValue();
    ChartMode Mode() const { return m_nChartMode; }

    // Paints every pane (and in mode 1 the index overlay) into the chart image.
    void DrawChart();
    // The screen of modes 1 and 2 through a client-sized image: background,
    // head strip, index caption, bid ratio bar and the chart image at y 39.
    void Paint(platform::ui::DeviceContext& dc);
    const platform::ui::Bitmap& ChartImage() const { return m_bmpChart; }

    // The window of today's records for a pane rectangle: sets the first
    // visible record and returns the visible count.
    int CalcVisibleRange(const platform::ui::Rect& pane);
    int CalcIndexVisibleRange(const platform::ui::Rect& overlay);
    // Value range of the records first .. first + count - 1 of a pane type,
    // in the series' integer units.
    void CalcPaneRange(int first, int count, int type, double& minimum, double& maximum) const;
    void CalcIndexRange(int first, int count, double& minimum, double& maximum) const;
    // Rounds the range to whole steps for a pane `height` pixels high and
    // sets the units per pixel.
    HKAxisStep CalcAxisStep(int height, double& minimum, double& maximum);

    // The index: its minute bars and six averages over them.
    bool LoadIndexMinutes();
    void CalcIndexLines(bool force);
    const BarSeries& IndexBars() const { return m_aIndexBars; }
    const INDEX_LINE& IndexLine(int i) const { return m_IndexLine[static_cast<size_t>(i)]; }
    float IndexValue() const { return m_fIndexValue; }
    int IndexFirstVisible() const { return m_nIndexFirstVisible; }
    const std::string& IndexCode() const { return m_strIndexCode; }
    const std::string& IndexMarket() const { return m_strIndexMarket; }

    // Today's window of the last computation.
    int TodayCount() const { return m_nTodayCount; }
    int TodayBoundary() const { return m_nTodayBoundary; }
    int MinuteVisibleCount() const { return m_nMinuteVisibleCount; }
    double RangeMinimum() const { return m_dRangeMin; }
    double RangeMaximum() const { return m_dRangeMax; }
    float UnitsPerPixel() const { return m_fUnitsPerPixel; }

    // Layout, in client coordinates.
    const platform::ui::Rect& PlotRect() const { return m_rcPlot; }
    const platform::ui::Rect& ChartImageRect() const { return m_rcChartImage; }
    const PANE& OverlayPane() const { return m_OverlayPane; }
    int Divider() const { return m_nDivider; }

    // The divider drag, in client coordinates. Tracking without a drag
    // shows the split cursor on the top edge of any pane but the first and
    // answers whether it is on one; a button down there begins a drag; the
    // button up applies the divider and repaints the pane.
    bool TrackDivider(platform::ui::Window& pane, platform::ui::Point point);
    bool BeginDividerDrag(platform::ui::Window& pane, platform::ui::Point point);
    void EndDividerDrag(platform::ui::Window& pane, platform::ui::Point point);
    bool Dragging() const { return m_bDragging; }
    int DraggedPane() const { return m_nDragPane; }
    // What WM_SETCURSOR shows: the split cursor while dragging.
    platform::ui::CursorShape Cursor() const;

private:
    const CPageColors& Colours() const;
    platform::ui::ColorRef Background() const;
    void MeasureLabel();
    PANE MakePane(int type, const platform::ui::Rect& area) const;
    bool TakeInstrument(int cycle);
    void RecreateImage(ChartMode mode);
    void ReloadMinutes(CDrawViewInfo& chart);
    void ReloadTicks(CDrawViewInfo& chart);
    int TodayBoundaryOf(const BarSeries& bars) const;
    void WindowExtremes(const BarSeries& bars, const INDEX_LINE* lines, int first, int count, double& minimum,
                        double& maximum) const;

    // Painting, in chart-image coordinates.
    void DrawPane(platform::ui::DeviceContext& dc, size_t index);
    void DrawPriceScale(platform::ui::DeviceContext& dc, const platform::ui::Rect& pane, int type, bool first);
    void DrawEmptyScale(platform::ui::DeviceContext& dc, const platform::ui::Rect& pane);
    void DrawScaleLabels(platform::ui::DeviceContext& dc, const platform::ui::Rect& pane, int type,
                         const HKAxisStep& step, bool index);
    void DrawTimeAxis(platform::ui::DeviceContext& dc, int visible);
    void DrawPriceLine(platform::ui::DeviceContext& dc, const platform::ui::Rect& pane, const BarSeries& bars,
                       int first, int count, bool index);
    void DrawVolumeBars(platform::ui::DeviceContext& dc, const platform::ui::Rect& pane);
    void DrawTickLine(platform::ui::DeviceContext& dc, const platform::ui::Rect& pane);
    void DrawTickVolume(platform::ui::DeviceContext& dc, const platform::ui::Rect& pane);
    void DrawIndexOverlay(platform::ui::DeviceContext& dc);
    void DrawIndexCaption();
    void DrawHeadInfo(platform::ui::DeviceContext& dc, const platform::ui::Rect& strip);
    void DrawBidRatioBar(platform::ui::DeviceContext& dc);

    // The divider drag.
    int PaneEdgeAt(platform::ui::Point point) const;
    void InvertDragLine(platform::ui::Window& pane);
    void ApplyDivider();

    CDrawViewInfo* m_pInfo = nullptr;  // Not owned.
    const CPageColors* m_pColours = nullptr;  // Not owned.
    std::string m_strCode;
    // The instruments whose series the chart data holds.
    std::string m_strMinuteCode;
    std::string m_strTickCode;
    int m_nHeadLayout = 0;
    HKQuoteValues m_Quote;
    ChartMode m_nChartMode = kNoChart;

    double m_dRangeMin = -1.0;
    double m_dRangeMax = -1.0;
    float m_fUnitsPerPixel = 0.0f;
    int m_nTodayCount = 0;
    int m_nTodayBoundary = 0;
    int m_nMinuteVisibleCount = 0;

    BarSeries m_aIndexBars;
    bool m_bIndexLoaded = false;
    int m_nIndexCycle = 0;
    int m_nIndexPaneType = 0;
    int m_nIndexFirstVisible = 0;
    int m_nIndexVisibleCount = 0;
    int16_t m_nIndexDecimals = 2;
    float m_fIndexValue = 0.0f;
    std::string m_strIndexCode = "HSKI";
    std::string m_strIndexMarket = "HKEX";
    std::string m_strIndexName;
    PANE m_OverlayPane{};
    std::array<INDEX_LINE, 6> m_IndexLine;

    platform::ui::Rect m_rcChartImage;
    platform::ui::Rect m_rcCurPane;
    platform::ui::Rect m_rcPlot;
    int m_nLabelWidth = 0;
    int m_nLabelHeight = 0;
    int16_t m_nDecimals = 2;
    double m_dLabelDivisor = 1.0;
    platform::ui::Bitmap m_bmpChart;
    int m_nClientWidth = 0;
    int m_nClientHeight = 0;

    std::array<std::string, 5> m_strBidVolume;
    std::array<std::string, 5> m_strAskVolume;
    float m_fBidRatio = 0.0f;

    bool m_bDragging = false;
    int m_nDragPane = -1;
    int m_nDivider = 0;
    platform::ui::Rect m_rcDragLine;
};
