#pragma once
// The records of the Hong Kong goods tables and the blocks WM_HK_DATA
// carries to the Hong Kong screen's windows.
#include <cstddef>
#include <cstdint>

constexpr uint32_t WM_HK_DATA = 0x5401;

// Goods kinds.
constexpr uint8_t kGoodsShare = 0;
constexpr uint8_t kGoodsPut = 1;
constexpr uint8_t kGoodsCall = 2;
constexpr uint8_t kGoodsWarrantM = 3;
constexpr uint8_t kGoodsWarrantB = 4;

// WM_HK_DATA wParam: the kind of the block in lParam.
enum HongKongBlockKind : int {
    kBrokerQueueBlock = 1,
    kShareQuoteBlock = 3,
    kLongTextBlock = 4,
    kNoticeBlock = 5,
    kFiveLevelsBlock = 6,
};

constexpr int kMaxLinkedCodes = 300;
constexpr int kMaxQueueEntries = 40;
constexpr int kBrokerQueueTextSize = 4096;

#pragma pack(push, 1)

// Values 1 to 9 floats, 10 the share value, 11 set by the feed.
struct HK_SHARE_BLOCK {
    float values[9];
    int32_t shareValue;
    int32_t feedValue;
};
static_assert(sizeof(HK_SHARE_BLOCK) == 44);

struct HK_WARRANT_BLOCK {
    char type;  // 'P', 'p', 'C', 'M' or 'B'
    float values[4];
    char text[10];
    float value5;
    float value6;
    int32_t integer;
    char reserved[4];
    float value7;
    char dateText[14];
};
static_assert(sizeof(HK_WARRANT_BLOCK) == 61);

// Also the kind 5 block.
struct HK_NOTICE_BLOCK {
    char code[6];
    char zero;
    char firstFour[4];
    char fifth;
    char zeros[10];
    float lastPart;
    int32_t secondWord;
    char sixth;
};
static_assert(sizeof(HK_NOTICE_BLOCK) == 31);

// Also the kind 6 block.
struct HK_FIVE_LEVELS {
    char code[6];
    char zero;
    char side;  // 'B' bid, 'A' ask
    char prices[5][7];
    char counts[5][5];
};
static_assert(sizeof(HK_FIVE_LEVELS) == 68);

// Kind 1. The text is freed with the block by FreeHKPacket.
struct HK_BROKER_QUEUE_BLOCK {
    char code[6];
    char zero;
    char side;
    int32_t count;
    char* text;  // kBrokerQueueTextSize bytes
};

// Kind 3.
struct HK_SHARE_QUOTE_BLOCK {
    char code[7];
    char relatedCode[7];
    HK_SHARE_BLOCK share;
};
static_assert(sizeof(HK_SHARE_QUOTE_BLOCK) == 58);

// Kind 4.
struct HK_LONG_TEXT_BLOCK {
    char code[6];
    char zero;
    char longText[36];
    uint8_t flag;
    char zeros[3];
};
static_assert(sizeof(HK_LONG_TEXT_BLOCK) == 47);

#pragma pack(pop)

// One Hong Kong security.
struct tagManagerGoodsList {
    char code[7];
    char secondCode[7];
    char relatedCode[7];
    uint8_t kind;
    HK_SHARE_BLOCK share;
    HK_WARRANT_BLOCK warrant;
    int32_t date;  // yyyymmdd, 19000101 for none
    HK_NOTICE_BLOCK notice;
    HK_FIVE_LEVELS levels[2];  // bid side, ask side
    char shortText[5];
    char longText[36];
    uint8_t longTextFlag;
    char textA[25];
    char name[25];
    int32_t linkedCount;
    char linkedCodes[kMaxLinkedCodes][6];
};

struct tagLinkedSecurityList {
    char brokerCode[10];
    char brokerName[60];
};

struct tagManagerLinkedSecurityList {
    char code[10];
    int32_t bidCount;
    char bid[kMaxQueueEntries][5];
    int32_t askCount;
    char ask[kMaxQueueEntries][5];
};

// A Hong Kong screen window's 32-bit id (ids are never reused in a run).
using HongKongWindow = uint32_t;

struct tagManagerGoodsAndLinked {
    char code[10];
    char linkedCode[10];
    uint8_t kind;
    HongKongWindow window;
};
