/*
 * Computes a SHA-1 digest over a message given in pieces. Input fills block_ and runs ProcessBlock
 * at each full 64 bytes; Result pads the message once, then copies hash_ out. The computed_ and
 * corrupted_ flags guard the order of calls, and Reset clears both for a new message.
 */
#include "common/SHA1.h"

#include <cstring>

namespace {
constexpr uint32_t RotateLeft(uint32_t value, int bits) { return (value << bits) | (value >> (32 - bits)); }
}  // namespace

SHA1::SHA1() { Reset(); }

void SHA1::Reset() {
    hash_[0] = 0x67452301;
    hash_[1] = 0xEFCDAB89;
    hash_[2] = 0x98BADCFE;
    hash_[3] = 0x10325476;
    hash_[4] = 0xC3D2E1F0;
    bitCount_ = 0;
    blockIndex_ = 0;
    computed_ = false;
    corrupted_ = false;
}

void SHA1::Input(const unsigned char* bytes, unsigned length) {
    // Comes before the checks, so an empty piece does no harm even after Result or with a null
    // pointer.
    if (length == 0) return;
    if (computed_ || corrupted_ || bytes == nullptr) {
        corrupted_ = true;
        return;
    }
    const uint64_t addedBits = uint64_t(length) * 8;
    // Compared before adding, because the sum itself would wrap and hide the overflow.
    if (addedBits > UINT64_MAX - bitCount_) {
        corrupted_ = true;
        return;
    }
    bitCount_ += addedBits;
    while (length > 0) {
        const unsigned take = length < unsigned(64 - blockIndex_) ? length : unsigned(64 - blockIndex_);
        std::memcpy(block_ + blockIndex_, bytes, take);
        bytes += take;
        length -= take;
        blockIndex_ += static_cast<int>(take);
        if (blockIndex_ == 64) ProcessBlock();
    }
}

bool SHA1::Result(SHA1Words& words) {
    if (corrupted_) return false;
    // Padding changes hash_, so a second run would spoil the digest; later calls only copy.
    if (!computed_) {
        PadMessage();
        computed_ = true;
    }
    for (int i = 0; i < 5; ++i) words[i] = hash_[i];
    return true;
}

void SHA1::ProcessBlock() {
    uint32_t schedule[80];
    for (int t = 0; t < 16; ++t)
        schedule[t] = uint32_t(block_[4 * t]) << 24 | uint32_t(block_[4 * t + 1]) << 16 |
                      uint32_t(block_[4 * t + 2]) << 8 | uint32_t(block_[4 * t + 3]);
    for (int t = 16; t < 80; ++t)
        schedule[t] = RotateLeft(schedule[t - 3] ^ schedule[t - 8] ^ schedule[t - 14] ^ schedule[t - 16], 1);

    uint32_t a = hash_[0], b = hash_[1], c = hash_[2], d = hash_[3], e = hash_[4];
    for (int t = 0; t < 80; ++t) {
        uint32_t mixed;
        uint32_t constant;
        if (t < 20) {
            mixed = (b & c) | (~b & d);
            constant = 0x5A827999;
        } else if (t < 40) {
            mixed = b ^ c ^ d;
            constant = 0x6ED9EBA1;
        } else if (t < 60) {
            mixed = (b & c) | (b & d) | (c & d);
            constant = 0x8F1BBCDC;
        } else {
            mixed = b ^ c ^ d;
            constant = 0xCA62C1D6;
        }
        const uint32_t next = RotateLeft(a, 5) + mixed + e + schedule[t] + constant;
        e = d;
        d = c;
        c = RotateLeft(b, 30);
        b = a;
        a = next;
    }
    hash_[0] += a;
    hash_[1] += b;
    hash_[2] += c;
    hash_[3] += d;
    hash_[4] += e;
    // Input and PadMessage both rely on this to start filling the next block from its beginning.
    blockIndex_ = 0;
}

// 0x80, zeros to 56 bytes modulo 64, then the bit count high word first.
void SHA1::PadMessage() {
    // There is room for this byte: Input processes a block as soon as it is full, so the index is
    // at most 63 here.
    block_[blockIndex_++] = 0x80;
    // No room for the length: 60 message bytes become 61 with the marker, three zeros complete the
    // block, and the length goes into a second one that starts at index 0.
    if (blockIndex_ > 56) {
        std::memset(block_ + blockIndex_, 0, 64 - blockIndex_);
        ProcessBlock();
    }
    std::memset(block_ + blockIndex_, 0, 56 - blockIndex_);
    // The highest byte comes first: i = 0 shifts by 56, i = 7 by 0.
    for (int i = 0; i < 8; ++i) block_[56 + i] = static_cast<uint8_t>(bitCount_ >> (56 - 8 * i));
    ProcessBlock();
}
