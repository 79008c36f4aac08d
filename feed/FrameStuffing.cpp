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

[[gnu::target("avx2"), gnu::always_inline]] inline unsigned EndBytes(__m256i chunk) {
    return static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(chunk, _mm256_setzero_si256())));
}

// What an escape's code (1 to 3) stands for.
constexpr uint8_t kUnescaped[4] = {0, kFrameStart, kFrameEnd, kFrameEscape};

// NOTE: one pass finds the zero, the escapes and any second start, and copies
// the frame as it goes, 32 bytes at a step from its 0xFF on, so that a frame
// without escapes is stored in steps aligned with its buffer (none split over
// two cache lines). The step that holds the zero is stored with its lanes from
// the zero on cleared, which zeroes what the steps wrote past the frame; the
// frame buffer's slack takes the steps' last 31 bytes. Whatever is not a plain
// frame leaves for the general way.
[[gnu::target("avx2"), gnu::always_inline]] inline int PlainFrameWide(uint8_t* frame, const uint8_t* source,
                                                                      int available, int* unstuffed, int* dirtyBytes) {
    constexpr int kStep = 32;
    // The last place a step loads from: a frame within a step of the bytes'
    // end takes the general way.
    const int lastStepAt = std::min(available - kStep, kFrameBufferSize - 1);
    if (lastStepAt < 1) return kNotPlain;
    const uint8_t* const lastStep = source + lastStepAt;
    const __m256i lanes = _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                           21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
    const uint8_t* in = source;
    uint8_t* out = frame;
    // The frame's own 0xFF is no special byte.
    unsigned skipped = 1;
    while (in <= lastStep) {
        const __m256i chunk = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
        const unsigned specials = WideFrameBytes(chunk) & ~skipped;
        skipped = 0;
        if (specials == 0) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), chunk);
            in += kStep;
            out += kStep;
            continue;
        }
        const int run = __builtin_ctz(specials);
        if (in + run - source < kFrameBufferSize && (EndBytes(chunk) >> run & 1u)) {
            const __m256i kept = _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(run)), lanes);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_and_si256(chunk, kept));
            const int length = static_cast<int>(out - frame) + run;
            const int zeroUpTo = std::min(*dirtyBytes, kFrameBufferSize);
            for (int at = static_cast<int>(out - frame) + kStep; at < zeroUpTo; at += kStep)
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(frame + at), _mm256_setzero_si256());
            *unstuffed = length;
            *dirtyBytes = length;
            return static_cast<int>(in - source) + run;
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), chunk);
        in += run;
        out += run;
        if (in - source >= kFrameBufferSize) break;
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

[[gnu::target("avx2")]] int UnstuffPlainFrameWide(uint8_t* frame, const uint8_t* source, int available,
                                                  int* unstuffed, int* dirtyBytes) {
    return PlainFrameWide(frame, source, available, unstuffed, dirtyBytes);
}

// The frame bytes (0x00, 0xFE, 0xFF) among the 64 bytes at `bytes`, one bit each.
[[gnu::target("avx2"), gnu::always_inline]] inline uint64_t FrameByteBits(const uint8_t* bytes) {
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32));
    return static_cast<uint64_t>(WideFrameBytes(high)) << 32 | WideFrameBytes(low);
}

// NOTE: a frame's end is found from bit masks of the frame bytes, 64 bytes a
// mask, made for the block before any frame is cut, not from a scan that
// starts where the last frame ended: such scans each waited for the one
// before, while the masks are made side by side and the walk over their bits
// waits on no load. A frame whose next frame byte is its zero, followed by a
// start, is copied as it stands; any other takes the one-frame way.
[[gnu::target("avx2")]] int UnstuffPlainFramesWide(PlainFrameSlots slots, int room, const uint8_t* source,
                                                   int available, bool* stoppedAtFrame) {
    constexpr int kStep = 32;
    const __m256i lanes = _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                           21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
    // The masks of the first bytes, up to a data block, made before any is read.
    constexpr int kMaskWords = kDataBlockBytes / 64;
    uint64_t masks[kMaskWords];
    const int words = std::min(available, kDataBlockBytes) / 64;
    for (int word = 0; word < words; ++word) masks[word] = FrameByteBits(source + 64 * word);
    // The walk: the frame bytes of masks[word] not yet passed.
    int word = 0;
    uint64_t bits = 0;
    auto seek = [&](int from) {
        word = from >> 6;
        bits = word < words ? masks[word] & (~uint64_t{0} << (from & 63)) : 0;
    };
    auto next = [&] {
        while (bits == 0) {
            if (++word >= words) {
                word = words;
                return -1;
            }
            bits = masks[word];
        }
        return word * 64 + __builtin_ctzll(bits);
    };
    auto pass = [&] { bits &= bits - 1; };
    seek(1);
    int at = 0;
    int slot = *slots.staged;
    *stoppedAtFrame = false;
    while (slot < room) {
        uint8_t* const frame = slots.frames + static_cast<ptrdiff_t>(slot) * slots.stride;
        const int zero = next();
        const int length = zero - at;
        if (zero > 0 && length < kFrameBufferSize && zero + kStep <= available && source[zero] == kFrameEnd &&
            source[zero + 1] == kFrameStart) {
            int step = 0;
            for (; step + kStep <= length; step += kStep)
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(frame + step),
                                    _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + at + step)));
            const __m256i last = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + at + step));
            const __m256i kept = _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(length - step)), lanes);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(frame + step), _mm256_and_si256(last, kept));
            const int zeroUpTo = std::min(slots.dirtyBytes[slot], kFrameBufferSize);
            for (step += kStep; step < zeroUpTo; step += kStep)
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(frame + step), _mm256_setzero_si256());
            slots.dirtyBytes[slot] = length + 1;
            slots.unstuffed[slot++] = length;
            at = zero + 1;
            // Past the zero and the next frame's start.
            pass();
            if (next() == at) pass();
            continue;
        }
        int unstuffed = 0;
        const int end = PlainFrameWide(frame, source + at, available - at, &unstuffed, &slots.dirtyBytes[slot]);
        if (end == kNotPlain) {
            *stoppedAtFrame = true;
            break;
        }
        at += end + 1;
        if (at != available && source[at] != kFrameStart) break;
        slots.dirtyBytes[slot] = unstuffed + 1;
        slots.unstuffed[slot++] = unstuffed;
        if (at == available) break;
        seek(at + 1);
    }
    *slots.staged = slot;
    return at;
}

// Without AVX2 every frame takes the general way.
int NoPlainFrames(uint8_t*, const uint8_t*, int, int*, int*) { return kNotPlain; }
int NoPlainFrameRun(PlainFrameSlots, int, const uint8_t*, int, bool* stoppedAtFrame) {
    *stoppedAtFrame = true;
    return 0;
}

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
        g_unstuffPlainFrames = UnstuffPlainFramesWide;
    }
    return true;
}();
#else
int NoPlainFrames(uint8_t*, const uint8_t*, int, int*, int*) { return kNotPlain; }
int NoPlainFrameRun(PlainFrameSlots, int, const uint8_t*, int, bool* stoppedAtFrame) {
    *stoppedAtFrame = true;
    return 0;
}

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
PlainFrameRunUnstuffer g_unstuffPlainFrames = NoPlainFrameRun;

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
