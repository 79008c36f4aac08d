/*
 * Checks the two caches that keep a panel from reading its file anew on each call: CPanelPicture
 * for a bitmap and CPanelFile for raw bytes. Both go by the file's time and size, so the tests
 * rewrite a file, put its old time back and expect the old content.
 */
#include "webpanels/PanelPicture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/TestSupport.h"

using platform::ui::Bitmap;

namespace {

constexpr const char* kPath = "IMAGE\\tab.bmp";

// The assertions return from this helper only; the calling test runs on after a failure.
void WritePicture(int width, int height) {
    ASSERT_TRUE(platform::CreateFolders("IMAGE"));
    ASSERT_TRUE(Bitmap(width, height).SaveFile(kPath));
}

TEST(PanelPictureTest, ThePictureIsReadAgainOnlyWhenItsFileChanges) {
    platform::ScopedInstallFolder install;
    CPanelPicture picture(kPath);
    EXPECT_EQ(picture.Get(), nullptr) << "no file yet";

    WritePicture(8, 4);
    ASSERT_NE(picture.Get(), nullptr) << "a file that appears is read";
    EXPECT_EQ(picture.Get()->Width(), 8);

    // Other bytes of the same size under the old time: the file counts as
    // unchanged, so the picture is not read again.
    const std::filesystem::path file = platform::ResolvePath(kPath);
    // Taken before the write, which moves the time, and put back after it. The new bytes are no
    // bitmap, so width 8 can only come from the picture already held.
    const auto stamp = std::filesystem::last_write_time(file);
    const int64_t size = platform::FileSize(kPath);
    ASSERT_TRUE(platform::WriteWholeFile(kPath, std::string(static_cast<size_t>(size), 'x')));
    std::filesystem::last_write_time(file, stamp);
    ASSERT_NE(picture.Get(), nullptr);
    EXPECT_EQ(picture.Get()->Width(), 8);

    WritePicture(16, 4);
    ASSERT_NE(picture.Get(), nullptr);
    EXPECT_EQ(picture.Get()->Width(), 16) << "a changed file is read again";

    ASSERT_TRUE(platform::RemoveFile(kPath));
    EXPECT_EQ(picture.Get(), nullptr) << "a removed file leaves no picture";
}

TEST(PanelPictureTest, AFileIsReadAgainWhenItChangesOrAnotherIsAskedFor) {
    platform::ScopedInstallFolder install;
    CPanelFile file;
    EXPECT_FALSE(file.Read("a.dat"));
    ASSERT_TRUE(platform::WriteWholeFile("a.dat", "first"));
    ASSERT_TRUE(platform::WriteWholeFile("b.dat", "other"));
    EXPECT_EQ(file.Read("a.dat"), "first");
    // Both files are five bytes long and written one right after the other, so time and size may
    // agree; the name has to count too.
    EXPECT_EQ(file.Read("b.dat"), "other") << "another file";
    EXPECT_EQ(file.Read("a.dat"), "first");

    const std::filesystem::path path = platform::ResolvePath("a.dat");
    const auto stamp = std::filesystem::last_write_time(path);
    ASSERT_TRUE(platform::WriteWholeFile("a.dat", "FIRST"));
    std::filesystem::last_write_time(path, stamp);
    EXPECT_EQ(file.Read("a.dat"), "first") << "unchanged by time and size: not read again";
    // Fourteen bytes instead of five, so the size gives the change away even if the clock has not
    // moved on.
    ASSERT_TRUE(platform::WriteWholeFile("a.dat", "second, longer"));
    EXPECT_EQ(file.Read("a.dat"), "second, longer");
}

}  // namespace
