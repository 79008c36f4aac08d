// The averages over raw prices near 3,000,000, where a running sum of 120
// prices no longer fits a float's 24 bits: each result must be the float
// that the step-by-step single-precision definition gives (integers enter
// an addition exactly, every sum and value is rounded to float), not a
// double result rounded at the end. The expectations are plain float loops of that
// definition, written here apart from the formulas.
#include <gtest/gtest.h>

#include <vector>

#include "indicators/AverageFormulas.h"
#include "indicators/MovingAverage.h"

namespace {

constexpr int kLength = 120;
constexpr int kBars = 400;

// A deterministic walk around 3,000,000 raw units.
std::vector<int32_t> LargePrices() {
    std::vector<int32_t> prices;
    for (int i = 0; i < kBars; ++i) prices.push_back(3000000 + (i * 7919) % 20011 - 10000 + (i % 7) * 313);
    return prices;
}

BarSeries BarsOf(const std::vector<int32_t>& prices) {
    BarSeries bars;
    for (int32_t price : prices) {
        stock bar{};
        bar.open = bar.high = bar.low = bar.close = price;
        bar.volume = 1;
        bars.push_back(bar);
    }
    return bars;
}

std::vector<float> Simple(const std::vector<int32_t>& p, int n) {
    std::vector<float> out;
    float sum = 0;
    for (int i = 0; i < n; ++i) sum = sum + static_cast<float>(p[i]);
    out.push_back(sum / static_cast<float>(n));
    for (size_t i = n; i < p.size(); ++i) {
        sum = sum - static_cast<float>(p[i - n]);
        sum = sum + static_cast<float>(p[i]);
        out.push_back(sum / static_cast<float>(n));
    }
    return out;
}

std::vector<float> ExponentialFromTheFirstBar(const std::vector<int32_t>& p, int n) {
    std::vector<float> out{static_cast<float>(p[0])};
    for (size_t i = 1; i < p.size(); ++i) {
        const float weighted = static_cast<float>(n - 1) * out.back();
        const float doubled = static_cast<float>(2 * p[i]);
        out.push_back((weighted + doubled) / static_cast<float>(n + 1));
    }
    return out;
}

std::vector<float> SeededExponential(const std::vector<int32_t>& p, int n) {
    std::vector<float> out{Simple(p, n)[0]};
    for (size_t i = n; i < p.size(); ++i) {
        const float doubled = static_cast<float>(2 * p[i]);
        const float weighted = static_cast<float>(n - 1) * out.back();
        out.push_back((doubled + weighted) / static_cast<float>(n + 1));
    }
    return out;
}

std::vector<float> Weighted(const std::vector<int32_t>& p, int n) {
    std::vector<float> out;
    const float divisor = static_cast<float>(n * (n + 1) / 2);
    for (size_t i = n - 1; i < p.size(); ++i) {
        float sum = 0;
        // The 32-bit product enters the addition exactly; only the sum is rounded.
        for (int j = 0; j < n; ++j) sum = static_cast<float>(static_cast<double>(sum) + (n - j) * p[i - j]);
        out.push_back(sum / divisor);
    }
    return out;
}

std::vector<float> Expma(const std::vector<int32_t>& p, int n) {
    const float weight = static_cast<float>(2.0 / (n + 1));
    std::vector<float> out{static_cast<float>(p[0])};
    float e = out.back();
    for (size_t i = 1; i < p.size(); ++i) {
        e = e + (static_cast<float>(p[i]) - e) * weight;
        out.push_back(e);
    }
    return out;
}

// Exact equality, element by element, naming the first difference.
void ExpectSameFloats(const std::vector<float>& actual, const std::vector<float>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(actual[i], expected[i]) << "element " << i << " of " << expected.size();
}

}  // namespace

TEST(SinglePrecisionAverages, EachMovingAverageKindOverLargePricesIsItsStepwiseFloatResult) {
    const std::vector<int32_t> prices = LargePrices();
    const BarSeries bars = BarsOf(prices);
    struct Case {
        const char* name;
        int kind;
        bool exponential;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {"simple", 0, false, Simple(prices, kLength)},
        {"exponential from the first bar", 1, false, ExponentialFromTheFirstBar(prices, kLength)},
        {"weighted", 2, false, Weighted(prices, kLength)},
        {"seeded exponential", 0, true, SeededExponential(prices, kLength)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        INDEX_LINE line;
        line.m_nDays = kLength;
        line.m_nMaType = c.kind;
        CalculateMAL(&bars, &line, c.exponential, AVERAGE_PRICE);
        ExpectSameFloats(line.m_arValue, c.expected);
    }
}

TEST(SinglePrecisionAverages, ExpmaOverLargePricesIsItsStepwiseFloatResult) {
    const std::vector<int32_t> prices = LargePrices();
    const BarSeries bars = BarsOf(prices);
    INDEX_LINES<2> block;
    block.m_Line[0].m_nDays = kLength;
    block.m_Line[1].m_nDays = 12;
    CalculateEXPMA(&bars, &block);
    {
        SCOPED_TRACE("120 bars");
        ExpectSameFloats(block.m_Line[0].m_arValue, Expma(prices, kLength));
    }
    {
        SCOPED_TRACE("12 bars");
        ExpectSameFloats(block.m_Line[1].m_arValue, Expma(prices, 12));
    }
}

// A line without a length leaves the other to step alone.
TEST(SinglePrecisionAverages, ExpmaOfOneLineAloneIsItsStepwiseFloatResult) {
    const std::vector<int32_t> prices = LargePrices();
    const BarSeries bars = BarsOf(prices);
    for (int alone : {0, 1}) {
        SCOPED_TRACE("line " + std::to_string(alone));
        INDEX_LINES<2> block;
        block.m_Line[alone].m_nDays = kLength;
        block.m_Line[1 - alone].m_nDays = 0;
        CalculateEXPMA(&bars, &block);
        ExpectSameFloats(block.m_Line[alone].m_arValue, Expma(prices, kLength));
        EXPECT_TRUE(block.m_Line[1 - alone].m_arValue.empty());
    }
}

// A check of the reference loops themselves: in double the simple average
// drifts away from them, so the test above can tell the two apart.
TEST(SinglePrecisionAverages, TheFloatDefinitionDiffersFromADoubleResultRoundedAtTheEnd) {
    const std::vector<int32_t> prices = LargePrices();
    const std::vector<float> stepwise = Simple(prices, kLength);
    int differences = 0;
    double sum = 0;
    for (int i = 0; i < kLength; ++i) sum += prices[i];
    for (size_t i = kLength - 1; i < prices.size(); ++i) {
        if (i >= static_cast<size_t>(kLength)) sum += prices[i] - prices[i - kLength];
        differences += static_cast<float>(sum / kLength) != stepwise[i - kLength + 1];
    }
    EXPECT_GT(differences, 0);
}
