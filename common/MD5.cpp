/*
 * Computes an MD5 digest over a message that arrives in pieces. AddData gathers bytes in block_
 * and hands each full 64 to Transform, which folds them into state_. FinalDigest sends the padding
 * and the length down the same AddData path, writes state_ out and calls Init, so one object can
 * digest message after message. The bit count also tells how full block_ is, so no separate index
 * is kept.
 */
#include "common/MD5.h"

#include <cstring>
#include <stdexcept>

namespace {
constexpr uint32_t kInitialState[4] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};

constexpr uint32_t kSineTable[64] = {
    0xD76AA478, 0xE8C7B756, 0x242070DB, 0xC1BDCEEE, 0xF57C0FAF, 0x4787C62A, 0xA8304613, 0xFD469501,
    0x698098D8, 0x8B44F7AF, 0xFFFF5BB1, 0x895CD7BE, 0x6B901122, 0xFD987193, 0xA679438E, 0x49B40821,
    0xF61E2562, 0xC040B340, 0x265E5A51, 0xE9B6C7AA, 0xD62F105D, 0x02441453, 0xD8A1E681, 0xE7D3FBC8,
    0x21E1CDE6, 0xC33707D6, 0xF4D50D87, 0x455A14ED, 0xA9E3E905, 0xFCEFA3F8, 0x676F02D9, 0x8D2A4C8A,
    0xFFFA3942, 0x8771F681, 0x6D9D6122, 0xFDE5380C, 0xA4BEEA44, 0x4BDECFA9, 0xF6BB4B60, 0xBEBFBC70,
    0x289B7EC6, 0xEAA127FA, 0xD4EF3085, 0x04881D05, 0xD9D4D039, 0xE6DB99E5, 0x1FA27CF8, 0xC4AC5665,
    0xF4292244, 0x432AFF97, 0xAB9423A7, 0xFC93A039, 0x655B59C3, 0x8F0CCC92, 0xFFEFF47D, 0x85845DD1,
    0x6FA87E4F, 0xFE2CE6E0, 0xA3014314, 0x4E0811A1, 0xF7537E82, 0xBD3AF235, 0x2AD7D2BB, 0xEB86D391,
};
constexpr int kShifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

constexpr uint32_t RotateLeft(uint32_t value, int bits) { return (value << bits) | (value >> (32 - bits)); }

uint32_t LoadLittleEndian(const uint8_t* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}
void StoreLittleEndian(uint32_t value, uint8_t* bytes) {
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}
}  // namespace

CMD5::CMD5() { Init(); }

int CMD5::Init() {
    std::memcpy(state_, kInitialState, sizeof state_);
    bitCountLow_ = 0;
    bitCountHigh_ = 0;
    dataAdded_ = false;
    return 0;
}

int CMD5::AddData(const unsigned char* data, int length) {
    if (length < 0)
        throw std::runtime_error("FileDigest ERROR: in CMD5::AddData(), Data Length should be >= 0!");
    // A call with zero bytes counts as data too, which is how an empty message gets its digest.
    dataAdded_ = true;
    // Bytes waiting in block_, read before the count moves on: after 70 bytes the count is 560,
    // 560 >> 3 is 70, and 70 & 0x3F leaves 6.
    size_t used = (bitCountLow_ >> 3) & 0x3F;
    const uint32_t addedBits = static_cast<uint32_t>(length) << 3;
    bitCountLow_ += addedBits;
    // The two words form one 64-bit count. A sum smaller than what was added has wrapped and
    // carries one; the next line adds the length bits that the shift by 3 pushed out.
    if (bitCountLow_ < addedBits) ++bitCountHigh_;
    bitCountHigh_ += static_cast<uint32_t>(length) >> 29;

    size_t remaining = static_cast<size_t>(length);
    while (remaining > 0) {
        const size_t take = remaining < 64 - used ? remaining : 64 - used;
        std::memcpy(block_ + used, data, take);
        data += take;
        remaining -= take;
        used += take;
        if (used == 64) {
            Transform();
            used = 0;
        }
    }
    return 0;
}

int CMD5::FinalDigest(MessageDigestBytes& digest) {
    if (!dataAdded_)
        throw std::runtime_error("FileDigest ERROR: in CMD5::FinalDigest(), No data Added before call!");
    uint8_t lengthBytes[8];
    // Stored before the padding goes in, because AddData counts padding bytes as well.
    StoreLittleEndian(bitCountLow_, lengthBytes);
    StoreLittleEndian(bitCountHigh_, lengthBytes + 4);

    static const uint8_t kPadding[64] = {0x80};
    const size_t used = (bitCountLow_ >> 3) & 0x3F;
    // Fills up to byte 56 of a block, leaving 8 for the length: 10 used bytes take 46, while 60
    // take another 60 and run into a second block. The result is 1 to 64, so the 0x80 byte fits in
    // every case.
    const size_t paddingLength = used < 56 ? 56 - used : 120 - used;
    AddData(kPadding, static_cast<int>(paddingLength));
    AddData(lengthBytes, 8);

    for (int i = 0; i < 4; ++i) StoreLittleEndian(state_[i], digest.data() + 4 * i);
    Init();
    return 0;
}

void CMD5::Transform() {
    uint32_t words[16];
    for (int i = 0; i < 16; ++i) words[i] = LoadLittleEndian(block_ + 4 * i);
    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    for (int step = 0; step < 64; ++step) {
        const int round = step / 16;
        uint32_t mixed;
        int wordIndex;
        switch (round) {
        case 0: mixed = ((c ^ d) & b) ^ d; wordIndex = step; break;
        case 1: mixed = ((b ^ c) & d) ^ c; wordIndex = (5 * step + 1) % 16; break;
        case 2: mixed = b ^ c ^ d; wordIndex = (3 * step + 5) % 16; break;
        default: mixed = c ^ (b | ~d); wordIndex = (7 * step) % 16; break;
        }
        const uint32_t rotated = RotateLeft(a + mixed + words[wordIndex] + kSineTable[step], kShifts[round][step % 4]);
        a = d;
        d = c;
        c = b;
        b = b + rotated;
    }
    // The block's result is added to the previous state, so each block depends on those before it.
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
}
