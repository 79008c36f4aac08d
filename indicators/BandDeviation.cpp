#include "indicators/BandDeviation.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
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

constexpr size_t kCacheLine = 64;

// NOTE: the next block's bar records, fetched a few lines before each run
// of windows whose bands are formed, so that the middle line's pass over
// them finds them in the cache; a few lines a run, since a burst of
// fetches fills the core's misses and stalls the bands' own loads.
struct Fetch {
    const char* next = nullptr;
    const char* end = nullptr;
    size_t bytesPerRun = 0;

    void Ahead() {
        const char* stop = std::min(end, next + bytesPerRun);
        for (; next < stop; next += kCacheLine) __builtin_prefetch(next, 0, 2);
    }

    // What is left, shared among `runs` runs.
    void ShareAmong(size_t runs) {
        if (runs > 0) bytesPerRun = static_cast<size_t>(end - next) / runs + kCacheLine;
    }

    // What is left, at once.
    void Rest() {
        bytesPerRun = static_cast<size_t>(end - next);
        Ahead();
    }
};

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

// NOTE: the sums of a batch of runs first, then their bands: a run's
// division and square root wait some fifty cycles, and interleaved with
// the next run's sums they filled the scheduler; apart, the sums are
// bound by their own arithmetic and the bands by the divider.
constexpr size_t kBatchRuns = 64;

// The bands of `runs` runs of eight windows from the sums of their squares
// (squares[8 run ...], in units of price squared).
[[gnu::target("avx2"), gnu::optimize("fp-contract=off")]] void BandsOfSquares(const float* middle,
                                                                            const double* squares, size_t runs,
                                                                            int n, int width, float* upper,
                                                                            float* lower) {
    const __m256d days = _mm256_set1_pd(n);
    const __m256d widths = _mm256_set1_pd(width);
    for (size_t run = 0; run < runs; ++run) {
        const size_t at = run * kLanes;
        const __m256 centre = _mm256_loadu_ps(middle + at);
        __m128 bands[2][2];
        for (int half = 0; half < 2; ++half) {
            const __m256d deviation = _mm256_sqrt_pd(_mm256_div_pd(_mm256_loadu_pd(squares + at + 4 * half), days));
            const __m256d mid = _mm256_cvtps_pd(half ? _mm256_extractf128_ps(centre, 1) : _mm256_castps256_ps128(centre));
            const __m256d spread = _mm256_mul_pd(widths, deviation);
            bands[0][half] = _mm256_cvtpd_ps(_mm256_add_pd(mid, spread));
            bands[1][half] = _mm256_cvtpd_ps(_mm256_sub_pd(mid, spread));
        }
        _mm256_storeu_ps(upper + at, _mm256_set_m128(bands[0][1], bands[0][0]));
        _mm256_storeu_ps(lower + at, _mm256_set_m128(bands[1][1], bands[1][0]));
    }
}

// The double sums of the squares of `runs` (at most kBatchRuns) runs of
// eight windows into squares[8 run ...]; again[run] marks the lanes whose
// sums may have rounded.
[[gnu::target("avx2")]] void WideSums(const float* middle, const float* closes, size_t runs, int n,
                                      double* squares, uint8_t* again, Fetch& fetch) {
    for (size_t run = 0; run < runs; ++run) {
        fetch.Ahead();
        const size_t at = run * kLanes;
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
        _mm256_storeu_pd(squares + at, _mm256_add_pd(low[0], low[1]));
        _mm256_storeu_pd(squares + at + 4, _mm256_add_pd(high[0], high[1]));
        again[run] = static_cast<uint8_t>(~ExactLanes(centre, top));
    }
}

// Bands of `blocks` runs of eight windows from middle[0] and closes[0] on;
// for each run, the lanes whose sums may have rounded are set in
// again[run], and their bands are to be written again.
void WideBands(const float* middle, const float* closes, size_t blocks, int n, int width, float* upper,
               float* lower, uint8_t* again, Fetch& fetch) {
    double squares[kBatchRuns * kLanes];
    for (size_t run = 0; run < blocks; run += kBatchRuns) {
        const size_t batch = std::min(kBatchRuns, blocks - run);
        const size_t at = run * kLanes;
        WideSums(middle + at, closes + at, batch, n, squares, again + run, fetch);
        BandsOfSquares(middle + at, squares, batch, n, width, upper + at, lower + at);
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

// Every lane: the masked shifts, since the plain ones read an undefined source in some compilers' headers.
constexpr __mmask16 kAllWhole = 0xFFFF;

// Some compilers' AVX-512 headers fill unused lanes from a variable they
// leave undefined on purpose, and warn of it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

// NOTE: where every distance of a window from its middle c lies below
// 2^12 u, every float square is exact, so the window's sum of squares in
// u^2 is n M^2 - 2 M Sx 2^s + Sxx 2^2s (M = c / u, u = 2^-s, Sx and Sxx the
// window's sums of its whole closes and of their squares): a few operations
// a window instead of n. Below 2^24 u^2 a square, n of them stay below 2^31
// for n up to 128, so the sum is exact modulo 2^32 however far its terms
// wrap, and the sliding sums are differences of prefix sums modulo 2^32.
constexpr int kLongestQuietWindow = 128;
constexpr int kQuietSquares = 1 << 24;

// The largest and least close of each of sixteen windows of n closes from `window`.
[[gnu::target("avx512f"), gnu::always_inline]] inline void ClosesExtremes(const float* window, int n, __m512& most,
                                                                         __m512& least) {
    most = least = _mm512_loadu_ps(window);
    for (int k = 1; k < n; ++k) {
        const __m512 some = _mm512_loadu_ps(window + k);
        most = _mm512_max_ps(most, some);
        least = _mm512_min_ps(least, some);
    }
}

// The lanes whose closes from `least` to `most` all lie within `reach` of their middle.
[[gnu::target("avx512f"), gnu::always_inline]] inline __mmask16 WithinReach(__m512 centre, __m512 most, __m512 least,
                                                                           __m512 reach) {
    return _mm512_cmp_ps_mask(_mm512_sub_ps(most, centre), reach, _CMP_LT_OQ) &
           _mm512_cmp_ps_mask(_mm512_sub_ps(centre, least), reach, _CMP_LT_OQ);
}

// The prefix sums modulo 2^32 of the whole closes and of their squares
// (sums[k] of closes[from, k)), extended to `upto` from `done`.
struct QuietPrefixes {
    uint32_t* sums = nullptr;
    uint32_t* squares = nullptr;
    const float* closes = nullptr;
    size_t count = 0;  // the closes there are
    size_t done = 0;
    __m512i sumCarry;
    __m512i squareCarry;

    [[gnu::target("avx512f"), gnu::always_inline]] static __m512i Scan(__m512i v) {
        const __m512i zero = _mm512_setzero_si512();
        v = _mm512_add_epi32(v, _mm512_alignr_epi32(v, zero, 15));
        v = _mm512_add_epi32(v, _mm512_alignr_epi32(v, zero, 14));
        v = _mm512_add_epi32(v, _mm512_alignr_epi32(v, zero, 12));
        return _mm512_add_epi32(v, _mm512_alignr_epi32(v, zero, 8));
    }

    // From `from` afresh: only differences of the sums are used.
    [[gnu::target("avx512f")]] void Restart(size_t from) {
        done = from;
        sums[from] = squares[from] = 0;
        sumCarry = squareCarry = _mm512_setzero_si512();
    }

    // NOTE: well ahead of `upto`, so that the sums' loads find their stores
    // done rather than waiting on the two that an unaligned load straddles.
    static constexpr size_t kAhead = 512;

    [[gnu::target("avx512f")]] void Extend(size_t upto) {
        if (done >= upto) return;
        upto = std::min(count, std::max(upto, done + kAhead));
        const __m512i last = _mm512_set1_epi32(15);
        while (done < upto) {
            const size_t left = count - done;
            const __mmask16 lanes = left >= 16 ? __mmask16{0xFFFF} : static_cast<__mmask16>((1u << left) - 1);
            const __m512i whole = _mm512_cvttps_epi32(_mm512_maskz_loadu_ps(lanes, closes + done));
            const __m512i sum = _mm512_add_epi32(Scan(whole), sumCarry);
            const __m512i square = _mm512_add_epi32(Scan(_mm512_mullo_epi32(whole, whole)), squareCarry);
            _mm512_mask_storeu_epi32(sums + done + 1, lanes, sum);
            _mm512_mask_storeu_epi32(squares + done + 1, lanes, square);
            sumCarry = _mm512_permutexvar_epi32(last, sum);
            squareCarry = _mm512_permutexvar_epi32(last, square);
            done += std::min<size_t>(left, 16);
        }
    }
};

// The whole-number sums of one run of sixteen windows in 32 bits, each
// times u^2 (exactly) as two halves of eight doubles; returns the lanes
// whose squares all stayed below 2^31 / n units, and in `quiet` those below
// 2^24 units (where the next run may take the quiet sums).
[[gnu::target("avx512f,avx512dq"), gnu::always_inline]] inline __mmask16 NarrowWholeSums(__m512 centre, __m512 scale,
                                                                                        const float* window, int n,
                                                                                        __m512i bound,
                                                                                        __m512i& sums,
                                                                                        __mmask16& quiet) {
    __m512i sum = _mm512_setzero_si512();
    __m512i top = _mm512_setzero_si512();
    for (int k = 0; k < n; ++k) {
        const __m512 distance = _mm512_mul_ps(_mm512_sub_ps(centre, _mm512_loadu_ps(window + k)), scale);
        const __m512i square = _mm512_cvttps_epi32(_mm512_mul_ps(distance, distance));
        sum = _mm512_add_epi32(sum, square);
        top = _mm512_max_epu32(top, square);
    }
    sums = sum;
    quiet = _mm512_cmplt_epu32_mask(top, _mm512_set1_epi32(kQuietSquares));
    return _mm512_cmplt_epu32_mask(top, bound);
}

// NOTE: where a square passes the 32-bit bound (a middle whose last place
// is small beside the window's moves, as around 500.00), the squares
// themselves are added in double: each a whole number of u^2 below 2^42 of
// them, up to 2047 add exactly, in any order. Returns the lanes whose squares
// all stayed below 2^42 u^2, and in `narrow` those whose sums in units of u^2
// lie below `narrowBound` (that of the 32-bit sums' squares), where the next
// run may take the 32-bit sums again. The sums are in price squared.
// NOTE: the bounds are checked on each window's sum, not on a largest square
// per close: a rounded sum of squares is at least each of them, so a sum
// below a bound puts every square below it (a window with a larger sum whose
// squares are all below 2^42 u^2 is checked again from its extremes).
// The float squares of one close per window added to the two halves' double sums.
[[gnu::target("avx512f,avx512dq"), gnu::always_inline]] inline void AddWideSquares(__m512 centre, const float* closes,
                                                                                  __m512d& low, __m512d& high) {
    const __m512 distance = _mm512_sub_ps(centre, _mm512_loadu_ps(closes));
    const __m512 square = _mm512_mul_ps(distance, distance);
    low = _mm512_add_pd(low, _mm512_cvtps_pd(_mm512_castps512_ps256(square)));
    high = _mm512_add_pd(high, _mm512_cvtps_pd(_mm512_extractf32x8_ps(square, 1)));
}

// The lanes whose sums in units of u^2 (two halves of eight doubles) lie below `bound`.
[[gnu::target("avx512f,avx512dq"), gnu::always_inline]] inline __mmask16 SumsBelow(__m512d low, __m512d high,
                                                                                  double bound) {
    const __m512d bounds = _mm512_set1_pd(bound);
    const __mmask8 lowLanes = _mm512_cmp_pd_mask(low, bounds, _CMP_LT_OQ);
    const __mmask8 highLanes = _mm512_cmp_pd_mask(high, bounds, _CMP_LT_OQ);
    return static_cast<__mmask16>(lowLanes | (static_cast<unsigned>(highLanes) << 8));
}

[[gnu::target("avx512f,avx512dq"), gnu::always_inline]] inline __mmask16 WideWholeSums(__m512 centre, __m512i exponent,
                                                                                      __m512 scale, const float* window,
                                                                                      int n, double narrowBound,
                                                                                      __m512d& low, __m512d& high,
                                                                                      __mmask16& narrow, __mmask16& quiet) {
    // Two sums per half, for even and odd k, so that no addition waits on the last.
    __m512d lows[2] = {_mm512_setzero_pd(), _mm512_setzero_pd()};
    __m512d highs[2] = {_mm512_setzero_pd(), _mm512_setzero_pd()};
    int k = 0;
    for (; k + 2 <= n; k += 2) {
        AddWideSquares(centre, window + k, lows[0], highs[0]);
        AddWideSquares(centre, window + k + 1, lows[1], highs[1]);
    }
    if (k < n) AddWideSquares(centre, window + k, lows[0], highs[0]);
    low = _mm512_add_pd(lows[0], lows[1]);
    high = _mm512_add_pd(highs[0], highs[1]);
    // The sums in units of u^2: scaled by 1 / u^2, a power of two (of a middle in range).
    const __m512 inverse = _mm512_mul_ps(scale, scale);
    const __m512d lowUnits = _mm512_mul_pd(low, _mm512_cvtps_pd(_mm512_castps512_ps256(inverse)));
    const __m512d highUnits = _mm512_mul_pd(high, _mm512_cvtps_pd(_mm512_extractf32x8_ps(inverse, 1)));
    narrow = SumsBelow(lowUnits, highUnits, narrowBound);
    quiet = SumsBelow(lowUnits, highUnits, kQuietSquares);
    __mmask16 exact = SumsBelow(lowUnits, highUnits, 0x1p42);
    if (exact != kAllWhole) {
        // The largest square of each window is that of its farthest close.
        __m512 most, least;
        ClosesExtremes(window, n, most, least);
        const __m512 farthest = _mm512_max_ps(_mm512_sub_ps(centre, least), _mm512_sub_ps(most, centre));
        // u^2 = 2^(2 exponent - 300): 2^42 u^2 has the exponent field 2 exponent - 131.
        const __m512 exactBound = _mm512_castsi512_ps(_mm512_maskz_slli_epi32(
            kAllWhole, _mm512_sub_epi32(_mm512_add_epi32(exponent, exponent), _mm512_set1_epi32(131)), 23));
        exact |= _mm512_cmp_ps_mask(_mm512_mul_ps(farthest, farthest), exactBound, _CMP_LT_OQ);
    }
    return exact;
}

// Bands of `runs` runs of sixteen windows; again[run] marks the lanes whose
// squares did not all fit (or whose middle is out of the scaled range).
// NOTE: no fused multiply-add, which AVX-512 would allow: the bands are a
// product and a sum, each rounded.
[[gnu::target("avx512f,avx512dq"), gnu::optimize("fp-contract=off")]] void WholeBands(const float* middle, const float* closes, size_t runs, int n, int width,
                                            float* upper, float* lower, uint16_t* again, Fetch& fetch) {
    const __m512d days = _mm512_set1_pd(n);
    const __m512d widths = _mm512_set1_pd(width);
    const __m512i bound = _mm512_set1_epi32(static_cast<int>(INT32_MAX / n));
    const double narrowBound = INT32_MAX / n;
    // Whether the last run's squares passed the 32-bit bound.
    bool wide = false;
    constexpr __mmask16 kAll = kAllWhole;
    // Whether the last run's distances all lay below 2^12 u, and the quiet sums' prefixes.
    const bool mayBeQuiet = n <= kLongestQuietWindow;
    bool quiet = mayBeQuiet;
    thread_local std::vector<uint32_t> keptSums;
    thread_local std::vector<uint32_t> keptSquares;
    QuietPrefixes prefixes;
    if (mayBeQuiet) {
        prefixes.count = runs * kWholeLanes + static_cast<size_t>(n) - 1;
        if (keptSums.size() < prefixes.count + 1) {
            keptSums.resize(prefixes.count + 1);
            keptSquares.resize(prefixes.count + 1);
        }
        prefixes.sums = keptSums.data();
        prefixes.squares = keptSquares.data();
        prefixes.closes = closes;
        prefixes.Restart(0);
    }
    const __m512i days32 = _mm512_set1_epi32(n);
    for (size_t run = 0; run < runs; ++run) {
        fetch.Ahead();
        const size_t at = run * kWholeLanes;
        const __m512 centre = _mm512_loadu_ps(middle + at);
        const __m512i exponent = _mm512_and_si512(_mm512_maskz_srli_epi32(kAll, _mm512_castps_si512(centre), 23), _mm512_set1_epi32(0xFF));
        // Middles from 2^-40 to below 2^24: u from 2^-63 to 1, every square and scale normal.
        const __mmask16 inRange = _mm512_cmpgt_epi32_mask(exponent, _mm512_set1_epi32(86)) &
                                  _mm512_cmpgt_epi32_mask(_mm512_set1_epi32(151), exponent);
        // 1 / u = 2^(150 - exponent), and u itself, as floats.
        const __m512 scale = _mm512_castsi512_ps(_mm512_maskz_slli_epi32(kAll, _mm512_sub_epi32(_mm512_set1_epi32(277), exponent), 23));
        const __m512 unit = _mm512_castsi512_ps(_mm512_maskz_slli_epi32(kAll, _mm512_sub_epi32(exponent, _mm512_set1_epi32(23)), 23));
        const float* window = closes + at;
        // The exact sums of the squares, two halves of eight windows, in units of u^2.
        __m512d wholes[2];
        // What the sums are to be multiplied by, squared: u, or 1 for sums already in price squared.
        __m512 units = unit;
        __mmask16 exact = 0;
        if (quiet) {
            // Every close of the run's windows against each middle: a bound on each window's distances.
            __m512 most = _mm512_loadu_ps(window);
            __m512 least = most;
            for (int k = kWholeLanes; k < n - 1; k += kWholeLanes) {
                const __m512 some = _mm512_loadu_ps(window + k);
                most = _mm512_max_ps(most, some);
                least = _mm512_min_ps(least, some);
            }
            const __m512 rest = _mm512_loadu_ps(window + n - 1);
            most = _mm512_max_ps(most, rest);
            least = _mm512_min_ps(least, rest);
            most = _mm512_max_ps(most, _mm512_shuffle_f32x4(most, most, 0x4E));
            least = _mm512_min_ps(least, _mm512_shuffle_f32x4(least, least, 0x4E));
            most = _mm512_max_ps(most, _mm512_shuffle_f32x4(most, most, 0xB1));
            least = _mm512_min_ps(least, _mm512_shuffle_f32x4(least, least, 0xB1));
            most = _mm512_max_ps(most, _mm512_permute_ps(most, 0x4E));
            least = _mm512_min_ps(least, _mm512_permute_ps(least, 0x4E));
            most = _mm512_max_ps(most, _mm512_permute_ps(most, 0xB1));
            least = _mm512_min_ps(least, _mm512_permute_ps(least, 0xB1));
            // 2^12 u has the exponent field exponent - 11.
            const __m512 reach = _mm512_castsi512_ps(
                _mm512_maskz_slli_epi32(kAll, _mm512_sub_epi32(exponent, _mm512_set1_epi32(11)), 23));
            exact = inRange & WithinReach(centre, most, least, reach);
            if (exact != kAll) {
                // Each window's own closes: they may lie nearer their middles than the run's.
                ClosesExtremes(window, n, most, least);
                exact = inRange & WithinReach(centre, most, least, reach);
            }
            if (exact == kAll) {
                if (at > prefixes.done) prefixes.Restart(at);
                prefixes.Extend(at + kWholeLanes + static_cast<size_t>(n) - 1);
                const __m512i sums = _mm512_sub_epi32(_mm512_loadu_si512(prefixes.sums + at + n),
                                                      _mm512_loadu_si512(prefixes.sums + at));
                const __m512i squares = _mm512_sub_epi32(_mm512_loadu_si512(prefixes.squares + at + n),
                                                         _mm512_loadu_si512(prefixes.squares + at));
                // M (negative for a negative middle), and s = 150 - exponent: shifts of 32 and more give 0, as modulo 2^32.
                const __m512i magnitude = _mm512_or_si512(
                    _mm512_and_si512(_mm512_castps_si512(centre), _mm512_set1_epi32(0x7FFFFF)), _mm512_set1_epi32(0x800000));
                const __m512i whole = _mm512_mask_sub_epi32(magnitude, _mm512_movepi32_mask(_mm512_castps_si512(centre)),
                                                            _mm512_setzero_si512(), magnitude);
                const __m512i shift = _mm512_sub_epi32(_mm512_set1_epi32(150), exponent);
                const __m512i scaledSums = _mm512_sllv_epi32(sums, shift);
                const __m512i scaledSquares = _mm512_sllv_epi32(squares, _mm512_add_epi32(shift, shift));
                const __m512i sum = _mm512_add_epi32(
                    _mm512_mullo_epi32(whole, _mm512_sub_epi32(_mm512_mullo_epi32(whole, days32),
                                                               _mm512_add_epi32(scaledSums, scaledSums))),
                    scaledSquares);
                wholes[0] = _mm512_cvtepi32_pd(_mm512_castsi512_si256(sum));
                wholes[1] = _mm512_cvtepi32_pd(_mm512_extracti64x4_epi64(sum, 1));
                wide = false;
            }
        }
        if (exact != kAll) {
            __mmask16 calm = 0;
            if (!wide) {
                __m512i sum;
                exact = inRange & NarrowWholeSums(centre, scale, window, n, bound, sum, calm);
                wholes[0] = _mm512_cvtepi32_pd(_mm512_castsi512_si256(sum));
                wholes[1] = _mm512_cvtepi32_pd(_mm512_extracti64x4_epi64(sum, 1));
                wide = static_cast<__mmask16>(exact | ~inRange) != kAll;
            }
            if (wide) {
                __m512d low, high;
                __mmask16 narrow;
                exact = inRange & WideWholeSums(centre, exponent, scale, window, n, narrowBound, low, high, narrow, calm);
                // Already in price squared: u = 1 for the product below.
                wholes[0] = low;
                wholes[1] = high;
                units = _mm512_set1_ps(1.0f);
                wide = static_cast<__mmask16>(narrow | ~inRange) != kAll;
            }
            quiet = mayBeQuiet && static_cast<__mmask16>(calm & inRange) == kAll;
        }
        again[run] = static_cast<uint16_t>(~exact);
        __m512 bands[2];
        for (int half = 0; half < 2; ++half) {
            const __m256 halfUnit = half ? _mm256_castpd_ps(_mm512_extractf64x4_pd(_mm512_castps_pd(units), 1))
                                         : _mm512_castps512_ps256(units);
            const __m256 halfCentre = half ? _mm256_castpd_ps(_mm512_extractf64x4_pd(_mm512_castps_pd(centre), 1))
                                           : _mm512_castps512_ps256(centre);
            const __m512d halfUnits = _mm512_cvtps_pd(halfUnit);
            const __m512d squares = _mm512_mul_pd(wholes[half], _mm512_mul_pd(halfUnits, halfUnits));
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

// NOTE: the same whole-number sums eight windows at a time where the
// processor has AVX2 but not AVX-512: each lane does what a lane of
// WholeBands does, so the bits are the same (the integer sums are exact in
// any order, so two of them for even and odd k change nothing).
constexpr int kHalfWholeLanes = 8;
static_assert(kHalfWholeLanes == kLanes, "the bands of both kinds of sums take runs of the same width");

// The squares of eight windows' distances from their middles to one close
// each, in whole numbers of the middles' last places. NOTE: a function of
// its own, not a lambda, since a lambda takes no part of its enclosing
// function's target in every compiler.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i ScaledSquares(__m256 centre, __m256 scale,
                                                                        const float* closes) {
    const __m256 distance = _mm256_mul_ps(_mm256_sub_ps(centre, _mm256_loadu_ps(closes)), scale);
    return _mm256_cvttps_epi32(_mm256_mul_ps(distance, distance));
}

// The sums of the squares of `runs` runs of eight windows into
// squares[8 run ...], each the whole-number sum times u^2 (exactly);
// again[run] marks the lanes as in WholeBands.
[[gnu::target("avx2"), gnu::optimize("fp-contract=off")]] void HalfWholeSums(const float* middle, const float* closes,
                                                                           size_t runs, int n, double* squares,
                                                                           uint8_t* again, Fetch& fetch) {
    // top < INT32_MAX / n, unsigned: at most the bound less one.
    const __m256i highestSquare = _mm256_set1_epi32(static_cast<int>(INT32_MAX / n) - 1);
    for (size_t run = 0; run < runs; ++run) {
        fetch.Ahead();
        const size_t at = run * kHalfWholeLanes;
        const __m256 centre = _mm256_loadu_ps(middle + at);
        const __m256i exponent = _mm256_and_si256(_mm256_srli_epi32(_mm256_castps_si256(centre), 23), _mm256_set1_epi32(0xFF));
        const __m256i inRange = _mm256_and_si256(_mm256_cmpgt_epi32(exponent, _mm256_set1_epi32(86)),
                                                 _mm256_cmpgt_epi32(_mm256_set1_epi32(151), exponent));
        const __m256 scale = _mm256_castsi256_ps(_mm256_slli_epi32(_mm256_sub_epi32(_mm256_set1_epi32(277), exponent), 23));
        const float* window = closes + at;
        __m256i sum[2] = {_mm256_setzero_si256(), _mm256_setzero_si256()};
        __m256i top[2] = {_mm256_setzero_si256(), _mm256_setzero_si256()};
        int k = 0;
        for (; k + 2 <= n; k += 2)
            for (int odd = 0; odd < 2; ++odd) {
                const __m256i squared = ScaledSquares(centre, scale, window + k + odd);
                sum[odd] = _mm256_add_epi32(sum[odd], squared);
                top[odd] = _mm256_max_epu32(top[odd], squared);
            }
        if (k < n) {
            const __m256i squared = ScaledSquares(centre, scale, window + k);
            sum[0] = _mm256_add_epi32(sum[0], squared);
            top[0] = _mm256_max_epu32(top[0], squared);
        }
        const __m256i highest = _mm256_max_epu32(top[0], top[1]);
        const __m256i fits = _mm256_and_si256(
            inRange, _mm256_cmpeq_epi32(_mm256_max_epu32(highest, highestSquare), highestSquare));
        again[run] = static_cast<uint8_t>(~_mm256_movemask_ps(_mm256_castsi256_ps(fits)));
        const __m256i whole = _mm256_add_epi32(sum[0], sum[1]);
        const __m256 unit = _mm256_castsi256_ps(_mm256_slli_epi32(_mm256_sub_epi32(exponent, _mm256_set1_epi32(23)), 23));
        for (int half = 0; half < 2; ++half) {
            const __m128i wholes = half ? _mm256_extracti128_si256(whole, 1) : _mm256_castsi256_si128(whole);
            const __m256d units = _mm256_cvtps_pd(half ? _mm256_extractf128_ps(unit, 1) : _mm256_castps256_ps128(unit));
            _mm256_storeu_pd(squares + at + 4 * half,
                             _mm256_mul_pd(_mm256_cvtepi32_pd(wholes), _mm256_mul_pd(units, units)));
        }
    }
}

// Bands of `runs` runs of eight windows; again[run] marks the lanes as in WholeBands.
// NOTE: a batch whose first run does not fit, after a run that did not
// either, goes by the double sums at once: such runs come in stretches
// (a middle whose last place is small beside the window's moves), and
// each would take both kinds of sums otherwise.
void HalfWholeBands(const float* middle, const float* closes, size_t runs, int n, int width, float* upper,
                    float* lower, uint8_t* again, Fetch& fetch) {
    double squares[kBatchRuns * kHalfWholeLanes];
    for (size_t run = 0; run < runs; run += kBatchRuns) {
        const size_t batch = std::min(kBatchRuns, runs - run);
        const size_t at = run * kHalfWholeLanes;
        size_t first = 0;
        if (run > 0 && again[run - 1] != 0) {
            HalfWholeSums(middle + at, closes + at, 1, n, squares, again + run, fetch);
            if (again[run] != 0) {
                std::fill(again + run, again + run + batch, uint8_t{0xFF});
                continue;
            }
            first = 1;
        }
        const size_t from = at + first * kHalfWholeLanes;
        HalfWholeSums(middle + from, closes + from, batch - first, n, squares + first * kHalfWholeLanes,
                      again + run + first, fetch);
        BandsOfSquares(middle + at, squares, batch, n, width, upper + at, lower + at);
    }
}

bool HasWholeLanes() {
    static const bool whole = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq");
    return whole;
}

bool HasWideLanes() {
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide;
}
#else
void WideBands(const float*, const float*, size_t, int, int, float*, float*, uint8_t*, Fetch&) {}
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

// a / b rounded to the nearest whole number, ties to even (a >= 0, b > 0).
int64_t RoundedQuotient(int64_t a, int64_t b) {
    const int64_t q = a / b;
    const int64_t twice = 2 * (a % b);
    return twice > b || (twice == b && (q & 1)) ? q + 1 : q;
}

// NOTE: within one binade of the chain's value before its division, S = K u
// (u its last place, K whole) and one of its mean, the step's rounding of
// n * mean back onto u moves K by an amount that depends only on K modulo
// the period p (n, or 2n for odd n: shifting K by n shifts the rounded mean
// by a whole even number of its last places, and the product back by n).
// So the chain's residue K mod p is stepped by a table, one load a bar, and
// the divisions wait on nothing but the whole K: no comparison with the
// chain's own step, and no branch that the chain's roundings decide.
// NOTE: where n * mean + C(i) passes 2^(e + 1) (the chain's value near the
// top of its binade with a close of a few percent of it, as at an index's
// level), that sum rounds onto 2u, ties to even, before C(i - n) takes it
// back into the binade: the sum's K is odd or not, and rounds down or up,
// by K modulo 4 alone (the closes are multiples of 4u there). Such steps
// take a table of their own whose period is a multiple of 4 and whose
// change is both roundings'.
struct ResidueSteps {
    // The longest period the tables hold, a power of two: their row stride.
    static constexpr int kLongestPeriod = 64;
    int days = 0;
    int exponent = 0;      // of S: u = 2^(exponent - 52)
    int meanExponent = 0;  // of the mean
    bool crossing = false;  // whether n * mean + C(i) rounds onto 2u
    int period = 0;
    // K's change at each residue, and the next residue by the step's
    // change of K modulo the period (a row each) and the residue.
    int8_t change[kLongestPeriod];
    // n * mean's K less K at each residue: the first rounding alone.
    int8_t product[kLongestPeriod];
    uint8_t next[kLongestPeriod * kLongestPeriod];
    // The largest and smallest change of n * mean's K.
    int most = 0;
    int least = 0;

    // The period for n: n, or 2n for odd n; a multiple of 4 where the sum rounds onto 2u.
    static int PeriodOf(int n, bool crossing) {
        const int period = n % 2 ? 2 * n : n;
        return crossing && period % 4 ? 2 * period : period;
    }

    void Build(int n, int e, int f, bool onto2u) {
        days = n;
        exponent = e;
        meanExponent = f;
        crossing = onto2u;
        period = PeriodOf(n, crossing);
        const int64_t ratio = int64_t{1} << (e - f);  // u over the mean's last place
        // 2^(52 - e), one whole unit of price in u, modulo the period.
        int64_t unit = 1;
        for (int k = 0; k < 52 - e; ++k) unit = unit * 2 % period;
        most = INT8_MIN;
        least = INT8_MAX;
        for (int r = 0; r < period; ++r) {
            const int64_t mean = RoundedQuotient(int64_t{r} * ratio, n);
            const int64_t rounded = RoundedQuotient(n * mean, ratio) - r;
            product[r] = static_cast<int8_t>(rounded);
            most = std::max(most, static_cast<int>(rounded));
            least = std::min(least, static_cast<int>(rounded));
            // The sum's K rounded to even: an odd K by its residue modulo 4.
            const int64_t quarter = ((r + rounded) % 4 + 4) % 4;
            const int64_t delta = rounded + (crossing ? (quarter == 1 ? -1 : quarter == 3 ? 1 : 0) : 0);
            change[r] = static_cast<int8_t>(delta);
            for (int m = 0; m < period; ++m) {
                const int64_t to = ((r + delta + m * unit) % period + period) % period;
                next[m * kLongestPeriod + r] = static_cast<uint8_t>(to);
            }
        }
    }

    // The table of that length, those binades and that kind, from the last few built.
    static const ResidueSteps& For(int n, int e, int f, bool crossing) {
        thread_local ResidueSteps kept[2][4];
        thread_local int oldest[2] = {0, 0};
        ResidueSteps* const ofKind = kept[crossing];
        for (int k = 0; k < 4; ++k)
            if (ofKind[k].days == n && ofKind[k].exponent == e && ofKind[k].meanExponent == f) return ofKind[k];
        ResidueSteps& steps = ofKind[oldest[crossing]];
        oldest[crossing] = (oldest[crossing] + 1) % 4;
        steps.Build(n, e, f, crossing);
        return steps;
    }
};

// NOTE: the table's steps store K alone; the divisions and the middle's
// floats follow over the steps taken, four bars at a time where the
// processor has AVX2, so that no division waits in the steps' loop. K times
// u is exact and the quotient and the float are rounded to nearest either
// way, so the bits are the chain's as written.
// NOTE: the quotient as the product with n's reciprocal, which lies within
// three of its last places of the rounded quotient; both round to the same
// float unless a halfway point between two floats lies that near (its low
// 29 bits then lie within a few units of 2^28), and only such groups take
// the division. A product of a power of two and K below 2^53 is exact.
#if defined(__x86_64__)
[[gnu::target("avx2")]] void WideMeans(const double* wholes, size_t count, double unit, int n, float* middle) {
    const __m256d units = _mm256_set1_pd(unit);
    const __m256d days = _mm256_set1_pd(n);
    const __m256d reciprocal = _mm256_set1_pd(1.0 / n);
    const __m256i lowBits = _mm256_set1_epi64x((int64_t{1} << 29) - 1);
    // Low bits from 2^28 - 8 to 2^28 + 8, less 2^28 - 9: from 1 to 17.
    const __m256i nearLow = _mm256_set1_epi64x((int64_t{1} << 28) - 9);
    const __m256i margin = _mm256_set1_epi64x(17);
    size_t j = 0;
    for (; j + 4 <= count; j += 4) {
        const __m256d value = _mm256_mul_pd(_mm256_loadu_pd(wholes + j), units);
        __m256d mean = _mm256_mul_pd(value, reciprocal);
        const __m256i away = _mm256_sub_epi64(_mm256_and_si256(_mm256_castpd_si256(mean), lowBits), nearLow);
        const __m256i near = _mm256_andnot_si256(_mm256_cmpgt_epi64(away, margin),
                                                 _mm256_cmpgt_epi64(away, _mm256_setzero_si256()));
        if (!_mm256_testz_si256(near, near)) mean = _mm256_div_pd(value, days);
        _mm_storeu_ps(middle + j, _mm256_cvtpd_ps(mean));
    }
    for (; j < count; ++j) middle[j] = static_cast<float>(wholes[j] * unit / n);
}

// The same eight bars at a time where the processor has AVX-512.
[[gnu::target("avx512f,avx512dq")]] void WholeMeans(const double* wholes, size_t count, double unit, int n,
                                                   float* middle) {
    const __m512d units = _mm512_set1_pd(unit);
    const __m512d days = _mm512_set1_pd(n);
    const __m512d reciprocal = _mm512_set1_pd(1.0 / n);
    const __m512i lowBits = _mm512_set1_epi64((int64_t{1} << 29) - 1);
    const __m512i nearLow = _mm512_set1_epi64((int64_t{1} << 28) - 9);
    const __m512i margin = _mm512_set1_epi64(17);
    size_t j = 0;
    for (; j + 8 <= count; j += 8) {
        const __m512d value = _mm512_mul_pd(_mm512_loadu_pd(wholes + j), units);
        __m512d mean = _mm512_mul_pd(value, reciprocal);
        const __m512i away = _mm512_sub_epi64(_mm512_and_si512(_mm512_castpd_si512(mean), lowBits), nearLow);
        const __mmask8 near = _mm512_cmpgt_epi64_mask(away, _mm512_setzero_si512()) &
                              _mm512_cmple_epi64_mask(away, margin);
        if (near != 0) mean = _mm512_div_pd(value, days);
        _mm256_storeu_ps(middle + j, _mm512_cvtpd_ps(mean));
    }
    WideMeans(wholes + j, count - j, unit, n, middle + j);
}
#else
void WholeMeans(const double*, size_t, double, int, float*) {}
void WideMeans(const double*, size_t, double, int, float*) {}
#endif

// middle[j] = sums[j] / n as floats, from j = 0 through the first j whose
// quotient times n is not sums[j] again; returns how many were stepped.
#if defined(__x86_64__)
[[gnu::target("avx2")]] size_t WideExactMeans(const double* sums, size_t count, int n, float* middle) {
    const __m256d days = _mm256_set1_pd(n);
    size_t j = 0;
    for (; j + 4 <= count; j += 4) {
        const __m256d sum = _mm256_loadu_pd(sums + j);
        const __m256d mean = _mm256_div_pd(sum, days);
        _mm_storeu_ps(middle + j, _mm256_cvtpd_ps(mean));
        const unsigned back = static_cast<unsigned>(_mm256_movemask_pd(_mm256_cmp_pd(_mm256_mul_pd(mean, days), sum, _CMP_EQ_OQ)));
        if (back != 0xF) return j + static_cast<size_t>(std::countr_one(back)) + 1;
    }
    for (; j < count; ++j) {
        const double mean = sums[j] / n;
        middle[j] = static_cast<float>(mean);
        if (n * mean != sums[j]) return j + 1;
    }
    return count;
}
#else
size_t WideExactMeans(const double*, size_t, int, float*) { return 0; }
#endif

size_t ExactMeans(const double* sums, size_t count, int n, float* middle) {
    if (HasWideLanes()) return WideExactMeans(sums, count, n, middle);
    for (size_t j = 0; j < count; ++j) {
        const double mean = sums[j] / n;
        middle[j] = static_cast<float>(mean);
        if (n * mean != sums[j]) return j + 1;
    }
    return count;
}

// middle[j] = (wholes[j] * unit) / n as floats.
void Means(const double* wholes, size_t count, double unit, int n, float* middle) {
    if (HasWholeLanes()) return WholeMeans(wholes, count, unit, n, middle);
    if (HasWideLanes()) return WideMeans(wholes, count, unit, n, middle);
    for (size_t j = 0; j < count; ++j) middle[j] = static_cast<float>(wholes[j] * unit / n);
}

// The residue table's inputs for steps [from, count) of a chunk, from the
// closes of its bars and of the n before them (closes[n + j] enters at
// step j, closes[j] leaves): the floats of the entering closes, each step's
// difference of closes in u (2^-shift of a unit of price), and the table's
// row of its difference modulo the period. Returns the bits of every close
// or'ed, which is below a power of two where all closes are positive and
// below it. NOTE: a difference of closes outside that range may wrap; such
// steps are not taken.
uint32_t TableInputs(const int32_t* closes, size_t n, size_t from, size_t count, int shift, uint32_t period,
                     const uint8_t* next, float* floats, int64_t* moves, const uint8_t** rows) {
    // Lemire's reduction modulo the period of a difference made positive.
    const uint64_t magic = UINT64_MAX / period + 1;
    const uint32_t bias = ((uint32_t{1} << 30) / period + 1) * period;
    uint32_t seen = 0;
    for (size_t j = from; j < count; ++j) {
        const int32_t entering = closes[n + j];
        const int32_t leaving = closes[j];
        seen |= static_cast<uint32_t>(entering) | static_cast<uint32_t>(leaving);
        floats[j] = static_cast<float>(entering);
        const uint32_t difference = static_cast<uint32_t>(entering) - static_cast<uint32_t>(leaving);
        moves[j] = int64_t{static_cast<int32_t>(difference)} << shift;
        const size_t moved =
            static_cast<size_t>((static_cast<unsigned __int128>(magic * (difference + bias)) * period) >> 64);
        rows[j] = next + moved * ResidueSteps::kLongestPeriod;
    }
    return seen;
}

#if defined(__x86_64__)
// The same eight steps at a time: each difference's residue by the floor of
// a double quotient, which is the true one but where a whole quotient may
// round to just below it (the residue is then the period, and is mended);
// a quotient lies at least 1 / 64 from any other whole number.
[[gnu::target("avx2")]] uint32_t WideTableInputs(const int32_t* closes, size_t n, size_t count, int shift,
                                                 uint32_t period, const uint8_t* next, float* floats,
                                                 int64_t* moves, const uint8_t** rows) {
    const __m256i periods = _mm256_set1_epi32(static_cast<int>(period));
    const __m256i highestResidue = _mm256_set1_epi32(static_cast<int>(period) - 1);
    const __m256d inverse = _mm256_set1_pd(1.0 / period);
    const __m128i shifts = _mm_cvtsi32_si128(shift);
    const __m256i base = _mm256_set1_epi64x(static_cast<int64_t>(reinterpret_cast<uintptr_t>(next)));
    __m256i seen = _mm256_setzero_si256();
    size_t j = 0;
    for (; j + 8 <= count; j += 8) {
        const __m256i entering = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(closes + n + j));
        const __m256i leaving = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(closes + j));
        seen = _mm256_or_si256(seen, _mm256_or_si256(entering, leaving));
        _mm256_storeu_ps(floats + j, _mm256_cvtepi32_ps(entering));
        const __m256i difference = _mm256_sub_epi32(entering, leaving);
        const __m128i low = _mm256_castsi256_si128(difference);
        const __m128i high = _mm256_extracti128_si256(difference, 1);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(moves + j), _mm256_sll_epi64(_mm256_cvtepi32_epi64(low), shifts));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(moves + j + 4),
                            _mm256_sll_epi64(_mm256_cvtepi32_epi64(high), shifts));
        const __m128i lowQuotient = _mm256_cvttpd_epi32(_mm256_floor_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(low), inverse)));
        const __m128i highQuotient = _mm256_cvttpd_epi32(_mm256_floor_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(high), inverse)));
        __m256i residue = _mm256_sub_epi32(difference, _mm256_mullo_epi32(_mm256_set_m128i(highQuotient, lowQuotient), periods));
        residue = _mm256_sub_epi32(residue, _mm256_and_si256(_mm256_cmpgt_epi32(residue, highestResidue), periods));
        static_assert(ResidueSteps::kLongestPeriod == 1 << 6);
        const __m256i offsets = _mm256_slli_epi32(residue, 6);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(rows + j),
                            _mm256_add_epi64(base, _mm256_cvtepu32_epi64(_mm256_castsi256_si128(offsets))));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(rows + j + 4),
                            _mm256_add_epi64(base, _mm256_cvtepu32_epi64(_mm256_extracti128_si256(offsets, 1))));
    }
    const __m128i halves = _mm_or_si128(_mm256_castsi256_si128(seen), _mm256_extracti128_si256(seen, 1));
    const __m128i quarters = _mm_or_si128(halves, _mm_shuffle_epi32(halves, 0x4E));
    const uint32_t folded = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_or_si128(quarters, _mm_shuffle_epi32(quarters, 0xB1))));
    return folded | TableInputs(closes, n, j, count, shift, period, next, floats, moves, rows);
}

// The same sixteen steps at a time where the processor has AVX-512.
[[gnu::target("avx512f,avx512dq")]] uint32_t WholeTableInputs(const int32_t* closes, size_t n, size_t count,
                                                             int shift, uint32_t period, const uint8_t* next,
                                                             float* floats, int64_t* moves, const uint8_t** rows) {
    const __m512i periods = _mm512_set1_epi32(static_cast<int>(period));
    const __m512i highestResidue = _mm512_set1_epi32(static_cast<int>(period) - 1);
    const __m512d inverse = _mm512_set1_pd(1.0 / period);
    const __m128i shifts = _mm_cvtsi32_si128(shift);
    const __m512i base = _mm512_set1_epi64(static_cast<int64_t>(reinterpret_cast<uintptr_t>(next)));
    __m512i seen = _mm512_setzero_si512();
    size_t j = 0;
    for (; j + 16 <= count; j += 16) {
        const __m512i entering = _mm512_loadu_si512(closes + n + j);
        const __m512i leaving = _mm512_loadu_si512(closes + j);
        seen = _mm512_or_si512(seen, _mm512_or_si512(entering, leaving));
        _mm512_storeu_ps(floats + j, _mm512_cvtepi32_ps(entering));
        const __m512i difference = _mm512_sub_epi32(entering, leaving);
        const __m256i low = _mm512_castsi512_si256(difference);
        const __m256i high = _mm512_extracti64x4_epi64(difference, 1);
        _mm512_storeu_si512(moves + j, _mm512_sll_epi64(_mm512_cvtepi32_epi64(low), shifts));
        _mm512_storeu_si512(moves + j + 8, _mm512_sll_epi64(_mm512_cvtepi32_epi64(high), shifts));
        const __m256i lowQuotient = _mm512_cvttpd_epi32(
            _mm512_roundscale_pd(_mm512_mul_pd(_mm512_cvtepi32_pd(low), inverse), _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC));
        const __m256i highQuotient = _mm512_cvttpd_epi32(
            _mm512_roundscale_pd(_mm512_mul_pd(_mm512_cvtepi32_pd(high), inverse), _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC));
        const __m512i quotient = _mm512_inserti64x4(_mm512_castsi256_si512(lowQuotient), highQuotient, 1);
        __m512i residue = _mm512_sub_epi32(difference, _mm512_mullo_epi32(quotient, periods));
        residue = _mm512_mask_sub_epi32(residue, _mm512_cmpgt_epi32_mask(residue, highestResidue), residue, periods);
        static_assert(ResidueSteps::kLongestPeriod == 1 << 6);
        const __m512i offsets = _mm512_slli_epi32(residue, 6);
        _mm512_storeu_si512(rows + j, _mm512_add_epi64(base, _mm512_cvtepu32_epi64(_mm512_castsi512_si256(offsets))));
        _mm512_storeu_si512(rows + j + 8,
                            _mm512_add_epi64(base, _mm512_cvtepu32_epi64(_mm512_extracti64x4_epi64(offsets, 1))));
    }
    const uint32_t folded = static_cast<uint32_t>(_mm512_reduce_or_epi32(seen));
    return folded | TableInputs(closes, n, j, count, shift, period, next, floats, moves, rows);
}
#else
uint32_t WholeTableInputs(const int32_t*, size_t, size_t, int, uint32_t, const uint8_t*, float*, int64_t*,
                          const uint8_t**) { return 0; }
uint32_t WideTableInputs(const int32_t*, size_t, size_t, int, uint32_t, const uint8_t*, float*, int64_t*,
                         const uint8_t**) { return 0; }
#endif

// NOTE: where the processor has AVX-512's byte permutations, the residue's
// maps of each four steps are composed before the chain runs (each map is
// a 64-byte row, and a row permuted by the one before is the two steps'
// map), so that the chain waits on one load per four bars instead of one a
// bar; the intermediate residues come from the same residue by the partial
// compositions, off that wait. The maps are the table's, so the bits are.
constexpr size_t kComposedSteps = 4;
using ComposedMaps = uint8_t[kComposedSteps - 1][ResidueSteps::kLongestPeriod];

#if defined(__x86_64__)
bool HasByteLanes() {
    static const bool bytes = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vbmi");
    return bytes;
}

// maps[g][s] = the map of steps 4g to 4g + s + 1, from the rows of `groups` groups of four steps.
[[gnu::target("avx512f,avx512bw,avx512vbmi")]] void ComposeRows(const uint8_t* const* rows, size_t groups,
                                                               ComposedMaps* maps) {
    static_assert(ResidueSteps::kLongestPeriod == 64, "a map is one 64-byte row");
    for (size_t g = 0; g < groups; ++g) {
        const uint8_t* const* row = rows + g * kComposedSteps;
        __m512i map = _mm512_loadu_si512(row[0]);
        for (size_t s = 1; s < kComposedSteps; ++s) {
            map = _mm512_permutexvar_epi8(map, _mm512_loadu_si512(row[s]));
            _mm512_storeu_si512(maps[g][s - 1], map);
        }
    }
}
#else
bool HasByteLanes() { return false; }
void ComposeRows(const uint8_t* const*, size_t, ComposedMaps*) {}
#endif

// The largest and the smallest of a run of closes.
struct CloseRange {
    int32_t most = INT32_MIN;
    int32_t least = INT32_MAX;
};

// The closes of `count` bars into `out`, and their range.
CloseRange PlainGather(const stock* bars, size_t count, int32_t* out) {
    CloseRange range;
    for (size_t j = 0; j < count; ++j) {
        out[j] = bars[j].close;
        range.most = std::max(range.most, out[j]);
        range.least = std::min(range.least, out[j]);
    }
    return range;
}

#if defined(__x86_64__)
// The same sixteen records a load where the processor has AVX-512.
[[gnu::target("avx512f")]] CloseRange WideGather(const stock* bars, size_t count, int32_t* out) {
    static_assert(sizeof(stock) < (size_t{1} << 26), "sixteen records' offsets fit 32 bits");
    const char* const closes = reinterpret_cast<const char*>(bars) + offsetof(stock, close);
    const __m512i offsets = _mm512_mullo_epi32(_mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
                                               _mm512_set1_epi32(static_cast<int>(sizeof(stock))));
    __m512i most = _mm512_set1_epi32(INT32_MIN);
    __m512i least = _mm512_set1_epi32(INT32_MAX);
    size_t j = 0;
    for (; j + 16 <= count; j += 16) {
        const __m512i some = _mm512_i32gather_epi32(offsets, closes + j * sizeof(stock), 1);
        _mm512_storeu_si512(out + j, some);
        most = _mm512_max_epi32(most, some);
        least = _mm512_min_epi32(least, some);
    }
    const CloseRange rest = PlainGather(bars + j, count - j, out + j);
    return {std::max(rest.most, _mm512_reduce_max_epi32(most)), std::min(rest.least, _mm512_reduce_min_epi32(least))};
}
#else
CloseRange WideGather(const stock* bars, size_t count, int32_t* out) { return PlainGather(bars, count, out); }
#endif

// The middle line's chain, stepped bar by bar from where it stopped.
struct MiddleChain {
    int64_t sum = 0;
    double mean = 0.0;
    // The chain's value before its last division.
    double value = 0.0;
    // That value less the window's integer sum.
    double offset = 0.0;
    size_t bar = 0;
    // The bar from which the residue table is tried again.
    size_t tableAgain = 0;
    static constexpr size_t kTableShortRun = 64;
    static constexpr size_t kTableRetry = 256;
    // The floats of the closes from bar `base` on, kept for the bands.
    float* closes = nullptr;
    size_t base = 0;

    // Element 0 of the middle line, and the first n closes.
    MiddleChain(const BarSeries& bars, int n, float* closes, float* middle)
        : bar(static_cast<size_t>(n)), closes(closes) {
        for (size_t i = 0; i < bar; ++i) {
            sum += bars[i].close;
            closes[i] = static_cast<float>(bars[i].close);
        }
        value = static_cast<double>(sum);
        mean = value / n;
        middle[0] = static_cast<float>(mean);
    }

    // One step of the chain as written at bar i.
    void StepAsWritten(const BarSeries& bars, int n, size_t i, float* middle) {
        const int32_t entering = bars[i].close;
        const int32_t leaving = bars[i - static_cast<size_t>(n)].close;
        value = n * mean + entering - leaving;
        closes[i - base] = static_cast<float>(entering);
        sum += int64_t{entering} - leaving;
        mean = value / n;
        middle[i - static_cast<size_t>(n) + 1] = static_cast<float>(mean);
    }

    // Whether the residue table can step the chain from here: a positive
    // value of at least 2^10 for a length whose period the tables hold.
    bool TableFits(int n) const {
        return n >= 2 && (n % 2 ? 2 * n : n) <= ResidueSteps::kLongestPeriod && value >= 1024.0 && mean > 0.0;
    }

    // Steps by the residue table from bar i until `end` or a bar whose
    // closes or value leave what the table holds; returns the bar it
    // stopped before.
    size_t StepByTable(const BarSeries& bars, int n, size_t i, size_t end, float* middle) {
        const int e = std::ilogb(value);
        const int f = std::ilogb(mean);
        if (e - f < 1 || e > 51) return i;
        const ResidueSteps* steps = &ResidueSteps::For(n, e, f, false);
        // Where n * mean + C(i) may round onto 2u: the closes' multiples of 4u.
        const bool mayCross = e <= 50 && ResidueSteps::PeriodOf(n, true) <= ResidueSteps::kLongestPeriod;
        const int shift = 52 - e;
        const double unit = std::ldexp(1.0, e - 52);
        const size_t days = static_cast<size_t>(n);
        constexpr int64_t kTop = int64_t{1} << 53;
        // K's range where the table's binades hold, with a unit's margin
        // for n * mean's rounding (and the mean's) at their edges.
        const int64_t lowest = std::max((int64_t{1} << 52) + 1, int64_t{n} << (52 - (e - f)));
        const int64_t highest = std::min(kTop - 1, (int64_t{n} << (53 - (e - f))) - 1);
        // Both closes below this (and positive), so that no shifted close overflows.
        const uint32_t closeLimit = e >= 31 ? uint32_t{1} << 30 : std::min(uint32_t{1} << 30, uint32_t{1} << e);
        int64_t k = static_cast<int64_t>(value / unit);
        size_t residue = static_cast<size_t>(k % steps->period);
        const stock* bar = bars.data();
        // Kept from call to call: K of each bar stepped, as a double (exact, below 2^53).
        thread_local std::vector<double> keptWholes;
        if (keptWholes.size() < end - i) keptWholes.resize(end - i);
        // Local pointers, by bar from `first`: the stores through them are
        // of no type that could change this chain's members.
        const size_t first = i;
        double* const wholes = keptWholes.data();
        float* const floats = closes + (first - base);
        // NOTE: a chunk's closes, their differences in u and the table's row
        // of each first, then the chain, which carries K and its residue
        // alone: the range of its K is checked once the chunk is stepped,
        // and the chunk stepped again with each step's checks only where a
        // bound does not hold.
        constexpr size_t kChunk = 256;
        int64_t moves[kChunk];
        // The table's row of each step: the residue's next value is one load away.
        const uint8_t* rows[kChunk];
        alignas(64) ComposedMaps composed[kChunk / kComposedSteps];
        // The closes of the chunk's bars and of the n before them.
        int32_t gathered[ResidueSteps::kLongestPeriod + kChunk];
        // The bits of the closes last read or'ed: above the largest of them where all are positive.
        uint32_t outside = 0;
        for (size_t j = 0; j < days; ++j) {
            gathered[j] = bar[i - days + j].close;
            outside |= static_cast<uint32_t>(gathered[j]);
        }
        while (i < end) {
            size_t count = std::min(kChunk, end - i);
            const CloseRange entering = HasWholeLanes() ? WideGather(bar + i, count, gathered + days)
                                                        : PlainGather(bar + i, count, gathered + days);
            // The chunk's kind of step, from its first K and its closes (first
            // the bits of the last chunk's, which are above them all); checked
            // once it is stepped.
            auto passesTop = [&](int64_t close) { return k + steps->most + close * (int64_t{1} << shift) >= kTop; };
            bool crossing = mayCross && passesTop(std::min(outside, uint32_t{INT32_MAX}));
            if (crossing) crossing = passesTop(entering.most);
            if (crossing != steps->crossing) {
                steps = &ResidueSteps::For(n, e, f, crossing);
                residue = static_cast<size_t>(k % steps->period);
            }
            const uint32_t period = static_cast<uint32_t>(steps->period);
            outside =
                HasWholeLanes()
                    ? WholeTableInputs(gathered, days, count, shift, period, steps->next, floats + (i - first), moves,
                                       rows)
                : HasWideLanes()
                    ? WideTableInputs(gathered, days, count, shift, period, steps->next, floats + (i - first), moves,
                                      rows)
                    : TableInputs(gathered, days, 0, count, shift, period, steps->next, floats + (i - first), moves,
                                  rows);
            // Both closes below the limit (and positive), so that no shifted close overflows.
            if (outside >= closeLimit) {
                outside = closeLimit - 1;
                for (size_t j = 0; j < count; ++j)
                    if ((static_cast<uint32_t>(gathered[days + j]) | static_cast<uint32_t>(gathered[j])) >= closeLimit) {
                        count = j;
                        break;
                    }
            }
            const int64_t from = k;
            const size_t fromResidue = residue;
            int64_t low = k;
            int64_t high = k;
            const int8_t* const change = steps->change;
            size_t j = 0;
            if (HasByteLanes()) {
                const size_t groups = count / kComposedSteps;
                ComposeRows(rows, groups, composed);
                for (; j < groups * kComposedSteps; j += kComposedSteps) {
                    const uint8_t(&maps)[kComposedSteps - 1][ResidueSteps::kLongestPeriod] =
                        composed[j / kComposedSteps];
                    const size_t r0 = residue;
                    const size_t r1 = rows[j][r0];
                    const size_t r2 = maps[0][r0];
                    const size_t r3 = maps[1][r0];
                    residue = maps[2][r0];
                    const int64_t k0 = k;
                    const int64_t k1 = k0 + change[r0] + moves[j];
                    const int64_t k2 = k1 + change[r1] + moves[j + 1];
                    const int64_t k3 = k2 + change[r2] + moves[j + 2];
                    k = k3 + change[r3] + moves[j + 3];
                    // Pairs first, so that the running bounds wait on one comparison a group.
                    low = std::min(low, std::min(std::min(k0, k1), std::min(k2, k3)));
                    high = std::max(high, std::max(std::max(k0, k1), std::max(k2, k3)));
                    double* const to = wholes + (i + j - first);
                    to[0] = static_cast<double>(k1);
                    to[1] = static_cast<double>(k2);
                    to[2] = static_cast<double>(k3);
                    to[3] = static_cast<double>(k);
                }
            }
            for (; j < count; ++j) {
                low = std::min(low, k);
                high = std::max(high, k);
                const int64_t moved = change[residue];
                residue = rows[j][residue];
                k += moved + moves[j];
                wholes[i + j - first] = static_cast<double>(k);
            }
            size_t stepped = count;
            // Each step from K within the table's binades, and n * mean rounded
            // onto u plus the entering close below 2^53 u, so that it adds
            // exactly, or (crossing) from 2^53 u to below 2^54 u.
            const int64_t highestSum = high + steps->most + (int64_t{outside} << shift);
            bool sumsHold = highestSum < (crossing ? 2 * kTop : kTop);
            if (crossing && sumsHold) {
                // The least of the whole chunk's: at most that of the steps taken.
                sumsHold = low + steps->least + (int64_t{std::max(entering.least, 0)} << shift) >= kTop;
            }
            if (low < lowest || high > highest || !sumsHold) {
                k = from;
                residue = fromResidue;
                for (stepped = 0; stepped < count; ++stepped) {
                    if (static_cast<uint64_t>(k - lowest) > static_cast<uint64_t>(highest - lowest)) break;
                    const int64_t sum = k + steps->product[residue] + (int64_t{gathered[days + stepped]} << shift);
                    if (crossing ? sum < kTop || sum >= 2 * kTop : sum >= kTop) break;
                    const int64_t moved = change[residue];
                    residue = rows[stepped][residue];
                    k += moved + moves[stepped];
                    wholes[i + stepped - first] = static_cast<double>(k);
                }
            }
            i += stepped;
            if (stepped < std::min(kChunk, end - (i - stepped))) break;
            std::copy(gathered + count, gathered + count + days, gathered);
        }
        if (i != first) {
            // The integer sum of the window the chain stopped after.
            int64_t total = 0;
            for (size_t b = i - days; b < i; ++b) total += bar[b].close;
            sum = total;
            Means(wholes, i - first, unit, n, middle + (first - days + 1));
            value = wholes[i - first - 1] * unit;
            mean = value / n;
        }
        return i;
    }

    // Steps by the integer sums from bar i while n * mean gives the sum
    // back, until `end`; returns the bar it stopped before.
    // NOTE: a chunk's sums first, then their quotients and checks four at a
    // time where the processor has AVX2; the elements past the first bar
    // whose check fails are written again by the steps that follow.
    size_t StepExact(const BarSeries& bars, int n, size_t i, size_t end, float* middle) {
        constexpr size_t kChunk = 256;
        const size_t days = static_cast<size_t>(n);
        const stock* bar = bars.data();
        double sums[kChunk];
        float* const floats = closes + (i - base);
        const size_t first = i;
        while (i < end && n * mean == static_cast<double>(sum)) {
            const size_t count = std::min(kChunk, end - i);
            int64_t total = sum;
            for (size_t j = 0; j < count; ++j) {
                const int32_t entering = bar[i + j].close;
                floats[i + j - first] = static_cast<float>(entering);
                total += int64_t{entering} - bar[i + j - days].close;
                sums[j] = static_cast<double>(total);
            }
            const size_t stepped = ExactMeans(sums, count, n, middle + (i - days + 1));
            sum = static_cast<int64_t>(sums[stepped - 1]);
            mean = sums[stepped - 1] / n;
            i += stepped;
        }
        return i;
    }

    // The elements up to the window that ends before bar `end`, and the
    // closes up to that bar.
    // NOTE: the chain's value before its division, n * mean + C(i) - C(i - n),
    // is the window's integer sum plus an offset that changes only where the
    // chain rounds. While n * mean gives the sum back (offset 0), the next
    // value is the next sum, checked by that product alone. Otherwise the
    // residue table steps it where it fits; where it does not, each step
    // takes the sum plus the offset as its value and checks it against the
    // chain's own step from the previous mean; where the check fails, the
    // chain's step is the value and gives the new offset. Either way the
    // division waits on the integer sum, not on the previous division, and
    // the checks are loop exits, never selects, so that the next divisions
    // need not wait for them.
    void StepTo(const BarSeries& bars, int n, size_t end, float* middle) {
        const size_t days = static_cast<size_t>(n);
        const stock* bar = bars.data();
        const bool fits = n < kLongestIntegerWindow;
        size_t i = this->bar;
        while (i < end) {
            const size_t whole = i;
            if (fits) i = StepExact(bars, n, i, end, middle);
            if (i != whole) value = static_cast<double>(sum);
            if (i == end) break;
            if (TableFits(n) && i >= tableAgain) {
                const size_t from = i;
                i = StepByTable(bars, n, i, end, middle);
                if (i == end) break;
                // NOTE: each try of the table reads a chunk's closes first, so one
                // that stopped within a few bars is tried again only some bars
                // later (at every bar it cost 60 times the chain's own steps).
                if (i - from < kTableShortRun) tableAgain = i + kTableRetry;
                // Stopped on the integer sum: the exact quotients again.
                if (i != from && value == static_cast<double>(sum)) continue;
                StepAsWritten(bars, n, i, middle);
                ++i;
                continue;
            }
            offset = n * mean - static_cast<double>(sum);
            const size_t stop = TableFits(n) ? std::min(end, tableAgain) : end;
            while (i < stop) {
                for (; i < stop; ++i) {
                    const int32_t entering = bar[i].close;
                    const int32_t leaving = bar[i - days].close;
                    const double step = n * mean + entering - leaving;
                    const int64_t next = sum + entering - leaving;
                    const double candidate = static_cast<double>(next) + offset;
                    if (candidate != step) break;
                    closes[i - base] = static_cast<float>(entering);
                    sum = next;
                    value = candidate;
                    mean = candidate / n;
                    middle[i - days + 1] = static_cast<float>(mean);
                }
                if (i == stop) break;
                StepAsWritten(bars, n, i, middle);
                offset = value - static_cast<double>(sum);
                ++i;
                if (offset == 0.0) break;
            }
        }
        this->bar = i;
    }
};

// The bands of windows [from, to) by the double sums where they are exact,
// none of them marked.
void DoubleBandsOver(const BarSeries& bars, const float* closes, size_t base, int n, int width, const float* middle,
                     float* upper, float* lower, size_t from, size_t to, Fetch& fetch) {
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
        WideBands(middle + j, closes + (j - base), blocks, n, width, upper + j, lower + j, again.data(), fetch);
        for (size_t block = 0; block < blocks; ++block)
            for (unsigned lanes = again[block]; lanes != 0; lanes &= lanes - 1) {
                const size_t lane = j + block * kLanes + static_cast<size_t>(std::countr_zero(lanes));
                write(lane, PlainDeviation(bars, n, middle[lane], lane));
            }
        j += blocks * kLanes;
    }
    for (; j < to; ++j) write(j, PlainDeviation(bars, n, middle[j], j));
}

// The bands of the whole runs of `kRun` windows from j on by `wholeBands`,
// each run with a lane marked taken again by the double sums; returns the
// window after the last whole run.
template <size_t kRun, typename Marks, typename WholeBandsOf>
size_t BandsByWholeRuns(WholeBandsOf wholeBands, const BarSeries& bars, const float* closes, size_t base, int n,
                        int width, const float* middle, float* upper, float* lower, size_t j, size_t to,
                        Fetch& fetch) {
    // Kept from call to call: which runs of windows had a square too large.
    thread_local std::vector<Marks> again;
    const size_t runs = (to - j) / kRun;
    again.resize(runs);
    fetch.ShareAmong(runs);
    wholeBands(middle + j, closes + (j - base), runs, n, width, upper + j, lower + j, again.data(), fetch);
    for (size_t run = 0; run < runs; ++run)
        if (again[run] != 0) {
            const size_t first = run;
            while (run + 1 < runs && again[run + 1] != 0) ++run;
            DoubleBandsOver(bars, closes, base, n, width, middle, upper, lower, j + first * kRun,
                            j + (run + 1) * kRun, fetch);
        }
    return j + runs * kRun;
}

// The bands of windows [from, to), none of them marked: by whole numbers
// where they fit, else by the double sums; the records from fetch.next to
// fetch.end fetched on the way.
void BandsOver(const BarSeries& bars, const float* closes, size_t base, int n, int width, const float* middle,
               float* upper, float* lower, size_t from, size_t to, Fetch& fetch) {
    size_t j = from;
    if (n <= kLongestExactWindow && HasWholeLanes() && to - from >= kWholeLanes)
        j = BandsByWholeRuns<kWholeLanes, uint16_t>(WholeBands, bars, closes, base, n, width, middle, upper, lower, j,
                                                    to, fetch);
    else if (n <= kLongestExactWindow && HasWideLanes() && to - from >= kHalfWholeLanes)
        j = BandsByWholeRuns<kHalfWholeLanes, uint8_t>(HalfWholeBands, bars, closes, base, n, width, middle, upper,
                                                       lower, j, to, fetch);
    // Whatever the runs did not fetch.
    fetch.Rest();
    DoubleBandsOver(bars, closes, base, n, width, middle, upper, lower, j, to, fetch);
}

// Windows a block: their closes and middle values stay in the cache from
// the middle line's pass to the bands' (a multiple of the lanes).
constexpr size_t kBlockWindows = 4096;
// Bars whose records (1.5 MB) no longer stay in a core's cache from one
// computation to the next.
constexpr size_t kLargeSeries = size_t{1} << 15;

}  // namespace

void BollLines(const BarSeries& bars, int n, int width, std::vector<float>& closes, IndicatorValues& middle,
               IndicatorValues& upper, IndicatorValues& lower) {
    const size_t count = bars.size() - static_cast<size_t>(n) + 1;
    middle.resize(count);
    upper.resize(count);
    lower.resize(count);
    // The closes of one block's windows, the last n - 1 of them kept for the next block.
    const size_t kept = static_cast<size_t>(n) - 1;
    closes.resize(std::min(bars.size(), kBlockWindows + kept));
    MiddleChain chain(bars, n, closes.data(), middle.data());
    const size_t marked = std::min(count, static_cast<size_t>(n) + 1);
    for (size_t j = 0; j < marked; ++j) upper[j] = lower[j] = -10.0f;
    for (size_t from = 0; from < count; from += kBlockWindows) {
        const size_t to = std::min(count, from + kBlockWindows);
        if (from > 0) {
            std::copy(closes.begin() + kBlockWindows, closes.begin() + kBlockWindows + kept, closes.begin());
            chain.base = from;
        }
        // Window to - 1 ends at bar to + n - 2.
        chain.StepTo(bars, n, to + kept, middle.data());
        // NOTE: over a series larger than the caches, the next block's bar
        // records are fetched while the bands compute, so that the middle
        // line's pass does not wait on the memory's stream alone.
        const bool large = bars.size() > kLargeSeries;
        Fetch fetch;
        fetch.next = reinterpret_cast<const char*>(bars.data() + std::min(bars.size(), to + kept));
        fetch.end = large ? reinterpret_cast<const char*>(bars.data() + std::min(bars.size(), to + kept + kBlockWindows))
                          : fetch.next;
        const size_t first = std::max(from, marked);
        if (first < to)
            BandsOver(bars, closes.data(), from, n, width, middle.data(), upper.data(), lower.data(), first, to, fetch);
    }
}
