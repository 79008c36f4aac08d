/*
 * Finds the lowest and highest value a pane's axis shows for the bars from first up to, but not
 * including, first + count. A RangeScan collects extremes from bars, ticks and indicator curves;
 * the indicator's table row decides which sources count and how the result is rounded or widened.
 * Finish then writes the limits out, with 0 to 100 standing in for a scan that took nothing.
 * CalcReferenceRange is the variant that centres price panes on a reference price and MACD on
 * zero.
 */
#include "chart/PaneRange.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <span>

#include "indicators/IndicatorCatalogue.h"
#include "indicators/IndicatorTraits.h"
#include "indicators/RangeFormulas.h"
#include "indicators/VolumeFormulas.h"
#include "market/GB_ControlData.h"

namespace {

// The start values are the wrong way round on purpose: an ordinary first value replaces both, and
// an untouched pair tells FoundNothing that nothing was taken.
constexpr double kMinimumStart = 10000000.0;
constexpr double kMaximumStart = -10000000.0;

// A scan of the visible window: the running extremes of every element that
// belongs to a visible bar.
class RangeScan {
public:
    RangeScan(int first, int count) : first_(first), count_(count) {}

    bool FoundNothing() const { return minimum == kMinimumStart && maximum == kMaximumStart; }
    void Take(double value) {
        minimum = std::min(minimum, value);
        maximum = std::max(maximum, value);
    }
    // The elements of a curve whose element 0 belongs to bar `start`.
    void Curve(const IndicatorValues& values, int start, bool minimumOnlyWhenPositive = false) {
        for (int bar = first_; bar < first_ + count_; ++bar) {
            // A curve starting at bar 4 gives its element 6 for bar 10. Bars before the curve's
            // start or after its end are skipped, so curves of different lengths can share one
            // scan.
            const int64_t k = static_cast<int64_t>(bar) - start;
            if (k < 0 || k >= static_cast<int64_t>(values.size())) continue;
            const double value = values[static_cast<size_t>(k)];
            maximum = std::max(maximum, value);
            // With the flag set, a value of zero or less can still count for the maximum but
            // cannot pull the minimum down.
            if (!minimumOnlyWhenPositive || value > 0) minimum = std::min(minimum, value);
        }
    }
    // Every visible bar of a series.
    template <typename Series>
    void EachBar(const Series* series, const std::function<void(const typename Series::value_type&)>& take) {
        if (!series) return;
        // The window may begin before bar 0 or run past the last bar; both ends are cut to the
        // series, with the sum taken in 64 bits.
        const int end = std::min<int64_t>(static_cast<int64_t>(first_) + count_, static_cast<int64_t>(series->size()));
        for (int bar = std::max(first_, 0); bar < end; ++bar) take((*series)[static_cast<size_t>(bar)]);
    }
    void HighsAndLows(const BarSeries* bars) {
        EachBar(bars, [this](const stock& bar) {
            Take(bar.high);
            Take(bar.low);
        });
    }
    bool AnyBarVisible(const BarSeries* bars) const {
        return bars && count_ > 0 && first_ < static_cast<int>(bars->size()) && first_ + count_ > 0;
    }

    double minimum = kMinimumStart;
    double maximum = kMaximumStart;

private:
    int first_;
    int count_;
};

void UseFixedRange(RangeScan& scan) {
    scan.minimum = 0;
    scan.maximum = 100;
}

// Decade rounding: a whole multiple of 10 centred on the old middle.
void DecadeRounding(RangeScan& scan, bool floorAtZero) {
    // An empty scan becomes 0 to 100 first and is then rounded like any other, ending as -5 to
    // 105, or 0 to 110 with the floor.
    if (scan.FoundNothing()) UseFixedRange(scan);
    // From 12 to 47, n is 1 + 3 = 4 and low is 29.5 - 20 = 9.5, so the range becomes 9 to 49. The
    // maximum is derived from the final minimum, which keeps the width at 10 * n even when the
    // floor moves the minimum: 1 to 4 becomes 0 to 10.
    const double n = 1 + std::trunc((scan.maximum - scan.minimum) / 10);
    double low = (scan.minimum + scan.maximum) / 2 - 5 * n;
    if (floorAtZero) low = std::max(0.0, low);
    scan.minimum = std::trunc(low);
    scan.maximum = scan.minimum + 10 * n;
}

void MinimumWidth(RangeScan& scan, bool floorAtZero) {
    if (scan.maximum - scan.minimum >= 10) return;
    // Widens around the middle: 3 to 5 becomes -1 to 9, or 0 to 10 with the floor. An untouched
    // scan also gets here, as its width is negative, and ends as -5 to 5 or 0 to 10.
    scan.minimum = scan.minimum + (scan.maximum - scan.minimum) / 2 - 5;
    scan.maximum = scan.minimum + 10;
    if (floorAtZero && scan.minimum <= 0) {
        scan.minimum = 0;
        scan.maximum = 10;
    }
}

// MACD's DIF (line 0), DEA (line 1) and their difference from the first bar
// that has a DEA; false when either line is empty.
bool ScanMacd(const IndicatorLines& lines, int first, int count, RangeScan& scan) {
    const IndicatorValues& difs = *lines.line[0].values;
    const IndicatorValues& deas = *lines.line[1].values;
    if (difs.empty() || deas.empty()) return false;
    const int difStart = lines.line[0].firstBar;
    const int deaStart = lines.line[1].firstBar;
    for (int bar = std::max(first, deaStart); bar < first + count; ++bar) {
        const int64_t difIndex = static_cast<int64_t>(bar) - difStart;
        const int64_t deaIndex = static_cast<int64_t>(bar) - deaStart;
        if (difIndex < 0 || difIndex >= static_cast<int64_t>(difs.size())) break;
        const double dif = difs[static_cast<size_t>(difIndex)];
        scan.Take(dif);
        // Where DEA has run out, DIF still counts by itself. Once DIF has run out the loop ends,
        // since no later bar can have one.
        if (deaIndex >= static_cast<int64_t>(deas.size())) continue;
        const double dea = deas[static_cast<size_t>(deaIndex)];
        scan.Take(dea);
        // The difference can lie outside both lines: DIF 2 and DEA 3 give -1, so the range must
        // reach from -1 to 3.
        scan.Take(dif - dea);
    }
    return true;
}

// The volume or amount columns with the lines over them, at least 10 wide from 0.
void ScanColumns(const BarSeries* bars, std::span<const IndicatorLine> lines, bool volume, RangeScan& scan) {
    scan.EachBar(bars, [&](const stock& bar) { scan.Take(static_cast<double>(volume ? bar.volume : bar.amount)); });
    for (const IndicatorLine& line : lines) scan.Curve(*line.values, line.firstBar);
    MinimumWidth(scan, true);
}

void ScanRow(const CDrawViewInfo& chart, const IndicatorTraits& row, int first, int count, RangeScan& scan) {
    // The curve scans follow each line's values pointer without a test, so a line without data
    // needs an empty vector, not a null pointer.
    const IndicatorLines lines = RangeLinesOf(row, chart);
    const std::span<const IndicatorLine> all = lines.All();
    const BarSeries* bars = chart.m_pCurBars;
    auto curves = [&](std::span<const IndicatorLine> some, bool minimumOnlyWhenPositive) {
        for (const IndicatorLine& line : some) scan.Curve(*line.values, line.firstBar, minimumOnlyWhenPositive);
    };
    switch (row.range) {
    case IndicatorRange::Curves: return curves(all, false);
    case IndicatorRange::CurvesOrFixed:
        // The first line alone decides between the fixed range and the curves, and there must be
        // at least one line.
        if (all.front().values->empty()) return UseFixedRange(scan);
        return curves(all, false);
    case IndicatorRange::PriceBand:
        scan.HighsAndLows(bars);
        curves(all.subspan(1), true);
        return DecadeRounding(scan, true);
    case IndicatorRange::PriceChannel:
        scan.HighsAndLows(bars);
        curves(all, false);
        return DecadeRounding(scan, false);
    case IndicatorRange::CurvesAndBars:
        for (const IndicatorLine& line : all) {
            scan.Curve(*line.values, line.firstBar);
            // With every scanned element goes its bar's high and low.
            if (!bars) continue;
            const size_t end = std::min(line.values->size(), bars->size());
            for (int bar = std::max(first, 0); bar < first + count && static_cast<size_t>(bar) < end; ++bar) {
                scan.Take((*bars)[static_cast<size_t>(bar)].high);
                scan.Take((*bars)[static_cast<size_t>(bar)].low);
            }
        }
        return;
    case IndicatorRange::VolumeColumns:
        ScanColumns(bars, all, true, scan);
        // The scanned minimum is replaced by one of two floors: volumes from 12000 to 50000 show
        // 10000 to 50000, while a smallest volume of 8000 shows from 0.
        scan.minimum = scan.minimum > 10000 ? 10000 : 0;
        return;
    case IndicatorRange::MacdSticks:
        if (!ScanMacd(lines, first, count, scan)) return UseFixedRange(scan);
        return MinimumWidth(scan, false);
    case IndicatorRange::Fixed: return UseFixedRange(scan);
    case IndicatorRange::AmountColumns: return ScanColumns(bars, all, false, scan);
    case IndicatorRange::RoundedCurves:
        curves(all, false);
        return DecadeRounding(scan, false);
    case IndicatorRange::RoundedCurvesOrFixed:
        if (all.front().values->empty()) return UseFixedRange(scan);
        curves(all, false);
        return DecadeRounding(scan, false);
    case IndicatorRange::PriceAndMarks:
        scan.HighsAndLows(bars);
        // NOTE: the marks are scanned one bar before the bar they are drawn on,
        // as the chart always has; the range differs by one bar's mark at most.
        for (const IndicatorLine& line : all) scan.Curve(*line.values, line.firstBar - 1);
        return DecadeRounding(scan, true);
    case IndicatorRange::PriceAverages:
        curves(all, false);
        scan.HighsAndLows(bars);
        // The averages may have filled the scan without any visible bar, so the bars are tested
        // separately; without one the curves' range stays unrounded.
        if (scan.AnyBarVisible(bars) && scan.maximum > 0 && scan.maximum > scan.minimum) DecadeRounding(scan, false);
        return;
    case IndicatorRange::PriceBars:
        scan.HighsAndLows(bars);
        // An empty scan has a negative maximum and skips the rounding, so Finish turns it into 0
        // to 100 rather than the -5 to 105 that DecadeRounding would give.
        if (scan.maximum > 0 && scan.maximum > scan.minimum) DecadeRounding(scan, false);
        return;
    // NOTE: the record kinds know their block's type from the row.
    case IndicatorRange::TowerBoxes: {
        const std::vector<TOWER_AUX>& tower = static_cast<const INDEX_TOWER*>(row.block(chart))->m_arTower;
        if (tower.empty()) return UseFixedRange(scan);
        scan.EachBar(&tower, [&](const TOWER_AUX& t) {
            // The two ends use different fields, which is why Take is not used: first and second
            // set the maximum, second and third the minimum.
            scan.maximum = std::max<double>(scan.maximum, std::max(t.m_nFirst, t.m_nSecond));
            scan.minimum = std::min<double>(scan.minimum, std::min(t.m_nSecond, t.m_nThird));
        });
        return MinimumWidth(scan, false);
    }
    case IndicatorRange::TickPrices:
        scan.EachBar(static_cast<const TikSeries*>(row.block(chart)), [&](const TIK& tick) { scan.Take(tick.price); });
        return DecadeRounding(scan, false);
    case IndicatorRange::TickVolumes:
        scan.EachBar(static_cast<const TikSeries*>(row.block(chart)),
                     [&](const TIK& tick) { scan.Take(static_cast<double>(tick.volume)); });
        return;
    }
}

void ScanStandard(const CDrawViewInfo& chart, int first, int count, int id, RangeScan& scan) {
    // An id without a table row gets the fixed range of 0 to 100.
    if (const IndicatorTraits* row = TraitsOf(id)) return ScanRow(chart, *row, first, count, scan);
    UseFixedRange(scan);
}

void Finish(const RangeScan& scan, double& minimum, double& maximum) {
    if (scan.FoundNothing()) {
        minimum = 0;
        maximum = 100;
        return;
    }
    minimum = scan.minimum;
    maximum = scan.maximum;
}

void CentreOnReference(RangeScan& scan, double reference) {
    const double low = scan.minimum;
    const double high = scan.maximum;
    double distance = 0;
    if (reference >= high) distance = reference - low;
    else if (reference <= low) distance = high - reference;
    else distance = std::max(reference - low, high - reference);
    // With low 95, high 108 and reference 100 the larger distance is 8, so the range is 82 to 118.
    // The fraction is cut and an odd result raised to even; the added 10 more than covers the cut,
    // so the scanned values stay inside.
    int64_t half = static_cast<int64_t>(distance);
    if (half % 2 != 0) ++half;
    half += 10;
    scan.minimum = reference - static_cast<double>(half);
    scan.maximum = reference + static_cast<double>(half);
}

}  // namespace

void CalcPaneRange(const CDrawViewInfo& chart, int first, int count, double& minimum, double& maximum, int id) {
    RangeScan scan(first, count);
    ScanStandard(chart, first, count, id, scan);
    Finish(scan, minimum, maximum);
}

double ReferencePriceOf(const std::string& code) {
    // The result is -1 when the code or its snapshot is not found; CalcReferenceRange takes a
    // negative reference as a sign not to centre. The opening price stands in when the previous
    // close is 0.
    tagALL_CODE_INFO* info = FindCodeInfo(code);
    if (!info) return -1;
    tagQUOTE_SNAPSHOT snapshot{};
    if (!TheStore().CopySnapshot(info, &snapshot)) return -1;
    return snapshot.previousClose != 0 ? snapshot.previousClose : snapshot.open;
}

double CalcReferenceRange(const CDrawViewInfo& chart, int first, int count, double& minimum, double& maximum,
                          int id) {
    const double reference = ReferencePriceOf(chart.m_strCode);
    RangeScan scan(first, count);
    const IndicatorTraits* row = TraitsOf(id);
    // A missing row counts as Fixed, so the branches that dereference row are reached only when
    // there is one.
    const IndicatorRange kind = row ? row->range : IndicatorRange::Fixed;
    if (kind == IndicatorRange::PriceAverages || kind == IndicatorRange::PriceBars) {
        if (kind == IndicatorRange::PriceAverages)
            for (const IndicatorLine& line : RangeLinesOf(*row, chart).All()) scan.Curve(*line.values, line.firstBar);
        scan.HighsAndLows(chart.m_pCurBars);
        // Equal extremes are allowed here, unlike in ScanRow: a single price of 100 with reference
        // 100 gives 90 to 110.
        if (scan.maximum > 0 && scan.maximum >= scan.minimum && reference >= 0) CentreOnReference(scan, reference);
    } else if (kind == IndicatorRange::MacdSticks) {
        if (!ScanMacd(LinesOf(*row, chart), first, count, scan)) {
            UseFixedRange(scan);
        } else {
            MinimumWidth(scan, false);
            // Makes the axis symmetrical about zero: -3.2 to 7.6 has a half of 7.6, which rounds
            // to 8 and gives -9 to 9.
            const double half = std::max(std::fabs(scan.minimum), std::fabs(scan.maximum));
            scan.maximum = std::round(half) + 1;
            scan.minimum = std::round(-half) - 1;
        }
    } else {
        UseFixedRange(scan);
    }
    Finish(scan, minimum, maximum);
    // The reference is returned for every indicator kind, even when the range was not centred on
    // it, so a caller must check for -1.
    return reference;
}
