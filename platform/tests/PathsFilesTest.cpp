/*
 * Checks how program paths with backslashes and any letter case find real files under the install
 * folder, and what the file calls do with them. Each test works in its own install folder and
 * compares the library's answer with the file system. The last part covers files in use and mapped
 * files.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/TestSupport.h"

using namespace platform;
namespace fs = std::filesystem;

TEST(Paths, BackslashPathsResolveUnderTheInstallFolderIgnoringCase) {
    ScopedInstallFolder folder;
    fs::create_directories(folder.Path() / "TIK");
    ASSERT_TRUE(WriteWholeFile("TIK\\x.TIK", "abc"));
    EXPECT_TRUE(fs::exists(folder.Path() / "TIK" / "x.TIK"));
    // The answer carries the spelling on disk, not the one asked for.
    EXPECT_EQ(ResolvePath("tik\\X.tik"), folder.Path() / "TIK" / "x.TIK");
    EXPECT_EQ(*ReadWholeFile("tik/x.tik"), "abc");
}

TEST(Paths, MissingNamesKeepTheSpellingGiven) {
    ScopedInstallFolder folder;
    ASSERT_TRUE(CreateFolders("Data\\Day\\SHFE"));
    EXPECT_TRUE(fs::is_directory(folder.Path() / "Data" / "Day" / "SHFE"));
    EXPECT_TRUE(FolderExists("data\\DAY\\shfe"));
}

TEST(Paths, AbsolutePathsInsideTheInstallFolderAreMatchedToo) {
    ScopedInstallFolder folder;
    CreateFolders("CODE");
    WriteWholeFile("CODE\\CODEBOOK.DAT", "x");
    // The install folder's text ends with its separator, so the rest is joined on directly.
    std::string text = InstallFolder() + "code\\codebook.dat";
    EXPECT_EQ(ResolvePath(text), folder.Path() / "CODE" / "CODEBOOK.DAT");
}

TEST(Files, AppendSizeRenameAndRemove) {
    ScopedInstallFolder folder;
    // A missing file has size -1, which sets it apart from an empty one.
    EXPECT_EQ(FileSize("a.bin"), -1);
    EXPECT_FALSE(ReadWholeFile("a.bin").has_value());
    ASSERT_TRUE(AppendToFile("a.bin", "12"));
    ASSERT_TRUE(AppendToFile("a.bin", "345"));
    // Two bytes and then three.
    EXPECT_EQ(FileSize("A.BIN"), 5);
    ASSERT_TRUE(RenameFile("a.bin", "b.bin"));
    EXPECT_FALSE(FileExists("a.bin"));
    EXPECT_TRUE(RemoveFile("b.bin"));
    EXPECT_FALSE(FileExists("b.bin"));
    EXPECT_FALSE(RemoveFile("b.bin"));
}

TEST(Files, AFileInUseIsNeitherRemovedNorReplaced) {
    ScopedInstallFolder folder;
    WriteWholeFile("keep.dat", "1");
    WriteWholeFile("drop.dat", "2");
    // The hook decides by name: keep.dat counts as in use, drop.dat does not. It must be cleared
    // before the last removal can succeed.
    SetFileInUseForTests([](const std::string& p) { return p.find("keep") != std::string::npos; });
    EXPECT_FALSE(RemoveFile("keep.dat"));
    EXPECT_FALSE(WriteWholeFile("keep.dat", "3"));
    EXPECT_EQ(*ReadWholeFile("keep.dat"), "1");
    EXPECT_TRUE(RemoveFile("drop.dat"));
    SetFileInUseForTests(nullptr);
    EXPECT_TRUE(FileExists("keep.dat"));
    EXPECT_TRUE(RemoveFile("keep.dat"));
}

TEST(Files, MappedFileSeesTheBytesAndEmptyFilesMapToNothing) {
    ScopedInstallFolder folder;
    // The length is given because the third byte is zero and would end the text after two.
    WriteWholeFile("m.bin", std::string("\x01\x02\x00\x04", 4));
    MappedFile mapped("M.BIN");
    ASSERT_TRUE(mapped.IsOpen());
    ASSERT_EQ(mapped.Size(), 4u);
    EXPECT_EQ(mapped.Data()[3], 4);
    WriteWholeFile("empty.bin", "");
    EXPECT_FALSE(MappedFile("empty.bin").IsOpen());
    EXPECT_FALSE(MappedFile("missing.bin").IsOpen());
    MappedFile moved = std::move(mapped);
    EXPECT_TRUE(moved.IsOpen());
    // The move hands the mapping over, so the source no longer holds it.
    EXPECT_FALSE(mapped.IsOpen());
}
