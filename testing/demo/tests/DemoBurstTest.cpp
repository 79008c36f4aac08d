// The provider's bursts (--burst-trades, --burst-seconds, --burst-every):
// each burst sends about the asked count of trades, none go out between
// bursts, and a burst's trades reach every instrument.
#include <gtest/gtest.h>

#include <vector>

#include "testing/demo/DemoMarket.h"
#include "testing/demo/DemoPace.h"

namespace {

struct BurstCase {
    demo_pace::BurstOptions options;
    double stepSeconds;  // how far apart the provider's steps come
    int bursts;
};

// The trades sent in each period of `every` seconds (the whole run when bursts come once).
std::vector<size_t> TradesByPeriod(const BurstCase& c) {
    demo_pace::CBurstPace pace(c.options);
    const double period = c.options.every > 0 ? c.options.every : c.options.seconds * 3.0;
    std::vector<size_t> sent(static_cast<size_t>(c.bursts), 0);
    for (double t = 0; t < period * c.bursts; t += c.stepSeconds) {
        const size_t due = pace.Due(t);
        const double into = t - static_cast<int>(t / period) * period;
        // Nothing between bursts but the rest of the burst the last step overran.
        if (into >= c.options.seconds + c.stepSeconds) EXPECT_EQ(due, 0u) << "at " << t << " s";
        sent[static_cast<size_t>(t / period)] += due;
    }
    return sent;
}

}  // namespace

TEST(DemoBurst, EachBurstSendsTheAskedTradesASecondForItsSecondsAndNoneBetween) {
    const std::vector<BurstCase> cases = {
        {{3000, 10, 60}, 0.5, 3},   // the soak's bursts at the provider's pace
        {{3000, 10, 60}, 0.73, 3},  // steps slowed by the bursts' own work
        {{500, 3, 7}, 0.3, 4},
        {{1000, 5, 0}, 0.5, 1},     // once, at the start
    };
    for (const BurstCase& c : cases) {
        const size_t asked = static_cast<size_t>(c.options.tradesPerSecond) * c.options.seconds;
        for (const size_t sent : TradesByPeriod(c))
            EXPECT_NEAR(static_cast<double>(sent), static_cast<double>(asked), 1.0)
                << c.options.tradesPerSecond << "/s for " << c.options.seconds << " s every " << c.options.every;
    }
}

TEST(DemoBurst, WithoutTheOptionNoTradesAreAdded) {
    demo_pace::CBurstPace pace({});
    for (double t = 0; t < 120; t += 0.5) EXPECT_EQ(pace.Due(t), 0u);
}

TEST(DemoBurst, ABurstsTradesGoToEveryInstrumentByTurns) {
    std::vector<DemoInstrument> instruments;
    for (const char* code : {"00700", "000001", "HSI", "27001"}) {
        DemoInstrument instrument;
        instrument.code = code;
        instrument.price = instrument.open = instrument.high = instrument.low = instrument.previousClose = 10000;
        instruments.push_back(instrument);
    }
    CDemoMarket market(instruments, 7);
    DemoClock clock;
    clock.date = "20240611";
    clock.minuteOfDay = 10 * 60;
    market.Step(clock, false);
    const std::string frames = market.Burst(clock, 1500);
    EXPECT_FALSE(frames.empty());
    EXPECT_EQ(market.TradedInLastStep(), (std::vector<size_t>{0, 1, 2, 3}));
    size_t trades = 0;
    for (size_t i = 0; i < instruments.size(); ++i) {
        // The step traded each of the four once, the burst 375 times each.
        const size_t kept = market.TicksUpToNow(i, {}, 100000).size();
        EXPECT_EQ(kept, 376u) << instruments[i].code;
        trades += kept;
    }
    EXPECT_EQ(trades, 1504u);
}
