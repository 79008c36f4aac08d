#pragma once
// The plain reference of the feed's full path: frames cut and unstuffed with
// memchr, each quote packet unscrambled, checked and decoded in one go
// straight into the numbers of its instrument's flat snapshot (no record in
// between, no slot texts), the instrument found in a flat table of codes.
// It handles the quote packets the session streams (trades and the price
// types), with the scheme's checks and the converter's rules for the fields
// it stores; anything else is left unapplied.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "PlainUnstuffer.h"
#include "feed/FeedPacketScheme.h"

struct PlainSnapshot {
    int32_t latestPrice = 0, open = 0, high = 0, low = 0;
    int32_t bid1 = 0, ask1 = 0;
    int32_t bids[4] = {}, asks[4] = {};
    int64_t bidVolume1 = 0, askVolume1 = 0, volume = 0, amount = 0, totalVolume = 0, totalAmount = 0;
    int64_t bidVolumes[4] = {}, askVolumes[4] = {};
    uint8_t hour = 0, minute = 0, second = 0, flag = 0;
    uint32_t updates = 0;
};

class PlainFeedPath {
public:
    explicit PlainFeedPath(const std::vector<std::string>& codes) : snapshots_(codes.size()) {
        for (const std::string& code : codes) {
            std::string padded = code.substr(0, 6);
            padded.resize(6, ' ');
            keys_.push_back(Key(padded.data()));
        }
        for (int offset = 0; offset < 16; ++offset)
            for (int nibble = 0; nibble < 16; ++nibble) alphabets_[offset][nibble] = QuoteNibbleCharacter(nibble, offset);
    }

    // Every frame of the stream; the number of snapshots updated.
    int64_t Run(std::string_view stream) {
        updated_ = 0;
        MemchrFrames(stream, [this](const uint8_t* frame, int length) { updated_ += Apply(frame, length); });
        return updated_;
    }
    const PlainSnapshot* Find(std::string_view code) const {
        std::string padded(code.substr(0, 6));
        padded.resize(6, ' ');
        const uint64_t key = Key(padded.data());
        for (size_t i = 0; i < keys_.size(); ++i)
            if (keys_[i] == key) return &snapshots_[i];
        return nullptr;
    }

private:
    static uint64_t Key(const void* code) {
        uint64_t key = 0;
        std::memcpy(&key, code, 6);
        return key;
    }

    // One number field: its characters, whether the type sends it large.
    // Prices and volumes read as the converter reads their slots.
    static bool Digits(const char* text, int length, int64_t* value) {
        int64_t number = 0;
        int i = 0;
        bool negative = false;
        if (length > 1 && (text[0] == '-' || text[0] == '+')) {
            negative = text[0] == '-';
            i = 1;
        }
        for (; i < length; ++i) {
            const unsigned digit = static_cast<unsigned>(text[i] - '0');
            if (digit > 9) return false;
            number = number * 10 + digit;
        }
        *value = negative ? -number : number;
        return true;
    }
    static bool Price(const char* text, int length, bool large, int32_t* price) {
        int64_t value;
        if (length > (large ? 6 : 8) || !Digits(text, length, &value)) return false;
        *price = static_cast<int32_t>(value);
        return true;
    }
    static bool Volume(const char* text, int length, bool large, int64_t* volume) {
        static constexpr int64_t kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
        if (large && length > 6) {
            // The leading digits that travel, times the power of ten of the rest.
            if (length > 12) return false;
            const int taken = length - 2 * ((length - 7) / 2 + 1);
            for (int i = taken; i < length; ++i)
                if (static_cast<unsigned>(text[i] - '0') > 9) return false;
            int64_t value;
            if (!Digits(text, taken, &value) || text[0] == '-' || text[0] == '+') return false;
            *volume = value * kPowers[length - taken];
            return true;
        }
        if (length > 8) return false;
        // Seven or eight characters: their first six, by a hundred or ten thousand.
        if (length > 6) {
            if (!Digits(text, 6, volume)) return false;
            *volume *= length == 7 ? 100 : 10000;
            return true;
        }
        return Digits(text, length, volume);
    }

    // 1 when the frame updated a snapshot.
    int Apply(const uint8_t* frame, int n) {
        if (n < 8 || n > 300) return 0;
        const uint8_t control = frame[n - 2];
        if (control & 0x80) return 0;
        // Unrotate bytes 1 to n-3, swap the type letter back, check.
        const int count = control & 7;
        const int left = count == 0 ? 0 : ((control & 8) == 0 ? count : 8 - count);
        uint8_t packet[300];
        packet[0] = frame[0];
        for (int i = 1; i <= n - 3; ++i)
            packet[i] = static_cast<uint8_t>((frame[i] << left) | (frame[i] >> ((8 - left) & 7)));
        int hiding = 5 + 2 * ((control >> 4) & 7);
        if (hiding > n - 3) hiding = n - 3;
        std::swap(packet[3], packet[hiding]);
        uint8_t exclusive = 0, sum = 0;
        for (int i = 5; i <= n - 3; ++i) {
            exclusive ^= packet[i];
            sum = static_cast<uint8_t>(sum + packet[i]);
        }
        if (exclusive != packet[1] || sum != packet[4]) return 0;

        const char type = static_cast<char>(packet[3]);
        const uint8_t* payload = packet + 5;
        const int payloadLength = n - 7;
        if (payloadLength < 6) return 0;
        // The code through the delta scheme.
        const int variant = (control >> 1) & 3;
        const uint8_t key = static_cast<uint8_t>(control * 0x9D + 0x3B);
        uint8_t code[8] = {};
        for (int i = 0; i < 6; ++i) {
            const uint8_t difference = static_cast<uint8_t>(payload[i] - (i ? payload[i - 1] : 0));
            switch (variant) {
            case 0: code[i] = difference ^ key; break;
            case 1: code[i] = static_cast<uint8_t>(difference + key); break;
            case 2: code[i] = static_cast<uint8_t>(difference - key); break;
            default: code[i] = static_cast<uint8_t>(~difference ^ key);
            }
        }
        // The field text through the packet's nibble alphabet.
        int offset = (control >> 2) & 15;
        offset = offset == 0 ? 1 : offset == 15 ? 14 : offset;
        const char* alphabet = alphabets_[offset];
        char text[2 * 300];
        int length = 0;
        for (int i = 6; i < payloadLength; ++i) {
            const uint8_t byte = payload[i];
            if ((byte >> 4) == 0) break;
            if ((text[length++] = alphabet[byte >> 4]) == 0) return 0;
            if ((byte & 15) == 0) break;
            if ((text[length++] = alphabet[byte & 15]) == 0) return 0;
        }
        // Fields "E<index><characters>" up to "E0".
        const char* fields[9] = {};
        int lengths[9] = {};
        int at = 0, last = 0;
        uint8_t present = 0;
        for (;;) {
            if (at + 2 > length || text[at] != 'E') return 0;
            const int index = text[at + 1] - '0';
            at += 2;
            if (index == 0) break;
            if (index <= last || index > 8) return 0;
            const int start = at;
            while (at < length && text[at] != 'E') ++at;
            if (at - start == 0 || at - start > 19) return 0;
            fields[index] = text + start;
            lengths[index] = at - start;
            present |= static_cast<uint8_t>(0x80 >> (index - 1));
            last = index;
        }

        // Every key compared, so that the code's place costs no mispredicted branch.
        const uint64_t codeKey = Key(code);
        size_t found = keys_.size();
        for (size_t i = 0; i < keys_.size(); ++i) found = keys_[i] == codeKey ? i : found;
        if (found == keys_.size()) return 0;
        PlainSnapshot& s = snapshots_[found];
        switch (type) {
        case 'h': {
            // A trade: price, ask, volume, amount, total volume, total amount, then its time.
            if ((present & 0xFC) == 0 || (present & 0x80) == 0) return 0;
            if (length - at < 6) return 0;
            int32_t price, ask = 0;
            int64_t volumes[4] = {};
            if (!Price(fields[1], lengths[1], false, &price)) return 0;
            if ((present & 0x40) && !Price(fields[2], lengths[2], false, &ask)) return 0;
            for (int k = 0; k < 4; ++k)
                if ((present & (0x20 >> k)) && !Volume(fields[3 + k], lengths[3 + k], true, &volumes[k])) return 0;
            int clock[3];
            for (int k = 0; k < 3; ++k) {
                const unsigned tens = static_cast<unsigned>(text[at + 2 * k] - '0');
                const unsigned ones = static_cast<unsigned>(text[at + 2 * k + 1] - '0');
                clock[k] = tens > 9 ? 0 : ones > 9 ? static_cast<int>(tens) : static_cast<int>(10 * tens + ones);
            }
            if (!(clock[0] == 0 && s.hour != 0) && clock[0] * 60 + clock[1] < s.hour * 60 + s.minute) return 0;
            if (price == 0) return 0;
            s.flag &= static_cast<uint8_t>(~3);
            if (s.latestPrice != 0 && s.latestPrice != price) s.flag |= price > s.latestPrice ? 1 : 2;
            s.latestPrice = price;
            if (present & 0x40) {
                s.bid1 = price;
                s.ask1 = ask;
                s.flag |= 0x0C;
            }
            if (present & 0x20) s.volume = volumes[0];
            if (present & 0x10) s.amount = volumes[1];
            if (present & 0x08) s.totalVolume = volumes[2];
            if (present & 0x04) s.totalAmount = volumes[3];
            s.hour = static_cast<uint8_t>(clock[0]);
            s.minute = static_cast<uint8_t>(clock[1]);
            s.second = static_cast<uint8_t>(clock[2]);
            break;
        }
        case 'H':
            if ((present & 0x80) == 0 || !Price(fields[1], lengths[1], false, &s.latestPrice)) return 0;
            break;
        case 'i': {
            // Bid 1 and its volume, ask 1 and its volume; the volumes large.
            if ((present & 0xF0) == 0) return 0;
            PlainSnapshot next = s;
            if ((present & 0x80) && !Price(fields[1], lengths[1], false, &next.bid1)) return 0;
            if ((present & 0x40) && !Volume(fields[2], lengths[2], true, &next.bidVolume1)) return 0;
            if ((present & 0x20) && !Price(fields[3], lengths[3], false, &next.ask1)) return 0;
            if ((present & 0x10) && !Volume(fields[4], lengths[4], true, &next.askVolume1)) return 0;
            next.flag |= (present & 0x80 ? 0x08 : 0) | (present & 0x20 ? 0x04 : 0);
            s = next;
            break;
        }
        case 'o': {
            // Levels 3 and 2 of the bids, 2 and 3 of the asks, each price and its large volume.
            if (present == 0) return 0;
            PlainSnapshot next = s;
            int32_t* prices[4] = {&next.bids[1], &next.bids[0], &next.asks[0], &next.asks[1]};
            int64_t* volumes[4] = {&next.bidVolumes[1], &next.bidVolumes[0], &next.askVolumes[0], &next.askVolumes[1]};
            for (int k = 0; k < 4; ++k) {
                if ((present & (0x80 >> 2 * k)) && !Price(fields[1 + 2 * k], lengths[1 + 2 * k], false, prices[k]))
                    return 0;
                if ((present & (0x40 >> 2 * k)) && !Volume(fields[2 + 2 * k], lengths[2 + 2 * k], true, volumes[k]))
                    return 0;
            }
            s = next;
            break;
        }
        case 'l': {
            // Totals: volume (large) and amount.
            if ((present & 0xC0) == 0) return 0;
            int64_t volume = s.totalVolume, amount = s.totalAmount;
            if ((present & 0x80) && !Volume(fields[1], lengths[1], true, &volume)) return 0;
            if ((present & 0x40) && !Volume(fields[2], lengths[2], false, &amount)) return 0;
            s.totalVolume = volume;
            s.totalAmount = amount;
            break;
        }
        default: return 0;
        }
        // Open, high and low follow the last price.
        if (s.open == 0) s.open = s.latestPrice;
        if (s.high == 0) s.high = s.latestPrice;
        if (s.low == 0) s.low = s.latestPrice;
        if (s.latestPrice != 0) {
            s.high = std::max(s.high, s.latestPrice);
            s.low = std::min(s.low, s.latestPrice);
        }
        ++s.updates;
        return 1;
    }

    std::vector<uint64_t> keys_;
    std::vector<PlainSnapshot> snapshots_;
    char alphabets_[16][16];
    int64_t updated_ = 0;
};
