// libFuzzer target over the history server's replies: the first byte picks
// a series, news or snapshot reply, the rest is the reply. A reply passed as
// usable is whole (no shorter than its head announces, which is no less
// than the head) and starts with the
// magic; a snapshot reply decodes into the store within its bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "history/HistoryProtocol.h"
#include "market/ManageHistoryData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string reply(reinterpret_cast<const char*>(data + 1), size - 1);
    const int length = static_cast<int>(reply.size());
    switch (data[0] % 3) {
    case 0:
        if (IsUsableHistoryReply(reply.data(), length) &&
            (!StartsWithHistoryMagic(reply.data(), length) ||
             AnnouncedReplyLength(reply.data(), length, kHistoryReplyHeadSize) > length ||
             AnnouncedReplyLength(reply.data(), length, kHistoryReplyHeadSize) < kHistoryReplyHeadSize))
            std::abort();
        break;
    case 1:
        if (IsUsableNewsReply(reply.data(), length)) {
            const NewsReplyHead head = ReadNewsReplyHead(reply.data());
            if (head.titleNum <= 0 || head.retcmd != kNewsReplySuccess ||
                AnnouncedReplyLength(reply.data(), length, kNewsReplyHeadSize) > length ||
                AnnouncedReplyLength(reply.data(), length, kNewsReplyHeadSize) < kNewsReplyHeadSize)
                std::abort();
        }
        break;
    default: {
        static CManageHistoryData store;
        int count = -1;
        store.DecodeSnapshotPacket(reply.data(), length, &count);
        break;
    }
    }
    return 0;
}
