// MACD's signal divides by signal + 1 as the reciprocal's product with one
// correction wherever `QuotientByReciprocal::Holds`: for every signal
// length the parameter files take, that must be the division's double bit
// for bit, on random dividends and on those whose quotients lie on or next
// to the halfway points between two doubles, where a wrong rounding shows.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "indicators/SinglePrecisionSteps.h"

namespace {

constexpr int kLongestSignal = 1000;

// The dividends near a divisor's hard cases: d times a halfway point
// between two doubles of the quotient's binade, rounded, and its neighbours
// a few last places either way; the powers of two and the binades' edges.
template <typename Check>
void ForHardDividends(double divisor, std::mt19937_64& random, int count, Check check) {
    for (int k = 0; k < count; ++k) {
        const uint64_t mantissa = (uint64_t{1} << 52) | (random() & ((uint64_t{1} << 52) - 1));
        const int exponent = static_cast<int>(random() % 120) - 60;
        const double halfway = std::ldexp(static_cast<double>(mantissa) + 0.5, exponent - 52);
        double a = divisor * halfway;
        for (int step = 0; step < 3; ++step) a = std::nextafter(a, 0.0);
        for (int step = 0; step < 7; ++step, a = std::nextafter(a, INFINITY)) check(a);
    }
    // A zero keeps its sign: DIF and DEA can be -0 after negative closes.
    check(0.0);
    check(-0.0);
    for (int exponent = -140; exponent <= 140; ++exponent) {
        const double power = std::ldexp(1.0, exponent);
        check(power);
        check(std::nextafter(power, 0.0));
        check(std::nextafter(power, INFINITY));
        check(power * divisor);
        check(std::nextafter(power * divisor, 0.0));
        check(std::nextafter(power * divisor, INFINITY));
    }
}

// Random dividends of the kind the signal divides: (signal - 1) DEA + 2 DIF
// of floats of any sign and binade MACD's values take, and plain doubles.
template <typename Check>
void ForRandomDividends(int signal, std::mt19937_64& random, int count, Check check) {
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (int k = 0; k < count; ++k) {
        const float dea = static_cast<float>(std::ldexp(unit(random), static_cast<int>(random() % 60) - 30));
        const float dif = static_cast<float>(std::ldexp(unit(random), static_cast<int>(random() % 60) - 30));
        check((signal - 1) * static_cast<double>(dea) + 2.0 * dif);
        check(std::ldexp(unit(random), static_cast<int>(random() % 200) - 100));
    }
}

bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

bool HasWideLanes() { return __builtin_cpu_supports("avx512f"); }

// The lanes' form of the quotients, eight dividends a vector.
[[gnu::target("avx512f")]] void WideQuotients(const QuotientByReciprocal& quotient, const std::vector<double>& a,
                                              std::vector<double>& into) {
    into.resize(a.size());
    size_t k = 0;
    for (; k + 8 <= a.size(); k += 8) _mm512_storeu_pd(into.data() + k, quotient(_mm512_loadu_pd(a.data() + k)));
    alignas(64) double last[8] = {};
    for (size_t j = k; j < a.size(); ++j) last[j - k] = a[j];
    _mm512_store_pd(last, quotient(_mm512_load_pd(last)));
    for (size_t j = k; j < a.size(); ++j) into[j] = last[j - k];
    // NOTE: the plain code after this runs slowly while the upper halves are in use.
    _mm256_zeroupper();
}

}  // namespace

TEST(QuotientByReciprocal, IsTheDivisionWhereItHoldsForEverySignalLength) {
    std::mt19937_64 random(61);
    int holding = 0;
    for (int signal = 1; signal <= kLongestSignal; ++signal) {
        const double divisor = signal + 1.0;
        const QuotientByReciprocal quotient(divisor);
        if (!quotient.Holds()) continue;
        ++holding;
        std::vector<double> dividends;
        const auto add = [&](double a) { dividends.push_back(a); };
        // The bench's and the files' default signal gets millions.
        const int scale = signal == 9 ? 1000 : 1;
        ForHardDividends(divisor, random, 4000 * scale, add);
        ForRandomDividends(signal, random, 4000 * scale, add);
        std::vector<double> wide;
        if (HasWideLanes()) WideQuotients(quotient, dividends, wide);
        int wrong = 0;
        for (size_t k = 0; k < dividends.size() && wrong < 3; ++k) {
            const double a = dividends[k];
            const double by = quotient(a);
            if (SameBits(by, a / divisor) && (wide.empty() || SameBits(wide[k], by))) continue;
            ++wrong;
            ADD_FAILURE() << "signal " << signal << ": " << std::hexfloat << a << " / " << divisor << " gives " << by
                          << (wide.empty() ? "" : " and in lanes ") << (wide.empty() ? by : wide[k]) << ", not "
                          << a / divisor;
        }
    }
    // The default and most lengths take the reciprocal; the rest divide.
    EXPECT_TRUE(QuotientByReciprocal(10.0).Holds());
    EXPECT_GT(holding, kLongestSignal / 2);
    EXPECT_LT(holding, kLongestSignal);
}
