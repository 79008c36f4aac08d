/*
 * Checks SHA1 against known digests, compared in the lower-case hex text its callers use. The same
 * messages go in whole and in pieces, because the digest must not depend on how Input calls split
 * them. The remaining tests cover the order of calls: Result may be repeated, but Input after
 * Result spoils the object until Reset.
 */
#include "common/SHA1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

namespace {
// The callers' text form: "%08X" per word, H0 first, then lower-cased.
std::string CallerText(const SHA1Words& words) {
    // Five words of eight digits and the closing zero: 5 * 8 + 1 = 41.
    char text[41];
    std::snprintf(text, sizeof text, "%08X%08X%08X%08X%08X", words[0], words[1], words[2], words[3], words[4]);
    std::string result = text;
    // The lambda takes unsigned char because tolower is undefined for negative values other than
    // EOF.
    std::transform(result.begin(), result.end(), result.begin(), [](unsigned char c) { return std::tolower(c); });
    return result;
}

const unsigned char* Bytes(const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); }

// The last piece is whatever remains: 119 bytes in pieces of 65 go in as 65 and 54. An empty
// message makes no Input call at all, so its digest comes from a freshly made object.
std::string DigestInPieces(const std::string& message, size_t pieceLength) {
    SHA1 sha;
    for (size_t offset = 0; offset < message.size(); offset += pieceLength) {
        const size_t take = std::min(pieceLength, message.size() - offset);
        sha.Input(Bytes(message) + offset, static_cast<unsigned>(take));
    }
    SHA1Words words;
    EXPECT_TRUE(sha.Result(words));
    return CallerText(words);
}

struct DigestCase {
    std::string message;
    const char* digest;
};

// FIPS 180-1's examples, and lengths either side of the padding boundaries.
const DigestCase kCases[] = {
    {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
    {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    {std::string(55, 'a'), "c1c8bbdc22796e28c0e15163d20899b65621d65a"},
    {std::string(56, 'a'), "c2db330f6083854c99d4b5bfb6e8f29f201be699"},
    {std::string(63, 'a'), "03f09f5b158a7a8cdad920bddc29b81c18a551f5"},
    {std::string(64, 'a'), "0098ba824b5c16427bd7a1122a5a442a25ec644d"},
    {std::string(65, 'a'), "11655326c708d70319be2610e8a57d9a5b959d3b"},
    {std::string(119, 'a'), "ee971065aaa017e0632a8ca6c77bb3bf8b1dfc56"},
    {std::string(1000, 'a'), "291e9a6c66994949b57ba5e650361e98fc36b1ba"},
};
}  // namespace

// Padding adds one byte and an eight-byte length, so 55 bytes just fill a 64-byte block (55 + 1 +
// 8) and 56 need a second one. The lengths 63, 64 and 65 do the same around the block edge itself.
TEST(SHA1, OneInputGivesThePublishedDigestsInTheCallersTextForm) {
    for (const DigestCase& c : kCases) {
        SHA1 sha;
        sha.Input(Bytes(c.message), static_cast<unsigned>(c.message.size()));
        SHA1Words words;
        ASSERT_TRUE(sha.Result(words));
        EXPECT_EQ(CallerText(words), c.digest) << c.message.size() << " bytes";
    }
}

// Pieces of 63 and 65 keep shifting the block edge within the piece, while 64 meets it exactly and
// 1 fills the block byte by byte.
TEST(SHA1, InputsOf1_63_64And65BytesGiveTheSameDigestAsOneInput) {
    for (const DigestCase& c : kCases)
        for (size_t piece : {1, 63, 64, 65})
            EXPECT_EQ(DigestInPieces(c.message, piece), c.digest) << c.message.size() << " bytes in pieces of " << piece;
}

// The message is 8,000,000 bits long, which no longer fits 16 bits of the length field. In pieces
// of 65 it takes 15384 full ones and a last one of 40.
TEST(SHA1, AMillionLettersAGiveThePublishedDigest) {
    const std::string million(1000000, 'a');
    SHA1 sha;
    sha.Input(Bytes(million), static_cast<unsigned>(million.size()));
    SHA1Words words;
    ASSERT_TRUE(sha.Result(words));
    EXPECT_EQ(CallerText(words), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
    EXPECT_EQ(DigestInPieces(million, 65), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
}

// Padding must be done once: a second round over the finished state would give other words.
TEST(SHA1, ResultTwiceGivesTheSameWordsWithoutFurtherProcessing) {
    SHA1 sha;
    sha.Input(Bytes("abc"), 3);
    SHA1Words first;
    SHA1Words second;
    ASSERT_TRUE(sha.Result(first));
    ASSERT_TRUE(sha.Result(second));
    EXPECT_EQ(first, second);
    EXPECT_EQ(first[0], 0xA9993E36u) << "H0 is the first word";
}

// The failure shows in the return value of Result, not at the Input that caused it, so callers
// have to check it. Reset makes the same object usable again.
TEST(SHA1, InputAfterResultCorruptsUntilReset) {
    SHA1 sha;
    sha.Input(Bytes("abc"), 3);
    SHA1Words words;
    ASSERT_TRUE(sha.Result(words));
    sha.Input(Bytes("d"), 1);
    EXPECT_FALSE(sha.Result(words));
    EXPECT_FALSE(sha.Result(words)) << "stays corrupted";

    sha.Reset();
    sha.Input(Bytes("abc"), 3);
    ASSERT_TRUE(sha.Result(words));
    EXPECT_EQ(CallerText(words), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

// Code that passes on an empty piece after Result must not spoil the object.
TEST(SHA1, InputOfLengthZeroChangesNothingEvenAfterResult) {
    SHA1 sha;
    sha.Input(Bytes("abc"), 3);
    SHA1Words words;
    ASSERT_TRUE(sha.Result(words));
    sha.Input(Bytes("x"), 0);
    EXPECT_TRUE(sha.Result(words));
    EXPECT_EQ(CallerText(words), "a9993e364706816aba3e25717850c26c9cd0d89d");
}
