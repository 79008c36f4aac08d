/*
 * Builds the payload of each news packet and hands it to EncodeQuotePacket under its type letter.
 * Info text is packed two characters a byte, while a title is scrambled twice, first into its
 * stored form and then by the feed's chain.
 */
#include "testing/NewsFeedPackets.h"

#include <stdexcept>

#include "feed/ConverterUtilities.h"
#include "feed/FeedTitleChain.h"
#include "testing/FeedPacketEncoder.h"

namespace {

// Low byte first: 0x1234 goes out as 0x34, 0x12.
std::string Word(uint16_t value) { return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)}; }

// '0' maps to 10, so no character yields nibble 0 and it can mark an unused half.
int DigitNibble(char c) {
    if (c >= '1' && c <= '9') return c - '0';
    switch (c) {
    case '0': return 10;
    case ' ': return 11;
    case '+': return 12;
    case '-': return 13;
    case '*': return 14;
    case 'S': return 15;
    default: throw std::invalid_argument("character outside the news digits");
    }
}

}  // namespace

// The first byte stays plain; each later one is its rotated plain byte XORed with the stored byte
// before it, so the loop must run forwards.
std::string StoredTitleForm(std::string_view plain) {
    std::string stored(plain);
    for (size_t i = 1; i < stored.size(); ++i)
        stored[i] = static_cast<char>(static_cast<uint8_t>(stored[i - 1]) ^
                                      RotateByte(static_cast<uint8_t>(plain[i]), 0, 2));
    return stored;
}

std::string PackedNewsDigits(std::string_view text) {
    std::string bytes;
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = DigitNibble(text[i]);
        // An odd length leaves the last low nibble 0: "105" packs to 0x1A, 0x50.
        const int low = i + 1 < text.size() ? DigitNibble(text[i + 1]) : 0;
        bytes.push_back(static_cast<char>(high << 4 | low));
    }
    return bytes;
}

std::string NewsInfoPacket(uint16_t number, std::string_view infoText, uint8_t control) {
    return EncodeQuotePacket('N', control, 0, Word(number) + "X0" + PackedNewsDigits(infoText));
}

std::string NewsTitlePacket(uint16_t number, std::string_view part, char category, char classKey,
                            std::string_view plainTitle, uint8_t control) {
    // The title travels with its terminator, so the reader's unscrambling ends there.
    std::string title = StoredTitleForm(std::string(plainTitle) + '\0');
    // Runs in place over the stored form, terminator included; a reader has to undo the chain
    // first.
    ApplyFeedTitleChain(reinterpret_cast<uint8_t*>(title.data()), static_cast<int>(title.size()));
    return EncodeQuotePacket('E', control, 0, Word(number) + category + classKey + std::string(part) + title);
}

std::string CategoryChangePacket(std::string_view change, uint8_t control) {
    return EncodeQuotePacket('C', control, 0, "********" + FixedText(change, 18));
}
