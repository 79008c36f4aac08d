#pragma once
// The history server's request/reply protocol: the "LUMEK" heads, the
// request codes, the sizes of the buffers, and the reads of a reply head.
// The request builders live with the connection that sends them.
#include <cstdint>

inline constexpr char kHistoryMagic[5] = {'L', 'U', 'M', 'E', 'K'};

inline constexpr int kRequestHeadSize = 18;
inline constexpr int kHistoryReplyHeadSize = 34;
inline constexpr int kNewsReplyHeadSize = 23;
inline constexpr int kRequestBufferSize = 1024;
inline constexpr int kCodeSlotSize = 7;
// A code-list request is 23 bytes plus 7 a code and must fit the request buffer.
inline constexpr int kMaxCodeListCodes = (kRequestBufferSize - 23) / kCodeSlotSize;
static_assert(kMaxCodeListCodes == 143);
inline constexpr int kHistoryTimeFieldSize = 15;
inline constexpr int kNewsStampSize = 17;
inline constexpr int kMaxNewsCategories = 100;

inline constexpr int kHistoryReplyCapacity = 10485760;  // history and snapshot replies
inline constexpr int kNewsReplyCapacity = 2097152;
inline constexpr int kReceiveChunkSize = 1048576;

inline constexpr int kRangeRequestSize = 56;
inline constexpr int kDirectRequestSize = 46;
inline constexpr int kNewsRequestBaseSize = 55;

enum HISTORY_REQUEST_CODE : int32_t {
    kRequestSnapshots = 160001,
    kRequestTicksRange = 160003,
    kRequestMinutesRange = 160005,
    kRequestMin30Range = 160007,
    kRequestDaysRange = 160009,
    kRequestTicksDirect = 160011,
    kRequestMinutesDirect = 160013,
    kRequestMin30Direct = 160015,
    kRequestDaysDirect = 160017,
    kRequestNewsTitles = 160019,
};

inline constexpr int32_t kNewsReplySuccess = 100001;
inline constexpr int kNewsTitlesPerPage = 200;
inline constexpr int kNewsTitleRecordSize = 119;

// The request code of a series kind, range or direct; -1 for a kind that
// has none. Time-sharing data is asked for with the minute codes.
int32_t HistoryRequestCodeOfKind(int kind, bool direct);

// The total length a reply's head announces, once `length` bytes hold the
// head of `headSize` bytes; -1 before that.
int32_t AnnouncedReplyLength(const char* reply, int length, int headSize);

struct NewsReplyHead {
    int32_t totalLength = 0;
    int32_t retcmd = 0;
    int32_t titleNum = 0;
};
NewsReplyHead ReadNewsReplyHead(const char* reply);

// The callers' checks: a history or snapshot reply longer than its head and
// starting with the magic; a news reply also carrying success and a title.
bool StartsWithHistoryMagic(const char* reply, int length);
bool IsUsableHistoryReply(const char* reply, int length);
bool IsUsableNewsReply(const char* reply, int length);
