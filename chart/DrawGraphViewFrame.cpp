// A pane's frame: how many bars it shows and how wide, its plotting
// rectangle, its value range rounded to whole grid steps, and the grid
// lines, price-scale labels and zero line drawn into the pane buffer.
#include <algorithm>
#include <cmath>

#include "chart/BarLayout.h"
#include "chart/ChartFormats.h"
#include "chart/ChartLayout.h"
#include "chart/ChartSettings.h"
#include "chart/DrawGraphView.h"
#include "chart/PageViewType.h"
#include "platform/ui/DrawStateSaver.h"
#include "chart/GridScale.h"
#include "chart/PaneRange.h"
#include "common/TextTrim.h"
#include "indicators/IndicatorCatalogue.h"
#include "market/GB_ControlData.h"

using namespace platform::ui;

namespace {

Rect ToRect(const PANE_RECT& rect) { return Rect{rect.left, rect.top, rect.right, rect.bottom}; }

Pen GridPen(int pageViewType) {
    if (IsTradePage(pageViewType) || pageViewType == PageViewType::TQRoot) return Pen{PS_SOLID, 1, Rgb(69, 0, 0)};
    switch (g_nSkinType) {
    case 0:
    case 7: return Pen{PS_DOT, 1, Rgb(192, 192, 192)};
    case 1: return Pen{PS_DOT, 1, Rgb(66, 66, 6)};
    case 8:
        return IsTimeSharingPage(pageViewType) ? Pen{PS_SOLID, 1, Rgb(178, 0, 0)} : Pen{PS_DOT, 1, Rgb(66, 66, 6)};
    case 4:
    case 5: return Pen{PS_DOT, 1, Rgb(50, 110, 150)};
    case 3: return Pen{PS_DOT, 1, Rgb(153, 204, 204)};
    default: return Pen{PS_DOT, 1, g_crChartGrid};
    }
}

Pen SolidLinePen(int pageViewType) {
    switch (g_nSkinType) {
    case 0:
    case 7: return Pen{PS_SOLID, 1, Rgb(192, 192, 192)};
    case 1: return Pen{PS_SOLID, 1, Rgb(66, 66, 6)};
    case 8:
        return IsTimeSharingPage(pageViewType) ? Pen{PS_SOLID, 2, Rgb(178, 0, 0)} : Pen{PS_SOLID, 1, Rgb(66, 66, 6)};
    default: return Pen{PS_SOLID, 1, g_crChartGrid};
    }
}

// Puts back the pen and font a frame selected, on every way out.

void HorizontalLine(DeviceContext& dc, int left, int right, int y) {
    dc.MoveTo(left, y);
    dc.LineTo(right, y);
}

}  // namespace

BarLayoutInput CDrawGraphView::LayoutInputOf(Rect rc, int barsOnScreen) const {
    BarLayoutInput input;
    input.rect = rc;
    input.total = CurrentSeriesCount();
    input.pageViewType = PageViewType();
    input.panMode = m_nPanMode;
    input.scaleWidth = m_nScaleWidth;
    input.barsLeft = m_nBarsLeft;
    input.barsRight = m_nBarsRight;
    if (IsTimeSharingPage(input.pageViewType) && m_pCode) {
        const std::string code = m_pCode->substr(0, 6);
        input.daySlots = GetDaySlotCount(code);
        input.sessionOpenBar = SessionOpenBar(code, barsOnScreen);
    }
    return input;
}

int CDrawGraphView::CalcBarLayout(Rect rc, int requested) {
    if (!IsBound()) return 0;
    BarLayoutInput input = LayoutInputOf(rc, *m_pBarsOnScreen);
    input.requested = requested;
    BarLayoutState state{*m_pFirstBar, *m_pBarsOnScreen, *m_pBarWidth, *m_pBarGap};
    const int result = ::CalcBarLayout(input, state);
    *m_pFirstBar = state.firstBar;
    *m_pBarsOnScreen = state.barsOnScreen;
    *m_pBarWidth = state.barWidth;
    *m_pBarGap = state.barGap;
    return result;
}

int CDrawGraphView::CalcBarsToFit(Rect rc) {
    if (!IsBound()) return 0;
    BarLayoutState state{*m_pFirstBar, *m_pBarsOnScreen, *m_pBarWidth, *m_pBarGap};
    const int result = ::CalcBarsToFit(LayoutInputOf(rc, *m_pBarsOnScreen), state);
    *m_pFirstBar = state.firstBar;
    return result;
}

bool CDrawGraphView::LayOutBars(const Rect& rcAlloc) {
    BarLayoutState window{*m_pFirstBar, *m_pBarsOnScreen, *m_pBarWidth, *m_pBarGap};
    const bool laid = ::LayOutBars(LayoutInputOf(rcAlloc, *m_pBarsOnScreen), rcAlloc, g_bManualDisplayCount, window);
    *m_pFirstBar = window.firstBar;
    *m_pBarsOnScreen = window.barsOnScreen;
    *m_pBarWidth = window.barWidth;
    *m_pBarGap = window.barGap;
    return laid;
}

// NOTE: the visible window as the next composition will place it, pane by
// pane as the panes are drawn, so that a merged update that is not composed
// yet leaves the window where its composition will show it.
void CDrawGraphView::PlaceVisibleBars() {
    if (!IsBound() || !m_pPanes) return;
    const bool hasData = *m_pCycle != DATATYPE_TICK ? m_pBars != nullptr : m_pTicks != nullptr;
    if (!hasData) return;
    for (const PANE& pane : *m_pPanes) {
        if (m_pBarsOnScreen && m_pDisplayCount) *m_pBarsOnScreen = *m_pDisplayCount;
        if (LayOutBars(ToRect(pane.m_rcAlloc)) && *m_pBarsOnScreen <= 0) *m_pBarsOnScreen = 0;
    }
}

Rect PaneFrame::Result() const {
    switch (kind) {
    case PaneFrameKind::Unlaid:
    case PaneFrameKind::Unlisted:
    case PaneFrameKind::Unreferenced: return Rect{};
    default: return clientPlot;
    }
}

void CDrawGraphView::PaintPaneFrame(DeviceContext& dc, const PaneScene& scene, FramePart part) {
    const PaneFrame& frame = scene.frame;
    if (frame.kind == PaneFrameKind::Unlaid) return;
    const int type = PageViewType();
    Font labelFont = m_pPalette->m_lfFonts[FONT_SCALE];
    labelFont.height = -12;
    labelFont.face = "system";
    DrawStateSaver saved(dc);
    dc.SelectPen(GridPen(type));
    dc.SelectFont(labelFont);
    dc.SetTextColor(g_nSkinType == 0 || g_nSkinType == 1 ? m_pPalette->Color(SLOT_SCALE_TEXT) : g_crScaleText);
    dc.SetBkMode(TRANSPARENT);
    // NOTE: the axis puts back what it selects, so the scale starts alike
    // with the axis drawn before it or not.
    if (part == FramePart::Axis) {
        if (frame.pricePane) DrawTimeAxis(dc, frame.axisPlot, scene.geometry);
        return;
    }
    switch (frame.kind) {
    case PaneFrameKind::Placeholder: DrawPlaceholderScale(dc, frame); break;
    case PaneFrameKind::Oscillator: DrawOscillatorLevels(dc, scene); break;
    case PaneFrameKind::Values: DrawValueLabels(dc, scene); break;
    default: break;
    }
}

void CDrawGraphView::DrawPlaceholderScale(DeviceContext& dc, const PaneFrame& frame) {
    const Rect& alloc = frame.alloc;
    const Rect& plot = frame.plot;
    const int halfLabel = frame.halfLabel;
    const int height = plot.bottom - plot.top;
    // NOTE: without a label height there is no row to place labels in.
    if (m_nAxisHeight <= 0 || height < m_nAxisHeight) return;
    int n = ((height - m_nAxisHeight) / m_nAxisHeight) / 2 + 1;
    if (n == 3 || n == 4) n = 2;
    if (n >= 6 && n <= 9) n = 5;
    const bool timeSharing = IsTimeSharingPage(PageViewType());
    const int columnLeft = timeSharing ? 0 : plot.right + m_nBarsRight;
    const int columnRight = columnLeft + m_nScaleWidth;
    if (timeSharing) {
        for (int y : {alloc.top, alloc.bottom, plot.top, plot.bottom}) HorizontalLine(dc, plot.left, plot.right, y);
    }
    const std::vector<int> levels = n > 5 ? std::vector<int>{20, 40, 50, 60, 80} : std::vector<int>{20, 50, 80};
    bool first = true;
    int previousBottom = 0;
    for (int level : levels) {
        const int y = static_cast<int>(level * height / 100.0 + plot.top);
        const Rect label{columnLeft, y - halfLabel, columnRight, y - halfLabel + m_nAxisHeight};
        if (label.bottom >= plot.bottom) break;
        if (!first && label.top < previousBottom + m_nAxisHeight) continue;
        first = false;
        previousBottom = label.bottom;
        if (m_bShowGrid) HorizontalLine(dc, plot.left, plot.right, (label.top + label.bottom) / 2 - 1);
        dc.DrawText(" " + std::to_string(100 - level), label, 0);
    }
}

void CDrawGraphView::DrawOscillatorLevels(DeviceContext& dc, const PaneScene& scene) {
    const PaneGeometry& pane = scene.geometry;
    const Rect& plot = scene.frame.plot;
    const int halfLabel = scene.frame.halfLabel;
    // NOTE: a flat range has no scale to place the levels with.
    if (pane.valuePerPixel == 0.0f) return;
    const int type = PageViewType();
    constexpr int kLevels[] = {100, 80, 50, 20, 0};
    std::vector<int> ys;
    for (int level : kLevels)
        ys.push_back(std::min(static_cast<int>(static_cast<float>(pane.maximum - level) / pane.valuePerPixel + plot.top), plot.bottom));
    const std::vector<bool> labelled = LabelsWithRoom(ys, dc.GetTextExtent("0").height);
    for (size_t at = 0; at < ys.size(); ++at) {
        const int level = kLevels[at];
        const int y = ys[at];
        if (m_bShowGrid) HorizontalLine(dc, plot.left, plot.right, y);
        if (!labelled[at]) continue;
        const std::string text = " " + std::string(TrimRight(FormatText(DecimalFormat(0).c_str(), static_cast<double>(level)), kTrimLineBlanks));
        Rect left{0, y - halfLabel, m_nScaleWidth, y + m_nAxisHeight};
        // Page type 26 has its scale on the right, as the trade pages do.
        Rect label = type == PageViewType::TQDayChart || IsTradePage(type) ? Rect{plot.right + m_nBarsRight, y - halfLabel,
                                                            plot.right + m_nBarsRight + m_nScaleWidth - 5,
                                                            y + m_nAxisHeight}
                                                     : left;
        if (IsTradePage(type)) {
            if (level == 0 && y + m_nAxisHeight + halfLabel >= plot.bottom) {
                label = label.Offset(0, -halfLabel);
                left = left.Offset(0, -halfLabel);
            }
            dc.DrawText(text, label, DT_SINGLELINE);
            dc.DrawText(text, left, DT_SINGLELINE | DT_RIGHT);
        } else {
            dc.DrawText(text, label, type == PageViewType::TQTimeSharingChart ? DT_CENTER : DT_SINGLELINE | DT_RIGHT);
        }
    }
}

void CDrawGraphView::DrawValueLabels(DeviceContext& dc, const PaneScene& scene) {
    const PaneGeometry& pane = scene.geometry;
    const PaneFrame& frame = scene.frame;
    const Rect& plot = frame.plot;
    const int id = frame.id;
    const int count = frame.count;
    const int64_t step = frame.step;
    const int halfLabel = frame.halfLabel;
    const int type = PageViewType();
    const int decimals = frame.labelDecimals;
    const double divisor = frame.divisor;
    int labelLeft = 0;
    int labelRight = m_nScaleWidth;
    if (id == INDICATOR_PRICE_AVERAGES) {
        labelLeft = plot.right + m_nBarsRight;
        labelRight = labelLeft + m_nScaleWidth;
    } else if (type == PageViewType::TQDayChart || IsTradePage(type)) {
        labelLeft = plot.right + m_nBarsRight;
        labelRight = labelLeft + m_nScaleWidth - 5;
    }
    const double priceReference = frame.priceReference;
    // NOTE: the reference price is in raw units; the percentage compares it
    // with the shown value, so it is scaled the same way first.
    const double intradayReference = frame.reference > 0 ? frame.reference / divisor : 0;
    const Pen gridPen = GridPen(type);
    const Pen solidPen = SolidLinePen(type);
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
        if (id == INDICATOR_VOL || id == INDICATOR_CASH || id == INDICATOR_TIK_VOLUME) {
            text = " " + std::to_string(static_cast<int64_t>(value));
        } else if (id == INDICATOR_PRICE_AVERAGES) {
            text = std::string(TrimRight(FormatText(WideDecimalFormat(decimals).c_str(), value), kTrimLineBlanks));
            const double share =
                intradayReference > 0 ? std::fabs(value - intradayReference) / intradayReference * 100 : 0;
            percent = std::string(TrimRight(FormatText((decimals == 0 ? std::string("%-5.2f") : WideDecimalFormat(decimals)).c_str(),
                                           share), kTrimLineBlanks)) + "%";
        } else {
            text = " " + std::string(TrimRight(FormatText(DecimalFormat(decimals).c_str(), value), kTrimLineBlanks));
            if (id == INDICATOR_MA && type != PageViewType::TQTimeSharingChart) {
                const double share = priceReference > 0 ? (value - priceReference) / priceReference * 100 : 0;
                percent = FormatText((decimals == 0 ? std::string("%.2f") : DecimalFormat(decimals)).c_str(), share) + "%";
            }
        }
        const bool withLabel = labelled[static_cast<size_t>(i)];
        if (value == 0 || id == INDICATOR_VOL || id == INDICATOR_CASH || id == INDICATOR_TIK_VOLUME) zeroLabel = true;

        if (m_bShowGrid) {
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
            dc.SelectPen(gridPen);
        }
        if (!withLabel) continue;

        Rect label{labelLeft, y - halfLabel, labelRight, y + m_nAxisHeight};
        Rect left{0, y - halfLabel, m_nScaleWidth, y + m_nAxisHeight};
        if (id == INDICATOR_PRICE_AVERAGES) {
            const int slot = i < count / 2 ? SLOT_RISE : i == count / 2 ? SLOT_FLAT : SLOT_FALL;
            dc.SetTextColor(m_pPalette->Color(slot));
            dc.DrawText(text, label, type == PageViewType::TQTimeSharingChart ? DT_VCENTER : DT_SINGLELINE | DT_VCENTER);
            if (IsTradePage(type)) {
                dc.DrawText(percent, left, DT_SINGLELINE);
                dc.DrawText(percent, left.Offset(0, -halfLabel), DT_SINGLELINE | DT_RIGHT);
            } else {
                dc.DrawText(percent, left, type == PageViewType::TQTimeSharingChart ? DT_VCENTER | DT_RIGHT : DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
            }
            continue;
        }
        dc.SetTextColor(labelColor);
        if (IsTimeSharingPage(type) && id == INDICATOR_VOL) dc.SetTextColor(Rgb(255, 255, 0));
        if (IsTimeSharingPage(type) && id == INDICATOR_MACD) dc.SetTextColor(Rgb(255, 0, 0));
        if (IsTradePage(type)) {
            if (i == count) {
                label = label.Offset(0, -halfLabel);
                left = left.Offset(0, -halfLabel);
            }
            dc.DrawText(text, label, DT_SINGLELINE);
            dc.DrawText(id == INDICATOR_MA ? percent : text, left, DT_SINGLELINE | DT_RIGHT);
        } else {
            dc.DrawText(text, label, type == PageViewType::TQTimeSharingChart ? DT_RIGHT : DT_SINGLELINE | DT_CENTER | DT_RIGHT);
        }
    }
    dc.SetTextColor(labelColor);

    if (IsSignedIndicator(id) && pane.minimum <= 0 && pane.valuePerPixel != 0.0f) {
        const int zeroY = std::min(static_cast<int>(static_cast<float>(pane.maximum / pane.valuePerPixel) + plot.top),
                                   plot.bottom);
        HorizontalLine(dc, plot.left, plot.right, zeroY);
        if (!zeroLabel && !IsTradePage(type)) {
            const std::string text = " " + std::string(TrimRight(FormatText(DecimalFormat(decimals).c_str(), 0.0), kTrimLineBlanks));
            const Rect label{labelLeft, zeroY - halfLabel, labelRight, zeroY + m_nAxisHeight};
            const uint32_t format = type == PageViewType::TQTimeSharingChart ? DT_CENTER
                                    : type == PageViewType::TQDayChart ? DT_SINGLELINE | DT_CENTER | DT_RIGHT
                                                 : DT_SINGLELINE | DT_CENTER;
            dc.DrawText(text, label, format);
        }
    }
}
