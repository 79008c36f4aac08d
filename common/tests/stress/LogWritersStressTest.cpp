/*
 * Lets eight threads write to two log files at once, then reads the files back and checks that
 * each line is whole, unique and present.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/LogWriters.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/TestSupport.h"

TEST(LogWritersStress, LinesOfManyThreadsNeverInterleaveAndNoneIsLost) {
    platform::ScopedInstallFolder install;
    platform::LocalTime noon;
    noon.year = 2024;
    noon.month = 3;
    noon.day = 7;
    noon.hour = 12;
    // A fixed clock makes both file names and the 12:00:00 prefix known in advance.
    platform::SetClockForTests(platform::FromLocal(noon));

    constexpr int kThreads = 8;
    constexpr int kLines = 250;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([t] {
            for (int n = 0; n < kLines; ++n) {
                // Thread and line number make each text unique, so a repeated line in the set
                // means a duplicate.
                const std::string text = "thread " + std::to_string(t) + " line " + std::to_string(n);
                if (n % 2 == 0)
                    WriteDownLoadLog(text);
                else
                    WriteZbptLog(text);
            }
        });
    // All writers must be finished before the clock is reset and the files are read.
    for (std::thread& writer : writers) writer.join();
    platform::ResetClockForTests();

    std::set<std::string> seen;
    for (const char* file : {"Log/2024-03-07.txt", "Log/2024-03-07_zbpt.txt"}) {
        std::istringstream lines(platform::ReadWholeFile(file).value_or(""));
        std::string line;
        while (std::getline(lines, line, '\n')) {
            ASSERT_EQ(line.rfind("12:00:00  thread ", 0), 0u) << line;
            // getline removes the line feed, so a line written whole still ends in its carriage
            // return.
            ASSERT_EQ(line.back(), '\r') << line;
            EXPECT_TRUE(seen.insert(line).second) << "duplicated " << line;
        }
    }
    // 8 * 250 = 2000 lines over both files; a lost one leaves the set smaller.
    EXPECT_EQ(seen.size(), static_cast<size_t>(kThreads * kLines));
}
