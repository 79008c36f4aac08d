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

// Blocks of this size or more are mapped each on its own and go back to the
// system when freed.
constexpr size_t kMappedBlockBytes = 4u << 20;
// Holds the allocator to that size for the rest of the process (the program
// calls it first thing).
// NOTE: the C library raises its own size each time such a block is freed,
// after which the windows' back buffers (5 to 9 MB each) come from the heap
// and leave holes it keeps: under the soak's bursts the terminal stood about
// 100 MB higher from its first minutes than with the size held.
void KeepLargeBlocksMapped();
// Hands the free pages inside the heap back to the system; the frame calls it
// once a minute.
// NOTE: under the soak's bursts the terminal still grew about half a MB a
// minute after its first half hour, and most of it was free space the heap
// kept between live blocks (a trim after 107 minutes took back 27 of the 35 MB
// grown since minute 30): freeing only gives back the heap's top.
void ReturnFreeMemory();

}  // namespace platform
