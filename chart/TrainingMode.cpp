/*
 * Holds the training state and works out its rules: wrapping counters, the timer interval, the
 * first visible bar and the cut of a series. Both cuts share one template. It turns each record
 * into a TrainMoment and keeps those not later than the limit.
 */
#include "chart/TrainingMode.h"

#include <algorithm>

bool g_bTrainMode = false;
CDrawGraphView* g_pTrainView = nullptr;
BarSeries g_arrTrainBars;
TikSeries g_arrTrainTicks;

int TrainStepUp(int step) { return step + 1 > 100 ? 0 : step + 1; }
int TrainStepDown(int step) { return step - 1 < 0 ? 100 : step - 1; }
int TrainSpeedUp(int speed) { return speed + 1 >= 100 ? 0 : speed + 1; }
int TrainSpeedDown(int speed) { return speed - 1 < 0 ? 100 : speed - 1; }

// Integer division: speed 7 gives 8571 ms.
int TrainTimerInterval(int speed) { return speed >= 1 ? 60000 / speed : 0; }

// Zero seconds let a moment of 14:30:20 keep the 14:30 bar.
TrainMoment TrainMoment::Of(const stock& bar) { return {bar.year, bar.month, bar.day, bar.hour, bar.minute, 0}; }

TrainMoment TrainMoment::Of(const TIK& tick) {
    return {tick.year, tick.month, tick.day, tick.hour, tick.minute, tick.second};
}

namespace {

template <class Series>
Series CutTo(const Series& full, const TrainMoment& moment) {
    Series kept;
    for (const auto& record : full)
        if (TrainMoment::Of(record) <= moment) kept.push_back(record);
    return kept;
}

}  // namespace

BarSeries CutBarsTo(const BarSeries& full, const TrainMoment& moment) { return CutTo(full, moment); }
TikSeries CutTicksTo(const TikSeries& full, const TrainMoment& moment) { return CutTo(full, moment); }

int TrainFirstVisibleBar(int count, int barsOnScreen) {
    const int last = count - 1;
    if (last == barsOnScreen) return -1;
    // 100 records with 20 on screen give 99 - 20 + 1 = 80.
    return last - barsOnScreen + 1;
}
