#pragma once
// The demo market's one pace: the history it serves and its live walk move
// alike, so that a chart's first live bar looks like the bars before it, in
// its range and in its volume, whatever the cycle.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "market/Records.h"
#include "testing/HistoryServerPeer.h"

namespace demo_pace {

// The live walk's step: every instrument's trades are spread over steps
// this far apart.
constexpr int kStepMs = 500;
constexpr double kStepsPerMinute = 60000.0 / kStepMs;
// One standard deviation of a minute's and of a day's close-to-close move,
// as fractions of the price.
constexpr double kMinuteMove = 0.0008;
constexpr double kDayMove = 0.012;
// How far from the previous close the day's walk strays, as a fraction of
// it (one standard deviation): the pull back holds it there.
constexpr double kDayStray = 0.02;
// A history minute's volume lies between these two.
constexpr int64_t kMinuteVolumeLow = 200;
constexpr int64_t kMinuteVolumeHigh = 800;
// The demo day's sessions, those of its first instrument (a Hong Kong
// share): 09:30 to 12:00 and 13:00 to 16:00. A day that began later or ended
// sooner left its time-sharing and intraday charts flat where the sessions
// had no minutes.
constexpr int kMorningOpenMinute = 9 * 60 + 30;
constexpr int kMorningMinutes = 150;
constexpr int kAfternoonOpenMinute = 13 * 60;
constexpr int kSessionMinutes = kMorningMinutes + 180;
// The minute of the day at which the session's minute `index` (from 0) begins.
constexpr int SessionMinuteAt(int index) {
    return index < kMorningMinutes ? kMorningOpenMinute + index : kAfternoonOpenMinute + index - kMorningMinutes;
}
// The history ticks: one this many seconds apart.
constexpr int kHistoryTickSeconds = 1;

// For an instrument that trades `tradesPerMinute` times a minute: a trade's
// move as a fraction of the price, the pull back to the previous close of
// each trade, and the largest volume of one trade.
double TradeMove(double tradesPerMinute);
double PullToClose(double tradesPerMinute);
int TradeVolumeCeiling(double tradesPerMinute);

// The volumes of the served history, by the bar's place in its series.
int64_t MinuteVolume(uint32_t seed, size_t index);
int64_t DayVolume(uint32_t seed, size_t index);

// What a trade of `volume` at a price of `priceUnits` units of the
// `decimals`-th decimal comes to, in whole units of money.
int64_t TradeAmount(int64_t volume, int64_t priceUnits, int decimals);

// `count` ticks, kHistoryTickSeconds apart, that end at the minute bar
// `last` (its time and its close), of an instrument whose prices have
// `decimals` decimals.
std::vector<HISTORY_TIK_RECORD> HistoryTicks(const stock& last, int decimals, int count, uint32_t seed);

// Bursts of the feed (the provider's --burst-trades, --burst-seconds and
// --burst-every): `tradesPerSecond` trades a second for `seconds` seconds,
// every `every` seconds (0: once, at the start).
struct BurstOptions {
    int tradesPerSecond = 0;
    int seconds = 0;
    int every = 0;
};

class CBurstPace {
public:
    explicit CBurstPace(BurstOptions options) : m_Options(options) {}
    // The trades to send now, `elapsedSeconds` after the feed began: as many
    // as bring the current burst to its rate by now (the rest of a burst
    // whose window the last step overran), none between bursts.
    size_t Due(double elapsedSeconds);

private:
    BurstOptions m_Options;
    int64_t m_nBurst = -1;
    int64_t m_nSent = 0;
};

}  // namespace demo_pace
