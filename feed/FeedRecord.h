#pragma once
// The normalized feed record that the packet decoders fill and the
// dispatcher reads: 100 bytes, the record letter at 0, the type letter of
// the packet it stands for at 1, the packet's flag byte at 2, then a layout
// of the letter's own. Quote and price records use the number-slot form,
// control, time and notice records the text-slot form. Beside the bytes,
// the numbers of the number slots the decoder wrote.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// The numbers of number slots as the slot readers take them from the
// texts (ParseSlotInt: whole, ParseSlotScaled: scaled), kept by the decoder
// that wrote the texts.
// NOTE: so the converter does not parse back what the decoder has just
// formatted; a slot without its `known` bit is read from its text.
struct FeedSlotNumbers {
    uint8_t known = 0;        // bit k: slot k's numbers are here
    uint8_t wholeValid = 0;   // bit k: slot k reads as a whole number
    uint8_t scaledValid = 0;  // bit k: slot k reads as a scaled one
    int64_t whole[8] = {};
    int64_t scaled[8] = {};
};

struct FEED_RECORD {
    static constexpr int kSize = 100;
    static constexpr int kCodeAt = 3;           // six characters, byte 9 zero
    static constexpr int kCodeLength = 6;
    static constexpr int kPresenceAt = 12;      // number-slot form
    static constexpr int kSlotCountAt = 13;
    static constexpr int kSlotsAt = 14;
    static constexpr int kTextSlotCountAt = 4;  // text-slot form
    static constexpr int kTextSlotsAt = 5;
    static constexpr int kSlotSize = 10;        // nine characters and a zero
    static constexpr int kMaxSlots = 8;

    uint8_t bytes[kSize] = {};
    FeedSlotNumbers numbers;

    // NOTE: a copy of zeros, which the compiler makes six vector stores; a
    // memset of the record became a string store, slower to start than the
    // whole clear takes.
    void Clear() {
        static constexpr uint8_t kZeros[kSize] = {};
        std::memcpy(bytes, kZeros, kSize);
        numbers.known = 0;
    }
    char Letter() const { return static_cast<char>(bytes[0]); }
    char TypeLetter() const { return static_cast<char>(bytes[1]); }
    uint8_t Flag() const { return bytes[2]; }
    std::string_view Code() const {
        return {reinterpret_cast<const char*>(bytes + kCodeAt), strnlen(reinterpret_cast<const char*>(bytes + kCodeAt), kCodeLength)};
    }
    uint8_t Presence() const { return bytes[kPresenceAt]; }
    int SlotCount() const { return bytes[kSlotCountAt]; }
    const char* Slot(int index) const { return reinterpret_cast<const char*>(bytes + kSlotsAt + kSlotSize * index); }
    char* SlotAt(int index) { return reinterpret_cast<char*>(bytes + kSlotsAt + kSlotSize * index); }
    int TextSlotCount() const { return bytes[kTextSlotCountAt]; }
    const char* TextSlot(int index) const {
        return reinterpret_cast<const char*>(bytes + kTextSlotsAt + kSlotSize * index);
    }
    uint16_t Word(int at) const {
        uint16_t value;
        std::memcpy(&value, bytes + at, sizeof value);
        return value;
    }
    void SetWord(int at, uint16_t value) { std::memcpy(bytes + at, &value, sizeof value); }
};
static_assert(offsetof(FEED_RECORD, numbers) >= FEED_RECORD::kSize);
static_assert(FEED_RECORD::kSlotsAt + FEED_RECORD::kSlotSize * FEED_RECORD::kMaxSlots <= FEED_RECORD::kSize);
