// The cached pictures' names and their registry in setup.ini [SCREEN].
#include <gtest/gtest.h>

#include "chart/ScreenshotCache.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/TestSupport.h"

namespace {

// A fresh install folder with a TEMP folder of pictures.
class ScreenshotRegistry : public ::testing::Test {
protected:
    std::string Setup() const { return platform::InstallFolder() + "setup.ini"; }
    // The default of -1 keeps a missing key apart from a stored 0.
    int Number(const char* key) const { return platform::ProfileGetInt(Setup(), "SCREEN", key, -1); }
    std::string Slot(int slot) const {
        return platform::ProfileGetString(Setup(), "SCREEN", "Screen" + std::to_string(slot), "");
    }
    void Touch(const std::string& name) {
        platform::CreateFolders(platform::InstallFolder() + "TEMP");
        ASSERT_TRUE(platform::WriteWholeFile(platform::InstallFolder() + "TEMP\\" + name, "x"));
    }
    bool Exists(const std::string& name) const {
        return platform::FileExists(platform::InstallFolder() + "TEMP\\" + name);
    }
    // In an empty registry code Cn lands in slot n, which the tests below rely on when they name a
    // slot.
    void RegisterCodes(int count) {
        for (int i = 1; i <= count; ++i) RegisterScreenshot("C" + std::to_string(i));
    }

    // Each test gets its own folder, so its registry starts empty.
    platform::ScopedInstallFolder folder;
};

}  // namespace

TEST(ScreenshotPath, OnlyTheCyclesWithAPictureHaveAPath) {
    platform::ScopedInstallFolder folder;
    std::string path;
    ASSERT_TRUE(BuildScreenshotPath("AU", 12, path));
    EXPECT_EQ(path, platform::InstallFolder() + "TEMP\\AU_DAY.BMP");
    ASSERT_TRUE(BuildScreenshotPath("AU", 1, path));
    EXPECT_EQ(path, platform::InstallFolder() + "TEMP\\AU_MIN.BMP");
    ASSERT_TRUE(BuildScreenshotPath("AU", 15, path));
    EXPECT_EQ(path, platform::InstallFolder() + "TEMP\\AU_QUARTER.BMP");
    // Cycles on both sides of the accepted ones are refused, along with zero and a negative
    // number.
    for (int cycle : {0, 11, 17, 20, -1}) EXPECT_FALSE(BuildScreenshotPath("AU", cycle, path)) << cycle;
}

TEST(ScreenshotPath, ACodeThatIsNoPlainCodeNamesNoPicture) {
    platform::ScopedInstallFolder folder;
    std::string path;
    // The code becomes part of a file name, so separators, dots and wildcards must be refused, as
    // they could name a file outside TEMP or more than one file. An empty code and one of seven
    // characters are refused too.
    for (const char* code : {"", "..", "..\\AU", "A/B", "AB*", "1234567"})
        EXPECT_FALSE(BuildScreenshotPath(code, 12, path)) << code;
}

TEST_F(ScreenshotRegistry, ANewCodeTakesTheNextSlot) {
    RegisterScreenshot("AU");
    RegisterScreenshot("CU");
    EXPECT_EQ(Number("Num"), 2);
    // The oldest slot stays at 1 while there are free slots, since nothing has been replaced yet.
    EXPECT_EQ(Number("Oldest"), 1);
    EXPECT_EQ(Slot(1), "AU");
    EXPECT_EQ(Slot(2), "CU");
}

TEST_F(ScreenshotRegistry, ACodeAlreadyHeldChangesNothing) {
    RegisterCodes(3);
    // The whole file is compared, so the count, the oldest slot and every entry must stay as they
    // were.
    const std::string before = *platform::ReadWholeFile(Setup());
    RegisterScreenshot("C2");
    EXPECT_EQ(*platform::ReadWholeFile(Setup()), before);
}

TEST_F(ScreenshotRegistry, TheEleventhCodeReusesTheOldestSlotAndDeletesOnlyItsPictures) {
    // Ten codes fill the registry. The next one takes slot 1, the oldest mark moves on to 2 and
    // the count stays at 10.
    RegisterCodes(10);
    Touch("C1_DAY.BMP");
    Touch("C1_MIN30.BMP");
    Touch("C1_notes.txt");
    // C10 begins with C1, so deleting by the bare code as a prefix would take this picture too.
    Touch("C10_DAY.BMP");
    RegisterScreenshot("AU");
    EXPECT_EQ(Slot(1), "AU");
    EXPECT_EQ(Number("Num"), 10);
    EXPECT_EQ(Number("Oldest"), 2);
    EXPECT_FALSE(Exists("C1_DAY.BMP"));
    EXPECT_FALSE(Exists("C1_MIN30.BMP"));
    EXPECT_TRUE(Exists("C1_notes.txt")) << "not a picture this cache wrote";
    EXPECT_TRUE(Exists("C10_DAY.BMP")) << "another code that begins the same way";
}

TEST_F(ScreenshotRegistry, TheOldestSlotRunsRoundFromTenToOne) {
    RegisterCodes(10);
    std::vector<int> oldest;
    for (int i = 0; i < 11; ++i) {
        RegisterScreenshot("N" + std::to_string(i));
        oldest.push_back(Number("Oldest"));
    }
    // The mark is read after each new code: the ninth leaves it at 10, the tenth brings it back to
    // 1 and the eleventh to 2.
    EXPECT_EQ(oldest, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2}));
}

TEST_F(ScreenshotRegistry, ADamagedSlotEntryDeletesNothing) {
    RegisterCodes(10);
    // The entry is no plain code, so no picture may be deleted in its name, though its slot is
    // still taken over by the new code.
    platform::ProfileWriteString(Setup(), "SCREEN", "Screen1", "..");
    Touch(".._DAY.BMP");
    Touch("C2_DAY.BMP");
    RegisterScreenshot("AU");
    EXPECT_EQ(Slot(1), "AU");
    EXPECT_TRUE(Exists(".._DAY.BMP"));
    EXPECT_TRUE(Exists("C2_DAY.BMP"));
}
