#pragma once
// Copies and buffers of large blocks that keep clear of the processor's slow
// string copies.
//
// NOTE: on some processors (seen on a Zen 3 virtual machine) a string copy
// of more than a few KiB, as memcpy and the kernel's read into a buffer do
// it, runs at a tenth of its speed where the destination lies a few bytes
// past the source modulo 4 KiB: a page of the page cache read into a buffer
// that the allocator placed 16 bytes past a page, or a file's records
// copied from such a buffer into an array placed likewise. A 64-byte
// aligned buffer keeps the first case away; CopyBytes takes the second one
// in pieces below the size at which the string copy is used.
#include <cstddef>
#include <new>
#include <vector>

namespace platform {

// The alignment of the buffers a file is read into.
constexpr size_t kBufferAlignment = 64;

template <typename T>
struct AlignedAllocator {
    using value_type = T;
    AlignedAllocator() = default;
    template <typename U>
    AlignedAllocator(const AlignedAllocator<U>&) {}
    T* allocate(size_t count) {
        return static_cast<T*>(::operator new(count * sizeof(T), std::align_val_t{kBufferAlignment}));
    }
    void deallocate(T* pointer, size_t) { ::operator delete(pointer, std::align_val_t{kBufferAlignment}); }
    template <typename U>
    bool operator==(const AlignedAllocator<U>&) const {
        return true;
    }
};

// The bytes of a file read whole, on a 64-byte boundary.
using FileBytes = std::vector<unsigned char, AlignedAllocator<unsigned char>>;

// memcpy, in pieces where the destination lies just past the source modulo 4 KiB.
void CopyBytes(void* to, const void* from, size_t size);

}  // namespace platform
