#pragma once
// The plain reference of the feed's full path: frames cut and unstuffed with
// memchr, each decoded by the feed's packet decoder, its instrument found in
// a flat table of codes and its number slots written into that instrument's
// flat snapshot.
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "PlainUnstuffer.h"
#include "feed/FeedPacketDecoder.h"
#include "feed/FeedRecord.h"

struct PlainSnapshot {
    int64_t fields[FEED_RECORD::kMaxSlots] = {};
    int64_t latestPrice = 0;
    uint32_t updates = 0;
};

class PlainFeedPath {
public:
    explicit PlainFeedPath(const std::vector<std::string>& codes) : snapshots_(codes.size()) {
        for (const std::string& code : codes) keys_.push_back(Key(code.data(), code.size()));
    }

    // Every frame of the stream; the number of snapshots updated.
    int64_t Run(std::string_view stream) {
        updated_ = 0;
        MemchrFrames(stream, [this](const uint8_t* frame, int length) { Apply(frame, length); });
        return updated_;
    }
    const PlainSnapshot* Find(std::string_view code) const {
        const uint64_t key = Key(code.data(), code.size());
        for (size_t i = 0; i < keys_.size(); ++i)
            if (keys_[i] == key) return &snapshots_[i];
        return nullptr;
    }

private:
    static uint64_t Key(const char* code, size_t length) {
        uint64_t key = 0;
        std::memcpy(&key, code, std::min<size_t>(length, 8));
        return key;
    }
    // A slot's length digit and its digits, the first of them perhaps a sign.
    static int64_t SlotValue(const char* slot) {
        const int length = slot[0] - '0';
        const char* digit = slot + 1;
        const bool negative = *digit == '-';
        int64_t value = 0;
        for (int i = negative; i < length; ++i) value = value * 10 + (digit[i] - '0');
        return negative ? -value : value;
    }
    void Apply(const uint8_t* frame, int length) {
        if (DecodeFeedPacket(frame, length, &record_) <= 0) return;
        // A shorter code comes padded with blanks.
        const char* code = reinterpret_cast<const char*>(record_.bytes + FEED_RECORD::kCodeAt);
        size_t codeLength = strnlen(code, FEED_RECORD::kCodeLength);
        while (codeLength > 0 && code[codeLength - 1] == ' ') --codeLength;
        const uint64_t key = Key(code, codeLength);
        size_t at = 0;
        while (at < keys_.size() && keys_[at] != key) ++at;
        if (at == keys_.size()) return;
        PlainSnapshot& snapshot = snapshots_[at];
        const int slots = std::min(record_.SlotCount(), FEED_RECORD::kMaxSlots);
        // A trade's first slot is its source's two letters.
        const bool withSource = record_.Letter() == 'm';
        for (int slot = withSource; slot < slots; ++slot) snapshot.fields[slot] = SlotValue(record_.Slot(slot));
        if (record_.Letter() == 'm' || record_.Letter() == 'n' || record_.Letter() == 'o')
            snapshot.latestPrice = snapshot.fields[withSource];
        ++snapshot.updates;
        ++updated_;
    }

    std::vector<uint64_t> keys_;
    std::vector<PlainSnapshot> snapshots_;
    FEED_RECORD record_;
    int64_t updated_ = 0;
};
