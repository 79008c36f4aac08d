/*
 * Checks the log writers: which file each one appends to, how its lines begin and end, and what
 * happens with long texts, missing folders and files that will not open. The fixture fixes the
 * clock and gives each test a fresh install folder, so file names and time stamps can be compared
 * exactly. AllWriters lists the writers in a table that two tests walk through, clearing the log
 * folder before each entry. Clock and stop flag are shared by the whole process and are put back
 * after each test.
 */
#include "common/LogWriters.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common/StopFlag.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/TestSupport.h"

namespace {
namespace fs = std::filesystem;

// The instant is built from local time, so the expected stamps hold in whatever time zone the
// tests run.
int64_t LocalInstant(int year, int month, int day, int hour, int minute, int second) {
    platform::LocalTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    return platform::FromLocal(t);
}

// Every test writes into a fresh install folder at a fixed clock.
class LogWritersTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetClockForTests(LocalInstant(2024, 3, 7, 9, 30, 5)); }
    void TearDown() override {
        platform::ResetClockForTests();
        // The flag is global; left set by one test, it would silence the news log in those that
        // follow.
        g_bStopThreads = false;
    }

    std::string LogText(const std::string& fileName) {
        // A log that cannot be read gives a marker text, so a comparison never takes it for an
        // empty one.
        return platform::ReadWholeFile("Log/" + fileName).value_or("<missing>");
    }
    fs::path LogFolder() const { return install_.Path() / "Log"; }

    platform::ScopedInstallFolder install_;
};

struct WriterCase {
    const char* what;
    std::function<void(std::string_view)> write;
    const char* fileName;
    const char* linePrefix;
};

// Every writer, with the file it writes and the start of its lines.
std::vector<WriterCase> AllWriters() {
    // The dated files carry only the time in their lines, since the day is in the name; files with
    // a fixed name put the date in each line. A new writer belongs in this table to get the file
    // and length checks below.
    return {
        {"general", WriteDownLoadLog, "2024-03-07.txt", "09:30:05  "},
        {"general, string form", WriteLogString, "2024-03-07.txt", "09:30:05  "},
        {"community", WriteZbptLog, "2024-03-07_zbpt.txt", "09:30:05  "},
        {"agent, selector 1", [](std::string_view t) { WriteAgentLog(t, 1); }, "ReceiveData.log", "2024-03-07 09:30:05  "},
        {"agent, selector 7", [](std::string_view t) { WriteAgentLog(t, 7); }, "ReceiveData.log", "2024-03-07 09:30:05  "},
        {"agent, selector 0", [](std::string_view t) { WriteAgentLog(t, 0); }, "AgentInfo.log", "2024-03-07 09:30:05  "},
        {"real-time news", [](std::string_view t) { WriteNewsLog(t, 0); }, "RecvRealNews.log", "2024-03-07 09:30:05  "},
        {"history news", [](std::string_view t) { WriteNewsLog(t, 1); }, "RecvHistNews.log", "2024-03-07 09:30:05  "},
        {"opened news", [](std::string_view t) { WriteNewsLog(t, 2); }, "OpenNews.log", "2024-03-07 09:30:05  "},
        {"dropped error",
         [](std::string_view t) { WriteDroppedError("CPageBook::ShowWind", std::runtime_error(std::string(t))); },
         "2024-03-07.txt", "09:30:05  CPageBook::ShowWind: "},
    };
}

}  // namespace

TEST_F(LogWritersTest, EachWriterAppendsItsLineToItsOwnFile) {
    for (const WriterCase& c : AllWriters()) {
        // Several writers share a file, so the folder is cleared first; otherwise earlier lines
        // would remain and the count of one file per writer would fail.
        fs::remove_all(LogFolder());
        c.write("登录成功 first");
        c.write("second");
        const std::string prefix = c.linePrefix;
        EXPECT_EQ(LogText(c.fileName), prefix + "登录成功 first\r\n" + prefix + "second\r\n") << c.what;
        EXPECT_EQ(std::distance(fs::directory_iterator(LogFolder()), fs::directory_iterator()), 1) << c.what;
    }
}

// A text from outside, however long, leaves one bounded line in every log:
// before, a 600 MB reply made a 629 MB log.
TEST_F(LogWritersTest, EveryWriterCutsALongTextAtTheLineLimitAndSaysItsLength) {
    // The text grows beyond 3 MB, so a writer that does not cut it fails the size check by a wide
    // margin.
    std::string huge = "接收:";
    while (huge.size() < 3 * 1024 * 1024) huge += "回复";
    for (const WriterCase& c : AllWriters()) {
        fs::remove_all(LogFolder());
        c.write(huge);
        const std::string line = LogText(c.fileName);
        const std::string prefix = c.linePrefix;
        // The 32 extra bytes leave room for the note and the line end: " ...(", seven digits, "
        // bytes)" and CR LF come to 21.
        EXPECT_LE(line.size(), prefix.size() + kLogLineLimit + 32) << c.what;
        EXPECT_EQ(line.rfind(prefix + "接收:回复", 0), 0u) << c.what;
        EXPECT_TRUE(line.ends_with(" bytes)\r\n")) << c.what;
    }
    // The last character takes two bytes, so the text is one byte over the limit and a cut exactly
    // at the limit would split it. The cut therefore falls one byte earlier, and the note gives
    // the full length, limit + 1.
    const std::string cut = LogLineText(std::string(kLogLineLimit - 1, 'a') + "回");
    EXPECT_EQ(cut.substr(0, kLogLineLimit - 1), std::string(kLogLineLimit - 1, 'a')) << "no half character";
    EXPECT_EQ(cut.substr(kLogLineLimit - 1), " ...(" + std::to_string(kLogLineLimit + 1) + " bytes)");
    EXPECT_EQ(LogLineText(std::string(kLogLineLimit, 'a')), std::string(kLogLineLimit, 'a')) << "up to the limit whole";
}

TEST_F(LogWritersTest, TheTextIsWrittenByteForByteAndEachLineEndsOnce) {
    // Per cent signs must come out unchanged, which they would not if the text were used as a
    // format.
    WriteDownLoadLog("%s %d %%");
    WriteDownLoadLog("");
    WriteDownLoadLog("ReadShareBuf接收失败\r\n");
    WriteDownLoadLog("pUIThread download codefile:12\n");
    // Line ends inside the text stay, while all those at its end are replaced by a single CR LF.
    WriteDownLoadLog("two\r\nparts\r\n\r\n");
    WriteAgentLog("agent\r\n", 1);
    EXPECT_EQ(LogText("2024-03-07.txt"),
              "09:30:05  %s %d %%\r\n"
              "09:30:05  \r\n"
              "09:30:05  ReadShareBuf接收失败\r\n"
              "09:30:05  pUIThread download codefile:12\r\n"
              "09:30:05  two\r\nparts\r\n");
    EXPECT_EQ(LogText("ReceiveData.log"), "2024-03-07 09:30:05  agent\r\n");
}

TEST_F(LogWritersTest, TheFirstLineOfADayStartsThatDaysFileAndLeavesTheOldOne) {
    platform::SetClockForTests(LocalInstant(2024, 3, 7, 23, 59, 59));
    WriteDownLoadLog("last of the day");
    // One second past 23:59:59 the next line must go to a new file, so the name has to be worked
    // out for each write and not kept from the first.
    platform::AdvanceClockForTests(1);
    WriteDownLoadLog("first of the next");
    EXPECT_EQ(LogText("2024-03-07.txt"), "23:59:59  last of the day\r\n");
    EXPECT_EQ(LogText("2024-03-08.txt"), "00:00:00  first of the next\r\n");
}

TEST_F(LogWritersTest, ADeletedLogFolderIsCreatedAgain) {
    WriteDownLoadLog("before");
    fs::remove_all(LogFolder());
    WriteDownLoadLog("after");
    EXPECT_EQ(LogText("2024-03-07.txt"), "09:30:05  after\r\n");
}

TEST_F(LogWritersTest, AFileThatCannotBeOpenedLosesTheLineAndBlocksNoLaterWriter) {
    // A folder with the log's name makes opening the file fail.
    fs::create_directories(LogFolder() / "2024-03-07.txt");  // Stands in for a file held exclusively.
    WriteDownLoadLog("lost");
    // Writing from other threads shows that the failed write left no lock behind; if it had, join
    // would not return.
    std::thread other([] { WriteDownLoadLog("from another thread"); });
    other.join();
    fs::remove_all(LogFolder() / "2024-03-07.txt");
    std::thread later([] { WriteDownLoadLog("kept"); });
    later.join();
    EXPECT_EQ(LogText("2024-03-07.txt"), "09:30:05  kept\r\n");
}

TEST_F(LogWritersTest, AMissingInstallFolderWritesNothingAndCreatesOnlyNoFolders) {
    const fs::path gone = install_.Path() / "gone";
    platform::SetInstallFolder(gone);
    WriteDownLoadLog("nowhere");
    WriteAgentLog("nowhere", 1);
    platform::SetInstallFolder(install_.Path());
    // A missing Log folder is created on demand, but the install folder above it is not, so a
    // wrong path leaves no trace on the disk.
    EXPECT_FALSE(fs::exists(gone));
}

TEST_F(LogWritersTest, AnUnknownNewsKindWritesNoFile) {
    WriteNewsLog("title", 3);
    WriteNewsLog("title", -1);
    // Both outcomes are accepted: the writer may or may not create the folder before it rejects
    // the kind.
    EXPECT_TRUE(!fs::exists(LogFolder()) || fs::is_empty(LogFolder()));
}

TEST_F(LogWritersTest, AfterTheStopFlagOnlyTheNewsLogFallsSilent) {
    // Stands for a program that is closing: the general and agent logs must still take lines after
    // the flag is set.
    g_bStopThreads = true;
    WriteNewsLog("title", 0);
    WriteDownLoadLog("closing");
    WriteAgentLog("closing", 1);
    EXPECT_FALSE(fs::exists(LogFolder() / "RecvRealNews.log"));
    EXPECT_EQ(LogText("2024-03-07.txt"), "09:30:05  closing\r\n");
    EXPECT_EQ(LogText("ReceiveData.log"), "2024-03-07 09:30:05  closing\r\n");
}
