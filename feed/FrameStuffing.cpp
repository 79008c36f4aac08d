#include "feed/FrameStuffing.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

#if defined(__x86_64__)
// A byte is 0xFE or 0xFF where its unsigned maximum with 0xFE is itself. The
// last step loads the final lanes over bytes already seen, which hold
// neither: only a later byte can set a bit.
const uint8_t* FindEscapeOrStartNarrow(const uint8_t* bytes, int length) {
    const __m128i escape = _mm_set1_epi8(static_cast<char>(kFrameEscape));
    auto special = [&](int at) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(chunk, escape), chunk)));
    };
    int at = 0;
    for (; at + 16 <= length; at += 16)
        if (const unsigned mask = special(at)) return bytes + at + __builtin_ctz(mask);
    if (at < length && length >= 16)
        if (const unsigned mask = special(length - 16)) return bytes + length - 16 + __builtin_ctz(mask);
    if (length >= 16) return nullptr;
    for (; at < length; ++at)
        if (bytes[at] >= kFrameEscape) return bytes + at;
    return nullptr;
}

[[gnu::target("avx2"), gnu::always_inline]] inline unsigned WideSpecials(const uint8_t* bytes, __m256i escape) {
    const __m256i chunk = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
    return static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_max_epu8(chunk, escape), chunk)));
}

[[gnu::target("avx2")]] const uint8_t* FindEscapeOrStartWide(const uint8_t* bytes, int length) {
    if (length < 32) return FindEscapeOrStartNarrow(bytes, length);
    const __m256i escape = _mm256_set1_epi8(static_cast<char>(kFrameEscape));
    int at = 0;
    for (; at + 32 <= length; at += 32)
        if (const unsigned mask = WideSpecials(bytes + at, escape)) return bytes + at + __builtin_ctz(mask);
    if (at < length)
        if (const unsigned mask = WideSpecials(bytes + length - 32, escape))
            return bytes + length - 32 + __builtin_ctz(mask);
    return nullptr;
}

// A byte is the end, an escape or a start (0x00, 0xFE, 0xFF) where, plus 2,
// it wraps to 0, 1 or 2.
[[gnu::target("avx2"), gnu::always_inline]] inline unsigned WideFrameBytes(__m256i chunk) {
    const __m256i two = _mm256_set1_epi8(2);
    const __m256i moved = _mm256_add_epi8(chunk, two);
    return static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_min_epu8(moved, two), moved)));
}

// What an escape's code (1 to 3) stands for.
constexpr uint8_t kUnescaped[4] = {0, kFrameStart, kFrameEnd, kFrameEscape};

// NOTE: one pass finds the zero, the escapes and any second start, and copies
// the frame as it goes, 32 bytes at a step; the steps' stores run up to 31
// bytes past the frame (the frame buffer's slack), and stores of zeros cover
// them. Whatever is not a plain frame leaves for the general way.
[[gnu::target("avx2")]] int UnstuffPlainFrameWide(uint8_t* frame, const uint8_t* source, int available,
                                                  int* unstuffed, int* dirtyBytes) {
    constexpr int kStep = 32;
    // The last place a step loads from: a frame within a step of the bytes'
    // end takes the general way.
    const int lastStepAt = std::min(available - kStep, kFrameBufferSize - 1);
    if (lastStepAt < 1) return kNotPlain;
    const uint8_t* const lastStep = source + lastStepAt;
    frame[0] = source[0];
    const uint8_t* in = source + 1;
    uint8_t* out = frame + 1;
    while (in <= lastStep) {
        const __m256i chunk = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), chunk);
        const unsigned specials = WideFrameBytes(chunk);
        if (specials == 0) {
            in += kStep;
            out += kStep;
            continue;
        }
        const int run = __builtin_ctz(specials);
        in += run;
        out += run;
        if (in - source >= kFrameBufferSize) break;
        if (*in == kFrameEnd) {
            const int length = static_cast<int>(out - frame);
            const int zeroUpTo = std::min(*dirtyBytes, kFrameBufferSize);
            for (int at = length; at == length || at < zeroUpTo; at += kStep)
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(frame + at), _mm256_setzero_si256());
            *unstuffed = length;
            *dirtyBytes = length;
            return static_cast<int>(in - source);
        }
        if (*in == kFrameStart || in + 1 - source >= available) break;
        const uint8_t code = in[1];
        if (code - 1u > 2u) break;
        *out++ = kUnescaped[code];
        in += 2;
    }
    const int written = static_cast<int>(out - frame) + kStep;
    *dirtyBytes = std::max(*dirtyBytes, std::min(written, kFrameBufferSize + kPlainFrameSlack));
    return kNotPlain;
}

// Without AVX2 every frame takes the general way.
int NoPlainFrames(uint8_t*, const uint8_t*, int, int*, int*) { return kNotPlain; }

using Finder = const uint8_t* (*)(const uint8_t*, int);

// NOTE: chosen once as the program loads, not tested per call; before that
// (another file's start-up) the narrow scan and the general way, set without
// running code.
Finder kFindEscapeOrStart = FindEscapeOrStartNarrow;
const bool kFinderChosen = [] {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) {
        kFindEscapeOrStart = FindEscapeOrStartWide;
        g_unstuffPlainFrame = UnstuffPlainFrameWide;
    }
    return true;
}();
#else
int NoPlainFrames(uint8_t*, const uint8_t*, int, int*, int*) { return kNotPlain; }

const uint8_t* FindEscapeOrStartPlain(const uint8_t* bytes, int length) {
    for (int at = 0; at < length; ++at)
        if (bytes[at] >= kFrameEscape) return bytes + at;
    return nullptr;
}
constexpr auto kFindEscapeOrStart = FindEscapeOrStartPlain;
#endif

}  // namespace

// Constant-initialised, so that it holds before any start-up code runs.
PlainFrameUnstuffer g_unstuffPlainFrame = NoPlainFrames;

const uint8_t* FindEscapeOrStart(const uint8_t* bytes, int length) { return kFindEscapeOrStart(bytes, length); }

int UnstuffFrame(uint8_t* frame, int length) { return UnstuffFrameInto(frame, frame, length, kFrameBufferSize); }

int UnstuffFrameInto(uint8_t* frame, const uint8_t* source, int length, int dirtyBytes) {
    if (length <= 0 || length >= kFrameBufferSize) return 0;
    // Unstuffing only shortens, so the output can be written over the input:
    // the runs between escapes move as blocks, found with memchr.
    const auto* escape = static_cast<const uint8_t*>(std::memchr(source, kFrameEscape, length));
    int runEnd = escape ? static_cast<int>(escape - source) : length;
    std::memmove(frame, source, runEnd);
    int out = runEnd;
    int at = runEnd;
    while (at < length) {
        // At an escape; a second 0xFE keeps it, one at the end is dropped.
        do {
            ++at;
        } while (at < length && source[at] == kFrameEscape);
        if (at == length) break;
        uint8_t value;
        if (!UnescapeByte(source[at++], &value)) return 0;
        frame[out++] = value;
        escape = static_cast<const uint8_t*>(std::memchr(source + at, kFrameEscape, length - at));
        runEnd = escape ? static_cast<int>(escape - source) : length;
        std::memmove(frame + out, source + at, runEnd - at);
        out += runEnd - at;
        at = runEnd;
    }
    const int zeroUpTo = std::min(std::max(dirtyBytes, source == frame ? length : 0), kFrameBufferSize);
    if (zeroUpTo > out) std::memset(frame + out, 0, zeroUpTo - out);
    return out;
}

int UnstuffUncutFrameInto(uint8_t* frame, const uint8_t* source, int length, int dirtyBytes) {
    if (length <= 0 || length >= kFrameBufferSize) return 0;
    frame[0] = source[0];
    int out = 1;
    int at = 1;
    for (;;) {
        const uint8_t* special = kFindEscapeOrStart(source + at, length - at);
        const int runEnd = special ? static_cast<int>(special - source) : length;
        std::memcpy(frame + out, source + at, runEnd - at);
        out += runEnd - at;
        at = runEnd;
        if (special == nullptr) break;
        if (*special == kFrameStart) return kCutFrame;
        // At an escape; a second 0xFE keeps it, one at the end is dropped.
        do {
            ++at;
        } while (at < length && source[at] == kFrameEscape);
        if (at == length) break;
        if (source[at] == kFrameStart) return kCutFrame;
        uint8_t value;
        if (!UnescapeByte(source[at++], &value))
            return std::memchr(source + at, kFrameStart, length - at) ? kCutFrame : 0;
        frame[out++] = value;
    }
    // NOTE: the frame's own zero is stored as a byte, which the converter's
    // first read of it takes straight from the store; a frame as long as the
    // one before needs nothing more.
    const int zeroUpTo = std::min(dirtyBytes, kFrameBufferSize);
    if (zeroUpTo > out) frame[out] = 0;
    if (zeroUpTo > out + 1) std::memset(frame + out + 1, 0, zeroUpTo - out - 1);
    return out;
}
