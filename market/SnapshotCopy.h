#pragma once
// A quote snapshot copied in 16-byte moves. NOTE: the compiler expands a
// fixed copy of the record's 329 bytes into a string move whose start-up
// costs more than the copy itself; the feed copies every snapshot three
// times a frame (out of the store, back in, into the cell block).
#include <cstddef>
#include <cstring>

#include "market/Records.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

inline void CopySnapshotRecord(tagQUOTE_SNAPSHOT& to, const tagQUOTE_SNAPSHOT& from) {
#if defined(__SSE2__)
    constexpr size_t kSize = sizeof(tagQUOTE_SNAPSHOT);
    static_assert(kSize >= 16);
    auto* target = reinterpret_cast<unsigned char*>(&to);
    const auto* source = reinterpret_cast<const unsigned char*>(&from);
    auto move = [&](size_t at) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + at),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + at)));
    };
    // The last move overlaps the one before it: the record is not a whole number of moves.
    for (size_t at = 0; at + 16 <= kSize; at += 16) move(at);
    move(kSize - 16);
#else
    std::memcpy(&to, &from, sizeof to);
#endif
}
