/*
 * Checks the action trail kept in Log\pacelog.txt, the trimmed ini reads and the conversion of
 * bytes to hex text. The trail tests write through WritePaceLog and read the file back one
 * fixed-size, zero-padded slot at a time. The trail is cleared before each of them, because slot
 * numbers depend on what was written earlier.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/AppServices.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/TestSupport.h"

namespace {

// Every test gets a fresh install folder with a Log folder and an empty trail.
class PaceLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::CreateFolders("Log");
        ClearPaceTrailForTests();
    }
    std::string Slot(int index) const {
        const std::string file = platform::ReadWholeFile("Log\\pacelog.txt").value_or("");
        // A missing file reads as empty text, for which slot 0 is "" and a later index makes
        // substr throw.
        return file.substr(index * kPaceSlotBytes, kPaceSlotBytes);
    }
    static std::string Padded(std::string text) {
        text.resize(kPaceSlotBytes, '\0');
        return text;
    }
    platform::ScopedInstallFolder folder;
};

}  // namespace

TEST_F(PaceLogTest, EleventhActionPushesTheFirstOutAndTheFileStaysEightHundredBytes) {
    for (int i = 1; i <= 11; ++i) ASSERT_EQ(WritePaceLog("action" + std::to_string(i)), 1);
    // Ten slots of 80 bytes make 800.
    EXPECT_EQ(platform::FileSize("Log\\pacelog.txt"), 800);
    // The number is the slot's position, not a running count: action2 moves to the front and
    // becomes 1.
    EXPECT_EQ(Slot(0), Padded("1 action2\r\n"));
    EXPECT_EQ(Slot(9), Padded("10 action11\r\n"));
}

TEST_F(PaceLogTest, EmptyTextChangesNeitherTrailNorFile) {
    WritePaceLog("first");
    const std::string before = platform::ReadWholeFile("Log\\pacelog.txt").value();
    EXPECT_EQ(WritePaceLog(""), 0);
    EXPECT_EQ(platform::ReadWholeFile("Log\\pacelog.txt").value(), before);
    WritePaceLog("second");
    EXPECT_EQ(Slot(1), Padded("2 second\r\n"));
}

TEST_F(PaceLogTest, LongTextIsCutToItsSlotAndLeavesTheNextSlotIntact) {
    WritePaceLog(std::string(100, 'x'));
    WritePaceLog("next");
    // The cut takes the line end too, as the number and its space already use two bytes.
    EXPECT_EQ(Slot(0), ("1 " + std::string(100, 'x')).substr(0, kPaceSlotBytes));
    EXPECT_EQ(Slot(1), Padded("2 next\r\n"));
}

TEST_F(PaceLogTest, EmptySlotsAreZeroBytes) {
    WritePaceLog("only");
    EXPECT_EQ(Slot(5), std::string(kPaceSlotBytes, '\0'));
}

TEST(ReadProfileTextTest, TrimsTheValueAndReportsMissingKeys) {
    platform::ScopedInstallFolder folder;
    platform::WriteWholeFile("t.ini", "[s]\nkey=  some value \t\nempty=\n");
    std::string value = "stale";
    EXPECT_TRUE(ReadProfileText("s", "key", value, "t.ini"));
    EXPECT_EQ(value, "some value");
    EXPECT_FALSE(ReadProfileText("s", "missing", value, "t.ini"));
    // A failed read also clears the value left by the one before.
    EXPECT_EQ(value, "");
    EXPECT_FALSE(ReadProfileText("s", "empty", value, "t.ini"));
}

TEST(BytesToHexTest, WritesTwoUpperCaseDigitsPerByteAndEndsTheText) {
    const uint8_t bytes[] = {0x00, 0x0F, 0xA5, 0xFF};
    char output[16];
    BytesToHex(bytes, 4, output);
    EXPECT_STREQ(output, "000FA5FF");
    // The buffer still holds the eight digits, so an empty result shows that the end mark is
    // written even for no bytes.
    BytesToHex(bytes, 0, output);
    EXPECT_STREQ(output, "");
    BytesToHex(bytes, -3, output);
    EXPECT_STREQ(output, "");
}
