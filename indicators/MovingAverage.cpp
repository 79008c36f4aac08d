#include "indicators/MovingAverage.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "indicators/SinglePrecisionSteps.h"

namespace {

// Calls run with the getter of the line's price (0 open, 1 high, 2 low,
// any other value the close), chosen once for the whole line.
template <typename Run>
void WithPrice(int priceType, Run run) {
    switch (priceType) {
    case 0: run([](const stock& bar) { return bar.open; }); break;
    case 1: run([](const stock& bar) { return bar.high; }); break;
    case 2: run([](const stock& bar) { return bar.low; }); break;
    default: run([](const stock& bar) { return bar.close; });
    }
}

// The same with the getter of what a line averages, as a whole number.
template <typename Run>
void WithSourceValue(int source, int priceType, Run run) {
    switch (source) {
    case AVERAGE_VOLUME: run([](const stock& bar) -> int64_t { return bar.volume; }); break;
    case AVERAGE_AMOUNT: run([](const stock& bar) -> int64_t { return bar.amount; }); break;
    default: WithPrice(priceType, run);
    }
}

// Whether a whole number lies within 2^24 either way, where floats hold every
// whole number: a step of the running sum there is the exact sum of its
// values, and a value converts to a float without rounding.
inline bool StaysWhole(int64_t sum) {
    constexpr int64_t limit = SinglePrecisionSum::kWholeInFloat;
    // Unsigned: a volume or amount near the integer's ends wraps out of the range.
    return static_cast<uint64_t>(sum) + static_cast<uint64_t>(limit) <= static_cast<uint64_t>(2 * limit);
}

// Within 2^52 a float sum and a value within 2^24 add exactly in double.
constexpr float kExactFloatChainLimit = 0x1p52f;

#if defined(__x86_64__)
constexpr size_t kAverageLanes = 8;
// The slide's parts over a long series, and the bars from which it takes
// them: past them the records (46 bytes a bar) no longer fit the core's own
// cache, and over 10,000 bars one part is a little faster.
constexpr size_t kSlideParts = 2;
constexpr size_t kSlidePartsFrom = size_t{1} << 16;

bool HasAverageLanes() {
    static const bool lanes = __builtin_cpu_supports("avx2");
    return lanes;
}

// Eight vectors of eight as their transpose, in place: element k of vector j
// becomes element j of vector k.
[[gnu::target("avx2"), gnu::always_inline]] inline void Transpose8(__m256* r) {
    __m256 u[8];
    for (size_t k = 0; k < 8; k += 2) {
        u[k] = _mm256_unpacklo_ps(r[k], r[k + 1]);
        u[k + 1] = _mm256_unpackhi_ps(r[k], r[k + 1]);
    }
    __m256 v[8];
    for (size_t k = 0; k < 8; k += 4) {
        v[k] = _mm256_shuffle_ps(u[k], u[k + 2], 0x44);
        v[k + 1] = _mm256_shuffle_ps(u[k], u[k + 2], 0xEE);
        v[k + 2] = _mm256_shuffle_ps(u[k + 1], u[k + 3], 0x44);
        v[k + 3] = _mm256_shuffle_ps(u[k + 1], u[k + 3], 0xEE);
    }
    for (size_t k = 0; k < 4; ++k) {
        r[k] = _mm256_permute2f128_ps(v[k], v[k + 4], 0x20);
        r[k + 4] = _mm256_permute2f128_ps(v[k], v[k + 4], 0x31);
    }
}

// Which lanes of `sums` lie outside [-2^24, 2^24], as a mask.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i OutsideWholeRange(__m256i sums) {
    const __m256i limit = _mm256_set1_epi32(static_cast<int32_t>(SinglePrecisionSum::kWholeInFloat));
    const __m256i negative = _mm256_set1_epi32(-static_cast<int32_t>(SinglePrecisionSum::kWholeInFloat));
    return _mm256_or_si256(_mm256_cmpgt_epi32(sums, limit), _mm256_cmpgt_epi32(negative, sums));
}

// The values of the eight records from `at`.
template <typename Value>
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i EightValues(Value value, const stock* at) {
    return _mm256_setr_epi32(value(at[0]), value(at[1]), value(at[2]), value(at[3]), value(at[4]), value(at[5]),
                             value(at[6]), value(at[7]));
}

// One group of eight bars of the slide from bar `at`, `sum` the window sums
// before it (each lane the last one); false, with `sum` as it was, where a
// step of the group leaves the whole range.
template <typename Value>
[[gnu::target("avx2"), gnu::always_inline]] inline bool SlideGroup(const stock* bar, size_t n, size_t at, Value value,
                                                                   __m256d byReciprocal, __m256i& sum, float* into) {
    const __m256i entering = EightValues(value, bar + at);
    const __m256i leaving = EightValues(value, bar + at - n);
    __m256i steps = _mm256_sub_epi32(entering, leaving);
    steps = _mm256_add_epi32(steps, _mm256_slli_si256(steps, 4));
    steps = _mm256_add_epi32(steps, _mm256_slli_si256(steps, 8));
    const __m256i lowTotal = _mm256_shuffle_epi32(steps, 0xFF);
    steps = _mm256_add_epi32(steps, _mm256_permute2x128_si256(lowTotal, lowTotal, 0x08));
    const __m256i next = _mm256_add_epi32(sum, steps);
    // The sum with the leaving value taken off, before the entering one is added.
    const __m256i less = _mm256_sub_epi32(next, entering);
    const __m256i broken = _mm256_or_si256(OutsideWholeRange(next), OutsideWholeRange(less));
    if (!_mm256_testz_si256(broken, broken)) [[unlikely]]
        return false;
    const __m256d low = _mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_castsi256_si128(next)), byReciprocal);
    const __m256d high = _mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_extracti128_si256(next, 1)), byReciprocal);
    _mm256_storeu_ps(into + (at - n + 1), _mm256_set_m128(_mm256_cvtpd_ps(high), _mm256_cvtpd_ps(low)));
    sum = _mm256_permutevar8x32_epi32(next, _mm256_set1_epi32(7));
    return true;
}

// The integer slide of SimpleAverage eight bars at a time, from bar i while
// every step stays whole; returns the bar it stopped before, `whole` the sum
// up to it, for the step-by-step loop to go on from.
// NOTE: the entering and leaving values of eight bars are read from the
// records as the slide goes (the leaving ones were read n bars before and
// are in the cache), so that the records' stream from memory runs under the
// slide's work as the plain loop's does (a pass that gathered each chunk's
// values first waited on the memory with nothing to do, then slid with the
// memory idle). A series past the caches is slid in two parts at once, the
// second from its window's exact sum, which is the chain's state there
// wherever every step before it stays whole: two streams of records from
// memory run at nearly twice one's rate. The window sums of eight bars are
// the previous sum plus the prefix sums of their differences, and each
// element is the same product with the reciprocal, rounded to float, as a
// step gives. The 32-bit lanes wrap, but a sum checked within 2^24 is the
// true one: the sum before it was, and the true sums after one value (32
// bits) lie below 2^32 - 2^24 either way.
template <typename Value>
[[gnu::target("avx2")]] size_t SlideInLanes(const BarSeries& bars, size_t n, size_t i, double reciprocal, Value value,
                                            int64_t& whole, float* into) {
    const stock* bar = bars.data();
    const __m256d byReciprocal = _mm256_set1_pd(reciprocal);
    __m256i sum = _mm256_set1_epi32(static_cast<int32_t>(whole));
    if (bars.size() - i >= kSlidePartsFrom) {
        const size_t part = (bars.size() - i) / (kSlideParts * kAverageLanes) * kAverageLanes;
        // Each later part's sums, next bar and whether its steps stayed whole.
        __m256i sums[kSlideParts];
        size_t at[kSlideParts];
        bool inRange[kSlideParts];
        bool startsWhole = true;
        for (size_t p = 1; p < kSlideParts; ++p) {
            at[p] = i + p * part;
            int64_t start = 0;
            for (size_t k = at[p] - n; k < at[p]; ++k) start += value(bar[k]);
            startsWhole &= StaysWhole(start);
            sums[p] = _mm256_set1_epi32(static_cast<int32_t>(start));
            inRange[p] = true;
        }
        // The first part's steps with the others', then each part from where the one before it ended.
        if (startsWhole) {
            const size_t end = i + part;
            for (; i < end; i += kAverageLanes) {
                if (!SlideGroup(bar, n, i, value, byReciprocal, sum, into)) [[unlikely]] {
                    whole = _mm256_cvtsi256_si32(sum);
                    return i;
                }
                for (size_t p = 1; p < kSlideParts; ++p)
                    if (inRange[p]) [[likely]] {
                        inRange[p] = SlideGroup(bar, n, at[p], value, byReciprocal, sums[p], into);
                        if (inRange[p]) at[p] += kAverageLanes;
                    }
            }
            for (size_t p = 1; p < kSlideParts; ++p) {
                i = at[p];
                sum = sums[p];
                if (!inRange[p]) {
                    whole = _mm256_cvtsi256_si32(sum);
                    return i;
                }
            }
        }
    }
    for (; bars.size() - i >= kAverageLanes; i += kAverageLanes)
        if (!SlideGroup(bar, n, i, value, byReciprocal, sum, into)) [[unlikely]]
            break;
    whole = _mm256_cvtsi256_si32(sum);
    return i;
}

// Bars a segment of the float chain's lanes at most and at least: the
// values and states of its longest round (3 x 64 KiB) stay in the cache.
constexpr size_t kFloatChainSegment = 2048;
constexpr size_t kShortestFloatChainSegment = 256;

// NOTE: past 2^24 the chain `state = (state - leaving) + entering` rounds
// each of its additions to a multiple of the state's last place u. While
// every value of a chain lies within one power of two [2^e, 2^(e+1)), its
// steps round the same for two states 2u apart (the roundings see the same
// remainders, ties to even included), so a chain's run from a state s is
// its run from s + 2u·m shifted by 2u·m. So eight segments are stepped in
// lanes from two guesses each, u apart (one of each parity), near the
// segment's exact window sum; once the true state at a segment's start is
// known, its run is the guess of the same parity shifted, where both the
// guess's values and the shifted ones lie inside the power of two (checked
// by the least and greatest value of each lane, with u to spare). A segment
// that fails is stepped in turn. Returns the bar the lanes stopped before,
// `state` the chain's state there.
template <typename Value>
[[gnu::target("avx2")]] size_t FloatChainInLanes(const BarSeries& bars, size_t n, size_t i, double reciprocal,
                                                 Value value, float& state, float* into) {
    thread_local std::vector<float> entered;
    thread_local std::vector<float> runs[2];
    const stock* bar = bars.data();
    constexpr size_t lanes = 8;
    // Which of the record's prices `value` reads.
    stock probe{};
    probe.open = 1, probe.high = 2, probe.low = 3, probe.close = 4;
    const size_t field = value(probe) == 1   ? offsetof(stock, open)
                         : value(probe) == 2 ? offsetof(stock, high)
                         : value(probe) == 3 ? offsetof(stock, low)
                                             : offsetof(stock, close);
    while ((bars.size() - i) / lanes >= kShortestFloatChainSegment) {
        const size_t length = std::min(kFloatChainSegment, (bars.size() - i) / lanes);
        const size_t span = lanes * length;
        alignas(32) float guess[lanes], unit[lanes], lowest[lanes], highest[lanes];
        for (size_t j = 0; j < lanes; ++j) {
            int64_t whole = 0;
            for (size_t k = i + j * length - n; k < i + j * length; ++k) whole += value(bar[k]);
            // The power of two of the window's sum, its last place u, and the guess: a multiple of 2u.
            const int64_t place = whole > SinglePrecisionSum::kWholeInFloat
                                      ? int64_t{1} << (std::bit_width(static_cast<uint64_t>(whole)) - 24)
                                      : 1;
            unit[j] = static_cast<float>(place);
            guess[j] = static_cast<float>(whole & ~(2 * place - 1));
            lowest[j] = static_cast<float>(place << 23) + unit[j];
            highest[j] = static_cast<float>(place << 24) - unit[j];
        }
        const __m256i offsets = _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7),
                                                   _mm256_set1_epi32(static_cast<int32_t>(length * sizeof(stock))));
        __m256 even = _mm256_load_ps(guess);
        __m256 odd = _mm256_add_ps(even, _mm256_load_ps(unit));
        // NOTE: with every value within [0, 2^24] a step's least value is
        // its difference and its greatest its sum.
        __m256 evenLow = even, evenHigh = even, oddLow = odd, oddHigh = odd;
        __m256i largest = _mm256_setzero_si256();
        entered.resize(span);
        runs[0].resize(span);
        runs[1].resize(span);
        float* enteredRows = entered.data();
        float* evenRun = runs[0].data();
        float* oddRun = runs[1].data();
        const char* fields = reinterpret_cast<const char*>(bar + i) + field;
        for (size_t t = 0; t < length; ++t) {
            const __m256i read = _mm256_i32gather_epi32(reinterpret_cast<const int*>(fields + t * sizeof(stock)), offsets, 1);
            largest = _mm256_max_epu32(largest, read);
            const __m256 entering = _mm256_cvtepi32_ps(read);
            _mm256_storeu_ps(enteredRows + t * lanes, entering);
            __m256 leaving;
            if (t >= n) [[likely]] {
                leaving = _mm256_loadu_ps(enteredRows + (t - n) * lanes);
            } else {
                const __m256i left = _mm256_i32gather_epi32(
                    reinterpret_cast<const int*>(fields - (n - t) * sizeof(stock)), offsets, 1);
                largest = _mm256_max_epu32(largest, left);
                leaving = _mm256_cvtepi32_ps(left);
            }
            const __m256 evenLess = _mm256_sub_ps(even, leaving);
            const __m256 oddLess = _mm256_sub_ps(odd, leaving);
            even = _mm256_add_ps(evenLess, entering);
            odd = _mm256_add_ps(oddLess, entering);
            evenLow = _mm256_min_ps(evenLow, evenLess);
            evenHigh = _mm256_max_ps(evenHigh, even);
            oddLow = _mm256_min_ps(oddLow, oddLess);
            oddHigh = _mm256_max_ps(oddHigh, odd);
            _mm256_storeu_ps(evenRun + t * lanes, even);
            _mm256_storeu_ps(oddRun + t * lanes, odd);
        }
        // Unsigned: a negative value is past the range too.
        const __m256i limit = _mm256_set1_epi32(static_cast<int32_t>(SinglePrecisionSum::kWholeInFloat));
        const __m256i within = _mm256_cmpeq_epi32(_mm256_max_epu32(largest, limit), limit);
        if (!_mm256_testc_si256(within, _mm256_set1_epi32(-1))) [[unlikely]]
            return i;
        alignas(32) float ends[2][lanes], low[2][lanes], high[2][lanes];
        _mm256_store_ps(ends[0], even);
        _mm256_store_ps(ends[1], odd);
        _mm256_store_ps(low[0], evenLow);
        _mm256_store_ps(low[1], oddLow);
        _mm256_store_ps(high[0], evenHigh);
        _mm256_store_ps(high[1], oddHigh);
        // Each segment from the true end of the one before it: the run of its
        // parity shifted, or stepped in turn into the even run's rows.
        alignas(32) int32_t pick[lanes];
        alignas(32) float shift[lanes];
        for (size_t j = 0; j < lanes; ++j) {
            const double from = state;
            const double apart = from - guess[j];
            const int parity = static_cast<int>(std::fmod(std::fabs(apart) / unit[j], 2.0));
            const double moved = apart - parity * static_cast<double>(unit[j]);
            const bool inside = from >= lowest[j] && from <= highest[j] && low[parity][j] >= lowest[j] &&
                                high[parity][j] <= highest[j] && low[parity][j] + moved >= lowest[j] &&
                                high[parity][j] + moved <= highest[j];
            if (inside) {
                pick[j] = parity ? -1 : 0;
                shift[j] = static_cast<float>(moved);
                state = static_cast<float>(ends[parity][j] + moved);
                continue;
            }
            pick[j] = 0;
            shift[j] = 0.0f;
            for (size_t t = 0; t < length; ++t) {
                const size_t at = i + j * length + t;
                state = (state - static_cast<float>(value(bar[at - n]))) + static_cast<float>(value(bar[at]));
                evenRun[t * lanes + j] = state;
            }
        }
        // The elements: each row's picked and shifted states over the days,
        // eight rows at a time to the segments.
        const __m256 picked = _mm256_castsi256_ps(_mm256_load_si256(reinterpret_cast<const __m256i*>(pick)));
        const __m256 moved = _mm256_load_ps(shift);
        const __m256d byReciprocal = _mm256_set1_pd(reciprocal);
        float* out = into + (i - n + 1);
        for (size_t t = 0; t + lanes <= length; t += lanes) {
            __m256 r[lanes];
            for (size_t k = 0; k < lanes; ++k) {
                const size_t row = (t + k) * lanes;
                const __m256 states = _mm256_add_ps(
                    _mm256_blendv_ps(_mm256_loadu_ps(evenRun + row), _mm256_loadu_ps(oddRun + row), picked), moved);
                const __m256d lowHalf = _mm256_mul_pd(_mm256_cvtps_pd(_mm256_castps256_ps128(states)), byReciprocal);
                const __m256d highHalf = _mm256_mul_pd(_mm256_cvtps_pd(_mm256_extractf128_ps(states, 1)), byReciprocal);
                r[k] = _mm256_set_m128(_mm256_cvtpd_ps(highHalf), _mm256_cvtpd_ps(lowHalf));
            }
            Transpose8(r);
            for (size_t j = 0; j < lanes; ++j) _mm256_storeu_ps(out + j * length + t, r[j]);
        }
        for (size_t t = length / lanes * lanes; t < length; ++t)
            for (size_t j = 0; j < lanes; ++j) {
                const float* run = pick[j] ? oddRun : evenRun;
                out[j * length + t] = static_cast<float>(static_cast<double>(run[t * lanes + j] + shift[j]) * reciprocal);
            }
        i += span;
    }
    return i;
}
#endif

// The running sum kept in single precision, over n values then sliding.
// NOTE: while every step of the sum stays within 2^24 it is the window's
// exact integer sum, so the windows are slid in integers with nothing but
// that check; from the first step that leaves the range on, the sum is
// stepped as single precision rounds it.
template <typename Value>
void SimpleAverage(const BarSeries& bars, size_t n, Value value, IndicatorValues& out) {
    const DayDivisor days(n);
    SinglePrecisionSum sum;
    for (size_t i = 0; i < n; ++i) sum.Add(value(bars[i]));
    out.resize(bars.size() - n + 1);
    out[0] = days(sum.Value());
    size_t i = n;
    constexpr float limit = static_cast<float>(SinglePrecisionSum::kWholeInFloat);
    if (const float first = sum.Value(); first >= -limit && first <= limit) {
        // Within the range the sum's float is its whole state.
        int64_t whole = static_cast<int64_t>(first);
        const stock* bar = bars.data();
        float* into = out.data();
#if defined(__x86_64__)
        if constexpr (std::is_same_v<decltype(value(bars[0])), int32_t>)
            if (days.ByProduct() && HasAverageLanes()) i = SlideInLanes(bars, n, i, days.Reciprocal(), value, whole, into);
#endif
        for (; i < bars.size(); ++i) {
            // Unsigned: a value near the integer's ends wraps out of the range instead of overflowing.
            const int64_t less = static_cast<int64_t>(static_cast<uint64_t>(whole) -
                                                      static_cast<uint64_t>(static_cast<int64_t>(value(bar[i - n]))));
            const int64_t next = static_cast<int64_t>(static_cast<uint64_t>(less) +
                                                      static_cast<uint64_t>(static_cast<int64_t>(value(bar[i]))));
            if (!StaysWhole(less) || !StaysWhole(next)) [[unlikely]]
                break;
            whole = next;
            into[i - n + 1] = days.OfWhole(whole);
        }
        if (i == bars.size()) return;
        sum = SinglePrecisionSum{};
        sum.Add(whole);
    }
    // NOTE: past 2^24 every step rounds. While both values of a step are
    // floats themselves (within 2^24 either way) and the sum lies within
    // 2^52, the double sum of the float state and the value is exact, so
    // rounding it is the single-precision addition: two additions a step in
    // the chain instead of the integer rounding.
    if (std::fabs(sum.Value()) <= kExactFloatChainLimit) {
        float state = sum.Value();
        const stock* bar = bars.data();
        float* into = out.data();
#if defined(__x86_64__)
        if constexpr (std::is_same_v<decltype(value(bars[0])), int32_t>)
            if (days.ByProduct() && HasAverageLanes())
                i = FloatChainInLanes(bars, n, i, days.Reciprocal(), value, state, into);
#endif
        for (; i < bars.size(); ++i) {
            const int64_t leaving = value(bar[i - n]);
            const int64_t entering = value(bar[i]);
            if (!StaysWhole(leaving) || !StaysWhole(entering) || !(std::fabs(state) <= kExactFloatChainLimit))
                [[unlikely]] break;
            state = (state - static_cast<float>(leaving)) + static_cast<float>(entering);
            into[i - n + 1] = days(state);
        }
        if (i == bars.size()) return;
        sum = SinglePrecisionSum{};
        sum.Add(static_cast<int64_t>(state));
    }
    for (; i < bars.size(); ++i) {
        sum.Add(-value(bars[i - n]));
        sum.Add(value(bars[i]));
        out[i - n + 1] = days(sum.Value());
    }
}

// The values a chain steps over, ready in an array.
struct ReadyValues {
    float operator[](size_t k) const { return values[k]; }
    const float* values;
};

// The doubled closes of bar records as floats; `fit` false once a close
// read lies past 2^23 either way, where its doubled close is no float.
struct DoubledCloseValues {
    float operator[](size_t k) {
        const int32_t close = bar[k].close;
        fit &= close >= -kLargestPriceDoubledAsFloat && close <= kLargestPriceDoubledAsFloat;
        return static_cast<float>(2 * int64_t{close});
    }
    const stock* bar;
    bool fit = true;
};

// A chain's steps over values[first] to values[first + count - 1]: into[k]
// is the state after step k, the state before step 0 being `state`;
// returns the last state.
template <typename Step, typename Values>
float StepsInTurn(const Step& step, Values& values, size_t first, size_t count, float state, float* into) {
    for (size_t k = 0; k < count; ++k) into[k] = state = step(state, values[first + k]);
    return state;
}

// The same over a segment that lanes stepped from an estimate, into[k] the
// lane's state after step k, until a state is, bit for bit, the lane's: from
// there on the lane's states are the chain's (a state and the values decide
// every state after it). Returns the segment's last state, the lane's
// `laneEnd` where they met.
template <typename Step, typename Values>
float StepsInTurnUntilMet(const Step& step, Values& values, size_t first, size_t count, float state, float laneEnd,
                          float* into) {
    for (size_t k = 0; k < count; ++k) {
        state = step(state, values[first + k]);
        if (std::bit_cast<uint32_t>(state) == std::bit_cast<uint32_t>(into[k])) return laneEnd;
        into[k] = state;
    }
    return state;
}

// The seeded average's step over doubled values, in turn and eight lanes at a time.
struct SeededLaneStep {
    explicit SeededLaneStep(int n) : step(n) {}
    float operator()(float state, float doubled) const { return step(state, doubled); }
#if defined(__x86_64__)
    [[gnu::target("avx2"), gnu::always_inline]] inline __m256 Lanes(__m256 state, __m256 doubled) const {
        return _mm256_div_ps(_mm256_add_ps(doubled, _mm256_mul_ps(_mm256_set1_ps(step.weight), state)),
                             _mm256_set1_ps(step.divisor));
    }
#endif
    // The state a mean of the values before a step suggests.
    float Estimate(double mean) const { return static_cast<float>(mean / 2.0); }
    // NOTE: a difference of states shrinks by e^-2 every N + 1 steps: from
    // the estimate's distance (the prices' swing over N bars, a few thousand
    // last places at most) to below one place in about 4 (N + 1) steps; the
    // rest is the margin for the last place's rounding to settle.
    size_t Warm() const { return 5 * (static_cast<size_t>(step.divisor)) + 16; }
    SeededStep step;
};

// MACD's signal step over DIF's values, in double and rounded to float a
// step, in turn and eight lanes at a time.
struct SignalLaneStep {
    explicit SignalLaneStep(int signal) : signal(signal), quotient(static_cast<double>(signal) + 1.0) {}
    float operator()(float dea, float dif) const {
        return static_cast<float>(((signal - 1) * static_cast<double>(dea) + 2.0 * dif) / (signal + 1));
    }
#if defined(__x86_64__)
    [[gnu::target("avx2"), gnu::always_inline]] inline __m128 Half(__m128 dea, __m128 dif) const {
        const __m256d keep = _mm256_set1_pd(static_cast<double>(signal - 1));
        const __m256d divisor = _mm256_set1_pd(static_cast<double>(signal + 1));
        const __m256d sum = _mm256_add_pd(_mm256_mul_pd(keep, _mm256_cvtps_pd(dea)),
                                          _mm256_mul_pd(_mm256_set1_pd(2.0), _mm256_cvtps_pd(dif)));
        return _mm256_cvtpd_ps(_mm256_div_pd(sum, divisor));
    }
    [[gnu::target("avx2"), gnu::always_inline]] inline __m256 Lanes(__m256 dea, __m256 dif) const {
        const __m128 low = Half(_mm256_castps256_ps128(dea), _mm256_castps256_ps128(dif));
        const __m128 high = Half(_mm256_extractf128_ps(dea, 1), _mm256_extractf128_ps(dif, 1));
        return _mm256_set_m128(high, low);
    }
    // Sixteen lanes' step, eight a vector, on whole 512-bit double vectors:
    // no halves taken out and put back inside the chain. With `ByReciprocal`
    // the quotient is the reciprocal's product with one correction (see
    // QuotientByReciprocal), which holds the division's bits.
    template <bool ByReciprocal>
    [[gnu::target("avx2,avx512f,avx512vl"), gnu::always_inline]] inline __m256 Wide(__m256 dea, __m256 dif) const {
        const __m512d keep = _mm512_set1_pd(static_cast<double>(signal - 1));
        const __m512d doubled = _mm512_add_pd(_mm512_cvtps_pd(dif), _mm512_cvtps_pd(dif));
        if constexpr (ByReciprocal) {
            // The product of a float and a whole number below 2^29 is exact:
            // the fused sum rounds as the product's sum does.
            return _mm512_cvtpd_ps(quotient(_mm512_fmadd_pd(keep, _mm512_cvtps_pd(dea), doubled)));
        } else {
            const __m512d sum = _mm512_add_pd(_mm512_mul_pd(keep, _mm512_cvtps_pd(dea)), doubled);
            return _mm512_cvtpd_ps(_mm512_div_pd(sum, _mm512_set1_pd(static_cast<double>(signal + 1))));
        }
    }
#endif
    float Estimate(double mean) const { return static_cast<float>(mean); }
    // NOTE: DEA swings about zero as widely as it lies from it, so the
    // estimate's distance is some 2^24 of its last places: three times the
    // seeded average's steps.
    size_t Warm() const { return 16 * (static_cast<size_t>(signal) + 1) + 16; }
    // Whether Wide<true> gives the division's bits for this signal.
    bool ByReciprocal() const { return quotient.Holds() && signal < (1 << 29); }
    int signal;
    QuotientByReciprocal quotient;
};

#if defined(__x86_64__)
constexpr size_t kChainLanes = 16;
constexpr size_t kLongestChainSegment = 2048;

// Eight rows of sixteen lanes (a step a row) to the lanes' segments: row
// k's lane j to into[j * length + k].
[[gnu::target("avx2"), gnu::always_inline]] inline void RowsToSegments(const float* rows, size_t length,
                                                                       float* into) {
    for (size_t half = 0; half < kChainLanes; half += 8) {
        __m256 r[8];
        for (size_t k = 0; k < 8; ++k) r[k] = _mm256_load_ps(rows + k * kChainLanes + half);
        Transpose8(r);
        for (size_t k = 0; k < 8; ++k) _mm256_storeu_ps(into + (half + k) * length, r[k]);
    }
}

// The lanes' values of a ready array: lane j's at values[at + offset j].
// The offsets of sixteen lanes `step` apart, eight and eight.
struct LaneOffsets {
    [[gnu::target("avx2")]] explicit LaneOffsets(int32_t step)
        : low(_mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(step))),
          high(_mm256_add_epi32(low, _mm256_set1_epi32(8 * step))) {}
    __m256i low, high;
};

struct ReadyLaneValues : ReadyValues {
    LaneOffsets Spaced(size_t length) const { return LaneOffsets(static_cast<int32_t>(length)); }
    [[gnu::target("avx2"), gnu::always_inline]] inline __m256 Lanes(size_t at, __m256i offsets) {
        return _mm256_i32gather_ps(values + at, offsets, 4);
    }
};

// The lanes' doubled closes, read from the bar records where they lie:
// lane j's from bar[at + offset j].
struct DoubledCloseLaneValues : DoubledCloseValues {
    LaneOffsets Spaced(size_t length) const { return LaneOffsets(static_cast<int32_t>(length * sizeof(stock))); }
    [[gnu::target("avx2"), gnu::always_inline]] inline __m256i Closes(size_t at, __m256i offsets) const {
        // NOTE: the records are packed; the gather reads each close where it lies.
        const auto* closes =
            reinterpret_cast<const int*>(reinterpret_cast<const char*>(bar + at) + offsetof(stock, close));
        return _mm256_i32gather_epi32(closes, offsets, 1);
    }
    [[gnu::target("avx2"), gnu::always_inline]] inline __m256 Lanes(size_t at, __m256i offsets) {
        const __m256i close = Closes(at, offsets);
        const __m256i limit = _mm256_set1_epi32(kLargestPriceDoubledAsFloat);
        const __m256i negative = _mm256_set1_epi32(-kLargestPriceDoubledAsFloat);
        past = _mm256_or_si256(past, _mm256_or_si256(_mm256_cmpgt_epi32(close, limit), _mm256_cmpgt_epi32(negative, close)));
        return _mm256_cvtepi32_ps(_mm256_add_epi32(close, close));
    }
    // The same with the largest magnitude read kept in `widest` (unsigned:
    // -2^31's is 2^31), two operations a gather in place of the mask's four.
    [[gnu::target("avx2"), gnu::always_inline]] inline __m256 LanesWithWidest(size_t at, __m256i offsets,
                                                                              __m256i& widest) const {
        const __m256i close = Closes(at, offsets);
        widest = _mm256_max_epu32(widest, _mm256_abs_epi32(close));
        return _mm256_cvtepi32_ps(_mm256_add_epi32(close, close));
    }
    // Marks a close read past 2^23 either way where `widest` holds one.
    [[gnu::target("avx2")]] void Widest(__m256i widest) {
        const __m256i limit = _mm256_set1_epi32(kLargestPriceDoubledAsFloat);
        past = _mm256_or_si256(past, _mm256_xor_si256(_mm256_cmpeq_epi32(_mm256_max_epu32(widest, limit), limit),
                                                      _mm256_set1_epi32(-1)));
    }
    [[gnu::target("avx2")]] bool Fit() const { return fit && _mm256_testz_si256(past, past); }
    __m256i past{};
};

// The mean of the (up to `most`) values before `first`, from which a
// segment's estimate starts.
template <typename Values>
double MeanBefore(Values& values, size_t first, size_t most = 64) {
    const size_t taken = std::min<size_t>(first, most);
    double sum = 0.0;
    for (size_t k = first - taken; k < first; ++k) sum += values[k];
    return sum / static_cast<double>(taken);
}

// The rows left after the last full eight to the lanes' segments, whose
// steps end at `end` (rows below `rowsLeft`).
inline void LastRowsToSegments(const float* rows, size_t rowsLeft, size_t length, size_t end, float* into) {
    for (size_t k = 0; k < rowsLeft; ++k)
        for (size_t j = 0; j < kChainLanes; ++j) into[j * length + end - rowsLeft + k] = rows[k * kChainLanes + j];
}

// NOTE: a seeded chain waits a multiplication, an addition and a division
// a step. Each step is monotonic and shrinks a difference of states by
// (N - 1) / (N + 1), so two chains over the same values from different
// states meet, bit for bit, after a few times N steps, and from there are
// the same chain. So sixteen segments are stepped at once in vector lanes,
// each begun `warm` steps early from an estimate (from the mean of the
// values before it); a segment counts only where its state at the end of
// those steps is, bit for bit, the state the segment before it ended with,
// else it is stepped again in turn from that one until it meets its lane's
// states. The first lane starts from the true state: its early steps are
// true ones.
template <typename Step, typename Values>
[[gnu::target("avx2")]] float StepsInLanes(const Step& step, Values& values, size_t count, float state, size_t warm,
                                           float* into) {
    size_t done = 0;
    while (count - done >= warm + kChainLanes * 2 * warm) {
        const size_t length = std::min(kLongestChainSegment, (count - done - warm) / kChainLanes);
        alignas(32) float start[kChainLanes];
        start[0] = state;
        for (size_t j = 1; j < kChainLanes; ++j) start[j] = step.Estimate(MeanBefore(values, done + j * length));
        const LaneOffsets offsets = values.Spaced(length);
        __m256 low = _mm256_load_ps(start);
        __m256 high = _mm256_load_ps(start + 8);
        // NOTE: the lanes' states go to eight rows, a step a row, and from
        // there to the segments by eight-by-eight transposes, in the chain's
        // waits: sixteen scattered stores a step wait on the line fills of
        // sixteen places of the line where it is not in the cache.
        alignas(32) float rows[8 * kChainLanes];
        alignas(32) float met[kChainLanes] = {};
        const size_t steps = warm + length;
        size_t t = 0;
        for (; t < warm; ++t) {
            low = step.Lanes(low, values.Lanes(done + t, offsets.low));
            high = step.Lanes(high, values.Lanes(done + t, offsets.high));
            into[done + t] = _mm256_cvtss_f32(low);
        }
        _mm256_store_ps(met, low);
        _mm256_store_ps(met + 8, high);
        for (; t < steps; ++t) {
            low = step.Lanes(low, values.Lanes(done + t, offsets.low));
            high = step.Lanes(high, values.Lanes(done + t, offsets.high));
            float* row = rows + ((t - warm) % 8) * kChainLanes;
            _mm256_store_ps(row, low);
            _mm256_store_ps(row + 8, high);
            if ((t - warm) % 8 == 7) RowsToSegments(rows, length, into + done + t - 7);
        }
        LastRowsToSegments(rows, (steps - warm) % 8, length, steps, into + done);
        alignas(32) float now[kChainLanes];
        _mm256_store_ps(now, low);
        _mm256_store_ps(now + 8, high);
        // Each segment against the true end of the one before it.
        float ended = now[0];
        for (size_t j = 1; j < kChainLanes; ++j) {
            const size_t first = done + warm + j * length;
            if (std::bit_cast<uint32_t>(met[j]) != std::bit_cast<uint32_t>(ended)) [[unlikely]]
                ended = StepsInTurnUntilMet(step, values, first, length, ended, now[j], into + first);
            else
                ended = now[j];
        }
        state = ended;
        done += steps + (kChainLanes - 1) * length;
    }
    return StepsInTurn(step, values, done, count - done, state, into + done);
}

bool HasPairedChainLanes() {
    static const bool wide = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
    return wide;
}

// Two seeded chains over the same values, stepped side by side in turn:
// into[k] is the first's state after step k less the second's.
template <typename Values>
void PairStepsInTurn(const SeededLaneStep& a, const SeededLaneStep& b, Values& values, size_t first, size_t count,
                     float& stateA, float& stateB, float* into) {
    for (size_t k = 0; k < count; ++k) {
        const float value = values[first + k];
        stateA = a(stateA, value);
        stateB = b(stateB, value);
        into[k] = stateA - stateB;
    }
}

// One step of both chains' sixteen lanes over the values at `at`.
template <typename Values>
[[gnu::target("avx2"), gnu::always_inline]] inline void PairLanesStep(const SeededLaneStep& a, const SeededLaneStep& b,
                                                                      const Values& values, size_t at,
                                                                      const LaneOffsets& offsets, __m256i& widest,
                                                                      __m256& lowA, __m256& highA, __m256& lowB,
                                                                      __m256& highB) {
    const __m256 low = values.LanesWithWidest(at, offsets.low, widest);
    const __m256 high = values.LanesWithWidest(at, offsets.high, widest);
    lowA = a.Lanes(lowA, low);
    lowB = b.Lanes(lowB, low);
    highA = a.Lanes(highA, high);
    highB = b.Lanes(highB, high);
}

// MACD's signal stepped beside the pair: its sixteen lanes over the pair's
// DIF lanes as they come, from `first` (the pair's step whose DIF is the
// signal's first), the seed into dea[0], the state after the pair's step k
// into dea[k - first + 1].
struct PairSignal {
    SignalLaneStep step;
    size_t first;
    const float* dif;  // DIF's values before the pair's first step
    float* dea;
};

// NOTE: the two seeded lines of a difference over the same closes, in the
// segments of StepsInLanes, both in one loop over one gather of the closes,
// their difference stored in the same pass. Each step's chains wait a
// division; two lines' thirty-two lanes fill the divider while either
// waits. AVX-512's thirty-two registers hold both chains' states, their
// constants and the gathers' offsets (AVX2's sixteen spill); the vectors
// stay eight wide, whose division waits less than sixteen wide ones.
// With MACD's signal, its lanes step each lane's DIF in the same rounds, so
// that its double chain waits under the pair's (with `SignalByReciprocal`
// its quotient is the reciprocal's corrected product, off the divider the
// pair's divisions take, see SignalLaneStep::Wide): a lane's early steps
// are then the pair's and the signal's in turn (the signal's over DIF the
// pair's have settled), and a segment counts where all three lines' early
// steps meet; returns the pair's steps done in rounds (the signal's too).
template <bool WithSignal, bool SignalByReciprocal, typename Values>
[[gnu::target("avx2,avx512f,avx512vl"), gnu::optimize("fp-contract=off")]] size_t PairStepsInLanes(
    const SeededLaneStep& a, const SeededLaneStep& b, Values& values, size_t count, float stateA, float stateB,
    float* into, const PairSignal* signal = nullptr) {
    const size_t pairWarm = std::max(a.Warm(), b.Warm());
    const size_t warm = WithSignal ? pairWarm + signal->step.Warm() : pairWarm;
    size_t done = 0;
    float stateS = 0.0f;
    // NOTE: the gathers' range check in a local (the largest magnitude read):
    // a member of the values (the caller's, or a copy's) was loaded and
    // stored at every gather, a chain through memory whose speed moved with
    // where the frames lay.
    __m256i widest = _mm256_setzero_si256();
    while (count - done >= warm + kChainLanes * 2 * pairWarm) {
        const size_t length = std::min(kLongestChainSegment, (count - done - warm) / kChainLanes);
        alignas(32) float startA[kChainLanes];
        alignas(32) float startB[kChainLanes];
        startA[0] = stateA;
        startB[0] = stateB;
        for (size_t j = 1; j < kChainLanes; ++j) {
            // NOTE: of the last 16 values: nearer the lines' own weight (the
            // longer one's centre some 13 bars back) than of 64, whose sum's
            // chain of additions took a twelfth of the time.
            const double mean = MeanBefore(values, done + j * length, 16);
            startA[j] = a.Estimate(mean);
            startB[j] = b.Estimate(mean);
        }
        const LaneOffsets offsets = values.Spaced(length);
        __m256 lowA = _mm256_load_ps(startA);
        __m256 highA = _mm256_load_ps(startA + 8);
        __m256 lowB = _mm256_load_ps(startB);
        __m256 highB = _mm256_load_ps(startB + 8);
        alignas(32) float rows[8 * kChainLanes];
        alignas(32) float metA[kChainLanes];
        alignas(32) float metB[kChainLanes];
        const size_t steps = warm + length;
        size_t t = 0;
        [[maybe_unused]] alignas(32) float rowsS[8 * kChainLanes];
        [[maybe_unused]] alignas(32) float metS[kChainLanes];
        [[maybe_unused]] __m256 lowS{};
        [[maybe_unused]] __m256 highS{};
        if constexpr (WithSignal) {
            // The signal's first lane starts from its true state; the
            // others from their lane's DIF, as near as any estimate.
            const size_t from = done == 0 ? signal->first : 0;
            for (; t < from; ++t) {
                PairLanesStep(a, b, values, done + t, offsets, widest, lowA, highA, lowB, highB);
                into[done + t] = _mm256_cvtss_f32(_mm256_sub_ps(lowA, lowB));
            }
            if (done == 0) {
                double sum = 0.0;
                for (size_t k = 0; k <= from; ++k) sum += signal->dif[k];
                stateS = static_cast<float>(sum / static_cast<double>(from + 1));
                signal->dea[0] = stateS;
            }
            lowS = _mm256_sub_ps(lowA, lowB);
            highS = _mm256_sub_ps(highA, highB);
            lowS = _mm256_mask_mov_ps(lowS, 1, _mm256_set1_ps(stateS));
            for (; t < warm; ++t) {
                PairLanesStep(a, b, values, done + t, offsets, widest, lowA, highA, lowB, highB);
                const __m256 lowD = _mm256_sub_ps(lowA, lowB);
                lowS = signal->step.template Wide<SignalByReciprocal>(lowS, lowD);
                highS = signal->step.template Wide<SignalByReciprocal>(highS, _mm256_sub_ps(highA, highB));
                into[done + t] = _mm256_cvtss_f32(lowD);
                signal->dea[done + t - signal->first + 1] = _mm256_cvtss_f32(lowS);
            }
            _mm256_store_ps(metS, lowS);
            _mm256_store_ps(metS + 8, highS);
        } else {
            for (; t < warm; ++t) {
                PairLanesStep(a, b, values, done + t, offsets, widest, lowA, highA, lowB, highB);
                into[done + t] = _mm256_cvtss_f32(_mm256_sub_ps(lowA, lowB));
            }
        }
        _mm256_store_ps(metA, lowA);
        _mm256_store_ps(metA + 8, highA);
        _mm256_store_ps(metB, lowB);
        _mm256_store_ps(metB + 8, highB);
        for (; t < steps; ++t) {
            PairLanesStep(a, b, values, done + t, offsets, widest, lowA, highA, lowB, highB);
            float* row = rows + ((t - warm) % 8) * kChainLanes;
            const __m256 lowD = _mm256_sub_ps(lowA, lowB);
            const __m256 highD = _mm256_sub_ps(highA, highB);
            _mm256_store_ps(row, lowD);
            _mm256_store_ps(row + 8, highD);
            if constexpr (WithSignal) {
                lowS = signal->step.template Wide<SignalByReciprocal>(lowS, lowD);
                highS = signal->step.template Wide<SignalByReciprocal>(highS, highD);
                float* rowS = rowsS + ((t - warm) % 8) * kChainLanes;
                _mm256_store_ps(rowS, lowS);
                _mm256_store_ps(rowS + 8, highS);
                if ((t - warm) % 8 == 7)
                    RowsToSegments(rowsS, length, signal->dea + (done + t - 7 - signal->first + 1));
            }
            if ((t - warm) % 8 == 7) RowsToSegments(rows, length, into + done + t - 7);
        }
        LastRowsToSegments(rows, (steps - warm) % 8, length, steps, into + done);
        alignas(32) float nowA[kChainLanes];
        alignas(32) float nowB[kChainLanes];
        _mm256_store_ps(nowA, lowA);
        _mm256_store_ps(nowA + 8, highA);
        _mm256_store_ps(nowB, lowB);
        _mm256_store_ps(nowB + 8, highB);
        [[maybe_unused]] alignas(32) float nowS[kChainLanes];
        if constexpr (WithSignal) {
            LastRowsToSegments(rowsS, (steps - warm) % 8, length, length,
                               signal->dea + (done + warm - signal->first + 1));
            _mm256_store_ps(nowS, lowS);
            _mm256_store_ps(nowS + 8, highS);
        }
        // Each segment against the true ends of the one before it.
        float endedA = nowA[0];
        float endedB = nowB[0];
        float endedS = WithSignal ? nowS[0] : 0.0f;
        for (size_t j = 1; j < kChainLanes; ++j) {
            const size_t first = done + warm + j * length;
            const bool pairMet = std::bit_cast<uint32_t>(metA[j]) == std::bit_cast<uint32_t>(endedA) &&
                                 std::bit_cast<uint32_t>(metB[j]) == std::bit_cast<uint32_t>(endedB);
            if (!pairMet) [[unlikely]]
                PairStepsInTurn(a, b, values, first, length, endedA, endedB, into + first);
            else {
                endedA = nowA[j];
                endedB = nowB[j];
            }
            if constexpr (WithSignal) {
                if (!pairMet || std::bit_cast<uint32_t>(metS[j]) != std::bit_cast<uint32_t>(endedS)) [[unlikely]] {
                    ReadyValues dif{into};
                    endedS = StepsInTurn(signal->step, dif, first, length, endedS,
                                         signal->dea + (first - signal->first + 1));
                } else
                    endedS = nowS[j];
            }
        }
        stateA = endedA;
        stateB = endedB;
        stateS = endedS;
        done += steps + (kChainLanes - 1) * length;
    }
    values.Widest(widest);
    PairStepsInTurn(a, b, values, done, count - done, stateA, stateB, into + done);
    return done;
}
#endif

// A chain's steps over ready values, in lanes where there are enough of
// them for the segments; returns the last state.
template <typename Step>
float ChainSteps(const Step& step, const float* values, size_t count, float state, float* into) {
#if defined(__x86_64__)
    if (HasAverageLanes()) {
        ReadyLaneValues lanes{{values}};
        return StepsInLanes(step, lanes, count, state, step.Warm(), into);
    }
#endif
    ReadyValues ready{values};
    return StepsInTurn(step, ready, 0, count, state, into);
}

// The seeded average's `count` steps over the doubled closes from bar
// `first` on, from `seed`, into `into`; false where a close read lies past
// 2^23 either way (the steps are then not the definition's).
bool SeededStepsOverCloses(const BarSeries& bars, int n, size_t first, size_t count, float seed, float* into) {
    const SeededLaneStep step(n);
#if defined(__x86_64__)
    if (HasAverageLanes()) {
        DoubledCloseLaneValues lanes{{bars.data() + first}};
        StepsInLanes(step, lanes, count, seed, step.Warm(), into);
        return lanes.Fit();
    }
#endif
    DoubledCloseValues closes{bars.data() + first};
    StepsInTurn(step, closes, 0, count, seed, into);
    return closes.fit;
}

// NOTE: each step in single precision while the doubled value is a float,
// checked a step at a time beside the chain (instead of a pass over the
// whole series first); from the first that is not, in double.
template <typename Value, typename Exact>
void SeededAverage(const BarSeries& bars, int n, float seed, Value value, Exact exact, IndicatorValues& out) {
    const SeededStep step(n);
    float previous = seed;
    out.resize(bars.size() - static_cast<size_t>(n) + 1);
    const size_t days = static_cast<size_t>(n);
    float* into = out.data();
    into[0] = previous;
    const stock* bar = bars.data();
    size_t i = days;
    for (; i < bars.size(); ++i) {
        const int64_t v = value(bar[i]);
        if (v < -kLargestPriceDoubledAsFloat || v > kLargestPriceDoubledAsFloat) break;
        previous = step(previous, static_cast<float>(2 * v));
        into[i - days + 1] = previous;
    }
    for (; i < bars.size(); ++i) {
        previous = step(previous, exact(bar[i]));
        into[i - days + 1] = previous;
    }
}

template <typename Doubled>
void AverageFromFirstBar(const BarSeries& bars, int n, float first, Doubled doubled, IndicatorValues& out) {
    const SeededStep step(n);
    float previous = first;
    out.resize(bars.size());
    out[0] = previous;
    for (size_t i = 1; i < bars.size(); ++i) {
        previous = step(previous, doubled(bars[i]));
        out[i] = previous;
    }
}

// Whether every value from bar `first` on doubles to a float exactly.
template <typename Value>
bool DoublesToFloats(const BarSeries& bars, size_t first, Value value) {
    int64_t lowest = 0;
    int64_t highest = 0;
    for (size_t i = first; i < bars.size(); ++i) {
        lowest = std::min<int64_t>(lowest, value(bars[i]));
        highest = std::max<int64_t>(highest, value(bars[i]));
    }
    return lowest >= -kLargestPriceDoubledAsFloat && highest <= kLargestPriceDoubledAsFloat;
}

// Calls run with the getter of each step's doubled new value (from bar
// `first` on): a float where every one of them is one, so that the steps run
// in single precision alone, else the exact double.
template <typename Run>
void WithDoubledValues(const BarSeries& bars, size_t first, int source, int priceType, Run run) {
    if (source != AVERAGE_PRICE) {
        const auto volume = [](const stock& bar) { return bar.volume; };
        if (DoublesToFloats(bars, first, volume))
            run([](const stock& bar) { return static_cast<float>(2 * bar.volume); });
        else
            run([](const stock& bar) { return 2.0 * static_cast<double>(bar.volume); });
        return;
    }
    WithPrice(priceType, [&](auto price) {
        if (DoublesToFloats(bars, first, price))
            run([price](const stock& bar) { return static_cast<float>(2 * price(bar)); });
        else
            run([price](const stock& bar) { return DoubledPrice(price(bar)); });
    });
}

template <typename Doubled>
void SeededDifference(const BarSeries& bars, int source, int aDays, size_t aSkip, int bDays, size_t count,
                      Doubled doubled, IndicatorValues& out) {
    const SeededStep stepA(aDays);
    const SeededStep stepB(bDays);
    float valueA = SeedMean(bars, aDays, source);
    float valueB = SeedMean(bars, bDays, source);
    size_t barA = static_cast<size_t>(aDays);
    size_t barB = static_cast<size_t>(bDays);
    for (size_t skipped = 0; skipped < aSkip; ++skipped) valueA = stepA(valueA, doubled(bars[barA++]));
    out.resize(count);
    for (size_t j = 0; j < count; ++j) {
        out[j] = valueA - valueB;
        if (j + 1 == count) break;
        valueA = stepA(valueA, doubled(bars[barA++]));
        valueB = stepB(valueB, doubled(bars[barB++]));
    }
}

void WeightedAverage(const BarSeries& bars, int n, int priceType, IndicatorValues& out) {
    const float weights = static_cast<float>(n) * static_cast<float>(n + 1) / 2.0f;
    for (size_t i = static_cast<size_t>(n - 1); i < bars.size(); ++i) {
        SinglePrecisionSum sum;
        for (int j = 0; j < n; ++j) {
            // The weight times the price is a 32-bit product.
            const uint32_t product = static_cast<uint32_t>(n - j) *
                                     static_cast<uint32_t>(PriceOfBar(bars[i - static_cast<size_t>(j)], priceType));
            sum.Add(static_cast<int32_t>(product));
        }
        out.push_back(sum.Value() / weights);
    }
}

}  // namespace

int32_t PriceOfBar(const stock& bar, int priceType) {
    switch (priceType) {
    case 0: return bar.open;
    case 1: return bar.high;
    case 2: return bar.low;
    default: return bar.close;
    }
}

float SeedMean(const BarSeries& bars, int n, int source) {
    SinglePrecisionSum sum;
    WithSourceValue(source, 3, [&](auto value) {
        for (int i = 0; i < n; ++i) sum.Add(value(bars[static_cast<size_t>(i)]));
    });
    return sum.Value() / static_cast<float>(n);
}

size_t SeededAverageDifference(const BarSeries& bars, int source, int aDays, size_t aSkip, int bDays, size_t count,
                               IndicatorValues& out, int signal, IndicatorValues* dea) {
    // Every path below writes all `count` values.
    if (count == 0) {
        out.clear();
        return 0;
    }
#if defined(__x86_64__)
    // Lines over the same bars: both stepped in one loop from the second's first bar.
    if (source == AVERAGE_PRICE && aDays >= 1 && static_cast<size_t>(aDays) + aSkip == static_cast<size_t>(bDays) &&
        HasPairedChainLanes()) {
        const SeededLaneStep a(aDays);
        const SeededLaneStep b(bDays);
        DoubledCloseValues skipped{bars.data() + aDays};
        float stateA = SeedMean(bars, aDays, source);
        for (size_t k = 0; k < aSkip; ++k) stateA = a(stateA, skipped[k]);
        const float stateB = SeedMean(bars, bDays, source);
        out.resize(count);
        out[0] = stateA - stateB;
        DoubledCloseLaneValues lanes{{bars.data() + bDays}};
        size_t signalDone = 0;
        if (dea) {
            const size_t first = static_cast<size_t>(signal) - 1;
            const PairSignal with{SignalLaneStep(signal), first, out.data(), dea->data()};
            const size_t done =
                with.step.ByReciprocal()
                    ? PairStepsInLanes<true, true>(a, b, lanes, count - 1, stateA, stateB, out.data() + 1, &with)
                    : PairStepsInLanes<true, false>(a, b, lanes, count - 1, stateA, stateB, out.data() + 1, &with);
            // dea[0] and the states after the pair's steps from `first` on.
            if (done > 0) signalDone = done - first + 1;
        } else
            PairStepsInLanes<false, false>(a, b, lanes, count - 1, stateA, stateB, out.data() + 1);
        if (skipped.fit && lanes.Fit()) return signalDone;
    }
#endif
    if (source == AVERAGE_PRICE) {
        // Both lines in segments over the doubled closes, then their difference.
        thread_local std::vector<float> a;
        thread_local std::vector<float> b;
        a.resize(count + aSkip);
        b.resize(count);
        a[0] = SeedMean(bars, aDays, source);
        b[0] = SeedMean(bars, bDays, source);
        if (SeededStepsOverCloses(bars, aDays, static_cast<size_t>(aDays), a.size() - 1, a[0], a.data() + 1) &&
            SeededStepsOverCloses(bars, bDays, static_cast<size_t>(bDays), b.size() - 1, b[0], b.data() + 1)) {
            out.resize(count);
            for (size_t j = 0; j < count; ++j) out[j] = a[j + aSkip] - b[j];
            return 0;
        }
    }
    WithDoubledValues(bars, static_cast<size_t>(std::min(aDays, bDays)), source, 3, [&](auto doubled) {
        SeededDifference(bars, source, aDays, aSkip, bDays, count, doubled, out);
    });
    return 0;
}

void SignalSteps(const float* dif, size_t count, int signal, float dea, float* into) {
    ChainSteps(SignalLaneStep(signal), dif, count, dea, into);
}

void CalculateMAL(const BarSeries* bars, INDEX_LINE* line, bool exponential, int source) {
    if (!bars || !line) return;
    const int n = line->m_nDays;
    IndicatorValues& out = line->m_arValue;
    // NOTE: the averages below write every element they size the line to, so
    // a line kept from the last computation is overwritten, not emptied and
    // zero-filled again first.
    if (n < 1 || static_cast<size_t>(n) > bars->size()) {
        out.clear();
        return;
    }
    const int priceType = line->m_nPriceType;
    if (exponential && source != AVERAGE_AMOUNT) {
        // NOTE: the seeded kind averages the close whatever the line's price type.
        const float seed = SeedMean(*bars, n, source);
        if (source == AVERAGE_VOLUME) {
            SeededAverage(
                *bars, n, seed, [](const stock& bar) -> int64_t { return bar.volume; },
                [](const stock& bar) { return 2.0 * static_cast<double>(bar.volume); }, out);
            return;
        }
        out.resize(bars->size() - static_cast<size_t>(n) + 1);
        out[0] = seed;
        if (!SeededStepsOverCloses(*bars, n, static_cast<size_t>(n), out.size() - 1, seed, out.data() + 1))
            SeededAverage(
                *bars, n, seed, [](const stock& bar) -> int64_t { return bar.close; },
                [](const stock& bar) { return DoubledPrice(bar.close); }, out);
    } else if (source != AVERAGE_PRICE || line->m_nMaType < 1) {
        WithSourceValue(source, priceType,
                        [&](auto value) { SimpleAverage(*bars, static_cast<size_t>(n), value, out); });
    } else if (line->m_nMaType == 1) {
        WithDoubledValues(*bars, 1, AVERAGE_PRICE, priceType, [&](auto doubled) {
            AverageFromFirstBar(*bars, n, static_cast<float>(PriceOfBar(bars->front(), priceType)), doubled, out);
        });
    } else {
        out.clear();
        WeightedAverage(*bars, n, priceType, out);
    }
}
