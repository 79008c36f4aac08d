// libFuzzer target over every decoder of outside bytes in the feed: the
// ring's frame reader, the data thread's cutter, the packet decoders, the
// agent control frames and the agent message parser. Built and run by
// scripts/fuzz.sh.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "feed/AgentControlFrame.h"
#include "feed/DataThread.h"
#include "feed/FeedFlags.h"
#include "feed/FeedPacketDecoder.h"
#include "feed/LoginAgentRep.h"
#include "feed/ShareBuf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FeedDecoderInit(0);
    FeedRecordDecoderInit(0);

    CShareBuf ring;
    ring.SetSize(kRingMinimumBytes);
    ring.Create();
    ring.Write(reinterpret_cast<const char*>(data), static_cast<int>(size));
    uint8_t frame[kRingFrameBytes];
    // An incomplete frame stays in the ring for more bytes: stop when a read takes nothing.
    for (int left = ring.GetDataLen(); left > 0;) {
        ring.ReadFrame(frame);
        const int now = ring.GetDataLen();
        if (now == left) break;
        left = now;
    }
    ring.Reset();

    ring.Write(reinterpret_cast<const char*>(data), static_cast<int>(size));
    CDataThread thread(
        ring, MainFrameLink{},
        [](uint8_t* bytes, uint16_t length, int32_t*, char*) -> int16_t {
            FEED_RECORD record;
            DecodeFeedPacket(bytes, length, &record);
            return 1;
        },
        nullptr);
    g_nLinkState = 2;
    while (ring.GetDataLen() > 0) thread.RunPass();

    if (size <= kPacketBufferSize) {
        FEED_RECORD record;
        FeedPacketDecode(data, static_cast<int>(size), &record);
        FeedRecordParse(data, static_cast<int>(size), &record);
        int32_t result;
        CheckAgentPacket(data, static_cast<int>(size), &result);
    }
    try {
        CLoginAgentRep reply;
        reply.Decode(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const std::runtime_error&) {
    }
    return 0;
}
