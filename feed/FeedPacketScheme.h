#pragma once
// The scrambling of feed packets: what the control byte selects and the
// byte-level schemes of the payloads. The decoder undoes them; the agent
// server's encoder (testing/) applies them from these same definitions.
// docs/FEED-PACKETS.md describes the scheme.
#include <cstdint>

enum class PacketEncoding { Quote, Record, Ignored };

// Top bit clear: quote packet; top bits 11: record packet; 10: ignored.
inline PacketEncoding EncodingOf(uint8_t control) {
    if ((control & 0x80) == 0) return PacketEncoding::Quote;
    return (control & 0x40) ? PacketEncoding::Record : PacketEncoding::Ignored;
}

// What a control byte selects. The decoder rotates with RotateByte(byte,
// rotateDirection, rotateCount); the encoder rotates the other way.
struct PacketScrambling {
    int rotateCount = 0;
    int rotateDirection = 0;
    int deltaVariant = 0;     // quote packets
    uint8_t deltaKey = 0;     // quote packets
    int alphabetOffset = 1;   // quote packets, 1 to 14
    int transformVariant = 0; // record packets
};
// Inline: the decoder asks for them on every packet.
inline PacketScrambling QuoteScramblingOf(uint8_t control) {
    PacketScrambling s;
    s.rotateCount = control & 0x07;
    s.rotateDirection = (control >> 3) & 0x01;
    s.deltaVariant = (control >> 1) & 0x03;
    s.deltaKey = static_cast<uint8_t>(control * 0x9D + 0x3B);
    s.alphabetOffset = (control >> 2) & 0x0F;
    if (s.alphabetOffset == 0) s.alphabetOffset = 1;
    if (s.alphabetOffset == 15) s.alphabetOffset = 14;
    return s;
}
PacketScrambling RecordScramblingOf(uint8_t control);

// Where the type letter of a packet of `length` bytes (its zero counted) is
// hidden. Quote packets: 5 to length - 3. Record packets: 4 to length - 3,
// or 3 (no swap) when the packet has no payload.
inline int QuoteHidingPosition(uint8_t control, int length) {
    const int position = 5 + 2 * ((control >> 4) & 0x07);
    return position > length - 3 ? length - 3 : position;
}
int RecordHidingPosition(uint8_t control, int length);

// The delta scheme of quote packets: each output byte is the difference of
// two consecutive input bytes combined with the key; the first output byte
// is the first input byte combined with the key.
inline uint8_t DeltaCombine(int variant, uint8_t key, uint8_t difference) {
    switch (variant & 3) {
    case 0: return difference ^ key;
    case 1: return static_cast<uint8_t>(difference + key);
    case 2: return static_cast<uint8_t>(difference - key);
    default: return static_cast<uint8_t>(~difference ^ key);
    }
}
uint8_t DeltaUncombine(int variant, uint8_t key, uint8_t output);

// The nibble text of quote packets: 14 characters ("0123456789.E+-" turned
// by the packet's offset) on the nibbles 1 to 14; nibble 0 ends the text,
// nibble 15 is not a character (0 is returned for both).
char QuoteNibbleCharacter(int nibble, int offset);
// The 16 characters of the nibbles 0 to 15 for an offset, 0 where a nibble is
// not a character.
const char* QuoteNibbleAlphabet(int offset);
// The nibble of a character, -1 for one outside the alphabet.
int QuoteCharacterNibble(char character, int offset);

// The byte transform of record packets, four variants.
uint8_t RecordTransform(int variant, uint8_t value);
uint8_t RecordUntransform(int variant, uint8_t value);

// XOR of bytes 2 to length - 2 (the control byte included); 0x00 and 0xFF
// become 0x53, as does the check of a packet shorter than 4 bytes.
uint8_t RecordCheckByte(const uint8_t* packet, int length);

// The nibble digit text of record packets: nibbles 1 to 10 are '0' to '9',
// 11 is '-', 0 ends the text; 0 is returned for the end, -1 for 12 to 15.
int RecordNibbleCharacter(int nibble);
int RecordCharacterNibble(char character);

// Packed code texts of record packets: two bits per character choose digit,
// blank, upper-case or lower-case letter, a nibble gives its value. The
// class bits of all characters come first, four to a byte, high bits first;
// then the value nibbles, two to a byte, high nibble first.
constexpr int PackedCodeBytes(int characters) { return (characters + 3) / 4 + (characters + 1) / 2; }
// Unpacks `characters` characters; false when a digit value is above 9.
bool UnpackCode(const uint8_t* bytes, int characters, char* text);
// Packs; false for a character the classes cannot hold.
bool PackCode(const char* text, int characters, uint8_t* bytes);

// The fixed mask over the payload of quote packets of type 'K'.
constexpr uint8_t kQuoteKMask = 0x6B;
