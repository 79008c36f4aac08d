#pragma once
// The single-precision steps the averages are built of, written so that the
// loop-carried chain holds no conversion between float and double while the
// results stay those of the plain float and double expressions, bit for bit.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

// A running sum stepped as `sum = float(sum + double(value))`. Its state is
// always a whole number (every float from 2^24 up is one), so it is kept as
// an integer and rounded to a float only where it leaves the range floats
// hold whole; within 2^53 the double sum is exact and rounding it to float
// is rounding the integer once.
class SinglePrecisionSum {
public:
    void Add(int64_t value) {
        if (value > kExactInDouble || value < -kExactInDouble || whole_ > kExactInDouble ||
            whole_ < -kExactInDouble) [[unlikely]] {
            AddAsFloat(value);
            return;
        }
        whole_ += value;
        if (whole_ > kWholeInFloat) [[unlikely]]
            whole_ = RoundedToFloat(static_cast<uint64_t>(whole_));
        else if (whole_ < -kWholeInFloat) [[unlikely]]
            whole_ = static_cast<int64_t>(static_cast<float>(whole_));
    }
    float Value() const { return large_ ? largeValue_ : static_cast<float>(whole_); }
    // The sum's limit below which it stays the exact sum of what was added.
    static constexpr int64_t kWholeInFloat = int64_t{1} << 24;

private:
    // Beyond 2^53 the double sum itself rounds: the expression as it stands.
    void AddAsFloat(int64_t value) {
        const float sum = static_cast<float>(static_cast<double>(Value()) + static_cast<double>(value));
        large_ = sum > static_cast<float>(kExactInDouble) || sum < -static_cast<float>(kExactInDouble);
        largeValue_ = sum;
        whole_ = large_ ? kExactInDouble + 1 : static_cast<int64_t>(sum);
    }

    // A positive whole number past 2^24 rounded to the float it is nearest to
    // (ties to even), as converting it would. NOTE: done on the integer with
    // the number of dropped bits of the last rounding, checked but not waited
    // for, since a running sum stays within one power of two for long: four
    // dependent steps in place of the two conversions' dozen.
    int64_t RoundedToFloat(uint64_t whole) {
        if (static_cast<int>(std::bit_width(whole)) != dropped_ + 24) [[unlikely]]
            dropped_ = static_cast<int>(std::bit_width(whole)) - 24;
        const uint64_t below = (uint64_t{1} << dropped_) - 1;
        return static_cast<int64_t>((whole + (below >> 1) + ((whole >> dropped_) & 1)) & ~below);
    }

    static constexpr int64_t kExactInDouble = int64_t{1} << 52;
    int64_t whole_ = 0;
    bool large_ = false;
    float largeValue_ = 0.0f;
    int dropped_ = 1;
};

// Twice a price formed as a 32-bit integer, wrapping as such a product does.
inline double DoubledPrice(int32_t price) { return static_cast<int32_t>(static_cast<uint32_t>(price) * 2u); }

// Prices up to 2^23 either way double to a float without rounding or wrapping.
constexpr int32_t kLargestPriceDoubledAsFloat = int32_t{1} << 23;

// One step of the averages that weigh the old value n - 1 and the new one
// 2, over n + 1: float(2v + float(n - 1) * old) / float(n + 1). Where 2v is
// itself a float the sum can be taken in single precision: rounding the
// exact sum of two floats to double and then to float gives the float that
// rounding it once gives, double having more than twice float's digits.
struct SeededStep {
    explicit SeededStep(int n) : weight(static_cast<float>(n - 1)), divisor(static_cast<float>(n + 1)) {}
    float operator()(float previous, double doubled) const {
        return static_cast<float>(doubled + weight * previous) / divisor;
    }
    float operator()(float previous, float doubled) const { return (doubled + weight * previous) / divisor; }
    float weight;
    float divisor;
};

// Division of a float by a whole number of days, as `value / float(days)`
// rounds it. NOTE: below 2^26 days the double product with the divisor's
// reciprocal lies nearer to the true quotient than any halfway point between
// two floats does (those stand at least 2^-24 / days of the quotient away),
// so rounding it to float gives the quotient's float, without a division.
class DayDivisor {
public:
    explicit DayDivisor(size_t days)
        : days_(static_cast<float>(days)), reciprocal_(1.0 / static_cast<double>(days_)), byProduct_(days < (1u << 26)) {}
    float operator()(float value) const {
        return byProduct_ ? static_cast<float>(static_cast<double>(value) * reciprocal_) : value / days_;
    }
    // The same of a whole number a float holds exactly (within 2^24 either
    // way), taken from the integer without the trip through float.
    float OfWhole(int64_t whole) const {
        return byProduct_ ? static_cast<float>(static_cast<double>(whole) * reciprocal_)
                          : static_cast<float>(whole) / days_;
    }
    // Whether the quotients are the products with the reciprocal, and that reciprocal.
    bool ByProduct() const { return byProduct_; }
    double Reciprocal() const { return reciprocal_; }

private:
    float days_;
    double reciprocal_;
    bool byProduct_;
};

// Division of a double by a whole number d (below 2^52) as the product with
// r = 1 / d rounded, corrected once: q0 = a r, e = q0 d - a (exact, one fused
// operation), q = q0 - e r rounded (so that a zero keeps its sign: e is +0
// there, and -0 - (+0) r is -0). NOTE: where q0 lies within one last
// place of a / d, q is a / d rounded (Markstein): q0 - e r differs from a / d
// by e (r - 1 / d), below 2^-53 of a last place of a / d, while a / d (a
// 53-bit a over a whole d) lies at least 1 / (2d) of a last place from any
// halfway point. And q0 lies within one last place where |r d - 1| <= 2^-54
// (r's error then at most a quarter of 1 / d's mantissa in last places),
// which `Holds` checks; for divisors where it does not, divide. Only for a
// and quotients far from double's underflow and overflow (MACD's sums of
// floats are).
struct QuotientByReciprocal {
    explicit QuotientByReciprocal(double divisor) : divisor(divisor), reciprocal(1.0 / divisor) {}
    bool Holds() const { return divisor < 0x1p52 && std::fabs(std::fma(reciprocal, divisor, -1.0)) <= 0x1p-54; }
    double operator()(double a) const {
        const double q0 = a * reciprocal;
        return std::fma(-std::fma(q0, divisor, -a), reciprocal, q0);
    }
#if defined(__x86_64__)
    // The same of eight dividends at once.
    [[gnu::target("avx512f"), gnu::always_inline]] inline __m512d operator()(__m512d a) const {
        const __m512d r = _mm512_set1_pd(reciprocal);
        const __m512d q0 = _mm512_mul_pd(a, r);
        return _mm512_fnmadd_pd(_mm512_fmsub_pd(q0, _mm512_set1_pd(divisor), a), r, q0);
    }
#endif
    double divisor;
    double reciprocal;
};
