#include "platform/Memory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <malloc.h>

namespace platform {

namespace {

// The distances (destination less source, modulo 4 KiB) at which a long
// string copy slows, with a margin, and a piece that memcpy copies with
// vector moves rather than a string copy.
constexpr uintptr_t kPage = 4096;
constexpr uintptr_t kNearDistance = 64;
constexpr size_t kPiece = 2048;

}  // namespace

void CopyBytes(void* to, const void* from, size_t size) {
    const uintptr_t distance = (reinterpret_cast<uintptr_t>(to) - reinterpret_cast<uintptr_t>(from)) % kPage;
    if (size <= kPiece || distance == 0 || distance >= kNearDistance) {
        std::memcpy(to, from, size);
        return;
    }
    auto* out = static_cast<unsigned char*>(to);
    const auto* in = static_cast<const unsigned char*>(from);
    for (size_t done = 0; done < size; done += kPiece) std::memcpy(out + done, in + done, std::min(kPiece, size - done));
}

void KeepLargeBlocksMapped() { mallopt(M_MMAP_THRESHOLD, static_cast<int>(kMappedBlockBytes)); }

void ReturnFreeMemory() { malloc_trim(0); }

}  // namespace platform
