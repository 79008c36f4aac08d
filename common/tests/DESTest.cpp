/*
 * Checks DES_Encrypt against known cipher blocks and pins down how it treats input that does not
 * fill a block. Keys, plain texts and results are written as hexadecimal text, converted on the
 * way in and out, and most checks go through EncryptHex, which also verifies the returned length
 * and the end of the output. The remaining tests cover key parity, independent blocks with zero
 * padding, and empty input.
 */
#include "common/DES.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {
std::vector<unsigned char> FromHex(const std::string& hex) {
    std::vector<unsigned char> bytes;
    // Two digits make one byte; the bound i + 1 drops a single digit left at the end.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

std::string ToHex(const unsigned char* bytes, size_t length) {
    std::string text;
    char digits[3];
    for (size_t i = 0; i < length; ++i) {
        std::snprintf(digits, sizeof digits, "%02X", bytes[i]);
        text += digits;
    }
    return text;
}

DesKey KeyFromHex(const std::string& hex) {
    DesKey key{};
    const std::vector<unsigned char> bytes = FromHex(hex);
    // Hex for fewer bytes than the key holds leaves the rest zero; more would be written past the
    // key's end.
    std::copy(bytes.begin(), bytes.end(), key.begin());
    return key;
}

std::string EncryptHex(const DesKey& key, const std::vector<unsigned char>& plain) {
    // The size is rounded up to whole blocks, plus 8 guard bytes of 0xEE. For 9 bytes of input
    // this gives 16 + 8 = 24, of which DES_Encrypt may fill only the first 16.
    std::vector<unsigned char> cipher((plain.size() + 7) / 8 * 8 + 8, 0xEE);
    const int written = DES_Encrypt(key, plain.data(), cipher.data(), static_cast<uint16_t>(plain.size()));
    EXPECT_EQ(static_cast<size_t>(written), (plain.size() + 7) / 8 * 8);
    EXPECT_EQ(cipher[static_cast<size_t>(written)], 0xEE) << "nothing is written past the last block";
    return ToHex(cipher.data(), static_cast<size_t>(written));
}

struct VectorCase {
    const char* key;
    const char* plain;
    const char* cipher;
};

// The classic worked example and known-answer tests of the DES validation set.
const VectorCase kVectors[] = {
    {"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
    {"0E329232EA6D0D73", "8787878787878787", "0000000000000000"},
    {"0101010101010101", "8000000000000000", "95F8A5E5DD31D900"},
    {"0101010101010101", "0000000000000001", "166B40B44ABA4BD6"},
    {"8001010101010101", "0000000000000000", "95A8D72813DAA94D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "690F5B0D9A26939B"},
};
}  // namespace

TEST(DES, OneBlockGivesThePublishedCipherBlocks) {
    for (const VectorCase& v : kVectors)
        EXPECT_EQ(EncryptHex(KeyFromHex(v.key), FromHex(v.plain)), v.cipher) << "key " << v.key;
}

TEST(DES, TheParityBitOfEachKeyByteIsIgnored) {
    // 133457799BBCDFF1 with the low bit of every byte flipped.
    EXPECT_EQ(EncryptHex(KeyFromHex("123556789ABDDEF0"), FromHex("0123456789ABCDEF")), "85E813540F0AB405");
}

TEST(DES, BlocksAreEncryptedOneByOneAndTheLastIsZeroPadded) {
    const DesKey key = KeyFromHex("133457799BBCDFF1");
    // Exactly 9 bytes of input: only they may be read.
    const std::vector<unsigned char> nine = FromHex("0123456789ABCDEF41");
    // The second block's cipher equals that of 41 with seven zeros encrypted alone, so no block
    // depends on the one before it. AccountNameCipherTest relies on the same property when it
    // joins single blocks.
    EXPECT_EQ(EncryptHex(key, nine),
              std::string("85E813540F0AB405") + EncryptHex(key, FromHex("4100000000000000")));
}

TEST(DES, LengthZeroWritesNothing) {
    unsigned char output[8] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    // A null input is allowed here because length 0 means that nothing is read.
    EXPECT_EQ(DES_Encrypt(KeyFromHex("133457799BBCDFF1"), nullptr, output, 0), 0);
    EXPECT_EQ(output[0], 0xEE);
}
