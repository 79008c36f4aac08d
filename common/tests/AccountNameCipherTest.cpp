/*
 * Checks that EncryptAccountName turns an account name into hexadecimal text under the link key
 * stored in a profile file. The fixture writes that key into a fresh install folder before each of
 * its tests, so a name is encrypted only after key and folder are in place. The expected text
 * comes from a second path that calls DES_Encrypt directly, one 8-byte block at a time. The last
 * test works without the fixture and looks at the menu file in the source tree instead.
 */
#include "common/AccountNameCipher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/DES.h"
#include "platform/IniFile.h"
#include "platform/TestSupport.h"

namespace {
constexpr const char* kTestKey = "qxlinkey";

// The block must hold exactly 8 bytes: its size is passed on as the length, so a longer one would
// overrun the 8-byte cipher buffer and an empty one would leave it unset.
std::string CipherHex(const std::string& block) {
    DesKey key{};
    std::copy(kTestKey, kTestKey + 8, key.begin());
    unsigned char cipher[8];
    DES_Encrypt(key, reinterpret_cast<const unsigned char*>(block.data()), cipher, static_cast<uint16_t>(block.size()));
    std::string text;
    // Two digits and the terminating zero that snprintf adds for each byte.
    char digits[3];
    for (unsigned char byte : cipher) {
        std::snprintf(digits, sizeof digits, "%02X", byte);
        text += digits;
    }
    return text;
}

// Each test gets its own install folder with the link key set.
class AccountNameCipherTest : public ::testing::Test {
protected:
    void SetUp() override { SetKey(kTestKey); }
    void SetKey(const char* key) { platform::ProfileWriteString(kLinkKeyFile, kLinkKeySection, kLinkKeyName, key); }

    platform::ScopedInstallFolder install_;
};
}  // namespace

TEST_F(AccountNameCipherTest, AnEmptyNameGivesAnEmptyText) {
    platform::Result<std::string> hex = EncryptAccountName("");
    ASSERT_TRUE(hex.ok()) << hex.error();
    EXPECT_EQ(*hex, "");
}

TEST_F(AccountNameCipherTest, EightBytesGiveSixteenDigitsOfTheirCipherBlock) {
    platform::Result<std::string> hex = EncryptAccountName("trader01");
    ASSERT_TRUE(hex.ok()) << hex.error();
    EXPECT_EQ(*hex, CipherHex("trader01"));
    EXPECT_EQ(hex->size(), 16u);
}

TEST_F(AccountNameCipherTest, TheNinthByteBecomesASecondBlockPaddedWithZeros) {
    platform::Result<std::string> hex = EncryptAccountName("trader019");
    ASSERT_TRUE(hex.ok()) << hex.error();
    // The explicit length 8 keeps the seven zeros; built from the literal alone, the string would
    // end after the "9".
    EXPECT_EQ(*hex, CipherHex("trader01") + CipherHex(std::string("9\0\0\0\0\0\0\0", 8)));
}

TEST_F(AccountNameCipherTest, TheTextHoldsOnlyUpperCaseHexadecimalDigits) {
    platform::Result<std::string> hex = EncryptAccountName("黄金用户 gold-user@example");
    ASSERT_TRUE(hex.ok()) << hex.error();
    EXPECT_EQ(hex->find_first_not_of("0123456789ABCDEF"), std::string::npos) << *hex;
}

TEST_F(AccountNameCipherTest, NamesUpTo56BytesAreEncryptedAndLongerOnesRefused) {
    platform::Result<std::string> longest = EncryptAccountName(std::string(56, 'n'));
    ASSERT_TRUE(longest.ok()) << longest.error();
    // 56 bytes are 7 blocks, and each block gives 16 digits: 7 * 16 = 112.
    EXPECT_EQ(longest->size(), 112u);
    EXPECT_FALSE(EncryptAccountName(std::string(57, 'n')).ok());
    EXPECT_FALSE(EncryptAccountName(std::string(200, 'n')).ok());
}

TEST_F(AccountNameCipherTest, TheNameEndsAtItsFirstZeroByte) {
    // The buffer is longer than the 56-byte limit, so this passes only if the limit is applied to
    // the 8 bytes before the first zero and not to the buffer's size.
    std::string buffer(128, '\0');
    buffer.replace(0, 8, "trader01");
    platform::Result<std::string> hex = EncryptAccountName(buffer);
    ASSERT_TRUE(hex.ok()) << hex.error();
    EXPECT_EQ(*hex, CipherHex("trader01"));
}

TEST_F(AccountNameCipherTest, AMissingOrMalformedLinkKeyIsRefused) {
    // Keys of 0, 5 and 9 bytes: a key must have exactly 8, so one that is too long is refused
    // rather than cut.
    for (const char* key : {"", "short", "ninechars"}) {
        SetKey(key);
        EXPECT_FALSE(EncryptAccountName("trader01").ok()) << "key of " << std::string(key).size() << " bytes";
    }
    platform::ProfileWriteString(kLinkKeyFile, kLinkKeySection, kLinkKeyName, std::nullopt);
    EXPECT_FALSE(EncryptAccountName("trader01").ok());
}

TEST(AccountNameCipherSetting, TheShippedMenuFileHoldsTheLinkKeyEntry) {
    // Tests run in their folder, one level below the source root.
    const char* source = std::getenv("DEVA_SOURCE_DIR");
    const std::filesystem::path root = source ? std::filesystem::path(source) : std::filesystem::current_path().parent_path();
    const std::string file = (root / "install" / kLinkKeyFile).string();
    // Only the entry's name is looked for; its value plays no part in the result.
    std::vector<std::string> keys = platform::ProfileGetKeys(file, kLinkKeySection);
    EXPECT_NE(std::find(keys.begin(), keys.end(), kLinkKeyName), keys.end());
}
