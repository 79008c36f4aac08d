// The painting of the chart pane's two chart modes: the chart image with its
// scales, time labels, lines and bars, and the screen composed around it.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "hkscreen/HKChartRecords.h"
#include "hkscreen/HKFieldTitles.h"
#include "hkscreen/HKMiniChart.h"
#include "hkscreen/HKNumberTexts.h"
#include "hkscreen/KelmLook.h"
#include "market/GB_ControlData.h"
#include "market/Stock.h"
#include "pages/PageColors.h"
#include "platform/Clock.h"

using namespace platform::ui;

namespace {

using namespace kelm_palette;
using kelm_text::kFall;
using kelm_text::kRise;
using kelm_text::kNormal;
using kelm_text::kUnchanged;
constexpr size_t kQuoteTextFont = kelm_font::kChartQuoteText;
constexpr size_t kScaleFont = kelm_font::kChartScale;
// Page colour table entries of the tick volume bars.
constexpr size_t kTickVolumeUp = 53, kTickVolumeDown = 54, kTickVolumeEqual = 55;

// A ColorRef holds its bytes as 0x00BBGGRR, which is why red sits in the lowest byte here and blue
// in the highest.
constexpr ColorRef kBlack = 0x000000;
constexpr ColorRef kWhite = 0xFFFFFF;
constexpr ColorRef kRed = 0x0000FF;
constexpr ColorRef kGreen = 0x00FF00;
constexpr ColorRef kBlue = 0xFF0000;
constexpr ColorRef kSkinFill = 0xFFFFFFFF;  // -1
constexpr ColorRef kSkinBitmap = 1;
constexpr int kLabelGap = 16;
constexpr uint32_t kLabelFormat = DT_LEFT | DT_TOP | DT_SINGLELINE;

// Panes are laid out in client coordinates, while the chart image is blitted at kHeadBottom.
// Everything drawn into the image must therefore be moved up by that height; x stays the same in
// both.
Rect InImage(const PANE_RECT& r) {
    return Rect{r.left, r.top - CHKMiniChart::kHeadBottom, r.right, r.bottom - CHKMiniChart::kHeadBottom};
}

// A volume scale label: the last 6 digits become "M", else the last 3 "K".
std::string VolumeLabel(double value) {
    char text[32];
    // Negative values are raised to 0 first, so the digit count used below never includes a minus
    // sign. Digits are cut, not rounded: 1234567 becomes "1M" and 12999 becomes "12K".
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(std::max(0.0, value)));
    std::string digits = text;
    if (digits.size() > 6) return digits.substr(0, digits.size() - 6) + "M";
    if (digits.size() > 3) return digits.substr(0, digits.size() - 3) + "K";
    return digits;
}

// Pads short numbers with blanks on the right to 5 characters. Negative decimals count as 0,
// because printf would ignore a negative precision and print six decimals.
std::string FixedLabel(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%-5.*f", std::max(decimals, 0), value);
    return text;
}

// Serves both ticks and bars, since it needs nothing of a record but its hour and minute.
template <typename Record>
std::string ClockText(const Record& r) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", r.hour, r.minute);
    return text;
}

}  // namespace

// Returns record offsets from the first visible record, in ascending order, with the last visible
// record always at the end. With 100 records before 15:00 the step is 33, giving 33, 66 and 99;
// from 15:00 on it is 25, and 25, 50, 75 becomes 25, 50, 99.
std::vector<int> TimeAxisPositions(int visible, const platform::LocalTime& now) {
    std::vector<int> positions;
    if (visible <= 0) return positions;
    const int parts = now.hour < 15 ? 3 : 4;
    // Below 6 records the step is fixed at 2. From 6 on the division by at most 4 gives at least
    // 1, so the loop always advances.
    const int h = visible < 6 ? 2 : visible / parts;
    for (int p = h; p < visible; p += h) positions.push_back(p);
    // A single visible record yields no step position, so an entry is added here to keep back()
    // valid on the next line.
    if (positions.empty()) positions.push_back(visible - 1);
    positions.back() = visible - 1;
    return positions;
}

// The reference may point into the frame's own table, so it is fetched anew by each drawing method
// and not kept.
const CPageColors& CHKMiniChart::Colours() const {
    return m_pColours ? *m_pColours : KelmLookOutsideFrames();
}

ColorRef CHKMiniChart::Background() const {
    if (m_nChartMode == kTimeChart) return KelmColour(kTimeSharingBack);
    if (m_nChartMode == kTickChart) return KelmColour(kTickChartBack);
    return kBlack;
}

void CHKMiniChart::MeasureLabel() {
    // Text can only be measured through a device context, so a one-pixel bitmap stands in before
    // any chart image exists. The sample text sets the label width and height that the scales and
    // the time axis use.
    Bitmap scratch(1, 1);
    DeviceContext dc(scratch);
    dc.SelectFont(Colours().m_KelmFont[kScaleFont]);
    const Size extent = dc.GetTextExtent("-88888.88");
    m_nLabelWidth = extent.width;
    m_nLabelHeight = extent.height;
}

// Rebuilds the whole chart image from the background up; Paint later only copies it. The image
// must already have its size, and without one nothing is done.
void CHKMiniChart::DrawChart() {
    if (m_bmpChart.IsNull()) return;
    DeviceContext dc(m_bmpChart);
    dc.FillSolidRect(Rect{0, 0, m_bmpChart.Width(), m_bmpChart.Height()}, Background());
    dc.SetBkMode(TRANSPARENT);
    if (m_pInfo)
        for (size_t i = 0; i < m_pInfo->m_aPane.size(); ++i) DrawPane(dc, i);
    // Drawn last, both to lie over the panes and because it replaces m_dRangeMin and m_dRangeMax,
    // which the panes' own drawing reads.
    if (m_nChartMode == kTimeChart) DrawIndexOverlay(dc);
}

// Draws one pane in two steps that must keep their order: the scale sets the visible count and the
// value range, then the line or bars are placed with them. Tick charts may run without a bar
// series; other cycles draw nothing until one is there.
void CHKMiniChart::DrawPane(DeviceContext& dc, size_t index) {
    const bool ticks = m_pInfo->m_nCycle == DATATYPE_TICK;
    if (!ticks && !m_pInfo->m_pCurBars) return;
    const PANE& pane = m_pInfo->m_aPane[index];
    const Rect area = InImage(pane.m_rcAlloc);
    DrawPriceScale(dc, area, pane.m_nIndexId, index == 0);
    const PANE_RECT& r = pane.m_rcAlloc;
    // Kept in client coordinates, unlike the shifted area used for drawing.
    m_rcCurPane = Rect{r.left, r.top, r.right, r.bottom};
    switch (pane.m_nIndexId) {
    case kPricePane:
        DrawPriceLine(dc, area, *m_pInfo->m_pCurBars, m_pInfo->m_nView4, m_pInfo->m_nView6, false);
        break;
    case kVolumePane: DrawVolumeBars(dc, area); break;
    case kTickPricePane: DrawTickLine(dc, area); break;
    case kTickVolumePane: DrawTickVolume(dc, area); break;
    default: break;
    }
}

// Works out how many records fit, stores that in m_nView6 for the drawing methods, then finds the
// range and axis step and writes the labels. A pane with no visible records gets the placeholder
// scale instead.
void CHKMiniChart::DrawPriceScale(DeviceContext& dc, const Rect& pane, int type, bool first) {
    dc.SelectFont(Colours().m_KelmFont[kScaleFont]);
    const int visible = CalcVisibleRange(pane);
    m_pInfo->m_nView6 = visible;
    // The time axis also paints the frame and skin of the whole plot, so it runs for the first
    // pane only and before its scale. Run later, it would cover what is already drawn.
    if (first) DrawTimeAxis(dc, visible);
    if (visible <= 0) {
        DrawEmptyScale(dc, pane);
        return;
    }
    CalcPaneRange(m_pInfo->m_nView4, visible, type, m_dRangeMin, m_dRangeMax);
    if (pane.Height() < m_nLabelHeight) return;
    const HKAxisStep step = CalcAxisStep(pane.Height(), m_dRangeMin, m_dRangeMax);
    DrawScaleLabels(dc, pane, type, step, false);
}

// Draws step.count + 1 rows from the range maximum downwards. Chart panes get a line across and a
// label on the left; the index gets labels only, to the right of the plot.
void CHKMiniChart::DrawScaleLabels(DeviceContext& dc, const Rect& pane, int type, const HKAxisStep& step,
                                   bool index) {
    const CPageColors& colours = Colours();
    dc.SelectFont(colours.m_KelmFont[kScaleFont]);
    const int half = dc.GetTextExtent("yin").height / 2;
    const bool volume = type == kVolumePane || type == kTickVolumePane;
    const int decimals = index ? m_nIndexDecimals : m_nDecimals;
    // Prices are held as integers scaled by a power of ten, volumes as they are. With 3 decimals
    // the divisor is 1000 and a held 12345 is labelled 12.345.
    const double divisor = volume ? 1.0 : std::pow(10.0, decimals);
    m_dLabelDivisor = divisor;
    dc.SelectPen(Pen{m_nChartMode == kTimeChart ? PS_DOT : PS_SOLID, 1, kBlack});
    const int left = index ? m_rcPlot.right : 0;
    const int right = index ? m_rcPlot.right + m_nLabelWidth : pane.left;
    const float previousClose = m_Quote.previousClose;
    for (int k = 0; k <= step.count; ++k) {
        const double value = m_dRangeMax / divisor - k * (step.step / divisor);
        // The offset is taken in undivided units because m_fUnitsPerPixel belongs to the raw
        // range. A zero there would divide by zero, so the rows then fall on the pane's top.
        const double offset = m_fUnitsPerPixel != 0.0f ? k * step.step / m_fUnitsPerPixel : 0.0;
        const int y = std::min(pane.bottom, pane.top + static_cast<int>(offset));
        if (!index) {
            dc.MoveTo(pane.left, y);
            dc.LineTo(pane.right, y);
        }
        ColorRef colour = colours.m_KelmColor[kUnchanged];
        if (!volume && !index && value < previousClose) colour = colours.m_KelmColor[kFall];
        if (!volume && !index && value > previousClose) colour = colours.m_KelmColor[kRise];
        // Labels are centred on their line, except that the top one hangs below it and the bottom
        // one is lifted by a further two halves, which keeps both inside the pane.
        int top = k == 0 ? y : y - half;
        if (k == step.count) top -= 2 * half;
        const std::string text = "  " + (volume ? VolumeLabel(value) : FixedLabel(value, decimals));
        dc.SetTextColor(colour);
        dc.DrawText(text, Rect{left, top, right, y + m_nLabelHeight}, kLabelFormat);
        // Only the price pane of the tick chart gets the second column of percentages, and only
        // with a previous close above 0, since that is the divisor below.
        if (index || volume || m_nChartMode != kTickChart || previousClose <= 0) continue;
        const double percent = (value - previousClose) / previousClose * 100;
        char share[32];
        std::snprintf(share, sizeof share, "%.2f%%", percent);
        // A move smaller than 0.01 percent is written as a plain "0" in the unchanged colour. With
        // a previous close of 10, a row at 10.25 reads "2.50%".
        const bool flat = std::fabs(percent) < 0.01;
        dc.SetTextColor(flat ? colours.m_KelmColor[kUnchanged]
                             : colours.m_KelmColor[percent > 0 ? kRise : kFall]);
        dc.DrawText(flat ? "0" : share, Rect{pane.right, top, pane.right + m_nLabelWidth, y + m_nLabelHeight},
                    kLabelFormat);
    }
}

// Draws a scale of zeros for a pane without records. It leaves m_nView6 at 0, so the volume loop
// has nothing to visit, and m_fUnitsPerPixel at -1, which the line drawings test before they use
// it as a divisor.
void CHKMiniChart::DrawEmptyScale(DeviceContext& dc, const Rect& pane) {
    m_pInfo->m_nView6 = 0;
    m_fUnitsPerPixel = -1.0f;
    const int height = pane.Height();
    // Also keeps a label height of 0, as before MeasureLabel has run, from becoming the divisor
    // below.
    if (m_nLabelHeight <= 0 || height < m_nLabelHeight) return;
    m_dRangeMin = 0;
    m_dRangeMax = 100;
    static constexpr int kFew[] = {20, 50, 80};
    static constexpr int kMany[] = {20, 40, 50, 60, 80};
    // The richer set of five rows needs a pane at least 19 label heights tall: with 14-pixel
    // labels, 266 pixels give 252 / 14 / 2 = 9.
    const int q = (height - m_nLabelHeight) / m_nLabelHeight / 2;
    const std::vector<int> fractions = q >= 9 ? std::vector<int>(std::begin(kMany), std::end(kMany))
                                              : std::vector<int>(std::begin(kFew), std::end(kFew));
    const int half = dc.GetTextExtent("yin").height / 2;
    dc.SelectPen(Pen{m_nChartMode == kTimeChart ? PS_DOT : PS_SOLID, 1, kBlack});
    dc.SetTextColor(Colours().m_KelmColor[kUnchanged]);
    int lastBottom = INT_MIN;
    for (int fraction : fractions) {
        const int y = pane.top + height * fraction / 100;
        const int top = y - half;
        // A row whose label would overlap the one above is dropped together with its line. At 30
        // pixels high with 14-pixel labels, the 20 and 80 percent rows stay and the 50 percent row
        // goes.
        if (top < lastBottom) continue;
        dc.MoveTo(pane.left, y);
        dc.LineTo(pane.right, y);
        dc.DrawText("  0", Rect{0, top, pane.left, top + m_nLabelHeight}, kLabelFormat);
        lastBottom = top + m_nLabelHeight;
    }
}

// Paints the plot's frame and skin, then the clock labels under it. The frame and skin come even
// with no visible records; labels are written only for ticks and one-minute bars.
void CHKMiniChart::DrawTimeAxis(DeviceContext& dc, int visible) {
    const Rect plot{m_rcPlot.left, m_rcPlot.top - kHeadBottom, m_rcPlot.right, m_rcPlot.bottom - kHeadBottom};
    dc.FrameRect(plot, Brush::Solid(kBlack));
    const Rect inside{plot.left + 1, plot.top + 1, plot.right - 1, plot.bottom - 1};
    // This colour entry acts as a switch: -1 fills with a colour, 1 stretches a bitmap, and other
    // values leave the background. If the bitmap can't be loaded the background stays too.
    const ColorRef skin = KelmColour(kChartSkinMode);
    if (skin == kSkinFill) dc.FillSolidRect(inside, KelmColour(kChartFill));
    if (skin == kSkinBitmap)
        if (std::optional<Bitmap> image = Bitmap::LoadFile("IMAGE\\h80.bmp"))
            dc.StretchBlt(inside, *image, Rect{0, 0, image->Width(), image->Height()}, SRCCOPY);
    if (visible <= 0) return;
    const bool ticks = m_pInfo->m_nCycle == DATATYPE_TICK;
    const bool minutes = m_pInfo->m_nCycle == DATATYPE_MIN1 && m_pInfo->m_pCurBars;
    if (!ticks && !minutes) return;
    const int first = m_pInfo->m_nView4;
    const int pitch = RecordPitch(*m_pInfo);
    dc.SetTextColor(Colours().m_KelmColor[kNormal]);
    int previousRight = INT_MIN;
    for (int position : TimeAxisPositions(visible, platform::NowLocal())) {
        // Positions count from the first visible record and may reach past the loaded data, so the
        // index is checked against the series before it is used.
        const size_t at = static_cast<size_t>(std::max(0, first + position));
        if (ticks ? at >= m_pInfo->m_aTik.size() : at >= m_pInfo->m_pCurBars->size()) continue;
        const std::string text = ticks ? ClockText(m_pInfo->m_aTik[at]) : ClockText((*m_pInfo->m_pCurBars)[at]);
        const int width = dc.GetTextExtent(text).width;
        // Centres the text on the left edge of its record, at the same pitch the bars and lines
        // use.
        const int left = plot.left + position * pitch - width / 2;
        // NOTE: a label is left out when its text would reach into the
        // previous one, not only when its centre would.
        if (left < previousRight) continue;
        const Rect box{left, plot.bottom, left + width, plot.bottom + m_nLabelHeight};
        dc.DrawText(text, box, kLabelFormat | DT_NOCLIP);
        previousRight = left + width;
    }
}

// Draws each bar as a slanted stroke from its high to its low, then on to the high of the next.
// The index series passes through here too and shares the chart's record width and pitch, but uses
// its own range, which must be in the range members by then.
void CHKMiniChart::DrawPriceLine(DeviceContext& dc, const Rect& pane, const BarSeries& bars, int first, int count,
                                 bool index) {
    // The exact comparison with -1 works because DrawEmptyScale assigns that very value as its
    // mark for no scale.
    if (m_fUnitsPerPixel == -1.0f || pane.Width() <= 0 || pane.Height() <= 0) return;
    dc.SelectPen(Pen{PS_SOLID, 2, index ? kRed : KelmColour(kPriceLine)});
    const int width = static_cast<int>(m_pInfo->m_fView8);
    const int pitch = RecordPitch(*m_pInfo);
    first = std::max(first, 0);
    const int end = std::min(first + count, static_cast<int>(bars.size()));
    const auto yOf = [&](int32_t price) {
        // A range without height has no scale to divide by, so the line runs through the middle of
        // the pane.
        if (m_fUnitsPerPixel == 0.0f) return pane.top + pane.Height() / 2;
        return pane.top + static_cast<int>((m_dRangeMax - price) / m_fUnitsPerPixel);
    };
    // The chart's last bar stands apart; the index's last bar only takes the
    // connection from the one before it.
    const int ownEnd = index ? end - 1 : end;
    // With bars 0 to 4, the chart strokes all five and joins 0 to 1, 1 to 2 and 2 to 3. The index
    // strokes 0 to 3 and joins 3 to the high of 4.
    const int joinEnd = index ? end - 1 : end - 2;
    for (int i = first; i < ownEnd; ++i) {
        const stock& bar = bars[static_cast<size_t>(i)];
        const int x = pane.left + (i - first) * pitch;
        dc.MoveTo(x, yOf(bar.high));
        dc.LineTo(x + width, yOf(bar.low));
        if (i < joinEnd) dc.LineTo(x + pitch, yOf(bars[static_cast<size_t>(i + 1)].high));
    }
}

// Bars grow up from the pane's bottom. The scale is taken from the range and the pane height here,
// not from m_fUnitsPerPixel; an empty range is turned away first because it would make the divisor
// 0.
void CHKMiniChart::DrawVolumeBars(DeviceContext& dc, const Rect& pane) {
    if (m_dRangeMin == m_dRangeMax || pane.Height() <= 0) return;
    const BarSeries& bars = *m_pInfo->m_pCurBars;
    const double units = (m_dRangeMax - m_dRangeMin) / pane.Height();
    const int width = static_cast<int>(m_pInfo->m_fView8);
    const int pitch = RecordPitch(*m_pInfo);
    const int first = std::max(m_pInfo->m_nView4, 0);
    const int end = std::min(first + m_pInfo->m_nView6, static_cast<int>(bars.size()));
    dc.SelectPen(Pen{PS_SOLID, 1, kBlue});
    for (int i = first; i < end; ++i) {
        const stock& bar = bars[static_cast<size_t>(i)];
        const int x = pane.left + (i - first) * pitch;
        // With a range of 0 to 1000 over 100 pixels a pixel stands for 10, so a volume of 250
        // starts 75 pixels below the pane's top. The limit keeps a volume under the range minimum
        // from going below the pane.
        const int top = std::min(pane.bottom, pane.top + static_cast<int>((m_dRangeMax - BarVolume(bar)) / units));
        // A volume too small for one pixel still leaves a mark on the base line, as a rectangle
        // without height would not show properly.
        if (top == pane.bottom) {
            dc.MoveTo(x, top);
            dc.LineTo(x + width, top);
            continue;
        }
        // Compares with the previous bar of the whole series, so the first visible bar keeps its
        // look while scrolling. The very first bar has no predecessor and is filled.
        const bool rose = i > 0 && bar.close > bars[static_cast<size_t>(i - 1)].close;
        dc.SelectBrush(rose ? Brush::Hollow() : Brush::Solid(kBlue));
        dc.Rectangle(Rect{x, top, x + width, pane.bottom});
    }
}

// Draws one segment per pair of neighbouring ticks, so fewer than two visible ticks leave the pane
// without a line.
void CHKMiniChart::DrawTickLine(DeviceContext& dc, const Rect& pane) {
    if (m_dRangeMin == m_dRangeMax || pane.Height() <= 0 || m_fUnitsPerPixel <= 0.0f) return;
    const TikSeries& ticks = m_pInfo->m_aTik;
    const int width = static_cast<int>(m_pInfo->m_fView8);
    const int pitch = RecordPitch(*m_pInfo);
    const int first = std::max(m_pInfo->m_nView4, 0);
    const int end = std::min(first + m_pInfo->m_nView6, static_cast<int>(ticks.size()));
    const auto yOf = [&](const TIK& tick) {
        return pane.top + static_cast<int>((m_dRangeMax - tick.price) / m_fUnitsPerPixel);
    };
    for (int i = first; i + 1 < end; ++i) {
        const TIK& tick = ticks[static_cast<size_t>(i)];
        const TIK& next = ticks[static_cast<size_t>(i + 1)];
        // The segment takes its colour from the move it shows, from this tick to the next, so the
        // pen changes inside the loop.
        const int entry = next.price > tick.price ? kTickUp : next.price < tick.price ? kTickDown : kTickEqual;
        dc.SelectPen(Pen{PS_SOLID, 1, KelmColour(entry)});
        // Joins the middles of the record columns: a width of 5 puts the point 2 pixels in.
        const int x0 = pane.left + (i - first) * pitch + (width - 1) / 2;
        dc.MoveTo(x0, yOf(tick));
        dc.LineTo(x0 + pitch, yOf(next));
    }
}

// Here the bar's look follows the price move since the previous tick, not the size of the volume:
// hollow for a rise, filled otherwise.
void CHKMiniChart::DrawTickVolume(DeviceContext& dc, const Rect& pane) {
    if (m_dRangeMin == m_dRangeMax || pane.Height() <= 0 || m_fUnitsPerPixel <= 0.0f) return;
    const std::array<ColorRef, kPageColorCount>& page = Colours().m_PageColor;
    const TikSeries& ticks = m_pInfo->m_aTik;
    const int width = static_cast<int>(m_pInfo->m_fView8);
    const int pitch = RecordPitch(*m_pInfo);
    const int first = std::max(m_pInfo->m_nView4, 0);
    const int end = std::min(first + m_pInfo->m_nView6, static_cast<int>(ticks.size()));
    for (int i = first; i < end; ++i) {
        const TIK& tick = ticks[static_cast<size_t>(i)];
        // The first tick of the series is compared with itself and so counts as equal.
        const int32_t before = i > 0 ? ticks[static_cast<size_t>(i - 1)].price : tick.price;
        const size_t entry = tick.price > before   ? kTickVolumeUp
                             : tick.price < before ? kTickVolumeDown
                                                   : kTickVolumeEqual;
        const ColorRef colour = page[entry];
        dc.SelectPen(Pen{PS_SOLID, 1, colour});
        dc.SelectBrush(entry == kTickVolumeUp ? Brush::Hollow() : Brush::Solid(colour));
        const int x = pane.left + (i - first) * pitch;
        const int top =
            std::min(pane.bottom, pane.top + static_cast<int>((m_dRangeMax - TickVolume(tick)) / m_fUnitsPerPixel));
        if (top == pane.bottom) {
            dc.MoveTo(x, top);
            dc.LineTo(x + width, top);
        } else {
            dc.Rectangle(Rect{x, top, x + width, pane.bottom});
        }
    }
}

// Repeats the pane sequence for the index series: visible count, range, axis step, labels, line.
// It overwrites the shared range members, so nothing that needs the panes' range may follow it.
void CHKMiniChart::DrawIndexOverlay(DeviceContext& dc) {
    if (m_aIndexBars.empty()) return;
    const Rect overlay = InImage(m_OverlayPane.m_rcAlloc);
    const int visible = CalcIndexVisibleRange(overlay);
    if (visible <= 0) return;
    CalcIndexRange(m_nIndexFirstVisible, visible, m_dRangeMin, m_dRangeMax);
    if (overlay.Height() < m_nLabelHeight) return;
    const HKAxisStep step = CalcAxisStep(overlay.Height(), m_dRangeMin, m_dRangeMax);
    DrawScaleLabels(dc, overlay, m_OverlayPane.m_nIndexId, step, true);
    if (m_OverlayPane.m_nIndexId == kPricePane)
        DrawPriceLine(dc, overlay, m_aIndexBars, m_nIndexFirstVisible, visible, true);
}

// Writes the index name and value into the chart image itself, so that the caption can change
// without redrawing the chart.
void CHKMiniChart::DrawIndexCaption() {
    if (m_bmpChart.IsNull()) return;
    DeviceContext dc(m_bmpChart);
    dc.SelectFont(Colours().m_KelmFont[kQuoteTextFont]);
    const int left = m_rcPlot.right - 10 * dc.GetTextExtent("M").width;
    // Clears the previous caption first; the image persists between paints and the texts would
    // otherwise pile up.
    dc.FillSolidRect(Rect{left, 20, m_rcPlot.right, 36}, KelmColour(kTimeSharingBack));
    char caption[96];
    if (m_fIndexValue > 0)
        std::snprintf(caption, sizeof caption, "%s:%.2f", m_strIndexName.c_str(), m_fIndexValue);
    else
        std::snprintf(caption, sizeof caption, "%s:", m_strIndexName.c_str());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kRed);
    dc.DrawText(caption, Rect{left, 20, m_rcPlot.right, 39}, kLabelFormat);
}

// Lays the fields out from left to right, with x carrying the right end of the last one drawn. The
// bid bar is drawn only when the code is known and has a stock record.
void CHKMiniChart::DrawHeadInfo(DeviceContext& dc, const Rect& strip) {
    if (m_strCode.empty()) return;
    const CPageColors& colours = Colours();
    dc.SelectFont(colours.m_KelmFont[kQuoteTextFont]);
    dc.SetBkMode(TRANSPARENT);
    int x = strip.left;
    // NOTE: the fields go in their order while each fits whole in the
    // strip: a narrow pane shows the first ones instead of the next one cut
    // (it is also painted at the sizes it passes through while laid out).
    bool room = true;
    const auto field = [&](const char* label, const std::string& value, ColorRef valueColour, bool gapBefore) {
        if (!room) return;
        const std::string title = std::string(label) + ":";
        const int start = x + (gapBefore ? kLabelGap : 0);
        const int titleWidth = dc.GetTextExtent(title).width;
        const int valueWidth = dc.GetTextExtent(value).width;
        if (start + titleWidth + valueWidth > strip.right) {
            // Once one field fails to fit, the later ones are refused as well, even if a shorter
            // one would fit, so the order has no holes.
            room = false;
            return;
        }
        dc.SetTextColor(KelmColour(kHeadTitleText));
        dc.DrawText(title, Rect{start, strip.top, strip.right, strip.bottom}, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        dc.SetTextColor(valueColour);
        dc.DrawText(value, Rect{start + titleWidth, strip.top, strip.right, strip.bottom}, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        x = start + titleWidth + valueWidth;
    };
    const tagALL_CODE_INFO* info = FindCodeInfo(m_strCode);
    if (!info || !info->m_pStock) {
        field(hk_titles::kChartLabels[0], "", KelmColour(kHeadTitleText), false);
        return;
    }
    ColorRef priceColour = colours.m_KelmColor[kNormal];
    if (m_nHeadLayout == 0) {
        // A missing change field counts as 0 when the price colour is chosen.
        const std::optional<std::string> change = info->m_pStock->GetFieldText(20);
        priceColour = MoveColour(colours, 0, change ? HKCellNumber(*change) : 0.0);
    }
    field(hk_titles::kChartLabels[0], m_Quote.lastPrice > 0 ? HKFixedText(m_Quote.lastPrice, 3) : "0", priceColour, false);
    field(hk_titles::kChartLabels[1], HKUnitText(static_cast<double>(m_Quote.volume)), colours.m_KelmColor[kNormal], true);
    field(hk_titles::kChartLabels[2], HKUnitText(static_cast<double>(m_Quote.totalVolume)), KelmColour(kHeadTitleText), true);
    if (m_nHeadLayout == 0)
        field(hk_titles::kChartLabels[3], m_Quote.priceEarnings == 0.0f ? "0" : HKFixedText(m_Quote.priceEarnings, 2),
              KelmColour(kHeadTitleText), true);
    DrawBidRatioBar(dc);
}

void CHKMiniChart::DrawBidRatioBar(DeviceContext& dc) {
    const float ratio = CalcBidRatio(m_strBidVolume, m_strAskVolume);
    // A ratio of 0 is shown as an even split. The green part then ends at 0.5 * 81 + 2 = 42 after
    // cutting; a ratio of 0.25 ends it at 22.
    m_fBidRatio = ratio == 0.0f ? 0.5f : ratio;
    dc.SelectPen(Pen{PS_SOLID, 1, kBlack});
    dc.SelectBrush(Brush::Solid(kWhite));
    dc.Rectangle(Rect{2, 23, 83, 36});
    // NOTE: a ratio of 1 or more stops the green part at the frame.
    const int x = std::min(82, static_cast<int>(m_fBidRatio * 81 + 2));
    dc.FillSolidRect(Rect{3, 24, x, 35}, kGreen);
    if (x < 82) dc.FillSolidRect(Rect{x, 24, 82, 35}, kRed);
}

// Composes everything in an off-screen bitmap and copies it in one go, so half-drawn states never
// reach the window. The background goes first, then the head strip, its texts and the chart image.
void CHKMiniChart::Paint(DeviceContext& dc) {
    const int width = m_nClientWidth, height = m_nClientHeight;
    if (width <= 0 || height <= 0) return;
    Bitmap screen(width, height, kWhite);
    {
        DeviceContext memory(screen);
        memory.FillSolidRect(Rect{0, kButtonBottom, width, height}, Background());
        memory.FillSolidRect(Rect{85, kButtonBottom, width, kHeadBottom}, KelmColour(kHeadStrip));
        // Must precede the copy of m_bmpChart below, since the caption is drawn into that image.
        if (m_nChartMode == kTimeChart) DrawIndexCaption();
        DrawHeadInfo(memory, Rect{85, kButtonBottom, width, kHeadBottom});
        if (!m_bmpChart.IsNull())
            memory.BitBlt(0, kHeadBottom, m_bmpChart.Width(), m_bmpChart.Height(), m_bmpChart, 0, 0, SRCCOPY);
    }
    // The inner block has ended the context on the bitmap by now, so the bitmap is free to serve
    // as the source.
    dc.BitBlt(0, 0, width, height, screen, 0, 0, SRCCOPY);
}
