#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "platform/Memory.h"

#include <malloc.h>
#include <unistd.h>

using namespace platform;

// Every byte copied and none past the end, at the distances that take the
// copy in pieces and those that do not, across the pieces' size.
TEST(CopyBytes, CopiesEveryByteAtAnyDistanceAndSize) {
    constexpr size_t kRoom = 3 * 4096 + 20000;
    for (size_t distance : {0u, 1u, 8u, 16u, 63u, 64u, 100u, 4095u})
        for (size_t size : {0u, 1u, 2047u, 2048u, 2049u, 4096u, 10007u}) {
            SCOPED_TRACE("distance " + std::to_string(distance) + " size " + std::to_string(size));
            // A source on a page boundary and a destination `distance` bytes past one.
            std::vector<unsigned char> sourceRoom(kRoom);
            unsigned char* from = sourceRoom.data() + 4096 - reinterpret_cast<uintptr_t>(sourceRoom.data()) % 4096;
            std::iota(from, from + size, static_cast<unsigned char>(7));
            std::vector<unsigned char> room(kRoom, 0xEE);
            unsigned char* to = room.data() + 4096 - reinterpret_cast<uintptr_t>(room.data()) % 4096 + distance;
            CopyBytes(to, from, size);
            EXPECT_TRUE(std::equal(from, from + size, to));
            for (const unsigned char* after = to + size; after < to + size + 64; ++after) ASSERT_EQ(*after, 0xEE);
            for (const unsigned char* before = room.data(); before < to; ++before) ASSERT_EQ(*before, 0xEE);
        }
}

TEST(FileBytes, TheBytesStartOnTheirBoundaryAtEverySize) {
    FileBytes bytes;
    for (size_t size : {1u, 100u, 4096u, 400000u, 17u, 1000000u}) {
        bytes.resize(size);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(bytes.data()) % kBufferAlignment, 0u) << size;
        FileBytes copy = bytes;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(copy.data()) % kBufferAlignment, 0u) << size;
    }
}

// A back buffer's block freed and asked for again is mapped again, not
// carved from the heap, where its hole would stay.
TEST(KeepLargeBlocksMapped, ABlockAboveTheSizeFreedAndAskedForAgainIsMappedAgain) {
    KeepLargeBlocksMapped();
    constexpr size_t kBackBuffer = 1600 * 1460 * 4;
    static_assert(kBackBuffer >= kMappedBlockBytes);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const size_t mappedBefore = mallinfo2().hblks;
        void* block = std::malloc(kBackBuffer);
        ASSERT_NE(block, nullptr);
        static_cast<volatile unsigned char*>(block)[0] = 1;
        EXPECT_EQ(mallinfo2().hblks, mappedBefore + 1);
        std::free(block);
        EXPECT_EQ(mallinfo2().hblks, mappedBefore);
    }
}

namespace {

// The process's resident bytes, as the system counts them.
size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace

// Blocks freed between blocks still held stay resident until the free pages
// are handed back: freeing alone gives back only the heap's top.
TEST(ReturnFreeMemory, FreeSpaceBetweenHeldBlocksGoesBackToTheSystem) {
    constexpr size_t kBlock = 16 << 10;
    constexpr size_t kBlocks = 4096;
    constexpr size_t kHeldEvery = 16;
    std::vector<void*> blocks(kBlocks);
    for (void*& block : blocks) {
        block = std::malloc(kBlock);
        ASSERT_NE(block, nullptr);
        std::memset(block, 1, kBlock);
    }
    size_t freed = 0;
    for (size_t i = 0; i < kBlocks; ++i)
        if (i % kHeldEvery != kHeldEvery - 1) {
            std::free(blocks[i]);
            blocks[i] = nullptr;
            freed += kBlock;
        }
    const size_t before = ResidentBytes();
    ReturnFreeMemory();
    const size_t after = ResidentBytes();
    EXPECT_LT(after + freed / 2, before) << "resident " << before << " before, " << after << " after";
    for (void* block : blocks) std::free(block);
}
