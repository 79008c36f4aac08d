/*
 * Cuts the stream into chunks of socketRead bytes, the last perhaps shorter: 9001 bytes at 4000
 * give 4000, 4000 and 1001. socketRead must be above zero, or the loop would not advance.
 */
#include "testing/RingPump.h"

#include <algorithm>

#include "feed/DataThread.h"
#include "feed/ShareBuf.h"

void PumpThroughRing(CShareBuf& ring, CDataThread& thread, std::string_view stream, size_t socketRead) {
    for (size_t at = 0; at < stream.size(); at += socketRead) {
        const size_t chunk = std::min(socketRead, stream.size() - at);
        ring.Write(stream.data() + at, static_cast<int>(chunk));
        while (ring.GetDataLen() > 0) thread.RunPass();
    }
}
