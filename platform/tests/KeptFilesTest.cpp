// Whole-file reads through kept descriptors: every read sees the file as it
// is now, whatever happened to it since the last one, and a file read again
// and again holds one descriptor.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/KeptFiles.h"
#include "platform/Paths.h"
#include "platform/RandomAccessFile.h"
#include "platform/TestSupport.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// A failed read gives a marker that none of the tests write to a file, so a missing file cannot be
// mistaken for an empty one.
std::string Read(std::string_view path) {
    FileBytes bytes;
    if (!ReadKeptFile(path, bytes)) return "<none>";
    return std::string(bytes.begin(), bytes.end());
}

// The descriptors of this process open on `file`.
int DescriptorsOn(const fs::path& file) {
    int count = 0;
    std::error_code ec;
    // Each entry in this folder is a link from a descriptor to the file it is open on. A link that
    // cannot be read gives an empty path and does not count.
    for (const auto& entry : fs::directory_iterator("/proc/self/fd", ec)) {
        std::error_code linkError;
        if (fs::read_symlink(entry.path(), linkError) == file) ++count;
    }
    return count;
}

// Writes from offset 0 into the existing file without shortening it, so a longer old content would
// keep its tail. A kept descriptor still points at this same file and must show the new bytes.
void Overwrite(const fs::path& file, const std::string& bytes) {
    RandomAccessFile open(file.string(), RandomAccessFile::Mode::ExistingOnly);
    ASSERT_TRUE(open.WriteAt(0, bytes.data(), bytes.size()));
}

}  // namespace

TEST(KeptFiles, EachReadSeesTheFileAsItIsNow) {
    ScopedInstallFolder folder;
    const fs::path file = folder.Path() / "MIN" / "AU.MIN";
    struct Case {
        const char* change;
        std::function<void()> apply;
        std::string expected;
    };
    // The cases run in order, each on what the last one left: 123 grows to 123456, is overwritten
    // by the equally long abcdef and cut to ab. Moving or adding a case changes what the later
    // ones expect. Some changes go through the library and others straight to the file system,
    // where the library is not told of them.
    const std::vector<Case> cases = {
        {"appended to", [&] { AppendToFile("MIN\\AU.MIN", "456"); }, "123456"},
        {"rewritten in place", [&] { Overwrite(file, "abcdef"); }, "abcdef"},
        {"truncated",
         [&] {
             RandomAccessFile open(file.string(), RandomAccessFile::Mode::ExistingOnly);
             open.Truncate(2);
         },
         "ab"},
        {"replaced by a renamed file", [&] { WriteWholeFile("MIN\\AU.MIN", "new one"); }, "new one"},
        {"renamed to another spelling", [&] { fs::rename(file, folder.Path() / "MIN" / "au.min"); }, "new one"},
        {"deleted", [&] { fs::remove(folder.Path() / "MIN" / "au.min"); }, "<none>"},
        {"written again after the delete", [&] { WriteWholeFile("MIN\\AU.MIN", "back"); }, "back"},
        {"deleted through the program", [&] { RemoveFile("MIN\\AU.MIN"); }, "<none>"},
    };
    ASSERT_TRUE(CreateFolders("MIN"));
    ASSERT_TRUE(WriteWholeFile("MIN\\AU.MIN", "123"));
    // The first read comes before any change, so the cases start with a file that has been read
    // once already.
    ASSERT_EQ(Read("MIN\\AU.MIN"), "123");
    for (const Case& c : cases) {
        c.apply();
        EXPECT_EQ(Read("MIN\\AU.MIN"), c.expected) << c.change;
    }
}

TEST(KeptFiles, AFileReadAgainAndAgainHoldsOneDescriptor) {
    ScopedInstallFolder folder;
    ASSERT_TRUE(WriteWholeFile("a.tik", "ticks"));
    const fs::path file = ResolvePath("a.tik");
    // Kept files are counted for the whole process, and earlier tests may have left some, so the
    // check is relative to this count.
    const size_t keptBefore = KeptFileCount();
    for (int i = 0; i < 20; ++i) ASSERT_EQ(Read("a.tik"), "ticks");
    EXPECT_EQ(DescriptorsOn(file), 1);
    // At the limit another file must push one out, so the count then stays where it is.
    EXPECT_EQ(KeptFileCount(), std::min(keptBefore + 1, kKeptFileLimit));
    RemoveFile("a.tik");
    EXPECT_EQ(DescriptorsOn(file), 0) << "a deleted file is let go";
}

TEST(KeptFiles, ManyFilesKeepAtMostTheLimitAndEachStillReads) {
    ScopedInstallFolder folder;
    // Ten files more than can be kept, so some must be let go.
    const int files = static_cast<int>(kKeptFileLimit) + 10;
    for (int i = 0; i < files; ++i) ASSERT_TRUE(WriteWholeFile(std::to_string(i) + ".min", std::to_string(i)));
    // The second round comes back to files whose descriptors had to make room. Each file holds its
    // own number, so a descriptor mixed up with another file's would show.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < files; ++i) ASSERT_EQ(Read(std::to_string(i) + ".min"), std::to_string(i));
    EXPECT_LE(KeptFileCount(), kKeptFileLimit);
}

TEST(KeptFiles, TheSameNameInAnotherInstallFolderIsAnotherFile) {
    std::string first;
    {
        // The inner scope ends this install folder before the next begins. The name x.day is the
        // same in both, so a file kept by the bare name would still read "first".
        ScopedInstallFolder folder;
        WriteWholeFile("x.day", "first");
        first = Read("x.day");
    }
    ScopedInstallFolder folder;
    WriteWholeFile("x.day", "second");
    EXPECT_EQ(first, "first");
    EXPECT_EQ(Read("x.day"), "second");
}

TEST(KeptFiles, MissingFilesAndFoldersReadNothing) {
    ScopedInstallFolder folder;
    CreateFolders("DAY");
    EXPECT_EQ(Read("nothing.day"), "<none>");
    // A folder exists under this name but has no bytes to read, so it counts as nothing, and so
    // does an empty name.
    EXPECT_EQ(Read("DAY"), "<none>");
    EXPECT_EQ(Read(""), "<none>");
}
