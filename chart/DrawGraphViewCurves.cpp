// The indicator painters: each draws its indicator's results as curves,
// columns, sticks, markers or boxes into the pane buffer, with the working
// pane's range, and leaves the context's selections as it found them.
#include <algorithm>
#include <cmath>

#include "chart/BarGeometry.h"
#include "chart/ChartSettings.h"
#include "chart/DrawGraphView.h"
#include "chart/IndicatorPainters.h"
#include "indicators/IndicatorCatalogue.h"
#include "market/GB_ControlData.h"
#include "platform/ui/DrawStateSaver.h"
#include "platform/ui/NumberedBitmap.h"

using namespace platform::ui;

namespace {

constexpr ColorRef kBelowAverage = Rgb(3, 84, 214);
constexpr ColorRef kAboveAverage = Rgb(255, 216, 0);

}  // namespace

Rect CDrawGraphView::ShiftedPane(Point origin) const { return m_pane.rect.Offset(-origin.x, -origin.y); }

float CDrawGraphView::OwnScale(const Rect& pane) const {
    return static_cast<float>(m_pane.maximum - m_pane.minimum) / static_cast<float>(pane.Height());
}

ColorRef CDrawGraphView::LineColor(int slot, bool honoursPrint) const {
    return honoursPrint && m_bPrintBlack ? Rgb(0, 0, 0) : m_pPalette->Color(slot);
}

PaneGeometry CDrawGraphView::PaneIn(Point origin) const {
    PaneGeometry pane = m_pane;
    pane.rect = ShiftedPane(origin);
    if (m_pFirstBar && m_pBarWidth && m_pBarGap && m_pBarsOnScreen) {
        pane.pitch = BarPitch{*m_pFirstBar, *m_pBarWidth, *m_pBarGap, pane.rect.left};
        pane.barsOnScreen = *m_pBarsOnScreen;
    }
    return pane;
}

PaneInk CDrawGraphView::Ink() const { return PaneInk{*m_pPalette, m_bPrintBlack != 0}; }

void CDrawGraphView::PaintIndicator(DeviceContext& dc, Point origin, const IndicatorTraits& row, const void* block) {
    if (row.paint == IndicatorPaint::PricePane) return DrawPricePane(dc, origin);
    const PaneGeometry pane = PaneIn(origin);
    if (DrawsBarsFirst(row)) {
        if (pane.rect.IsEmpty() || pane.Flat()) return;
        DrawKLineBars(dc, origin, g_nBarStyle == 1 ? 1 : 0);
    }
    PaintIndicatorLines(dc, pane, row, block, m_pBars, Ink());
}

void CDrawGraphView::DrawPricePane(DeviceContext& dc, Point origin) {
    if (m_bShowMA) DrawMainMA(dc, m_pane.rect.Offset(-origin.x, -origin.y));
    if (g_nBarStyle == 0 || g_nBarStyle == 1) return DrawKLineBars(dc, origin, g_nBarStyle);
    // The other bar styles draw another row's picture in place of the bars.
    constexpr int kStyleRows[] = {INDICATOR_TOWER, INDICATOR_OPEN_CLOSE};
    if (g_nBarStyle < 2 || g_nBarStyle >= 2 + static_cast<int>(std::size(kStyleRows))) return;
    const IndicatorTraits& row = *TraitsOf(kStyleRows[g_nBarStyle - 2]);
    CDrawViewInfo& info = *ViewInfo();
    if (row.load) row.load(info, false);
    PaintIndicator(dc, origin, row, row.block(info));
}

void CDrawGraphView::DrawMACD(DeviceContext& dc, Point origin, const INDEX_MACD& block) {
    PaintIndicator(dc, origin, *TraitsOf(INDICATOR_MACD), &block);
}

void CDrawGraphView::DrawVOL(DeviceContext& dc, Point origin, const INDEX_LINES<2>& block) {
    PaintIndicator(dc, origin, *TraitsOf(INDICATOR_VOL), &block);
}

void CDrawGraphView::DrawCASH(DeviceContext& dc, Point origin, const INDEX_LINES<2>& block) {
    PaintIndicator(dc, origin, *TraitsOf(INDICATOR_CASH), &block);
}

void CDrawGraphView::DrawDMI(DeviceContext& dc, Point origin, const INDEX_DMI& block) {
    PaintIndicator(dc, origin, *TraitsOf(INDICATOR_DMI), &block);
}

void CDrawGraphView::DrawRSI(DeviceContext& dc, Point origin, const INDEX_RSI& block) {
    PaintIndicator(dc, origin, *TraitsOf(INDICATOR_RSI), &block);
}

void CDrawGraphView::DrawVRSI(DeviceContext& dc, Point origin, const INDEX_VRSI& block) {
    PaintIndicator(dc, origin, *TraitsOf(INDICATOR_VRSI), &block);
}

void CDrawGraphView::DrawMTM(DeviceContext& dc, Point origin, const INDEX_MTM& block) {
    PaintIndicator(dc, origin, *TraitsOf(INDICATOR_MTM), &block);
}

void CDrawGraphView::DrawWMS(DeviceContext& dc, Point origin, const INDEX_WMS& block) {
    PaintIndicator(dc, origin, *TraitsOf(INDICATOR_WMS), &block);
}

void CDrawGraphView::DrawKDJ(DeviceContext& dc, Point origin, const INDEX_KDJ& block) {
    PaintIndicator(dc, origin, *TraitsOf(INDICATOR_KDJ), &block);
}

void CDrawGraphView::DrawKD(DeviceContext& dc, Point origin, const INDEX_KD& block) {
    PaintIndicator(dc, origin, *TraitsOf(INDICATOR_KD), &block);
}

void CDrawGraphView::DrawBIAS(DeviceContext& dc, Point origin, const INDEX_BIAS& block) {
    PaintIndicator(dc, origin, *TraitsOf(INDICATOR_BIAS), &block);
}

void CDrawGraphView::DrawBOLL(DeviceContext& dc, Point origin, const INDEX_BAND& block) {
    PaintIndicator(dc, origin, *TraitsOf(INDICATOR_BOLL), &block);
}

void CDrawGraphView::DrawBLJTD(DeviceContext& dc, Point origin, const INDEX_BAND& block) {
    PaintIndicator(dc, origin, *TraitsOf(INDICATOR_BLJTD), &block);
}

void CDrawGraphView::DrawPercentBB(DeviceContext& dc, Point origin, const INDEX_BB& block) {
    PaintIndicator(dc, origin, *TraitsOf(INDICATOR_PERCENT_BB), &block);
}

void CDrawGraphView::DrawPSY(DeviceContext& dc, Point origin, const INDEX_LINES<2>& block) {
    PaintIndicator(dc, origin, *TraitsOf(INDICATOR_PSY), &block);
}

void CDrawGraphView::DrawARBR(DeviceContext& dc, Point origin, const INDEX_LINES<2>& block) {
    PaintIndicator(dc, origin, *TraitsOf(INDICATOR_ARBR), &block);
}

void CDrawGraphView::DrawVR(DeviceContext& dc, Point origin, const INDEX_LINES<2>& block) {
    PaintIndicator(dc, origin, *TraitsOf(INDICATOR_VR), &block);
}

void CDrawGraphView::DrawOBV(DeviceContext& dc, Point origin, const INDEX_LINES<2>& block) {
    PaintIndicator(dc, origin, *TraitsOf(INDICATOR_OBV), &block);
}

void CDrawGraphView::DrawBBI(DeviceContext& dc, Point origin, const INDEX_LINES<2>& block) {
    PaintIndicator(dc, origin, *TraitsOf(INDICATOR_BBI), &block);
}

void CDrawGraphView::DrawSAR(DeviceContext& dc, Point origin, const INDEX_LINE& block) {
    PaintIndicator(dc, origin, *TraitsOf(INDICATOR_SAR), &block);
}

void CDrawGraphView::DrawTOWER(DeviceContext& dc, Point origin, const INDEX_TOWER& block) {
    PaintIndicator(dc, origin, *TraitsOf(INDICATOR_TOWER), &block);
}

void CDrawGraphView::DrawTAPI(DeviceContext& dc, Point origin, const INDEX_LINE& block) {
    PaintIndicator(dc, origin, *TraitsOf(INDICATOR_TAPI), &block);
}

void CDrawGraphView::DrawCDP(DeviceContext& dc, Point origin, const INDEX_LINES<5>& block) {
    PaintIndicator(dc, origin, *TraitsOf(INDICATOR_CDP), &block);
}

void CDrawGraphView::DrawEXPMA(DeviceContext& dc, Point origin, const INDEX_LINES<2>& block) {
    PaintIndicator(dc, origin, *TraitsOf(INDICATOR_EXPMA), &block);
}

void CDrawGraphView::DrawDK(DeviceContext& dc, Point origin, const INDEX_DK& block) {
    PaintIndicator(dc, origin, *TraitsOf(INDICATOR_DK), &block);
}

void CDrawGraphView::DrawMASS(DeviceContext& dc, Point origin, const INDEX_MASS& block) {
    PaintIndicator(dc, origin, *TraitsOf(INDICATOR_MASS), &block);
}

void CDrawGraphView::DrawMIKE(DeviceContext& dc, Point origin, const INDEX_MIKE& block) {
    PaintIndicator(dc, origin, *TraitsOf(INDICATOR_MIKE), &block);
}

void CDrawGraphView::DrawCHO(DeviceContext& dc, Point origin, const INDEX_CHO& block) {
    PaintIndicator(dc, origin, *TraitsOf(INDICATOR_CHO), &block);
}

void CDrawGraphView::DrawSM(DeviceContext& dc, Point origin, const INDEX_LINE& block) {
    PaintIndicator(dc, origin, *TraitsOf(INDICATOR_SM), &block);
}

void CDrawGraphView::DrawSMI(DeviceContext& dc, Point origin, const INDEX_LINE& block) {
    PaintIndicator(dc, origin, *TraitsOf(INDICATOR_SMI), &block);
}

void CDrawGraphView::DrawZYP(DeviceContext& dc, Point origin, const INDEX_LINE& block, int price) {
    PaintIndicator(dc, origin, *TraitsOf(price ? INDICATOR_ZYP_PRICE : INDICATOR_ZYP_VOLUME), &block);
}

void CDrawGraphView::DrawOSC(DeviceContext& dc, Point origin, const INDEX_LINE& block) {
    PaintIndicator(dc, origin, *TraitsOf(INDICATOR_OSC), &block);
}

void CDrawGraphView::DrawHOTPOINT(DeviceContext& dc, Point origin, const INDEX_LINE& block) {
    PaintIndicator(dc, origin, *TraitsOf(INDICATOR_HOTPOINT), &block);
}

void CDrawGraphView::DrawMABIAS(DeviceContext& dc, Point origin, const INDEX_MABIAS& block, int price) {
    PaintIndicator(dc, origin, *TraitsOf(price ? INDICATOR_MA_BIAS : INDICATOR_MA_VBIAS), &block);
}

void CDrawGraphView::DrawIntradayPriceLine(DeviceContext& dc, Point origin) {
    const IndicatorTraits& row = *TraitsOf(INDICATOR_PRICE_AVERAGES);
    PaintIndicator(dc, origin, row, row.block(*ViewInfo()));
}

void CDrawGraphView::DrawTickLine(DeviceContext& dc, Point origin, const TikSeries& ticks) {
    PaintIndicator(dc, origin, *TraitsOf(INDICATOR_TIK), &ticks);
}

void CDrawGraphView::DrawTickVolume(DeviceContext& dc, Point origin, const TikSeries& ticks) {
    PaintIndicator(dc, origin, *TraitsOf(INDICATOR_TIK_VOLUME), &ticks);
}

void CDrawGraphView::DrawMainMA(DeviceContext& dc, const Rect& pane) {
    if (!g_bShowMA || !m_pBars || !IsBound()) return;
    if (*m_pFirstBar >= static_cast<int>(m_pBars->size())) return;
    const int index = TheStore().FindCode(*m_pCode);
    tagALL_CODE_INFO* record = GetCodeInfoAt(index);
    if (!record) return;
    tagQUOTE_SNAPSHOT snapshot{};
    TheStore().CopySnapshot(record, &snapshot);
    const double priceFactor = std::pow(10.0, -static_cast<int8_t>(snapshot.decimals));
    const bool showSignals = record->m_cExchangeId == 159 && *m_pCycle == DATATYPE_MIN15;
    DrawStateSaver saved(dc);
    const BarPitch pitch{*m_pFirstBar, *m_pBarWidth, *m_pBarGap, pane.left};
    const float perPixel = m_pane.valuePerPixel > 0.0f ? m_pane.valuePerPixel : 0.0f;
    auto y = [&](double value) { return perPixel > 0.0f ? ValueToY(value, m_pane.maximum, perPixel, pane.top) : -10; };
    const BarSeries& bars = *m_pBars;
    const INDEX_LINE* lines = ViewInfo()->m_IndexMA;
    const int penWidth = g_nSkinType == 7 ? 2 : 1;
    for (int k = 0; k < 6; ++k) {
        const INDEX_LINE& line = lines[k];
        const IndicatorValues& values = line.m_arValue;
        if (line.m_nDays == 0 || values.empty()) continue;
        const int start = line.m_nMaType == 1 ? 0 : line.m_nDays - 1;
        const INDEX_LINE* longLine = nullptr;
        if (line.m_nDays == 60)
            for (int j = 0; j < 6 && !longLine; ++j)
                if (lines[j].m_nDays == 120) longLine = &lines[j];
        const Pen pen{PS_SOLID, penWidth, m_pPalette->Color(SLOT_MA_FIRST + k)};
        dc.SelectPen(pen);
        bool connected = false;
        const int64_t size = static_cast<int64_t>(values.size());
        for (int64_t bar = std::max(start, *m_pFirstBar);
             bar < static_cast<int64_t>(*m_pFirstBar) + *m_pBarsOnScreen - 1 && bar - start + 1 < size &&
             bar + 1 < static_cast<int64_t>(bars.size());
             ++bar) {
            const int64_t i = bar - start;
            const int x = pitch.Centre(static_cast<int>(bar));
            const int y1 = y(values[static_cast<size_t>(i)]);
            const int y2 = y(values[static_cast<size_t>(i + 1)]);
            if (!connected) dc.MoveTo(x, y1);
            dc.LineTo(pitch.NextCentre(static_cast<int>(bar)), y2);
            connected = true;
            if (!showSignals || line.m_nDays != 60) continue;
            const int middle = (y1 + y2) / 2;
            if (m_bArrowIndex && longLine) {
                const IndicatorValues& longValues = longLine->m_arValue;
                const int64_t j = i - (size - static_cast<int64_t>(longValues.size()));
                if (j >= 1 && j < static_cast<int64_t>(longValues.size()) && i >= 1) {
                    const float a = values[static_cast<size_t>(i)], aBefore = values[static_cast<size_t>(i - 1)];
                    const float b = longValues[static_cast<size_t>(j)], bBefore = longValues[static_cast<size_t>(j - 1)];
                    uint32_t icon = 0;
                    int top = 0;
                    if (bBefore > aBefore && b <= a) {
                        icon = 1213;
                        top = middle + 8;
                    } else if (aBefore > bBefore && a <= b) {
                        icon = 1214;
                        top = middle - 32;
                    }
                    if (icon != 0)
                        if (std::optional<Bitmap> picture = LoadNumberedBitmap(icon))
                            dc.BitBlt(x, top, picture->Width(), picture->Height(), *picture, 0, 0, SRCCOPY);
                }
            }
            if (m_bProIndex) {
                const stock& record = bars[static_cast<size_t>(bar)];
                const double close = record.close * priceFactor;
                const double average = values[static_cast<size_t>(i)] * priceFactor;
                if (close == average) continue;
                const ColorRef color = close < average ? kBelowAverage : kAboveAverage;
                DrawStateSaver box(dc);
                dc.SelectPen(Pen{PS_SOLID, 1, color});
                dc.SelectBrush(Brush::Solid(color));
                const float bodyHeight = perPixel > 0.0f ? std::fabs(static_cast<float>(record.open - record.close)) / perPixel : 0.0f;
                const int top = y1 - static_cast<int>(bodyHeight * 0.5f);
                const Rect body{x, top, pitch.NextCentre(static_cast<int>(bar)), top + static_cast<int>(bodyHeight)};
                dc.Rectangle(body);
                dc.FillRect(body, Brush::Solid(color));
                dc.MoveTo(pitch.NextCentre(static_cast<int>(bar)), y2);
            }
        }
    }
}
