// A pane's frame scale as its scene lays it out: the grid lines, the scale's
// labels and the zero line.
#include "chart/FramePainters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "chart/ChartFormats.h"
#include "chart/ChartSettings.h"
#include "chart/GridScale.h"
#include "chart/TimeAxis.h"
#include "platform/ui/DrawStateSaver.h"
#include "common/TextTrim.h"
#include "indicators/IndicatorCatalogue.h"

using namespace platform::ui;

// The trade pages take their own dark red before any skin is looked at. Skins without a case fall
// back to g_crChartGrid, and skin 8 is the one whose pen depends on the page.
Pen GridPen(ChartKind chartKind) {
    if (IsTradePage(chartKind)) return Pen{PS_SOLID, 1, Rgb(69, 0, 0)};
    switch (g_nSkinType) {
    case 0:
    case 7: return Pen{PS_DOT, 1, Rgb(192, 192, 192)};
    case 1: return Pen{PS_DOT, 1, Rgb(66, 66, 6)};
    case 8:
        return IsTimeSharingPage(chartKind) ? Pen{PS_SOLID, 1, Rgb(178, 0, 0)} : Pen{PS_DOT, 1, Rgb(66, 66, 6)};
    case 4:
    case 5: return Pen{PS_DOT, 1, Rgb(50, 110, 150)};
    case 3: return Pen{PS_DOT, 1, Rgb(153, 204, 204)};
    default: return Pen{PS_DOT, 1, g_crChartGrid};
    }
}

// Puts pen, font, text colour and transparent background on the context. The scale painters
// measure and draw with whatever is selected there, so a change of font here also changes how many
// labels find room.
void SelectFrameInk(DeviceContext& dc, const CChartPalette& palette, ChartKind chartKind) {
    // A copy, so the palette's own font keeps its height and face.
    Font labelFont = palette.m_lfFonts[FONT_SCALE];
    labelFont.height = -12;
    labelFont.face = "system";
    dc.SelectPen(GridPen(chartKind));
    dc.SelectFont(labelFont);
    dc.SetTextColor(g_nSkinType == 0 || g_nSkinType == 1 ? palette.Color(SLOT_SCALE_TEXT) : g_crScaleText);
    dc.SetBkMode(TRANSPARENT);
}

namespace {

// The unbroken counterpart of GridPen, used for the emphasised lines. It has no case for the trade
// pages, and skins 3, 4 and 5 take g_crChartGrid here instead of their fixed grid colours.
Pen SolidLinePen(ChartKind chartKind) {
    switch (g_nSkinType) {
    case 0:
    case 7: return Pen{PS_SOLID, 1, Rgb(192, 192, 192)};
    case 1: return Pen{PS_SOLID, 1, Rgb(66, 66, 6)};
    case 8:
        return IsTimeSharingPage(chartKind) ? Pen{PS_SOLID, 2, Rgb(178, 0, 0)} : Pen{PS_SOLID, 1, Rgb(66, 66, 6)};
    default: return Pen{PS_SOLID, 1, g_crChartGrid};
    }
}

constexpr ColorRef kTradeLabelColor = Rgb(255, 0, 0);
constexpr ColorRef kCycleTagColor = Rgb(255, 255, 0);

void VerticalLine(DeviceContext& dc, int x, int bottom, int top) {
    dc.MoveTo(x, bottom);
    dc.LineTo(x, top);
}

// Major marks get a solid line two pixels wide, others a dotted one of a single pixel. Position
// and count matter only to skin 8, which overrides the style: of six marks, 0, 2, 4 and the last
// one, 5, are solid, while 1 and 3 are dotted.
Pen TimeSharingGridPen(const TIME_LABEL& label, size_t position, size_t count) {
    const int width = label.major ? 2 : 1;
    int style = label.major ? PS_SOLID : PS_DOT;
    ColorRef color = g_crChartGrid;
    switch (g_nSkinType) {
    case 0:
    case 7: color = Rgb(192, 192, 192); break;
    case 1: color = Rgb(66, 66, 6); break;
    case 3: color = Rgb(153, 204, 204); break;
    case 4:
    case 5: color = Rgb(50, 110, 150); break;
    case 8:
        color = Rgb(178, 0, 0);
        style = position == 0 || position + 1 == count || position % 2 == 0 ? PS_SOLID : PS_DOT;
        break;
    default: break;
    }
    return Pen{style, width, color};
}

// NOTE: where the next axis label may begin: a blank's width after the end
// of the one drawn, so that neighbours ("10", "11") never read as one.
int AxisLabelEnd(DeviceContext& dc, int x, int width) { return x + width + std::max(dc.GetTextExtent(" ").width, 3); }

void HorizontalLine(DeviceContext& dc, int left, int right, int y) {
    dc.MoveTo(left, y);
    dc.LineTo(right, y);
}

void DrawPlaceholderScale(DeviceContext& dc, const PaneFrame& frame, const FrameStyle& style) {
    const Rect& alloc = frame.alloc;
    const Rect& plot = frame.plot;
    const int halfLabel = frame.halfLabel;
    const int height = plot.bottom - plot.top;
    // NOTE: without a label height there is no row to place labels in.
    if (style.axisHeight <= 0 || height < style.axisHeight) return;
    // Estimates how many labels fit with a free row between them, which decides between three and
    // five levels. With labels 16 high, a plot of 200 gives 184 / 16 = 11, then 5 + 1 = 6, lowered
    // to 5: three levels. Five levels need n to reach 10, which happens from a height of 304.
    int n = ((height - style.axisHeight) / style.axisHeight) / 2 + 1;
    if (n == 3 || n == 4) n = 2;
    if (n >= 6 && n <= 9) n = 5;
    const bool timeSharing = IsTimeSharingPage(style.chartKind);
    // The time-sharing pages have the scale at the window's left edge, the others to the right of
    // the plot, beyond the margin kept after the bars.
    const int columnLeft = timeSharing ? 0 : plot.right + style.barsRight;
    const int columnRight = columnLeft + style.scaleWidth;
    if (timeSharing) {
        for (int y : {alloc.top, alloc.bottom, plot.top, plot.bottom}) HorizontalLine(dc, plot.left, plot.right, y);
    }
    const std::vector<int> levels = n > 5 ? std::vector<int>{20, 40, 50, 60, 80} : std::vector<int>{20, 50, 80};
    bool first = true;
    int previousBottom = 0;
    for (int level : levels) {
        // The level is a percentage measured from the top, while the text counts from the bottom:
        // level 20 in a plot of 200 lies 40 pixels down and reads 80.
        const int y = static_cast<int>(level * height / 100.0 + plot.top);
        const Rect label{columnLeft, y - halfLabel, columnRight, y - halfLabel + style.axisHeight};
        // The levels run downwards, so once one label reaches the bottom the remaining ones would
        // too.
        if (label.bottom >= plot.bottom) break;
        // Asks for a whole free row between labels. In a plot 100 high starting at 0, with labels
        // 16 high and a half label of 8, level 20 takes 12 to 28. Level 50 starts at 42, short of
        // 44, and is skipped; level 80 starts at 72 and is drawn.
        if (!first && label.top < previousBottom + style.axisHeight) continue;
        first = false;
        previousBottom = label.bottom;
        if (style.showGrid) HorizontalLine(dc, plot.left, plot.right, (label.top + label.bottom) / 2 - 1);
        dc.DrawText(" " + std::to_string(100 - level), label, 0);
    }
}

// Draws the fixed levels 100, 80, 50, 20 and 0 at their place in the pane's value range. With a
// maximum of 100, 0.5 per pixel and a plot top of 10, level 80 lies at 20 / 0.5 + 10 = 50.
// Positions past the plot's bottom are held at the bottom.
void DrawOscillatorLevels(DeviceContext& dc, const PaneScene& scene, const FrameStyle& style) {
    const PaneGeometry& pane = scene.geometry;
    const Rect& plot = scene.frame.plot;
    const int halfLabel = scene.frame.halfLabel;
    // NOTE: a flat range has no scale to place the levels with.
    if (pane.valuePerPixel == 0.0f) return;
    const ChartKind type = style.chartKind;
    constexpr int kLevels[] = {100, 80, 50, 20, 0};
    std::vector<int> ys;
    for (int level : kLevels)
        ys.push_back(std::min(static_cast<int>(static_cast<float>(pane.maximum - level) / pane.valuePerPixel + plot.top), plot.bottom));
    const std::vector<bool> labelled = LabelsWithRoom(ys, dc.GetTextExtent("0").height);
    for (size_t at = 0; at < ys.size(); ++at) {
        const int level = kLevels[at];
        const int y = ys[at];
        if (style.showGrid) HorizontalLine(dc, plot.left, plot.right, y);
        // The grid line is already drawn, so a level without room loses only its text.
        if (!labelled[at]) continue;
        const std::string text = " " + std::string(TrimRight(FormatText(DecimalFormat(0).c_str(), static_cast<double>(level)), kTrimLineBlanks));
        Rect left{0, y - halfLabel, style.scaleWidth, y + style.axisHeight};
        // Page type 26 has its scale on the right, as the trade pages do.
        Rect label = type == ChartKind::TQDay || IsTradePage(type) ? Rect{plot.right + style.barsRight, y - halfLabel,
                                                            plot.right + style.barsRight + style.scaleWidth - 5,
                                                            y + style.axisHeight}
                                                     : left;
        // The trade pages write the level twice, in the right column and in the left one, so both
        // rectangles have to move together when the lowest label is raised.
        if (IsTradePage(type)) {
            if (level == 0 && y + style.axisHeight + halfLabel >= plot.bottom) {
                label = label.Offset(0, -halfLabel);
                left = left.Offset(0, -halfLabel);
            }
            dc.DrawText(text, label, DT_SINGLELINE);
            dc.DrawText(text, left, DT_SINGLELINE | DT_RIGHT);
        } else {
            dc.DrawText(text, label, type == ChartKind::TQTimeSharing ? DT_CENTER : DT_SINGLELINE | DT_RIGHT);
        }
    }
}

void DrawValueLabels(DeviceContext& dc, const PaneScene& scene, const FrameStyle& style) {
    const PaneGeometry& pane = scene.geometry;
    const PaneFrame& frame = scene.frame;
    const Rect& plot = frame.plot;
    const int id = frame.id;
    const int count = frame.count;
    const int64_t step = frame.step;
    const int halfLabel = frame.halfLabel;
    const ChartKind type = style.chartKind;
    const int decimals = frame.labelDecimals;
    const double divisor = frame.divisor;
    int labelLeft = 0;
    int labelRight = style.scaleWidth;
    if (id == INDICATOR_PRICE_AVERAGES) {
        labelLeft = plot.right + style.barsRight;
        labelRight = labelLeft + style.scaleWidth;
    } else if (type == ChartKind::TQDay || IsTradePage(type)) {
        labelLeft = plot.right + style.barsRight;
        labelRight = labelLeft + style.scaleWidth - 5;
    }
    // Compared with the shown value as it comes, without a division by the divisor, unlike the
    // intraday reference below.
    const double priceReference = frame.priceReference;
    // NOTE: the reference price is in raw units; the percentage compares it
    // with the shown value, so it is scaled the same way first.
    const double intradayReference = frame.reference > 0 ? frame.reference / divisor : 0;
    const Pen gridPen = GridPen(type);
    const Pen solidPen = SolidLinePen(type);
    // SetTextColor returns the colour it replaces, so setting 0 and putting the result back is a
    // way to read the current ink.
    const ColorRef labelColor = dc.SetTextColor(0);
    dc.SetTextColor(labelColor);
    bool zeroLabel = false;
    // NOTE: a step of 0 (a range too small for the centred grid) draws no labels.
    const int lines = step > 0 && pane.valuePerPixel != 0.0f ? count : -1;
    const auto gridY = [&](int i) {
        return std::min(plot.top + static_cast<int>(static_cast<double>(i) * static_cast<double>(step) / pane.valuePerPixel),
                        plot.bottom);
    };
    std::vector<int> ys;
    for (int i = 0; i <= lines; ++i) ys.push_back(gridY(i));
    // A short pane keeps its grid and draws only the labels it has room for.
    const std::vector<bool> labelled = LabelsWithRoom(ys, dc.GetTextExtent("0").height);
    for (int i = 0; i <= lines; ++i) {
        const double value = pane.maximum / divisor - static_cast<double>(i) * static_cast<double>(step) / divisor;
        const int y = ys[static_cast<size_t>(i)];
        std::string text;
        std::string percent;
        // Volumes and amounts are shown as whole numbers; the cast drops any fraction.
        if (id == INDICATOR_VOL || id == INDICATOR_CASH || id == INDICATOR_TIK_VOLUME) {
            text = " " + std::to_string(static_cast<int64_t>(value));
        } else if (id == INDICATOR_PRICE_AVERAGES) {
            text = std::string(TrimRight(FormatText(WideDecimalFormat(decimals).c_str(), value), kTrimLineBlanks));
            // This share has no sign, since the label's colour tells rise from fall: against a
            // reference of 10.00, a value of 9.80 gives 2.00%. The INDICATOR_MA branch below keeps
            // the sign and gives -2.00%. A reference of zero or less yields 0 in both, which
            // avoids the division.
            const double share =
                intradayReference > 0 ? std::fabs(value - intradayReference) / intradayReference * 100 : 0;
            percent = std::string(TrimRight(FormatText((decimals == 0 ? std::string("%-5.2f") : WideDecimalFormat(decimals)).c_str(),
                                           share), kTrimLineBlanks)) + "%";
        } else {
            text = " " + std::string(TrimRight(FormatText(DecimalFormat(decimals).c_str(), value), kTrimLineBlanks));
            if (id == INDICATOR_MA && type != ChartKind::TQTimeSharing) {
                const double share = priceReference > 0 ? (value - priceReference) / priceReference * 100 : 0;
                percent = FormatText((decimals == 0 ? std::string("%.2f") : DecimalFormat(decimals)).c_str(), share) + "%";
            }
        }
        const bool withLabel = labelled[static_cast<size_t>(i)];
        // Records that the zero line below needs no text of its own. The volume and amount panes
        // set it whatever their values are.
        if (value == 0 || id == INDICATOR_VOL || id == INDICATOR_CASH || id == INDICATOR_TIK_VOLUME) zeroLabel = true;

        if (style.showGrid) {
            bool solid = false;
            int lineY = y;
            if (id == INDICATOR_PRICE_AVERAGES) {
                solid = i == count / 2 || i == count;
                if (i == count) lineY = plot.bottom;
            } else {
                solid = i == count && !IsTradePage(type);
            }
            dc.SelectPen(solid ? solidPen : gridPen);
            HorizontalLine(dc, plot.left, plot.right, lineY);
            // The grid pen is put back after each line, so a solid pen does not stay selected for
            // the zero line drawn after the loop.
            dc.SelectPen(gridPen);
        }
        if (!withLabel) continue;

        Rect label{labelLeft, y - halfLabel, labelRight, y + style.axisHeight};
        Rect left{0, y - halfLabel, style.scaleWidth, y + style.axisHeight};
        if (id == INDICATOR_PRICE_AVERAGES) {
            const int slot = i < count / 2 ? SLOT_RISE : i == count / 2 ? SLOT_FLAT : SLOT_FALL;
            dc.SetTextColor(style.palette.Color(slot));
            dc.DrawText(text, label, type == ChartKind::TQTimeSharing ? DT_VCENTER : DT_SINGLELINE | DT_VCENTER);
            if (IsTradePage(type)) {
                dc.DrawText(percent, left, DT_SINGLELINE);
                dc.DrawText(percent, left.Offset(0, -halfLabel), DT_SINGLELINE | DT_RIGHT);
            } else {
                dc.DrawText(percent, left, type == ChartKind::TQTimeSharing ? DT_VCENTER | DT_RIGHT : DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
            }
            continue;
        }
        dc.SetTextColor(labelColor);
        if (IsTimeSharingPage(type) && id == INDICATOR_VOL) dc.SetTextColor(Rgb(255, 255, 0));
        if (IsTimeSharingPage(type) && id == INDICATOR_MACD) dc.SetTextColor(Rgb(255, 0, 0));
        if (IsTradePage(type)) {
            // The last label would hang over the bottom edge, so on the trade pages it moves up by
            // half a label.
            if (i == count) {
                label = label.Offset(0, -halfLabel);
                left = left.Offset(0, -halfLabel);
            }
            dc.DrawText(text, label, DT_SINGLELINE);
            // The percentage of INDICATOR_MA appears only here, in the left column of the trade
            // pages; other pages show just the value.
            dc.DrawText(id == INDICATOR_MA ? percent : text, left, DT_SINGLELINE | DT_RIGHT);
        } else {
            dc.DrawText(text, label, type == ChartKind::TQTimeSharing ? DT_RIGHT : DT_SINGLELINE | DT_CENTER | DT_RIGHT);
        }
    }
    // The loop may leave a rise, fall or pane colour selected; the zero label and the caller get
    // the original ink back.
    dc.SetTextColor(labelColor);

    // Adds a zero line for indicators that can go below zero, when the range reaches down to it.
    // With a maximum of 30, 0.5 per pixel and a plot top of 20, it lies at y 80. The test of
    // valuePerPixel guards the division.
    if (IsSignedIndicator(id) && pane.minimum <= 0 && pane.valuePerPixel != 0.0f) {
        const int zeroY = std::min(static_cast<int>(static_cast<float>(pane.maximum / pane.valuePerPixel) + plot.top),
                                   plot.bottom);
        HorizontalLine(dc, plot.left, plot.right, zeroY);
        if (!zeroLabel && !IsTradePage(type)) {
            const std::string text = " " + std::string(TrimRight(FormatText(DecimalFormat(decimals).c_str(), 0.0), kTrimLineBlanks));
            const Rect label{labelLeft, zeroY - halfLabel, labelRight, zeroY + style.axisHeight};
            const uint32_t format = type == ChartKind::TQTimeSharing ? DT_CENTER
                                    : type == ChartKind::TQDay ? DT_SINGLELINE | DT_CENTER | DT_RIGHT
                                                 : DT_SINGLELINE | DT_CENTER;
            dc.DrawText(text, label, format);
        }
    }
}

}  // namespace

void PaintFrameScale(DeviceContext& dc, const PaneScene& scene, const FrameStyle& style) {
    switch (scene.frame.kind) {
    case PaneFrameKind::Placeholder: DrawPlaceholderScale(dc, scene.frame, style); break;
    case PaneFrameKind::Oscillator: DrawOscillatorLevels(dc, scene, style); break;
    case PaneFrameKind::Values: DrawValueLabels(dc, scene, style); break;
    default: break;
    }
}

// Draws the date or time marks under the bars and returns false, with nothing drawn, when there
// are no labels. A mark's line and its text are separate: a text that would run into the previous
// one is left out, but its line stays.
bool DrawKLineAxis(DeviceContext& dc, const Rect& area, const PaneGeometry& pane, const AxisInput& input) {
    const std::vector<AxisLabel> labels =
        KLineAxisLabels(input.cycle, input.bars, input.ticks, pane.pitch.firstBar, pane.barsOnScreen);
    if (labels.empty()) return false;
    const bool tradePage = IsTradePage(input.chartKind);
    // Far enough to the left that the first label is drawn even when it starts slightly outside
    // the area.
    int writtenEnd = -100;
    for (size_t k = 0; k < labels.size(); ++k) {
        const int screenX =
            area.left + AxisOffsetX(pane.pitch.width, pane.pitch.gap, labels[k].bar - pane.pitch.firstBar, input.barsLeft);
        const int lineOffset = AxisLineOffset(pane.pitch.width, screenX);
        const std::string text = std::to_string(labels[k].unit);
        const Size extent = dc.GetTextExtent(text);
        // A trade page gets one red line, at the first label, reaching down through the label row,
        // with the cycle's tag in the margin to the left. The saver restores pen and text colour
        // when the block ends, so the label after it is unaffected.
        if (input.showGrid && tradePage && k == 0) {
            DrawStateSaver tag(dc);
            dc.SelectPen(Pen{PS_SOLID, 1, Rgb(255, 0, 0)});
            VerticalLine(dc, screenX - 1, area.bottom + extent.height, area.top);
            dc.SetTextColor(kCycleTagColor);
            dc.DrawText(CycleTag(input.cycle), Rect{0, area.bottom, area.left, area.bottom + extent.height},
                        DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        } else if (input.showGrid && !tradePage) {
            VerticalLine(dc, screenX + lineOffset, area.bottom - 6, area.top + input.gridTopOffset);
        }
        // The first text starts at its bar and extends to the right; the others are centred on
        // their line. With the line at 202 and a text 14 wide, it starts at 195.
        const int x = k == 0 ? screenX - 1 : screenX + lineOffset - extent.width / 2;
        if (x < writtenEnd) continue;
        DrawStateSaver label(dc);
        if (tradePage) dc.SetTextColor(kTradeLabelColor);
        dc.TextOut(x, area.bottom, text);
        // Moves on only for a text really drawn, so a skipped label takes no room from the next. A
        // text at 195 that is 14 wide, with a blank of 4, lets the next begin at 213.
        writtenEnd = AxisLabelEnd(dc, x, extent.width);
    }
    return true;
}

// Draws the session's time marks through the price plot and, in a layout of exactly three panes,
// through the two panes below it. Returns false when there are no time labels. The label's text
// follows its line, so it moves along when the last mark is shifted.
bool DrawTimeSharingAxis(DeviceContext& dc, const Rect& area, const Rect& pricePlot, const PaneGeometry& pane,
                         const AxisInput& input) {
    if (input.timeLabels.empty()) return false;
    const size_t count = input.timeLabels.size();
    const bool threePanes = input.panes && input.panes->size() == 3;
    int writtenEnd = -100;
    for (size_t k = 0; k < count; ++k) {
        const TIME_LABEL& label = input.timeLabels[k];
        const int screenX = area.left + AxisOffsetX(pane.pitch.width, pane.pitch.gap, label.slot, input.barsLeft);
        int lineOffset = AxisLineOffset(pane.pitch.width, screenX);
        const std::string text = FormatTimeLabel(label);
        const Size extent = dc.GetTextExtent(text);
        if (input.showGrid) {
            // The day's last mark keeps clear of the right edge, wherever its slot is.
            if (k + 1 == count) lineOffset = area.right - 10 - screenX;
            DrawStateSaver line(dc);
            dc.SelectPen(TimeSharingGridPen(label, k, count));
            const int x = screenX + lineOffset;
            VerticalLine(dc, x, pricePlot.bottom, pricePlot.top);
            // The lower plots get their own segments, which leaves the gaps between the panes
            // free. Only the first and last marks run unbroken from the lowest plot to the top of
            // the price plot. Inside the loop, pane is an index that hides the parameter of the
            // same name.
            if (threePanes) {
                for (size_t pane = 1; pane < 3; ++pane) {
                    const PANE_RECT& plot = (*input.panes)[pane].m_rcPlot;
                    VerticalLine(dc, x, plot.bottom, plot.top);
                }
                if (k == 0 || k + 1 == count) VerticalLine(dc, x, (*input.panes)[2].m_rcPlot.bottom, pricePlot.top);
            }
        }
        const int x = screenX + lineOffset - extent.width / 2;
        // A label whose textFlag is not 1 has only its line, and it does not move writtenEnd.
        if (label.textFlag != 1 || x < writtenEnd) continue;
        dc.TextOut(x, area.bottom, text);
        writtenEnd = AxisLabelEnd(dc, x, extent.width);
    }
    return true;
}

// Pads both parts to two digits, so 9 and 5 give "09:05". The snprintf call is bounded by the
// buffer size and cuts a longer result short.
std::string FormatTimeLabel(const TIME_LABEL& label) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", label.hour, label.minute);
    return text;
}
