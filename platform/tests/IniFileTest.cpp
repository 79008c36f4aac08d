/*
 * Checks reading and writing of ini files, from single values up to whole sections, and then what
 * is left on disk when a write is cut short. The plain cases run in a fresh install folder and
 * often read the raw bytes back, because a rewrite must keep what it did not change. The
 * interrupted cases first save good settings, then make the write fail by a hook, a killed child
 * process or a full memory disk, and expect the old bytes.
 */
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/TestSupport.h"

using namespace platform;

// Each test gets its own install folder so files never leak between cases.
class IniFileTest : public ::testing::Test {
protected:
    ScopedInstallFolder folder;
};

TEST_F(IniFileTest, FileIsCreatedOnFirstWriteAndNamesIgnoreCase) {
    EXPECT_FALSE(FileExists("setup.ini"));
    ASSERT_TRUE(ProfileWriteString("setup.ini", "work", "ts", "2"));
    EXPECT_TRUE(FileExists("SETUP.INI"));
    EXPECT_EQ(ProfileGetString("setup.ini", "WORK", "TS", "x"), "2");
    EXPECT_EQ(ProfileGetInt("setup.ini", "Work", "Ts", 7), 2);
    EXPECT_EQ(ProfileGetInt("setup.ini", "work", "missing", 7), 7);
    // The default is returned with its trailing blanks removed, like a value from a file.
    EXPECT_EQ(ProfileGetString("setup.ini", "nosection", "ts", "def  "), "def");
}

TEST_F(IniFileTest, ValuesAreTrimmedUnquotedAndTruncatedToTheBuffer) {
    // The file mixes CRLF and LF line ends and has blanks around a key and its value; both kinds
    // of line must parse.
    WriteWholeFile("a.ini", "[S]\r\n  key1 =  value one  \r\nkey2=\"quoted \"\nnum=-42abc\nbad=abc\n");
    EXPECT_EQ(ProfileGetString("a.ini", "s", "key1", ""), "value one");
    // Only the quotes go: a blank inside them is part of the value.
    EXPECT_EQ(ProfileGetString("a.ini", "s", "key2", ""), "quoted ");
    // The size of 6 counts the ending zero, which leaves five characters: "value one" becomes
    // "value".
    EXPECT_EQ(ProfileGetString("a.ini", "s", "key1", "", 6), "value");
    EXPECT_EQ(ProfileGetInt("a.ini", "s", "num", 0), -42);
    // The default is for a missing key only. A key whose text has no leading number reads as 0,
    // not 9, just as -42abc above stops at the first letter.
    EXPECT_EQ(ProfileGetInt("a.ini", "s", "bad", 9), 0);
}

TEST_F(IniFileTest, GbkFileIsReadAndRewrittenByteForByte) {
    // Comments, order, GBK values and the other sections survive a write.
    const std::string original = "; 注释\r\n[行情]\r\n名称=黄金\r\nk=1\r\n\r\n[其他]\r\nx=y\r\n";
    WriteWholeFile("g.ini", original);
    EXPECT_EQ(ProfileGetString("g.ini", "行情", "名称", ""), "黄金");
    // Writing the value already there must leave every byte as it was, comment and blank line
    // included.
    ASSERT_TRUE(ProfileWriteString("g.ini", "行情", "k", "1"));
    EXPECT_EQ(*ReadWholeFile("g.ini"), original);
    // A new key goes after the last key of its section, before the blank line that parts it from
    // the next one, and takes the file's CRLF.
    ASSERT_TRUE(ProfileWriteString("g.ini", "行情", "新", "白银"));
    EXPECT_EQ(*ReadWholeFile("g.ini"),
              "; 注释\r\n[行情]\r\n名称=黄金\r\nk=1\r\n新=白银\r\n\r\n[其他]\r\nx=y\r\n");
}

TEST_F(IniFileTest, DeletingKeysAndSections) {
    ProfileWriteString("d.ini", "A", "k1", "1");
    ProfileWriteString("d.ini", "A", "k2", "2");
    ProfileWriteString("d.ini", "B", "k", "3");
    // No value means delete the key, and the names match without regard to case: K1 in a removes
    // k1 in A.
    ProfileWriteString("d.ini", "a", "K1", std::nullopt);
    EXPECT_EQ(ProfileGetKeys("d.ini", "A"), std::vector<std::string>{"k2"});
    ProfileDeleteSection("d.ini", "a");
    EXPECT_EQ(ProfileGetSectionNames("d.ini"), std::vector<std::string>{"B"});
}

TEST_F(IniFileTest, WholeSectionsReadAndReplaced) {
    ProfileWriteSection("s.ini", "LIST", {"1=a", "2=b"});
    EXPECT_EQ(ProfileGetSection("s.ini", "list"), (std::vector<std::string>{"1=a", "2=b"}));
    // The new lines replace the section and are not merged into it, so keys 1 and 2 are gone.
    ProfileWriteSection("s.ini", "LIST", {"3=c"});
    EXPECT_EQ(ProfileGetSection("s.ini", "LIST"), std::vector<std::string>{"3=c"});
}

TEST_F(IniFileTest, RegistryProfileIsAnIniFileNamedAfterTheKey) {
    SetRegistryKey("行情终端");
    AppProfileWriteInt("deva", "180", 1);
    EXPECT_EQ(AppProfileGetInt("deva", "180", 0), 1);
    EXPECT_TRUE(FileExists("Registry\\行情终端.ini"));
    // The key is set outside the fixture's folder and lasts beyond this test, so later tests find
    // "deva" again.
    SetRegistryKey("deva");
}

// A settings file rewritten while the process dies or the disk fills keeps
// the settings it had, and the failure is told with the file's name.
class InterruptedIniWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ProfileWriteString("setup.ini", "work", "StartCode", "AU"));
        ASSERT_TRUE(ProfileWriteString("setup.ini", "work", "ts", "2"));
        // Taken after both writes and before a limit is set: this is the state each failed write
        // must leave behind.
        oldBytes = *ReadWholeFile("setup.ini");
        SetWriteFailureReport([this](const std::string& message) { reports.push_back(message); });
    }
    void TearDown() override {
        // The limit applies to writes by any later test in this process, so it is lifted even when
        // the test has failed.
        SetWriteLimitForTests(nullptr);
        SetWriteFailureReport(nullptr);
    }
    void ExpectOldSettings() {
        EXPECT_EQ(*ReadWholeFile("setup.ini"), oldBytes);
        EXPECT_EQ(ProfileGetString("setup.ini", "work", "StartCode", ""), "AU");
        EXPECT_EQ(ProfileGetInt("setup.ini", "work", "ts", 0), 2);
    }
    ScopedInstallFolder folder;
    std::string oldBytes;
    std::vector<std::string> reports;
};

TEST_F(InterruptedIniWriteTest, AKillHalfWayThroughTheWriteLeavesTheOldFile) {
    // The kill must hit another process, so that this one lives on to look at the file.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Half the new file reaches the disk, then the process is killed.
        SetWriteLimitForTests([](const std::string&, size_t offset, size_t length) -> size_t {
            // The hook is asked before each piece. At offset 0 it lets half the bytes through;
            // when the writer comes back for the rest, the offset is above 0 and the process dies.
            if (offset > 0) ::raise(SIGKILL);
            return length / 2;
        });
        ProfileWriteString("setup.ini", "work", "StartCode", std::string(4000, 'x'));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Had the kill not happened, the child would have ended through _exit and this check would
    // fail.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    ExpectOldSettings();
}

TEST_F(InterruptedIniWriteTest, AFullDiskFailsTheWriteAndKeepsTheOldFile) {
    // Ten bytes fit, then none: a disk that fills in the middle of the file.
    SetWriteLimitForTests([](const std::string&, size_t offset, size_t) -> size_t { return offset == 0 ? 10 : 0; });
    EXPECT_FALSE(ProfileWriteString("setup.ini", "work", "StartCode", "CU"));
    EXPECT_FALSE(ProfileWriteInt("setup.ini", "work", "ts", 3));
    ExpectOldSettings();
    // One report for each of the two failed writes.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NE(reports[0].find("setup.ini"), std::string::npos) << reports[0];
    // No half-written temporary file is left beside it.
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path())) ++files;
    EXPECT_EQ(files, 1u);
    SetWriteLimitForTests(nullptr);
    // The failures leave nothing behind that blocks a later write.
    EXPECT_TRUE(ProfileWriteString("setup.ini", "work", "StartCode", "CU"));
    EXPECT_EQ(ProfileGetString("setup.ini", "work", "StartCode", ""), "CU");
}

// The same on a real file system that is full: a tiny memory file system,
// mounted where the test may mount (as root).
TEST(IniOnAFullDisk, ARewriteThatDoesNotFitKeepsTheOldFile) {
    ScopedInstallFolder folder;
    const std::filesystem::path disk = folder.Path() / "disk";
    std::filesystem::create_directories(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=16k") != 0)
        GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
    struct Unmount {
        // Declared after the folder, so it is destroyed first: the disk is unmounted before the
        // folder goes.
        std::filesystem::path at;
        ~Unmount() { ::umount(at.c_str()); }
    } unmount{disk};
    const std::string ini = (disk / "server.ini").string();
    ASSERT_TRUE(ProfileWriteString(ini, "server", "ip", "127.0.0.1"));
    const std::string oldBytes = *ReadWholeFile(ini);
    // Fill what is left of the disk.
    {
        std::FILE* filler = std::fopen((disk / "filler").c_str(), "wb");
        ASSERT_NE(filler, nullptr);
        const std::string block(1024, 'f');
        // fwrite may only fill the buffer, so the flush is what shows that the disk is full. The
        // loop ends at the first block that does not go out whole.
        while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
        }
        std::fclose(filler);
    }
    EXPECT_FALSE(ProfileWriteString(ini, "server", "ip", std::string(8000, '9')));
    EXPECT_EQ(*ReadWholeFile(ini), oldBytes);
    EXPECT_EQ(ProfileGetString(ini, "server", "ip", ""), "127.0.0.1");
}
