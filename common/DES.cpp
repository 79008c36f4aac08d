/*
 * Encrypts a buffer in 8-byte blocks: the key is expanded once into sixteen 48-bit round keys,
 * then each block goes through the initial permutation, sixteen rounds and the final permutation.
 * Bits are spread one per array byte, most significant first, so that each permutation is a plain
 * table lookup, and they are packed again only when a block is finished. No state passes from one
 * block to the next.
 */
#include "common/DES.h"

#include <cstring>
#include <utility>

namespace {
// The published tables, 1-based bit positions.
constexpr uint8_t kPermutedChoice1[56] = {
    57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18, 10, 2,  59, 51, 43, 35, 27,
    19, 11, 3,  60, 52, 44, 36, 63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,
    14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};
// The first 24 entries draw only on positions 1 to 28 and the last 24 on 29 to 56, so each key
// half feeds four substitution boxes of its own.
constexpr uint8_t kPermutedChoice2[48] = {
    14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,  26, 8,  16, 7,  27, 20, 13, 2,
    41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
// The shifts add up to 28, a full turn of a half.
constexpr uint8_t kLeftShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
constexpr uint8_t kInitialPermutation[64] = {
    58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4, 62, 54, 46, 38, 30, 22, 14, 6,
    64, 56, 48, 40, 32, 24, 16, 8, 57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
    61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};
constexpr uint8_t kFinalPermutation[64] = {
    40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31, 38, 6, 46, 14, 54, 22, 62, 30,
    37, 5, 45, 13, 53, 21, 61, 29, 36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
    34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};
constexpr uint8_t kExpansion[48] = {
    32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11, 12, 13, 12, 13, 14, 15, 16, 17,
    16, 17, 18, 19, 20, 21, 20, 21, 22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};
constexpr uint8_t kPermutation[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                                      2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};
constexpr uint8_t kSubstitution[8][4][16] = {
    {{14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7},
     {0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8},
     {4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0},
     {15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13}},
    {{15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10},
     {3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5},
     {0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15},
     {13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9}},
    {{10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8},
     {13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1},
     {13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7},
     {1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12}},
    {{7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15},
     {13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9},
     {10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4},
     {3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14}},
    {{2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9},
     {14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6},
     {4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14},
     {11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3}},
    {{12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11},
     {10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8},
     {9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6},
     {4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13}},
    {{4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1},
     {13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6},
     {1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2},
     {6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12}},
    {{13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7},
     {1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2},
     {7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8},
     {2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11}}};

// Every bit held as one byte, as the tables read most naturally.
using Bits64 = std::array<uint8_t, 64>;
using RoundKeys = std::array<std::array<uint8_t, 48>, 16>;

Bits64 BytesToBits(const unsigned char* bytes) {
    Bits64 bits;
    // Bit 10, for example, is taken from byte 1 with a shift of 5.
    for (int i = 0; i < 64; ++i) bits[i] = (bytes[i / 8] >> (7 - i % 8)) & 1;
    return bits;
}

void BitsToBytes(const Bits64& bits, unsigned char* bytes) {
    for (int i = 0; i < 8; ++i) {
        unsigned char byte = 0;
        for (int j = 0; j < 8; ++j) byte = static_cast<unsigned char>(byte << 1 | bits[8 * i + j]);
        bytes[i] = byte;
    }
}

// The table's length sets the result's length, so the same template narrows (64 to 56 bits),
// widens (32 to 48) or only reorders. Table entries must lie within 1 to M.
template <size_t N, size_t M>
std::array<uint8_t, N> Permute(const uint8_t (&table)[N], const std::array<uint8_t, M>& source) {
    std::array<uint8_t, N> result;
    for (size_t i = 0; i < N; ++i) result[i] = source[table[i] - 1];
    return result;
}

void RotateHalfLeft(uint8_t* half, int count) {
    for (int n = 0; n < count; ++n) {
        const uint8_t first = half[0];
        // The ranges overlap, hence memmove; the first bit is saved beforehand because this
        // overwrites it.
        std::memmove(half, half + 1, 27);
        half[27] = first;
    }
}

RoundKeys ScheduleKeys(const DesKey& key) {
    // The table leaves out positions 8, 16 and so on to 64, the parity bits; entries 0 to 27 of
    // the result form one half and 28 to 55 the other.
    std::array<uint8_t, 56> halves = Permute(kPermutedChoice1, BytesToBits(key.data()));
    RoundKeys keys;
    for (int round = 0; round < 16; ++round) {
        // The rotations accumulate over the rounds: the third round key is picked from halves
        // turned by 1 + 1 + 2 = 4 places. The halves turn separately, so no bit crosses between
        // them here.
        RotateHalfLeft(halves.data(), kLeftShifts[round]);
        RotateHalfLeft(halves.data() + 28, kLeftShifts[round]);
        keys[round] = Permute(kPermutedChoice2, halves);
    }
    return keys;
}

std::array<uint8_t, 32> Feistel(const std::array<uint8_t, 32>& right, const std::array<uint8_t, 48>& roundKey) {
    // Each group of four bits gains its two neighbouring bits, wrapping round at the ends, which
    // gives the eight boxes six bits each.
    std::array<uint8_t, 48> expanded = Permute(kExpansion, right);
    for (int i = 0; i < 48; ++i) expanded[i] ^= roundKey[i];
    std::array<uint8_t, 32> substituted;
    for (int box = 0; box < 8; ++box) {
        const uint8_t* six = &expanded[6 * box];
        // The outer two bits choose the row and the inner four the column: 011011 gives row 1,
        // column 13, where the first box holds 5, written out as 0101.
        const int row = six[0] << 1 | six[5];
        const int column = six[1] << 3 | six[2] << 2 | six[3] << 1 | six[4];
        const uint8_t value = kSubstitution[box][row][column];
        for (int bit = 0; bit < 4; ++bit) substituted[4 * box + bit] = (value >> (3 - bit)) & 1;
    }
    return Permute(kPermutation, substituted);
}

void EncryptBlock(const RoundKeys& keys, const unsigned char* input, unsigned char* output) {
    const Bits64 permuted = Permute(kInitialPermutation, BytesToBits(input));
    std::array<uint8_t, 32> left;
    std::array<uint8_t, 32> right;
    std::memcpy(left.data(), permuted.data(), 32);
    std::memcpy(right.data(), permuted.data() + 32, 32);
    for (int round = 0; round < 16; ++round) {
        const std::array<uint8_t, 32> mixed = Feistel(right, keys[round]);
        for (int i = 0; i < 32; ++i) left[i] ^= mixed[i];
        // The half just mixed becomes the right one, the input of the next round's Feistel call;
        // the old right half moves left unchanged.
        std::swap(left, right);
    }
    Bits64 preOutput;  // R16 L16
    // The loop swaps after the last round too, so the right half goes first here to undo that
    // swap. Decrypting with the round keys reversed depends on this order.
    std::memcpy(preOutput.data(), right.data(), 32);
    std::memcpy(preOutput.data() + 32, left.data(), 32);
    BitsToBytes(Permute(kFinalPermutation, preOutput), output);
}
}  // namespace

// Each input block is copied before its output is written, so input and output may be the same
// buffer if it holds the padded length.
int DES_Encrypt(const DesKey& key, const unsigned char* input, unsigned char* output, uint16_t length) {
    if (length == 0) return 0;
    // NOTE: the round keys are this call's own, so any thread may encrypt.
    const RoundKeys keys = ScheduleKeys(key);
    int written = 0;
    // The offset is wider than the length on purpose: a 16-bit one would wrap from 65528 to 0 and
    // loop forever on a length of 65535.
    for (size_t offset = 0; offset < length; offset += 8) {
        unsigned char block[8] = {};
        // A length of 13 takes 8 bytes, then 5 followed by three zeros, and returns 16.
        const size_t take = length - offset < 8 ? length - offset : 8;
        std::memcpy(block, input + offset, take);
        EncryptBlock(keys, block, output + offset);
        written += 8;
    }
    return written;
}
