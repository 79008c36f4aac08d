#pragma once
// The quote record the host hands to the trading-panel plug-in: 188 bytes,
// packed, little-endian, the same in both deliverables. Header only, so the
// plug-in shares the layout without linking anything of the host.
#include <cstddef>
#include <cstdint>

namespace shared {

#pragma pack(push, 1)
struct Quote {
    char name[32];        // full name, NUL-terminated
    char short_name[32];  // short name, NUL-terminated
    char code[20];        // 6 characters blank-padded, NUL-terminated
    double ask;
    double bid;
    double last;
    double high;
    double low;
    char time[64];  // the instrument's time cell text, NUL-terminated
};
#pragma pack(pop)
static_assert(sizeof(Quote) == 188);
static_assert(offsetof(Quote, short_name) == 32 && offsetof(Quote, code) == 64);
static_assert(offsetof(Quote, ask) == 84 && offsetof(Quote, bid) == 92 && offsetof(Quote, last) == 100);
static_assert(offsetof(Quote, high) == 108 && offsetof(Quote, low) == 116 && offsetof(Quote, time) == 124);

}  // namespace shared

// The plug-in's quote callback: always 0 and the record, which stays the
// host's and is valid only during the call. The result is ignored.
using PluginQuoteCallback = int (*)(int reserved, const shared::Quote* quote);
