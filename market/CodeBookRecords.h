#pragma once
// The records of the code books: exchanges in code-book and in id order,
// an exchange's instrument entries, and an instrument's detail record.
// Texts are NUL-terminated GBK in fixed-width fields; codes are 6
// characters blank-padded and a NUL.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

constexpr int kCodeLength = 6;
constexpr int kCodeFieldSize = 7;

#pragma pack(push, 1)

struct EXCHANGE_FIELDS {
    char code[5];  // 4 characters and NUL
    char name[9];  // 8 bytes and NUL
    uint8_t id;
    int32_t value;
};
static_assert(sizeof(EXCHANGE_FIELDS) == 19);
static_assert(offsetof(EXCHANGE_FIELDS, name) == 5 && offsetof(EXCHANGE_FIELDS, id) == 14);

// An instrument entry in file order.
struct tagCODE_UNSORT_INFO {
    char code[kCodeFieldSize];
    char fullName[30];
};
static_assert(sizeof(tagCODE_UNSORT_INFO) == 37);

// An instrument entry in code order.
struct tagCODE_SORT_INFO {
    char code[kCodeFieldSize];
    char initials[64];
    char fullName[30];
    int32_t globalIndex;  // index in the store's instrument array, -1 until set
};
static_assert(sizeof(tagCODE_SORT_INFO) == 105);
static_assert(offsetof(tagCODE_SORT_INFO, initials) == 7 && offsetof(tagCODE_SORT_INFO, fullName) == 71);
static_assert(offsetof(tagCODE_SORT_INFO, globalIndex) == 101);

// What the snapshot replies fill for commodity type 7.
struct OPTION_BLOCK {
    int64_t spotHolding;
    char previousSettlement[32];
    int64_t thirdQuantity;
};
static_assert(sizeof(OPTION_BLOCK) == 48);
static_assert(offsetof(OPTION_BLOCK, previousSettlement) == 8 && offsetof(OPTION_BLOCK, thirdQuantity) == 40);

// The detail record of an instrument, fields in the code file's order.
struct tagCODE_DETAIL_INFO {
    char market[5];
    char shortName[20];
    char initials[64];
    char sessions[64];
    char text8[64];
    char text9[64];
    int32_t commodityType;  // -1 when built
    int32_t value11;
    char text12[16];
    char zoneLetter;
    char text14[32];
    int32_t value15;
    char dstStart[6];  // "MM-DD"
    char dstEnd[6];
    OPTION_BLOCK options;
    char displayName[9];
};

#pragma pack(pop)

// An exchange in code-book order.
struct tagEXCHANGE_UNSORT_INFO : EXCHANGE_FIELDS {
    tagEXCHANGE_UNSORT_INFO() : EXCHANGE_FIELDS{{}, {}, 0, -1} {}
};

// An exchange in id order, owning its instrument entries.
struct tagEXCHANGE_SORT_INFO : EXCHANGE_FIELDS {
    tagEXCHANGE_SORT_INFO() : EXCHANGE_FIELDS{{}, {}, 0, -1} {}
    std::vector<std::unique_ptr<tagCODE_SORT_INFO>> sortedCodes;      // by code
    std::vector<std::unique_ptr<tagCODE_UNSORT_INFO>> unsortedCodes;  // file order
};
