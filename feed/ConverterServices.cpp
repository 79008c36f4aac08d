/*
 * Gives other code guarded access to the shared store and the feed clock, and adds text helpers
 * and a random sequence for file seeds. The sequence is one atomic state shared by all callers.
 */
#include "feed/ConverterServices.h"

#include <atomic>
#include <cstring>

#include "market/GB_ControlData.h"

bool ConverAccessSnapshot(const char* code, tagQUOTE_SNAPSHOT* snapshot, int mode, int* index) {
    if (code == nullptr) return false;
    return TheStore().AccessSnapshot(code, snapshot, mode, index) != 0;
}

bool ConverCheckCodeType(const char* code) { return code != nullptr && TheStore().IsAmountType(code) == 1; }

int ConverGetCodeIndex(const char* code) { return FindCodeIndex(code); }

int32_t GetFeedDateTime(FEED_DATE_TIME* buffer) {
    const FEED_DATE_TIME time = TheFeedClock().ServerTime();
    if (buffer != nullptr) *buffer = time;
    return time.state;
}

int CopyCode(const char* code, char field[8]) {
    if (code == nullptr || field == nullptr) return 0;
    std::memset(field, 0, 4);
    // Looks at no more than 7 characters, so a longer code needs no terminator within reach.
    const size_t length = strnlen(code, 7);
    if (length < 7)
        std::memcpy(field, code, length + 1);
    else
        std::memcpy(field, code, 6);
    return 1;
}

int SplitFirstField(std::string& text, std::string& field, char separator) {
    const size_t at = text.find(separator);
    if (at == std::string::npos) return 0;
    field = text.substr(0, at);
    text.erase(0, at + 1);
    return 1;
}

bool ConverReinitNetwork(const void*, int) { return true; }
bool ConverReinitCard(const void*, int) { return true; }

namespace {
std::atomic<uint32_t> randomState{1};
}

void SeedConverRandom(uint32_t seed) { randomState = seed; }

int ConverRandom(int bound) {
    if (bound < 1) return 0;
    uint32_t state = randomState.load();
    uint32_t next;
    // Retried when another thread moved the state in between, so that two callers do not take the
    // same step.
    do {
        next = state * 214013u + 2531011u;
    } while (!randomState.compare_exchange_weak(state, next));
    // Bits 16 to 30 give 0 to 32767 before the remainder. From state 1 the next state is 2745024,
    // so a bound of 255 gives 41.
    return static_cast<int>((next >> 16) & 0x7FFF) % bound;
}
