#pragma once
// The demo provider's market: a seeded random walk over a few instruments,
// on a server clock that always stands inside a weekday session, turned into
// the feed frames the agent server sends.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "market/Records.h"

struct DemoInstrument {
    std::string code;
    int decimals = 2;
    int64_t price = 0;  // in units of the last decimal
    int64_t open = 0;
    int64_t high = 0;
    int64_t low = 0;
    int64_t previousClose = 0;
    int64_t totalVolume = 0;
    // Its trades carry their amount in money; for commodity types 1 and 6
    // the field is the holding's change instead, which the demo does not make.
    bool tradesCarryAmount = false;
};

// A weekday date and a session time, whatever the wall clock says.
struct DemoClock {
    std::string date;  // YYYYMMDD
    int minuteOfDay = 0;
    int second = 0;
};

class CDemoMarket {
public:
    CDemoMarket(std::vector<DemoInstrument> instruments, uint32_t seed);

    // The demo's clock `elapsedSeconds` after its start on the wall clock
    // `startEpochSeconds`: the last weekday on or before that date, from the
    // open at 09:30, over the sessions' minutes, wrapping after 16:00.
    static DemoClock ClockAt(int64_t startEpochSeconds, int64_t elapsedSeconds);

    // Frames of one step: for each of a few instruments (always the first,
    // then the others by turns) a trade, its best bid and ask and its open,
    // high and low; first the server time when asked for.
    std::string Step(const DemoClock& clock, bool withServerTime);
    // Frames of `count` trades over every instrument by turns (the shown
    // codes among them), each with its best bid and ask and its open, high
    // and low: a burst of the feed. Its instruments count as traded in the
    // last step.
    std::string Burst(const DemoClock& clock, size_t count);
    // A headline of the demo's news category 'A', class 'A': its news info
    // (an id made of the number), then the title as the first part.
    std::string NewsTitleFrames(uint16_t number, const std::string& title);
    // The same for a title of this 17-digit id and these category letters.
    std::string NewsTitleFrames(uint16_t number, const std::string& id, char category, char classKey,
                                const std::string& title);
    // The headlines the provider sends by turns.
    static const std::vector<std::string>& NewsTitles();
    // The Hong Kong records of the goods among the instruments (by code):
    // share value, both broker queues and both five-level sides, from each
    // one's walk, a trade at the walk's price at the clock's minute and the
    // goods' free text. Their quotes come with the steps.
    void SetHongKongGoods(std::vector<std::string> codes) { m_HongKongGoods = std::move(codes); }
    std::string HongKongFrames(const DemoClock& clock);

    // History that ends where the live walk begins, at the previous close:
    // `days` weekday bars before `demoDate`, and session minute bars of the
    // `days` weekdays before it.
    static std::vector<stock> HistoryDayBars(const DemoInstrument& instrument, const std::string& demoDate, int days,
                                             uint32_t seed);
    static std::vector<stock> HistoryMinuteBars(const DemoInstrument& instrument, const std::string& demoDate,
                                                int days, uint32_t seed);
    // The minutes the walk of instrument `index` has traded today and
    // completed before `now`'s minute, each stamped with the minute it
    // begins at, oldest first.
    std::vector<stock> TodayMinuteBars(size_t index, const DemoClock& now) const;
    // The latest `count` ticks of instrument `index` up to its last trade:
    // the history ticks `before` today, then each trade its walk made today,
    // at the second it traded, oldest first. A chart or tick list that loads
    // them mid-session runs on into the live trades without a gap.
    std::vector<HISTORY_TIK_RECORD> TicksUpToNow(size_t index, const std::vector<HISTORY_TIK_RECORD>& before,
                                                 size_t count) const;
    // The instruments the last step traded.
    const std::vector<size_t>& TradedInLastStep() const { return m_LastTraded; }

    // The records the terminal keeps in files: goods texts of the first
    // instruments (under each of the feed's goods-text letters), the
    // economic calendar's lines of the clock's day and the levels table.
    std::string RecordFrames(const DemoClock& clock);
    // The notice the login reply carries.
    static const std::vector<std::string>& LoginNoticeLines();

    const std::vector<DemoInstrument>& Instruments() const { return m_Instruments; }

private:
    std::vector<DemoInstrument> m_Instruments;
    std::vector<std::string> m_HongKongGoods;
    // Each instrument's walk, finer than its price's last decimal.
    std::vector<double> m_Walk;
    std::mt19937 m_Random;
    size_t m_nNext = 0;
    uint8_t m_nControl = 0;
    uint8_t NextControl();
    double TradesPerMinute(size_t index) const;
    size_t m_nBurstNext = 0;
    void Trade(size_t index, const DemoClock& clock, std::string& frames);
    // Each instrument's minutes of today, the last one forming.
    std::vector<std::vector<stock>> m_TodayMinutes;
    void FoldIntoMinute(size_t index, const DemoClock& clock, int64_t volume);
    // Each instrument's latest trades of today.
    std::vector<std::vector<HISTORY_TIK_RECORD>> m_TodayTicks;
    std::vector<size_t> m_LastTraded;
    void KeepTick(size_t index, const DemoClock& clock, int64_t volume);
};
