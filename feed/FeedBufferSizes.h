#pragma once
// The sizes of the feed's buffers and the receive ring's fill marks, kept
// together because each is chosen against the others: a frame fits the
// frame buffer, a block is a small share of the ring, the marks are 60% and
// 30% of the ring.
constexpr int kRingBytes = 65536;        // the program's receive ring
constexpr int kRingMinimumBytes = 500;   // the smallest ring Create makes
constexpr int kRingHighMark = 39321;     // above it the data thread does not sleep between blocks
constexpr int kRingLowMark = 19660;      // above it the data thread only yields
constexpr int kRingFrameBytes = 200;     // the longest frame the ring's ReadFrame takes, 0xFF to 0x00
constexpr int kDataBlockBytes = 2048;    // what the data thread takes from the ring at once
constexpr int kFrameBufferSize = 1024;   // the data thread's frame buffer; a frame with its zero fits

static_assert(kRingLowMark < kRingHighMark && kRingHighMark < kRingBytes);
static_assert(kRingFrameBytes < kFrameBufferSize && kFrameBufferSize < kDataBlockBytes);
