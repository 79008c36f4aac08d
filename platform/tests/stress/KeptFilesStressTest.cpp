// Kept descriptors shared by threads: readers of a file that a writer keeps
// replacing, while another thread reads enough other files to close kept
// descriptors under them, each get one whole version of the file.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/Files.h"
#include "platform/KeptFiles.h"
#include "platform/TestSupport.h"

using namespace platform;

TEST(KeptFilesStress, ReadersOfAReplacedFileGetOneWholeVersionEach) {
    ScopedInstallFolder folder;
    const std::string versions[2] = {std::string(1000, 'a'), std::string(3000, 'b')};
    ASSERT_TRUE(WriteWholeFile("busy.min", versions[0]));
    for (size_t i = 0; i < kKeptFileLimit + 8; ++i) ASSERT_TRUE(WriteWholeFile(std::to_string(i) + ".day", "x"));

    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::atomic<int> reads{0};
    std::vector<std::thread> threads;
    threads.emplace_back([&] {
        for (int i = 0; !stop; ++i) WriteWholeFile("busy.min", versions[i % 2]);
    });
    threads.emplace_back([&] {
        platform::FileBytes bytes;
        for (size_t i = 0; !stop; i = (i + 1) % (kKeptFileLimit + 8)) ReadKeptFile(std::to_string(i) + ".day", bytes);
    });
    for (int reader = 0; reader < 3; ++reader)
        threads.emplace_back([&] {
            platform::FileBytes bytes;
            for (int i = 0; i < 2000; ++i) {
                if (!ReadKeptFile("busy.min", bytes)) continue;
                const std::string text(bytes.begin(), bytes.end());
                if (text != versions[0] && text != versions[1]) ++torn;
                ++reads;
            }
        });
    for (size_t t = 2; t < threads.size(); ++t) threads[t].join();
    stop = true;
    threads[0].join();
    threads[1].join();
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(torn.load(), 0);
}
