/*
 * Derives the size, pull and volume of single trades from per-minute targets, so that history
 * ticks and live trades move at one scale whatever their rate. Independent moves add up by the
 * square root of their number, hence the division in TradeMove that the pull and HistoryTicks
 * build on. CBurstPace separately turns elapsed time into the number of trades owed.
 */
#include "testing/demo/DemoPace.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <random>

namespace demo_pace {

double TradeMove(double tradesPerMinute) { return kMinuteMove / std::sqrt(std::max(1.0, tradesPerMinute)); }

double PullToClose(double tradesPerMinute) {
    // A walk pulled back by p of its distance each trade strays by
    // move / sqrt(2 p).
    const double ratio = TradeMove(tradesPerMinute) / kDayStray;
    // Solves that formula for p; at 60 trades a minute the ratio is about 0.0052 and the pull
    // about 0.0000133.
    return ratio * ratio / 2;
}

int TradeVolumeCeiling(double tradesPerMinute) {
    // Volumes 1 to n average (n + 1) / 2 a trade.
    const double minute = (kMinuteVolumeLow + kMinuteVolumeHigh) / 2.0;
    // At 60 trades a minute, 1000 / 60 rounds to 17, so the ceiling is 16 and a minute averages
    // 510. The outer max keeps 1 to n a valid range.
    return std::max(1, static_cast<int>(std::lround(2 * minute / std::max(1.0, tradesPerMinute))) - 1);
}

int64_t MinuteVolume(uint32_t seed, size_t index) {
    return kMinuteVolumeLow + static_cast<int64_t>((seed + index * 7919) % (kMinuteVolumeHigh - kMinuteVolumeLow));
}

int64_t DayVolume(uint32_t seed, size_t index) {
    // A day trades its session's minutes at a rate of its own.
    return kSessionMinutes * MinuteVolume(seed, index * 104729);
}

int64_t TradeAmount(int64_t volume, int64_t priceUnits, int decimals) {
    // Volume 10 at 12345 with 2 decimals is 1234.5, rounded to 1235.
    return std::llround(static_cast<double>(volume) * static_cast<double>(priceUnits) / std::pow(10.0, decimals));
}

std::vector<HISTORY_TIK_RECORD> HistoryTicks(const stock& last, int decimals, int count, uint32_t seed) {
    std::tm at{};
    at.tm_year = last.year - 1900;
    at.tm_mon = last.month - 1;
    at.tm_mday = last.day;
    at.tm_hour = last.hour;
    at.tm_min = last.minute;
    std::time_t time = timegm(&at);
    const double perMinute = 60.0 / kHistoryTickSeconds;
    const double step = static_cast<double>(last.close) * TradeMove(perMinute);
    std::mt19937 random(seed);
    std::normal_distribution<double> move(0.0, 1.0);
    std::uniform_int_distribution<int> volume(1, TradeVolumeCeiling(perMinute));
    std::vector<HISTORY_TIK_RECORD> ticks(static_cast<size_t>(std::max(0, count)));
    double price = last.close;
    // Walked back from the last one, so the newest tick is the bar's close.
    for (size_t i = ticks.size(); i-- > 0; time -= kHistoryTickSeconds) {
        HISTORY_TIK_RECORD& tick = ticks[i];
        // Assigns the whole record, so price, volume and amount must be set after it.
        tick = CHistoryServerPeer::TickAt(time);
        tick.price = static_cast<int32_t>(std::max<int64_t>(1, std::llround(price)));
        tick.volume = volume(random);
        tick.amount = static_cast<int32_t>(TradeAmount(tick.volume, tick.price, decimals));
        price = std::max(1.0, price + move(random) * step);
    }
    return ticks;
}

size_t CBurstPace::Due(double elapsedSeconds) {
    if (m_Options.tradesPerSecond <= 0 || m_Options.seconds <= 0 || elapsedSeconds < 0) return 0;
    const int64_t burst = m_Options.every > 0 ? static_cast<int64_t>(elapsedSeconds / m_Options.every) : 0;
    if (burst != m_nBurst) {
        // A new burst starts its count afresh; whatever the previous one still owed is dropped.
        m_nBurst = burst;
        m_nSent = 0;
    }
    const double into = std::min(elapsedSeconds - static_cast<double>(burst) * m_Options.every,
                                 static_cast<double>(m_Options.seconds));
    // At 50 trades a second for 3 seconds, 25 are owed after 0.5 s and 150 from 3 s on, so later
    // calls return 0.
    const int64_t owed = std::llround(into * m_Options.tradesPerSecond);
    const int64_t due = std::max<int64_t>(0, owed - m_nSent);
    m_nSent += due;
    return static_cast<size_t>(due);
}

}  // namespace demo_pace
