/*
 * Simulates a moving market, writes it as feed frames and makes up the history that leads to it. A
 * step or a burst picks instruments and hands each to Trade, which moves the price, records it in
 * the day's minute bars and ticks, then appends the trade and quote packets. History is walked
 * backwards from the previous close, so that it meets the live prices. The per-instrument vectors
 * share one index, and live packets draw on one random generator and one running control byte, so
 * the order of calls affects what is sent.
 */
#include "testing/demo/DemoMarket.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <cmath>

#include "testing/FeedPacketEncoder.h"
#include "testing/HistoryServerPeer.h"
#include "testing/HongKongPackets.h"
#include "testing/NewsFeedPackets.h"
#include "testing/demo/DemoFrames.h"
#include "testing/demo/DemoPace.h"

namespace {

// One of the eight goes to the first instrument and seven are shared out in turn. TradesPerMinute
// counts on the same split, so a change to the turns in Step has to be made there too.
constexpr size_t kTradesPerStep = 8;
// Today's ticks kept of each instrument: more than a tick request takes.
constexpr size_t kTodayTicksKept = 2000;

std::string TwoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

struct Day {
    int year, month, day;
};

// The weekdays before `date` (YYYYMMDD), oldest first.
std::vector<Day> WeekdaysBefore(const std::string& date, int count) {
    std::tm at{};
    at.tm_year = std::atoi(date.substr(0, 4).c_str()) - 1900;
    at.tm_mon = std::atoi(date.substr(4, 2).c_str()) - 1;
    at.tm_mday = std::atoi(date.substr(6, 2).c_str());
    // Noon keeps the date steady when a clock change adds or removes an hour.
    at.tm_hour = 12;
    std::vector<Day> days;
    while (static_cast<int>(days.size()) < count) {
        // The day may reach 0: mktime turns that into the last day of the month before and fills
        // in tm_wday. From 20240304, a Monday, the loop passes over Sunday and Saturday and takes
        // Friday 1 March first. The date itself is not included.
        at.tm_mday -= 1;
        std::mktime(&at);
        if (at.tm_wday != 0 && at.tm_wday != 6) days.push_back({at.tm_year + 1900, at.tm_mon + 1, at.tm_mday});
    }
    // The days were gathered newest first, so they are handed back reversed.
    return {days.rbegin(), days.rend()};
}

// Closes of a walk that ends at `last`, oldest first.
std::vector<int64_t> WalkEndingAt(int64_t last, size_t count, double stepFraction, uint32_t seed) {
    std::mt19937 random(seed);
    std::normal_distribution<double> move(0.0, 1.0);
    // At least one unit, since with a smaller step the integer cast below would cut nearly every
    // move of a low price to nothing.
    const double step = std::max(1.0, static_cast<double>(last) * stepFraction);
    std::vector<int64_t> closes(count);
    int64_t price = last;
    // Filled from the back, so that the last close is exactly `last`; a forward walk would end
    // somewhere else. The test comes before the decrement: with count 3, i takes 2, 1 and 0, and
    // with count 0 nothing runs.
    for (size_t i = count; i-- > 0;) {
        closes[i] = price;
        price = std::max<int64_t>(1, price + static_cast<int64_t>(move(random) * step));
    }
    return closes;
}

stock Bar(const Day& day, int hour, int minute, int64_t open, int64_t close, int64_t volume) {
    stock bar{};
    bar.year = static_cast<int16_t>(day.year);
    bar.month = static_cast<uint8_t>(day.month);
    bar.day = static_cast<uint8_t>(day.day);
    bar.hour = static_cast<uint8_t>(hour);
    bar.minute = static_cast<uint8_t>(minute);
    bar.open = static_cast<int32_t>(open);
    bar.close = static_cast<int32_t>(close);
    // Half the body plus one: open 100 and close 110 give a wick of 6, so high 116 and low 94. A
    // flat bar still gets a wick of one unit.
    const int64_t wick = std::max<int64_t>(1, std::abs(close - open) / 2 + 1);
    bar.high = static_cast<int32_t>(std::max(open, close) + wick);
    bar.low = static_cast<int32_t>(std::max<int64_t>(1, std::min(open, close) - wick));
    bar.volume = volume;
    return bar;
}

}  // namespace

// Daily bars whose last close is the instrument's previous close. The walk starts afresh from
// `seed`, so that a repeated request with the same arguments gets the same closes.
std::vector<stock> CDemoMarket::HistoryDayBars(const DemoInstrument& instrument, const std::string& demoDate, int days,
                                               uint32_t seed) {
    const std::vector<Day> dates = WeekdaysBefore(demoDate, days);
    const std::vector<int64_t> closes = WalkEndingAt(instrument.previousClose, dates.size(), demo_pace::kDayMove, seed);
    std::vector<stock> bars;
    for (size_t i = 0; i < dates.size(); ++i) {
        // Each bar opens at the close before it, which leaves no gaps; the oldest has none before
        // it and opens at its own close.
        const int64_t open = i == 0 ? closes[0] : closes[i - 1];
        bars.push_back(Bar(dates[i], 0, 0, open, closes[i], demo_pace::DayVolume(seed, i)));
    }
    return bars;
}

std::vector<stock> CDemoMarket::HistoryMinuteBars(const DemoInstrument& instrument, const std::string& demoDate,
                                                  int days, uint32_t seed) {
    const std::vector<Day> dates = WeekdaysBefore(demoDate, days);
    const size_t count = dates.size() * demo_pace::kSessionMinutes;
    // One walk runs through all the days, so a day's first minute opens at the last close of the
    // day before. Below, i divided by kSessionMinutes picks the day and the remainder picks the
    // minute within it.
    const std::vector<int64_t> closes = WalkEndingAt(instrument.previousClose, count, demo_pace::kMinuteMove, seed);
    std::vector<stock> bars;
    for (size_t i = 0; i < count; ++i) {
        // A minute's bar is stamped with the minute it ends at.
        const int minute = demo_pace::SessionMinuteAt(static_cast<int>(i % demo_pace::kSessionMinutes)) + 1;
        const int64_t open = i == 0 ? closes[0] : closes[i - 1];
        bars.push_back(Bar(dates[i / demo_pace::kSessionMinutes], minute / 60, minute % 60, open, closes[i],
                           demo_pace::MinuteVolume(seed, i)));
    }
    return bars;
}

// The sizes come from m_Instruments because the parameter has already been moved from. The class
// must therefore declare m_Instruments ahead of the two vectors sized by it.
CDemoMarket::CDemoMarket(std::vector<DemoInstrument> instruments, uint32_t seed)
    : m_Instruments(std::move(instruments)), m_Random(seed), m_TodayMinutes(m_Instruments.size()),
      m_TodayTicks(m_Instruments.size()) {
    for (const DemoInstrument& instrument : m_Instruments) m_Walk.push_back(static_cast<double>(instrument.price));
}

// Adds one trade to the bar of its minute. Trade has to set the new price first, as it is read
// here from the instrument.
void CDemoMarket::FoldIntoMinute(size_t index, const DemoClock& clock, int64_t volume) {
    // NOTE: stamped with the minute it begins at, as the terminal stamps the
    // live minute it forms from the trades, so that the served minutes join
    // the live one without a minute shifted or overwritten.
    const int stamp = clock.minuteOfDay;
    const int32_t price = static_cast<int32_t>(m_Instruments[index].price);
    std::vector<stock>& minutes = m_TodayMinutes[index];
    const auto stampOf = [](const stock& bar) { return bar.hour * 60 + bar.minute; };
    // NOTE: the demo day starts over after its last session, on the same date.
    if (!minutes.empty() && stampOf(minutes.back()) > stamp) minutes.clear();
    // A bar is made at the first trade of a minute, so a minute without trades has none. Open,
    // high and low start at the price, since a low left at zero would never rise.
    if (minutes.empty() || stampOf(minutes.back()) != stamp) {
        stock bar{};
        bar.year = static_cast<int16_t>(std::atoi(clock.date.substr(0, 4).c_str()));
        bar.month = static_cast<uint8_t>(std::atoi(clock.date.substr(4, 2).c_str()));
        bar.day = static_cast<uint8_t>(std::atoi(clock.date.substr(6, 2).c_str()));
        bar.hour = static_cast<uint8_t>(stamp / 60);
        bar.minute = static_cast<uint8_t>(stamp % 60);
        bar.open = bar.high = bar.low = price;
        minutes.push_back(bar);
    }
    // Taken after the push_back, which may move the bars in memory.
    stock& bar = minutes.back();
    bar.high = std::max(bar.high, price);
    bar.low = std::min(bar.low, price);
    bar.close = price;
    bar.volume += volume;
}

void CDemoMarket::KeepTick(size_t index, const DemoClock& clock, int64_t volume) {
    std::tm at{};
    at.tm_year = std::atoi(clock.date.substr(0, 4).c_str()) - 1900;
    at.tm_mon = std::atoi(clock.date.substr(4, 2).c_str()) - 1;
    at.tm_mday = std::atoi(clock.date.substr(6, 2).c_str());
    at.tm_hour = clock.minuteOfDay / 60;
    at.tm_min = clock.minuteOfDay % 60;
    at.tm_sec = clock.second;
    // NOTE: in the zone-less form the history ticks carry, as the trade's
    // time text reads.
    HISTORY_TIK_RECORD tick = CHistoryServerPeer::TickAt(timegm(&at));
    const DemoInstrument& instrument = m_Instruments[index];
    tick.price = static_cast<int32_t>(instrument.price);
    tick.volume = static_cast<int32_t>(volume);
    tick.amount = static_cast<int32_t>(demo_pace::TradeAmount(volume, instrument.price, instrument.decimals));
    std::vector<HISTORY_TIK_RECORD>& ticks = m_TodayTicks[index];
    // Compared in seconds of the day: a tick at 09:00:00 (32400) after one at 15:00:00 (54000)
    // clears the list. Equal seconds are kept, as a burst can trade an instrument several times in
    // one.
    const auto secondOf = [](const HISTORY_TIK_RECORD& t) { return (t.hour * 60 + t.minute) * 60 + t.second; };
    // The demo day starts over after its last session: so do its ticks.
    if (!ticks.empty() && secondOf(ticks.back()) > secondOf(tick)) ticks.clear();
    ticks.push_back(tick);
    // The list grows to 4000 before it is cut to the newest 2000, so the costly erase at the front
    // runs once in 2000 ticks and not at each one.
    if (ticks.size() >= 2 * kTodayTicksKept) ticks.erase(ticks.begin(), ticks.end() - kTodayTicksKept);
}

std::vector<HISTORY_TIK_RECORD> CDemoMarket::TicksUpToNow(size_t index, const std::vector<HISTORY_TIK_RECORD>& before,
                                                          size_t count) const {
    std::vector<HISTORY_TIK_RECORD> ticks = before;
    // An index out of range adds nothing, and the caller gets the tail of `before` alone. The size
    // check below keeps end() - count from pointing ahead of the first tick.
    if (index < m_TodayTicks.size()) ticks.insert(ticks.end(), m_TodayTicks[index].begin(), m_TodayTicks[index].end());
    if (ticks.size() > count) ticks.erase(ticks.begin(), ticks.end() - static_cast<std::ptrdiff_t>(count));
    return ticks;
}

std::vector<stock> CDemoMarket::TodayMinuteBars(size_t index, const DemoClock& now) const {
    std::vector<stock> done;
    if (index >= m_TodayMinutes.size()) return done;
    // The current minute is left out because its bar is still taking trades: at 10:30 the newest
    // bar that can be returned is 10:29.
    for (const stock& bar : m_TodayMinutes[index])
        if (bar.hour * 60 + bar.minute < now.minuteOfDay) done.push_back(bar);
    return done;
}

double CDemoMarket::TradesPerMinute(size_t index) const {
    // The first trades at every step; the others share the rest of a step's trades.
    if (index == 0 || m_Instruments.size() < 2) return demo_pace::kStepsPerMinute;
    // With 22 instruments, 21 others share 7 trades a step, so each trades at a third of the
    // steps. With 5 instruments the minimum is 4, and each of the four others trades at every
    // step.
    const double others = static_cast<double>(m_Instruments.size() - 1);
    return demo_pace::kStepsPerMinute * std::min(static_cast<double>(kTradesPerStep - 1), others) / others;
}

// The start time alone fixes the date; elapsed time moves only the minute and second.
DemoClock CDemoMarket::ClockAt(int64_t startEpochSeconds, int64_t elapsedSeconds) {
    std::time_t start = static_cast<std::time_t>(startEpochSeconds);
    std::tm day{};
    localtime_r(&start, &day);
    // Saturday steps back one day, Sunday two.
    const int back = day.tm_wday == 6 ? 1 : day.tm_wday == 0 ? 2 : 0;
    // The day may fall to zero or below at the start of a month, which mktime mends: Sunday 3
    // March 2024 gives 20240301, and Sunday 1 September 2024 gives 20240830.
    day.tm_mday -= back;
    day.tm_hour = 12;
    std::mktime(&day);
    char date[40];
    std::snprintf(date, sizeof date, "%04d%02d%02d", day.tm_year + 1900, day.tm_mon + 1, day.tm_mday);
    DemoClock clock;
    clock.date = date;
    // 125 elapsed seconds are session minute 2, second 5. After kSessionMinutes minutes the day
    // begins again on the same date. Elapsed time must not be negative, since % keeps the sign.
    clock.minuteOfDay = demo_pace::SessionMinuteAt(static_cast<int>((elapsedSeconds / 60) % demo_pace::kSessionMinutes));
    clock.second = static_cast<int>(elapsedSeconds % 60);
    return clock;
}

// The step 0x25 is odd, so all 128 values come up before one repeats: after 0 come 0x25, 0x4A,
// 0x6F and 0x14. A packet that AddFrame leaves out still uses up its byte.
uint8_t CDemoMarket::NextControl() {
    // Quote packets take control bytes below 0x80; walking them exercises
    // every rotation and delta variant.
    m_nControl = static_cast<uint8_t>((m_nControl + 0x25) & 0x7F);
    return m_nControl;
}

std::string CDemoMarket::Step(const DemoClock& clock, bool withServerTime) {
    std::string frames;
    const std::string hhmm = TwoDigits(clock.minuteOfDay / 60) + TwoDigits(clock.minuteOfDay % 60);
    if (withServerTime) AddFrame(frames, [&] { return ServerTimePacket(clock.date, hhmm, NextControl()); });
    if (m_Instruments.empty()) return frames;
    // Started afresh at each step, while Burst only adds to it, so after a step and a burst it
    // names the instruments of both.
    m_LastTraded.clear();
    for (size_t n = 0; n < std::min(kTradesPerStep, m_Instruments.size()); ++n) {
        // The first instrument trades at every step; the others take turns.
        size_t index = 0;
        if (n > 0) {
            // The others form a ring: with ten instruments and m_nNext at 0, one step trades 1 to
            // 7 and the next 8, 9 and 1 to 5. The loop is bounded by the number of instruments, so
            // none trades twice in a step, and n > 0 means there are at least two, so the modulus
            // is not zero.
            index = 1 + m_nNext;
            m_nNext = (m_nNext + 1) % (m_Instruments.size() - 1);
        }
        Trade(index, clock, frames);
    }
    return frames;
}

// Extra trades that go round all the instruments, the first included. The ring has its own cursor,
// so a burst leaves the turns of Step where they were.
std::string CDemoMarket::Burst(const DemoClock& clock, size_t count) {
    std::string frames;
    if (m_Instruments.empty()) return frames;
    for (size_t n = 0; n < count; ++n) {
        const size_t index = m_nBurstNext;
        m_nBurstNext = (m_nBurstNext + 1) % m_Instruments.size();
        Trade(index, clock, frames);
    }
    // Sorted first because unique drops only equal neighbours.
    std::sort(m_LastTraded.begin(), m_LastTraded.end());
    m_LastTraded.erase(std::unique(m_LastTraded.begin(), m_LastTraded.end()), m_LastTraded.end());
    return frames;
}

void CDemoMarket::Trade(size_t index, const DemoClock& clock, std::string& frames) {
    std::normal_distribution<double> move(0.0, 1.0);
    std::uniform_int_distribution<int> volume(1, 50);
    const std::string hhmm = TwoDigits(clock.minuteOfDay / 60) + TwoDigits(clock.minuteOfDay % 60);
    DemoInstrument& instrument = m_Instruments[index];
    // NOTE: the walk runs on in fractions of the last decimal, so that
    // a low price in few units moves as finely as a high one.
    const double tradesPerMinute = TradesPerMinute(index);
    const double previousClose = static_cast<double>(instrument.previousClose);
    double& walk = m_Walk[index];
    // The random move is scaled by the previous close, and the pull grows with the distance from
    // it: at 10100 against a close of 10000, a share of the 100 is taken back. Without the pull
    // the walk could drift far from its level.
    walk += move(m_Random) * previousClose * demo_pace::TradeMove(tradesPerMinute) +
            (previousClose - walk) * demo_pace::PullToClose(tradesPerMinute);
    // The floor is put on the walk itself, so that it cannot sink below one unit and leave the
    // price stuck there while it climbs back.
    walk = std::max(1.0, walk);
    instrument.price = std::max<int64_t>(1, std::llround(walk));
    instrument.high = std::max(instrument.high, instrument.price);
    instrument.low = std::min(instrument.low, instrument.price);
    const int traded = std::uniform_int_distribution<int>(1, demo_pace::TradeVolumeCeiling(tradesPerMinute))(m_Random);
    // The total, the bar and the tick are brought up to date before the packets are built, so
    // field 5 already counts this trade.
    instrument.totalVolume += traded;
    FoldIntoMinute(index, clock, traded);
    KeepTick(index, clock, traded);
    m_LastTraded.push_back(index);
    const std::string time = hhmm + TwoDigits(clock.second);
    // The amount, where there is one, goes in at begin() + 2, between fields 3 and 5, which keeps
    // the field numbers ascending.
    std::vector<NumberField> fields = {{1, std::to_string(instrument.price)},
                                       {3, std::to_string(traded)},
                                       {5, std::to_string(instrument.totalVolume)}};
    // Field 4: the trade's amount, in money, as the feed sends it.
    if (instrument.tradesCarryAmount)
        fields.insert(fields.begin() + 2,
                      {4, std::to_string(demo_pace::TradeAmount(traded, instrument.price, instrument.decimals))});
    AddFrame(frames, [&] { return TradePacket(instrument.code, fields, time, NextControl()); });
    // A previous close of 20000 puts bid and ask 4 units either side of the price. Below 5000 the
    // division gives 0 and one unit is used, so that the two never meet.
    const int64_t spread = std::max<int64_t>(1, instrument.previousClose / 5000);
    AddFrame(frames, [&] {
        return QuotePricePacket('i', instrument.code,
                                {{1, std::to_string(std::max<int64_t>(1, instrument.price - spread))},
                                 {2, std::to_string(volume(m_Random) * 10)},
                                 {3, std::to_string(instrument.price + spread)},
                                 {4, std::to_string(volume(m_Random) * 10)}},
                                NextControl());
    });
    // Type 'j' carries open, high, low and previous close.
    AddFrame(frames, [&] {
        return QuotePricePacket('j', instrument.code,
                                {{1, std::to_string(instrument.open)},
                                 {2, std::to_string(instrument.high)},
                                 {3, std::to_string(instrument.low)},
                                 {4, std::to_string(instrument.previousClose)}},
                                NextControl());
    });
}

std::string CDemoMarket::NewsTitleFrames(uint16_t number, const std::string& title) {
    // NOTE: the feed takes a title only from the first part of the news its
    // info packet announced; a lone last part is dropped.
    char id[24];
    // Number 7 becomes "S0000000000000007": 17 characters, which fit the buffer with their
    // terminating zero.
    std::snprintf(id, sizeof id, "S%016u", static_cast<unsigned>(number));
    return NewsTitleFrames(number, id, 'A', 'A', title);
}

std::string CDemoMarket::NewsTitleFrames(uint16_t number, const std::string& id, char category, char classKey,
                                         const std::string& title) {
    std::string frames;
    // The info packet has to go ahead of the title; both carry the same number, which ties the
    // title to the id.
    AddFrame(frames, [&] { return NewsInfoPacket(number, "12" + id, NextControl()); });
    AddFrame(frames, [&] { return NewsTitlePacket(number, "000", category, classKey, title, NextControl()); });
    return frames;
}

const std::vector<std::string>& CDemoMarket::NewsTitles() {
    static const std::vector<std::string> titles = {"演示行情：市场平稳运行", "演示行情：成交量温和放大",
                                                    "演示行情：收盘前走势观察"};
    return titles;
}

namespace {

// The brokers of the shipped CODE\EconomyName.dat, and ask spread marks.
const char* const kBrokers[] = {"1234", "4321", "6001", "6002", "6003", "6004", "6005"};
const char* const kSpreads[] = {" 1", " 2", " 10"};
const char* const kHongKongNotice = "演示行情 每四步更新";

// A price of the instrument's units in six characters.
std::string PriceText(int64_t units, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(units) / std::pow(10.0, decimals));
    // Cut, not rounded: 1234567 units with three decimals read "1234.567" and become "1234.5".
    return std::string(text).substr(0, 6);
}

}  // namespace

// Reports the prices and volumes that Trade has left and moves none. It draws from the same
// generator, though, so a call here changes the random moves of later trades.
std::string CDemoMarket::HongKongFrames(const DemoClock& clock) {
    std::string frames;
    // Covers the seven entries of kBrokers; if that list gets shorter, this range must shrink with
    // it.
    std::uniform_int_distribution<int> pick(0, 6);
    std::uniform_int_distribution<int> count(1, 300);
    std::uniform_int_distribution<int> lots(1, 40);
    char time[8];
    // The hour wraps at 24, so minute 1500 reads 01:00.
    std::snprintf(time, sizeof time, "%02d:%02d", clock.minuteOfDay / 60 % 24, clock.minuteOfDay % 60);
    for (const std::string& code : m_HongKongGoods) {
        const auto it = std::find_if(m_Instruments.begin(), m_Instruments.end(),
                                     [&](const DemoInstrument& instrument) { return instrument.code == code; });
        // Goods are matched by their exact code, blanks included; one that is not among the
        // instruments gets no packets.
        if (it == m_Instruments.end()) continue;
        const DemoInstrument& instrument = *it;
        AddFrame(frames, [&] { return ShareValuePacket(code, instrument.totalVolume, NextControl()); });
        for (const char side : {'B', 'A'}) {
            std::vector<std::string> queue;
            for (int i = 0; i < 6; ++i) queue.emplace_back(kBrokers[pick(m_Random)]);
            // The ask queue gets a spread mark after its third broker and so has seven entries,
            // against six for the bid.
            if (side == 'A') queue.insert(queue.begin() + 3, kSpreads[pick(m_Random) % 3]);
            AddFrame(frames, [&] { return BrokerQueuePacket(code, side, queue, NextControl()); });
            // Drawn anew at each call: a multiple of 500 up to 20000, then a number from 1 to 300.
            std::vector<HongKongLevel> levels;
            for (int level = 1; level <= 5; ++level)
                levels.push_back({std::to_string(int64_t{500} * lots(m_Random)), std::to_string(count(m_Random))});
            AddFrame(frames, [&] { return FiveLevelsPacket(code, side, levels, NextControl()); });
        }
        // NOTE: 'U' marks a trade at or above the previous close, 'D' one below.
        const char flag = instrument.price >= instrument.previousClose ? 'U' : 'D';
        const std::string price = PriceText(instrument.price, instrument.decimals);
        AddFrame(frames, [&] { return TickPacket(code, time, flag, int64_t{500} * lots(m_Random), price, NextControl()); });
        AddFrame(frames, [&] { return LongTextPacket(code, kHongKongNotice, 1, NextControl()); });
    }
    return frames;
}
