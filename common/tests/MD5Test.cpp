/*
 * Checks CMD5 against published digests and pins down the order of calls it accepts. A message is
 * fed by one or more AddData calls and closed by FinalDigest, which also makes the object ready
 * for the next message. The same table of cases runs once with whole messages and once cut into
 * pieces, since the result must not depend on how the data is split. The last test covers the
 * calls that throw.
 */
#include "common/MD5.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace {
// Lower-case digits, because the results are compared as text with the lower-case digests in the
// table.
std::string Hex(const MessageDigestBytes& digest) {
    std::string text;
    char digits[3];
    for (uint8_t byte : digest) {
        std::snprintf(digits, sizeof digits, "%02x", byte);
        text += digits;
    }
    return text;
}

const unsigned char* Bytes(const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); }

std::string DigestWhole(const std::string& message) {
    CMD5 md5;
    md5.AddData(Bytes(message), static_cast<int>(message.size()));
    MessageDigestBytes digest;
    md5.FinalDigest(digest);
    return Hex(digest);
}

std::string DigestInPieces(const std::string& message, size_t pieceLength) {
    CMD5 md5;
    // The feed of length 0 is needed for the empty message: the loop below does not run for it,
    // and FinalDigest throws when AddData was never called.
    md5.AddData(Bytes(message), 0);
    for (size_t offset = 0; offset < message.size(); offset += pieceLength) {
        // The last piece may be shorter; 120 bytes in pieces of 63 are fed as 63 and 57.
        const size_t take = std::min(pieceLength, message.size() - offset);
        md5.AddData(Bytes(message) + offset, static_cast<int>(take));
    }
    MessageDigestBytes digest;
    md5.FinalDigest(digest);
    return Hex(digest);
}

struct DigestCase {
    std::string message;
    const char* digest;
};

// RFC 1321's test suite, and lengths either side of the padding boundaries.
const DigestCase kCases[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
    {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
    {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
    {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
    {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
    {std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
    {std::string(120, 'a'), "5f61c0ccad4cac44c75ff505e1f1e537"},
    {std::string(1000, 'a'), "cabe45dcc9ae5b66ba86600cca6b8ba8"},
};
}  // namespace

// Padding adds one byte and an 8-byte length and fills up to 64-byte blocks. 55 bytes just fit, 55
// + 1 + 8 = 64, while 56 need a second block; 120 bytes come to 129 and need a third.
TEST(MD5, OneFeedGivesThePublishedDigests) {
    for (const DigestCase& c : kCases) EXPECT_EQ(DigestWhole(c.message), c.digest) << c.message.size() << " bytes";
}

TEST(MD5, FeedsOf1_63_64And65BytesGiveTheSameDigestAsOneFeed) {
    for (const DigestCase& c : kCases)
        for (size_t piece : {1, 63, 64, 65})
            EXPECT_EQ(DigestInPieces(c.message, piece), c.digest) << c.message.size() << " bytes in pieces of " << piece;
}

TEST(MD5, AddDataOfLengthZeroCountsAsTheEmptyMessage) {
    CMD5 md5;
    md5.Init();
    // A null pointer is accepted with length 0, and the call still counts as data added, so
    // FinalDigest does not throw.
    md5.AddData(nullptr, 0);
    MessageDigestBytes digest;
    md5.FinalDigest(digest);
    EXPECT_EQ(Hex(digest), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(MD5, FinalDigestStartsANewMessage) {
    CMD5 md5;
    MessageDigestBytes digest;
    md5.AddData(Bytes("abc"), 3);
    md5.FinalDigest(digest);
    // No Init is called between the messages. Had anything of "abc" remained, the digest would
    // differ from the one for "message digest" alone.
    md5.AddData(Bytes("message digest"), 14);
    md5.FinalDigest(digest);
    EXPECT_EQ(Hex(digest), "f96b697d7cb7938d525a2f31aaf161d0");
}

TEST(MD5, MisuseThrowsTheDigestErrors) {
    CMD5 md5;
    MessageDigestBytes digest;
    // A try block is used instead of EXPECT_THROW so that the message text can be compared as
    // well; ADD_FAILURE is reached only when nothing is thrown.
    try {
        md5.FinalDigest(digest);
        ADD_FAILURE() << "a final digest without data must throw";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "FileDigest ERROR: in CMD5::FinalDigest(), No data Added before call!");
    }

    md5.AddData(Bytes("abc"), 3);
    md5.FinalDigest(digest);
    // Closing a message also clears the record that data was added, so a second call fails just as
    // on a new object.
    EXPECT_THROW(md5.FinalDigest(digest), std::runtime_error) << "the second final digest has no data";

    try {
        md5.AddData(Bytes("abc"), -1);
        ADD_FAILURE() << "a negative length must throw";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "FileDigest ERROR: in CMD5::AddData(), Data Length should be >= 0!");
    }
}
