#include "indicators/BandDeviation.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// The longest window whose sums stay exact: 2^11 squares below 2^42 units
// add below 2^53 units, and the mean of such a sum rounds the same whether
// taken to double at once or through extended precision first.
constexpr int kLongestExactWindow = 2047;
// Window lengths whose integer sums of 32-bit closes stay exact in a double.
constexpr int kLongestIntegerWindow = 1 << 21;

// NOTE: eight windows at a time with AVX2 where the processor has it, else
// each window as the definition sums it. Each lane does the scalar
// arithmetic (no fused operations) and the sums it forms are exact, so the
// bits do not depend on the lanes or on the order of the additions.
constexpr int kLanes = 8;

#if defined(__x86_64__)
// The squares of one close per window added to that window's sums.
[[gnu::target("avx2"), gnu::always_inline]] inline void AddSquares(__m256 centre, const float* closes, __m256& top,
                                                                   __m256d& low, __m256d& high) {
    const __m256 distance = _mm256_sub_ps(centre, _mm256_loadu_ps(closes));
    const __m256 square = _mm256_mul_ps(distance, distance);
    top = _mm256_max_ps(top, square);
    low = _mm256_add_pd(low, _mm256_cvtps_pd(_mm256_castps256_ps128(square)));
    high = _mm256_add_pd(high, _mm256_cvtps_pd(_mm256_extractf128_ps(square, 1)));
}

// The middle value plus or minus `width` deviations, as floats.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256 Band(__m256d middleLow, __m256d middleHigh, __m256d width,
                                                               __m256d deviationLow, __m256d deviationHigh,
                                                               bool above) {
    const __m256d low = above ? _mm256_add_pd(middleLow, _mm256_mul_pd(width, deviationLow))
                              : _mm256_sub_pd(middleLow, _mm256_mul_pd(width, deviationLow));
    const __m256d high = above ? _mm256_add_pd(middleHigh, _mm256_mul_pd(width, deviationHigh))
                               : _mm256_sub_pd(middleHigh, _mm256_mul_pd(width, deviationHigh));
    return _mm256_set_m128(_mm256_cvtpd_ps(high), _mm256_cvtpd_ps(low));
}

// Which windows are exact: every square below 2^42 u^2, u the last place of
// the window's middle, so that each distance is a whole number of u and no
// sum of up to kLongestExactWindow squares rounds. A middle of 0 or of 2^24
// and more is never exact (its distances need not be multiples of u).
// u = 2^(exponent - 150), and 2^42 u^2 has the exponent field 2 exponent - 131.
[[gnu::target("avx2"), gnu::always_inline]] inline unsigned ExactLanes(__m256 centre, __m256 top) {
    const __m256i exponent = _mm256_and_si256(_mm256_srli_epi32(_mm256_castps_si256(centre), 23), _mm256_set1_epi32(0xFF));
    const __m256i inRange = _mm256_and_si256(_mm256_cmpgt_epi32(exponent, _mm256_set1_epi32(65)),
                                             _mm256_cmpgt_epi32(_mm256_set1_epi32(151), exponent));
    const __m256i bound = _mm256_and_si256(
        inRange, _mm256_slli_epi32(_mm256_sub_epi32(_mm256_add_epi32(exponent, exponent), _mm256_set1_epi32(131)), 23));
    return static_cast<unsigned>(_mm256_movemask_ps(_mm256_cmp_ps(top, _mm256_castsi256_ps(bound), _CMP_LT_OQ)));
}

// Bands of `blocks` runs of eight windows from middle[0] and closes[0] on;
// for each run, the lanes whose sums may have rounded are set in
// again[run], and their bands are to be written again. NOTE: many runs in
// one call, so that one run's division and square root overlap the next
// run's sums.
[[gnu::target("avx2")]] void WideBands(const float* middle, const float* closes, size_t blocks, int n, int width,
                                       float* upper, float* lower, uint8_t* again) {
    const __m256d days = _mm256_set1_pd(n);
    const __m256d widths = _mm256_set1_pd(width);
    for (size_t block = 0; block < blocks; ++block) {
        const size_t at = block * kLanes;
        const __m256 centre = _mm256_loadu_ps(middle + at);
        __m256 top = _mm256_setzero_ps();
        // Two sums per half, for even and odd k, so that no addition waits on the last.
        __m256d low[2] = {_mm256_setzero_pd(), _mm256_setzero_pd()};
        __m256d high[2] = {_mm256_setzero_pd(), _mm256_setzero_pd()};
        int k = 0;
        for (; k + 2 <= n; k += 2) {
            AddSquares(centre, closes + at + k, top, low[0], high[0]);
            AddSquares(centre, closes + at + k + 1, top, low[1], high[1]);
        }
        if (k < n) AddSquares(centre, closes + at + k, top, low[0], high[0]);
        const __m256d deviationLow = _mm256_sqrt_pd(_mm256_div_pd(_mm256_add_pd(low[0], low[1]), days));
        const __m256d deviationHigh = _mm256_sqrt_pd(_mm256_div_pd(_mm256_add_pd(high[0], high[1]), days));
        const __m256d middleLow = _mm256_cvtps_pd(_mm256_castps256_ps128(centre));
        const __m256d middleHigh = _mm256_cvtps_pd(_mm256_extractf128_ps(centre, 1));
        _mm256_storeu_ps(upper + at, Band(middleLow, middleHigh, widths, deviationLow, deviationHigh, true));
        _mm256_storeu_ps(lower + at, Band(middleLow, middleHigh, widths, deviationLow, deviationHigh, false));
        again[block] = static_cast<uint8_t>(~ExactLanes(centre, top));
    }
}

bool HasWideLanes() {
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide;
}
#else
void WideBands(const float*, const float*, size_t, int, int, float*, float*, uint8_t*) {}
bool HasWideLanes() { return false; }
#endif

// The definition's deviation of window j, summed in extended precision.
double PlainDeviation(const BarSeries& bars, int n, float middle, size_t j) {
    long double squares = 0.0L;
    for (int k = 0; k < n; ++k) {
        const float difference = middle - static_cast<float>(bars[j + static_cast<size_t>(k)].close);
        squares += difference * difference;
    }
    return std::sqrt(static_cast<double>(squares / n));
}

}  // namespace

void BandMiddleLine(const BarSeries& bars, int n, IndicatorValues& middle, std::vector<float>& closes) {
    middle.resize(bars.size() - static_cast<size_t>(n) + 1);
    closes.resize(bars.size());
    int64_t sum = 0;
    for (int i = 0; i < n; ++i) {
        sum += bars[static_cast<size_t>(i)].close;
        closes[static_cast<size_t>(i)] = static_cast<float>(bars[static_cast<size_t>(i)].close);
    }
    double mean = static_cast<double>(sum) / n;
    middle[0] = static_cast<float>(mean);
    // Whether n * mean gives the window's sum back, so that the next step is
    // the next sum over n: then the chain's step equals the sum's quotient
    // (integers within 2^53 add exactly), and the quotients of successive
    // bars do not wait on each other. NOTE: two loops, so that the compiler
    // cannot turn the choice into a select that waits on every division.
    const bool fits = n < kLongestIntegerWindow;
    bool exact = fits && n * mean == static_cast<double>(sum);
    const size_t days = static_cast<size_t>(n);
    const stock* bar = bars.data();
    float* closed = closes.data();
    float* into = middle.data();
    size_t i = days;
    while (i < bars.size()) {
        for (; exact && i < bars.size(); ++i) {
            const int32_t entering = bar[i].close;
            closed[i] = static_cast<float>(entering);
            sum += int64_t{entering} - bar[i - days].close;
            mean = static_cast<double>(sum) / n;
            into[i - days + 1] = static_cast<float>(mean);
            exact = n * mean == static_cast<double>(sum);
        }
        for (; !exact && i < bars.size(); ++i) {
            const int32_t entering = bar[i].close;
            const int32_t leaving = bar[i - days].close;
            closed[i] = static_cast<float>(entering);
            sum += int64_t{entering} - leaving;
            mean = (n * mean + entering - leaving) / n;
            into[i - days + 1] = static_cast<float>(mean);
            exact = fits && n * mean == static_cast<double>(sum);
        }
    }
}

void BandLines(const BarSeries& bars, const std::vector<float>& closes, int n, int width,
               const IndicatorValues& middle, IndicatorValues& upper, IndicatorValues& lower) {
    const size_t count = middle.size();
    upper.resize(count);
    lower.resize(count);
    const size_t marked = std::min(count, static_cast<size_t>(n) + 1);
    for (size_t j = 0; j < marked; ++j) upper[j] = lower[j] = -10.0f;
    auto write = [&](size_t j, double deviation) {
        upper[j] = static_cast<float>(middle[j] + width * deviation);
        lower[j] = static_cast<float>(middle[j] - width * deviation);
    };

    size_t j = marked;
    if (n <= kLongestExactWindow && HasWideLanes() && count >= marked + kLanes) {
        // Kept from call to call: which lanes of each run of windows were not exact.
        thread_local std::vector<uint8_t> again;
        const size_t blocks = (count - marked) / kLanes;
        again.resize(blocks);
        WideBands(middle.data() + j, closes.data() + j, blocks, n, width, upper.data() + j, lower.data() + j,
                  again.data());
        for (size_t block = 0; block < blocks; ++block)
            for (unsigned lanes = again[block]; lanes != 0; lanes &= lanes - 1) {
                const size_t lane = j + block * kLanes + static_cast<size_t>(std::countr_zero(lanes));
                write(lane, PlainDeviation(bars, n, middle[lane], lane));
            }
        j += blocks * kLanes;
    }
    for (; j < count; ++j) write(j, PlainDeviation(bars, n, middle[j], j));
}
