/*
 * One thread replaces the shown codes 20000 times while three others keep asking the same object
 * about membership and quote codes, with no lock on the test's side. The askers run until the
 * builder sets the done flag.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "feed/CurrentViewOfCode.h"

// The user-interface thread rebuilds while history pool threads ask.
TEST(CurrentViewOfCodeStress, MembershipTestsRaceWithRebuildsSafely) {
    CCurrentViewOfCode shown;
    std::atomic<bool> done{false};
    std::thread builder([&] {
        for (int i = 0; i < 20000; ++i) {
            std::vector<VIEW_CODE> codes;
            // Each round holds eight neighbours out of sixteen codes, so an asked code comes and
            // goes. Its first number changes too: C5 gets 17 in round 0 (k = 5) and 12 in round 1
            // (k = 4).
            for (int k = 0; k < 8; ++k)
                codes.push_back({"C" + std::to_string((i + k) % 16), {k % 2 ? 17 : 12, 0, 1}, nullptr, 0});
            shown.SetViewCodes(std::move(codes));
            shown.AddQuoteCode("XAUUSD");
        }
        done = true;
    });
    std::vector<std::thread> askers;
    std::atomic<int64_t> hits{0};
    for (int t = 0; t < 3; ++t) {
        askers.emplace_back([&, t] {
            while (!done) {
                const std::string code = "C" + std::to_string(t * 5 % 16);
                hits += shown.HasDayCode(code) + shown.HasTikCode(code) + shown.HasMinCode(code);
                hits += static_cast<int64_t>(shown.QuoteCodes().size());
            }
        });
    }
    builder.join();
    for (std::thread& asker : askers) asker.join();
    EXPECT_GT(hits, 0);
    EXPECT_EQ(shown.AddQuoteCode("XAUUSD"), 0);
}
