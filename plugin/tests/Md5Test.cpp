/*
 * Checks the MD5 helpers against known digests and the bounded formatter against its buffer size.
 */
#include <gtest/gtest.h>

#include <string>

#include "plugin/vq/Md5.h"

namespace {

TEST(PluginMd5, GivesLowerCaseHexOfTheKnownVectorsAtEveryPaddingBoundary) {
    // The lengths sit around the 64-byte block: 55 bytes plus the 0x80 byte and the 8-byte length
    // fill one block, while 56 needs a second.
    struct Case {
        std::string input;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
        {std::string(129, 'a'), "b325dc1c6f5e7a2b7cf465b9feab7948"},
    };
    for (const Case& c : cases) EXPECT_EQ(vq::Md5Hex(c.input.c_str()), c.digest) << c.input.size();
}

TEST(PluginMd5, StopsAtAnEmbeddedNul) {
    const char text[] = "abc\0def";
    EXPECT_EQ(vq::Md5Hex(text), "900150983cd24fb0d6963f7d28e17f72");
    // Given the length 7, the other function hashes past the NUL.
    EXPECT_NE(vq::Md5HexOf(text, sizeof text - 1), vq::Md5Hex(text));
}

TEST(PluginMd5, BoundedFormatterNeverWritesPastItsBuffer) {
    char buffer[vq::kBoundedBufferSize];
    EXPECT_EQ(vq::FormatBounded(buffer, "%04d%02d", 2019, 10), 6);
    EXPECT_STREQ(buffer, "201910");
    std::string longer(150, 'x');
    // Text that does not fit gives -1 but is still cut and terminated.
    EXPECT_EQ(vq::FormatBounded(buffer, "%s", longer.c_str()), -1);
    EXPECT_EQ(std::string(buffer).size(), vq::kBoundedBufferSize - 1);
}

}  // namespace
