#pragma once
// Training (replay) mode: one chart at a time is cut back to a moment and
// advanced record by record from a full copy of its series, by the step
// buttons of its dialog or by its replay timer. The step rules here work on
// any series of bars or ticks; the chart and its dialog call them.
#include <cstdint>

#include "market/CycleAggregation.h"
#include "market/DrawViewInfo.h"

class CDrawGraphView;

// Program-wide: training is on, the chart in training and its full series.
extern bool g_bTrainMode;
extern CDrawGraphView* g_pTrainView;
extern BarSeries g_arrTrainBars;
extern TikSeries g_arrTrainTicks;

// The replay timer of the chart in training.
inline constexpr uint32_t kTrainTimerId = 8192;
// The chart in training is told to close its dialog when another page shows.
inline constexpr uint32_t WM_CLOSE_CHART_POPUP = 0x1C00;

// The four step buttons: "<<", "<", ">", ">>".
enum class TrainStep { FastBack, Back, Forward, FastForward };

// Removes or appends records of `working` from `full` as `kind` asks with
// `step` records per press (three times that for the fast steps): removal
// empties a series that holds no more than it would remove; appending takes
// the copy's records from index `working.size()` on and stops at its end.
template <class Series>
void ApplyTrainStep(Series& working, const Series& full, TrainStep kind, int step) {
    if (step < 0) step = 0;
    const size_t count = static_cast<size_t>(kind == TrainStep::FastBack || kind == TrainStep::FastForward ? 3 * step
                                                                                                             : step);
    if (kind == TrainStep::Back || kind == TrainStep::FastBack) {
        working.resize(working.size() > count ? working.size() - count : 0);
        return;
    }
    for (size_t i = 0; i < count && working.size() < full.size(); ++i) working.push_back(full[working.size()]);
}

// One record of the replay timer; false when the copy has none left.
template <class Series>
bool ReplayOneRecord(Series& working, const Series& full) {
    if (working.size() >= full.size()) return false;
    working.push_back(full[working.size()]);
    return true;
}

// The step and speed buttons wrap: step 100 + 1 gives 0, 0 - 1 gives 100;
// speed 99 + 1 gives 0, 0 - 1 gives 100.
int TrainStepUp(int step);
int TrainStepDown(int step);
int TrainSpeedUp(int speed);
int TrainSpeedDown(int speed);
// Milliseconds between two replayed records; 0 (no timer) for a speed below 1.
int TrainTimerInterval(int speed);

// A moment of the training dialog; an invalid date or time counts its parts
// as -1, before every record.
struct TrainMoment {
    int year = -1, month = -1, day = -1, hour = -1, minute = -1, second = -1;
    static TrainMoment Of(const stock& bar);
    static TrainMoment Of(const TIK& tick);
    auto operator<=>(const TrainMoment&) const = default;
};

// The copy's records up to and including `moment`, in order.
BarSeries CutBarsTo(const BarSeries& full, const TrainMoment& moment);
TikSeries CutTicksTo(const TikSeries& full, const TrainMoment& moment);

// The first visible bar that ends the screen with the last record: -1 stays
// put (the screen already shows `barsOnScreen` records up to the end).
// NOTE: a negative result is left for the painting's fit step to clamp.
int TrainFirstVisibleBar(int count, int barsOnScreen);
