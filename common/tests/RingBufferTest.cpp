/*
 * Checks the life of a CRingBuffer: empty when made, two separate zeroed buffers of the same size
 * after Allocate, empty again after Free, and ready for another Allocate at any of these points.
 */
#include "common/RingBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
bool AllZero(const unsigned char* bytes, unsigned size) {
    return std::all_of(bytes, bytes + size, [](unsigned char b) { return b == 0; });
}
}  // namespace

TEST(RingBuffer, ANewBufferHoldsNothing) {
    Ambrel::CRingBuffer ring;
    EXPECT_EQ(ring.Data(), nullptr);
    EXPECT_EQ(ring.SecondBuffer(), nullptr);
    EXPECT_EQ(ring.Size(), 0u);
}

TEST(RingBuffer, AllocateOfTheStartUpSizeLeavesBothBuffersZeroedAndPositionsAtZero) {
    Ambrel::CRingBuffer ring;
    ASSERT_EQ(ring.Allocate(122000), 1);
    ASSERT_NE(ring.Data(), nullptr);
    ASSERT_NE(ring.SecondBuffer(), nullptr);
    EXPECT_NE(ring.Data(), ring.SecondBuffer());
    EXPECT_EQ(ring.Size(), 122000u);
    EXPECT_TRUE(AllZero(ring.Data(), ring.Size()));
    EXPECT_TRUE(AllZero(ring.SecondBuffer(), ring.Size()));
    EXPECT_EQ(ring.ReadPosition(), 0);
    EXPECT_EQ(ring.WritePosition(), 0);
}

// Size must fall to zero together with the pointers, or a caller looping up to Size would read
// through null.
TEST(RingBuffer, FreeDropsBothBuffersAndAllowsANewAllocate) {
    Ambrel::CRingBuffer ring;
    ASSERT_EQ(ring.Allocate(4096), 1);
    ring.Free();
    EXPECT_EQ(ring.Data(), nullptr);
    EXPECT_EQ(ring.SecondBuffer(), nullptr);
    EXPECT_EQ(ring.Size(), 0u);
    ring.Free();  // A second free is harmless.

    ASSERT_EQ(ring.Allocate(512), 1);
    EXPECT_EQ(ring.Size(), 512u);
}

// The second size is the larger one, so reading 128 zero bytes from both buffers shows that
// neither is still the old 64-byte block.
TEST(RingBuffer, ASecondAllocateReplacesTheFirstBuffers) {
    Ambrel::CRingBuffer ring;
    ASSERT_EQ(ring.Allocate(64), 1);
    ASSERT_EQ(ring.Allocate(128), 1);
    EXPECT_EQ(ring.Size(), 128u);
    EXPECT_TRUE(AllZero(ring.Data(), 128));
    EXPECT_TRUE(AllZero(ring.SecondBuffer(), 128));
}
