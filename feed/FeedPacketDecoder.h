#pragma once
// Checks, unscrambles and decodes one feed packet into a normalized record.
// A packet is an unstuffed frame followed by its zero: byte 0 is the 0xFF,
// byte length - 2 the control byte, byte length - 1 the zero. Results are
// positive when a record was produced; every failure is a value.
#include <atomic>
#include <cstdint>

#include "feed/FeedRecord.h"

constexpr int kPacketBufferSize = 300;

// Counted for the communication quality dialog, read from another thread.
struct FeedPacketCounters {
    std::atomic<uint32_t> packets{0};
    std::atomic<uint32_t> failedChecks{0};
    std::atomic<uint32_t> unknownLetters{0};  // the dispatcher's
    // Moved by the communication-quality reset; the network pane reads the
    // counts since then.
    std::atomic<uint32_t> packetsResetOffset{0};
    std::atomic<uint32_t> failedChecksResetOffset{0};
};
extern FeedPacketCounters g_FeedPacketCounters;
void ClearFeedPacketCounters();
// Counts one packet; when the count wraps to 0 the other two are cleared.
void CountFeedPacket();
// One turn of a thread's frames: the packets it counts are kept in a plain
// counter of the thread's own and added to the shared count once, when the
// turn ends (or at once where the count wraps to 0). Outside a turn each
// packet is added as it is counted.
class FeedPacketCountTurn {
public:
    FeedPacketCountTurn();
    ~FeedPacketCountTurn();
    FeedPacketCountTurn(const FeedPacketCountTurn&) = delete;
    FeedPacketCountTurn& operator=(const FeedPacketCountTurn&) = delete;

private:
    bool nested_ = false;  // inside another turn of the thread, which adds
};

// Marks a decoder ready; before that every packet gives -10.
void FeedDecoderInit(int16_t twoDigitValue);
void FeedRecordDecoderInit(int16_t twoDigitValue);
// Tests: both decoders back to their state before start-up.
void ResetFeedDecodersForTests();

// Quote packets: 1 when good (the unscrambled packet in `copy`, of `length`
// bytes), -1 when the check fails, -2 when the control byte's top bit is set.
int FeedPacketCheck(const uint8_t* packet, int length, uint8_t* copy);
// 1 to 6 by type; 0 for a packet shorter than 5 bytes; -1 a failed check or
// an unknown type letter; -2 not a quote packet; -5 a scheme failed (or the
// packet is longer than the packet buffer); -10 not initialised; -12 digit
// pairs failed; -13 a field was missing; -14 a bad sub-kind.
int FeedPacketDecode(const uint8_t* packet, int length, FEED_RECORD* record);
// The same for record packets; -3 a packed code failed.
int FeedRecordParse(const uint8_t* packet, int length, FEED_RECORD* record);
// The one decoder the control byte chooses; 0 for a packet of neither encoding.
int DecodeFeedPacket(const uint8_t* packet, int length, FEED_RECORD* record);
