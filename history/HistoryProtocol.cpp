#include "history/HistoryProtocol.h"

#include <array>
#include <cstring>


namespace {

struct KindCodes {
    int32_t range;
    int32_t direct;
};

// Indexed by SERIES_KIND.
constexpr std::array<KindCodes, 5> kKindCodes{{
    {kRequestTicksRange, kRequestTicksDirect},
    {kRequestMinutesRange, kRequestMinutesDirect},
    {kRequestMin30Range, kRequestMin30Direct},
    {kRequestDaysRange, kRequestDaysDirect},
    {kRequestMinutesRange, kRequestMinutesDirect},
}};

int32_t ReadInt32(const char* at) {
    int32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

}  // namespace

int32_t HistoryRequestCodeOfKind(int kind, bool direct) {
    if (kind < 0 || kind >= static_cast<int>(kKindCodes.size())) return -1;
    const KindCodes& codes = kKindCodes[static_cast<size_t>(kind)];
    return direct ? codes.direct : codes.range;
}

int32_t AnnouncedReplyLength(const char* reply, int length, int headSize) {
    if (!reply || length < headSize) return -1;
    return ReadInt32(reply + 5);
}

NewsReplyHead ReadNewsReplyHead(const char* reply) {
    NewsReplyHead head;
    head.totalLength = ReadInt32(reply + 5);
    head.retcmd = ReadInt32(reply + 14);
    head.titleNum = ReadInt32(reply + 18);
    return head;
}

bool StartsWithHistoryMagic(const char* reply, int length) {
    return reply && length >= 5 && std::memcmp(reply, kHistoryMagic, sizeof kHistoryMagic) == 0;
}

// NOTE: a reply shorter than the length its head announces was cut off by
// the server and is refused, so that a partial page is never merged; a head
// announcing less than itself (a negative length among them) is no reply.
static bool IsWhole(const char* reply, int length, int headSize) {
    const int32_t announced = AnnouncedReplyLength(reply, length, headSize);
    return announced >= headSize && announced <= length;
}

bool IsUsableHistoryReply(const char* reply, int length) {
    return length > kHistoryReplyHeadSize && StartsWithHistoryMagic(reply, length) &&
           IsWhole(reply, length, kHistoryReplyHeadSize);
}

bool IsUsableNewsReply(const char* reply, int length) {
    if (length <= kNewsReplyHeadSize || !StartsWithHistoryMagic(reply, length) ||
        !IsWhole(reply, length, kNewsReplyHeadSize))
        return false;
    const NewsReplyHead head = ReadNewsReplyHead(reply);
    return head.retcmd == kNewsReplySuccess && head.titleNum > 0;
}
