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

// NOTE: where the processor has AVX-512, sixteen windows at a time in whole
// numbers first: a square scaled by 1 / u^2 (u the last place of the
// window's middle) is the whole number of u^2 it holds, so the window's sum
// is a 32-bit integer sum wherever every square stays below 2^31 / N of
// them, and that sum times u^2 is the double sum of the squares exactly.
// Scaling by a power of two commutes with rounding, so the squares are the
// definition's. Windows with a larger square take the double sums above.
constexpr int kWholeLanes = 16;

// Bands of `runs` runs of sixteen windows; again[run] marks the lanes whose
// squares did not all fit (or whose middle is out of the scaled range).
// Some compilers' AVX-512 headers fill unused lanes from a variable they
// leave undefined on purpose, and warn of it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
// NOTE: no fused multiply-add, which AVX-512 would allow: the bands are a
// product and a sum, each rounded.
[[gnu::target("avx512f,avx512dq"), gnu::optimize("fp-contract=off")]] void WholeBands(const float* middle, const float* closes, size_t runs, int n, int width,
                                            float* upper, float* lower, uint16_t* again) {
    const __m512d days = _mm512_set1_pd(n);
    const __m512d widths = _mm512_set1_pd(width);
    const __m512i bound = _mm512_set1_epi32(static_cast<int>(INT32_MAX / n));
    // Every lane: the masked shifts, since the plain ones read an undefined source in some compilers' headers.
    constexpr __mmask16 kAll = 0xFFFF;
    for (size_t run = 0; run < runs; ++run) {
        const size_t at = run * kWholeLanes;
        const __m512 centre = _mm512_loadu_ps(middle + at);
        const __m512i exponent = _mm512_and_si512(_mm512_maskz_srli_epi32(kAll, _mm512_castps_si512(centre), 23), _mm512_set1_epi32(0xFF));
        // Middles from 2^-40 to below 2^24: u from 2^-63 to 1, every square and scale normal.
        const __mmask16 inRange = _mm512_cmpgt_epi32_mask(exponent, _mm512_set1_epi32(86)) &
                                  _mm512_cmpgt_epi32_mask(_mm512_set1_epi32(151), exponent);
        // 1 / u = 2^(150 - exponent), and u itself, as floats.
        const __m512 scale = _mm512_castsi512_ps(_mm512_maskz_slli_epi32(kAll, _mm512_sub_epi32(_mm512_set1_epi32(277), exponent), 23));
        const __m512 unit = _mm512_castsi512_ps(_mm512_maskz_slli_epi32(kAll, _mm512_sub_epi32(exponent, _mm512_set1_epi32(23)), 23));
        __m512i sum = _mm512_setzero_si512();
        __m512i top = _mm512_setzero_si512();
        for (int k = 0; k < n; ++k) {
            const __m512 distance = _mm512_mul_ps(_mm512_sub_ps(centre, _mm512_loadu_ps(closes + at + k)), scale);
            const __m512i square = _mm512_cvttps_epi32(_mm512_mul_ps(distance, distance));
            sum = _mm512_add_epi32(sum, square);
            top = _mm512_max_epu32(top, square);
        }
        const __mmask16 exact = inRange & _mm512_cmplt_epu32_mask(top, bound);
        again[run] = static_cast<uint16_t>(~exact);
        __m512 bands[2];
        for (int half = 0; half < 2; ++half) {
            const __m256i whole = half ? _mm512_extracti64x4_epi64(sum, 1) : _mm512_castsi512_si256(sum);
            const __m256 halfUnit = half ? _mm256_castpd_ps(_mm512_extractf64x4_pd(_mm512_castps_pd(unit), 1))
                                         : _mm512_castps512_ps256(unit);
            const __m256 halfCentre = half ? _mm256_castpd_ps(_mm512_extractf64x4_pd(_mm512_castps_pd(centre), 1))
                                           : _mm512_castps512_ps256(centre);
            const __m512d units = _mm512_cvtps_pd(halfUnit);
            const __m512d squares = _mm512_mul_pd(_mm512_cvtepi32_pd(whole), _mm512_mul_pd(units, units));
            const __m512d deviation = _mm512_sqrt_pd(_mm512_div_pd(squares, days));
            const __m512d mid = _mm512_cvtps_pd(halfCentre);
            const __m512d spread = _mm512_mul_pd(widths, deviation);
            bands[0] = half ? _mm512_insertf32x8(bands[0], _mm512_cvtpd_ps(_mm512_add_pd(mid, spread)), 1)
                            : _mm512_castps256_ps512(_mm512_cvtpd_ps(_mm512_add_pd(mid, spread)));
            bands[1] = half ? _mm512_insertf32x8(bands[1], _mm512_cvtpd_ps(_mm512_sub_pd(mid, spread)), 1)
                            : _mm512_castps256_ps512(_mm512_cvtpd_ps(_mm512_sub_pd(mid, spread)));
        }
        _mm512_storeu_ps(upper + at, bands[0]);
        _mm512_storeu_ps(lower + at, bands[1]);
    }
}

#pragma GCC diagnostic pop

bool HasWholeLanes() {
    static const bool whole = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq");
    return whole;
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

// The middle line's chain, stepped bar by bar from where it stopped.
struct MiddleChain {
    int64_t sum = 0;
    double mean = 0.0;
    // The chain's value before its division less the window's integer sum.
    double offset = 0.0;
    size_t bar = 0;

    // Element 0 of the middle line, and the first n closes.
    MiddleChain(const BarSeries& bars, int n, float* closes, float* middle) : bar(static_cast<size_t>(n)) {
        for (size_t i = 0; i < bar; ++i) {
            sum += bars[i].close;
            closes[i] = static_cast<float>(bars[i].close);
        }
        mean = static_cast<double>(sum) / n;
        middle[0] = static_cast<float>(mean);
    }

    // The elements up to the window that ends before bar `end`, and the
    // closes up to that bar.
    // NOTE: the chain's value before its division, n * mean + C(i) - C(i - n),
    // is the window's integer sum plus an offset that changes only where the
    // chain rounds. While n * mean gives the sum back (offset 0), the next
    // value is the next sum, checked by that product alone. Otherwise each
    // step takes the sum plus the offset as its value and checks it against
    // the chain's own step from the previous mean; where the check fails, the
    // chain's step is the value and gives the new offset. Either way the
    // division waits on the integer sum, not on the previous division, and
    // the checks are loop exits, never selects, so that the next divisions
    // need not wait for them.
    void StepTo(const BarSeries& bars, int n, size_t end, float* closes, float* middle) {
        const size_t days = static_cast<size_t>(n);
        const stock* bar = bars.data();
        const bool fits = n < kLongestIntegerWindow;
        size_t i = this->bar;
        while (i < end) {
            for (; fits && i < end && n * mean == static_cast<double>(sum); ++i) {
                const int32_t entering = bar[i].close;
                closes[i] = static_cast<float>(entering);
                sum += int64_t{entering} - bar[i - days].close;
                mean = static_cast<double>(sum) / n;
                middle[i - days + 1] = static_cast<float>(mean);
            }
            offset = n * mean - static_cast<double>(sum);
            while (i < end) {
                for (; i < end; ++i) {
                    const int32_t entering = bar[i].close;
                    const int32_t leaving = bar[i - days].close;
                    const double step = n * mean + entering - leaving;
                    const int64_t next = sum + entering - leaving;
                    const double value = static_cast<double>(next) + offset;
                    if (value != step) break;
                    closes[i] = static_cast<float>(entering);
                    sum = next;
                    mean = value / n;
                    middle[i - days + 1] = static_cast<float>(mean);
                }
                if (i == end) break;
                const int32_t entering = bar[i].close;
                const int32_t leaving = bar[i - days].close;
                const double step = n * mean + entering - leaving;
                closes[i] = static_cast<float>(entering);
                sum += int64_t{entering} - leaving;
                offset = step - static_cast<double>(sum);
                mean = step / n;
                middle[i - days + 1] = static_cast<float>(mean);
                ++i;
                if (offset == 0.0) break;
            }
        }
        this->bar = i;
    }
};

// The bands of windows [from, to) by the double sums where they are exact,
// none of them marked.
void DoubleBandsOver(const BarSeries& bars, const float* closes, int n, int width, const float* middle, float* upper,
                     float* lower, size_t from, size_t to) {
    auto write = [&](size_t j, double deviation) {
        upper[j] = static_cast<float>(middle[j] + width * deviation);
        lower[j] = static_cast<float>(middle[j] - width * deviation);
    };
    size_t j = from;
    if (n <= kLongestExactWindow && HasWideLanes() && to - from >= kLanes) {
        // Kept from call to call: which lanes of each run of windows were not exact.
        thread_local std::vector<uint8_t> again;
        const size_t blocks = (to - from) / kLanes;
        again.resize(blocks);
        WideBands(middle + j, closes + j, blocks, n, width, upper + j, lower + j, again.data());
        for (size_t block = 0; block < blocks; ++block)
            for (unsigned lanes = again[block]; lanes != 0; lanes &= lanes - 1) {
                const size_t lane = j + block * kLanes + static_cast<size_t>(std::countr_zero(lanes));
                write(lane, PlainDeviation(bars, n, middle[lane], lane));
            }
        j += blocks * kLanes;
    }
    for (; j < to; ++j) write(j, PlainDeviation(bars, n, middle[j], j));
}

// The bands of windows [from, to), none of them marked: by whole numbers
// where they fit, else by the double sums.
void BandsOver(const BarSeries& bars, const float* closes, int n, int width, const float* middle, float* upper,
               float* lower, size_t from, size_t to) {
    size_t j = from;
    if (n <= kLongestExactWindow && HasWholeLanes() && to - from >= kWholeLanes) {
        // Kept from call to call: which runs of windows had a square too large.
        thread_local std::vector<uint16_t> again;
        const size_t runs = (to - from) / kWholeLanes;
        again.resize(runs);
        WholeBands(middle + j, closes + j, runs, n, width, upper + j, lower + j, again.data());
        for (size_t run = 0; run < runs; ++run)
            if (again[run] != 0) {
                const size_t at = j + run * kWholeLanes;
                DoubleBandsOver(bars, closes, n, width, middle, upper, lower, at, at + kWholeLanes);
            }
        j += runs * kWholeLanes;
    }
    DoubleBandsOver(bars, closes, n, width, middle, upper, lower, j, to);
}

// Windows a block: their closes and middle values stay in the cache from
// the middle line's pass to the bands' (a multiple of the lanes).
constexpr size_t kBlockWindows = 4096;

}  // namespace

void BollLines(const BarSeries& bars, int n, int width, std::vector<float>& closes, IndicatorValues& middle,
               IndicatorValues& upper, IndicatorValues& lower) {
    const size_t count = bars.size() - static_cast<size_t>(n) + 1;
    middle.resize(count);
    upper.resize(count);
    lower.resize(count);
    closes.resize(bars.size());
    MiddleChain chain(bars, n, closes.data(), middle.data());
    const size_t marked = std::min(count, static_cast<size_t>(n) + 1);
    for (size_t j = 0; j < marked; ++j) upper[j] = lower[j] = -10.0f;
    for (size_t from = 0; from < count; from += kBlockWindows) {
        const size_t to = std::min(count, from + kBlockWindows);
        // Window to - 1 ends at bar to + n - 2.
        chain.StepTo(bars, n, to + static_cast<size_t>(n) - 1, closes.data(), middle.data());
        if (to > marked)
            BandsOver(bars, closes.data(), n, width, middle.data(), upper.data(), lower.data(), std::max(from, marked),
                      to);
    }
}
