/*
 * Sends 20000 numbered quote frames through the shared ring, one thread writing the byte stream in
 * arbitrary pieces and another running ReadShareBuf, which hands frames to a converter callback.
 * The callback decodes each frame and compares its number with the one before, so lost, repeated
 * or reordered frames show in the two counters.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "feed/DataThread.h"
#include "feed/FeedFlags.h"
#include "feed/FeedPacketDecoder.h"
#include "feed/ShareBuf.h"
#include "testing/FeedFrames.h"
#include "testing/FeedPacketEncoder.h"

// A receive thread and the data thread on their own threads, as the program
// runs them, ended by the stop flag.
TEST(DataThreadStress, EveryFrameWrittenInRandomPiecesIsConvertedOnceInOrder) {
    FeedDecoderInit(0);
    FeedRecordDecoderInit(0);
    constexpr int kFrames = 20000;
    std::string stream;
    // The price field carries the frame's index and so serves as its sequence number.
    for (int i = 0; i < kFrames; ++i)
        stream += StuffFrame(QuotePricePacket('o', "600000", {{1, std::to_string(i)}}, static_cast<uint8_t>(i % 128)));

    CShareBuf ring;
    ring.SetSize(kRingBytes);
    ring.Create();
    std::atomic<int> converted{0};
    std::atomic<int> outOfOrder{0};
    int last = -1;
    CDataThread data(
        ring, MainFrameLink{},
        [&](uint8_t* frame, uint16_t length, int32_t*, char*) -> int16_t {
            FEED_RECORD record;
            if (DecodeFeedPacket(frame, length, &record) <= 0) return 1;
            // The number starts after the slot's first character. Since last becomes the value
            // just read, one missing frame counts as one break, not as a break for every frame
            // after it.
            const int value = std::atoi(record.Slot(0) + 1);
            if (value != last + 1) ++outOfOrder;
            last = value;
            ++converted;
            return 1;
        },
        nullptr);
    // Both are set before the threads start, because ReadShareBuf runs until the stop flag is
    // raised.
    g_bStopThreads = false;
    g_nLinkState = 2;
    std::thread dataThread([&] { ReadShareBuf(&data); });
    std::thread receiveThread([&] {
        std::mt19937 random(4102);
        for (size_t at = 0; at < stream.size();) {
            // Stay below the ring's capacity, as a normal feed does.
            if (ring.GetDataLen() > 30000) {
                std::this_thread::yield();
                continue;
            }
            // Pieces of 1 to 4000 bytes cut frames anywhere and also join several in one write.
            const size_t chunk = std::min<size_t>(stream.size() - at, 1 + random() % 4000);
            ring.Write(stream.data() + at, static_cast<int>(chunk));
            at += chunk;
        }
    });
    receiveThread.join();
    // Gives the data thread time to empty the ring before the stop flag goes up; the limit turns a
    // lost frame into a failed count, not an endless wait.
    for (int i = 0; i < 10000 && converted < kFrames; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    g_bStopThreads = true;
    dataThread.join();
    g_bStopThreads = false;
    g_nLinkState = 0;
    EXPECT_EQ(converted, kFrames);
    EXPECT_EQ(outOfOrder, 0);
    EXPECT_EQ(ring.GetSkipped(), 0);
}
