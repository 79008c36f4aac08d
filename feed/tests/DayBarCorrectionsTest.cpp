#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "feed/DayBarCorrections.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/TestSupport.h"

namespace {

DAY_BAR_CORRECTION Correction(int day, uint8_t operation = kCorrectionAddOrReplace) {
    DAY_BAR_CORRECTION c{};
    std::memcpy(c.code, "AU1612", 7);
    std::memcpy(c.exchange, "SHFE", 5);
    c.year = 2026;
    c.month = 12;
    c.day = static_cast<uint8_t>(day % 28 + 1);
    c.open = day;
    c.validMark = kCorrectionValidMark;
    c.operation = operation;
    return c;
}

// A fresh install folder and a buffer whose day-series updates are recorded.
class DayBarCorrectionsTest : public ::testing::Test {
protected:
    std::string OldTempPath() const { return platform::InstallPath("OLDTEMP.DAT").string(); }
    platform::ScopedInstallFolder folder;
    std::vector<int> updated;
    CDayBarCorrections corrections{[this](const DAY_BAR_CORRECTION& c) { updated.push_back(int32_t{c.open}); }};
};

}  // namespace

TEST_F(DayBarCorrectionsTest, The2001stCorrectionWritesTheFirst2000ToTheFile) {
    ASSERT_TRUE(platform::WriteWholeFile(OldTempPath(), std::string(8, '\0')));
    for (int i = 0; i < 2001; ++i) corrections.Append(Correction(i));
    EXPECT_EQ(corrections.BufferedCount(), 1);
    EXPECT_EQ(corrections.FileCount(), 2000);
    const std::string file = platform::ReadWholeFile(OldTempPath()).value();
    ASSERT_EQ(file.size(), 8u + 62 * 2000);
    int32_t count;
    std::memcpy(&count, file.data() + 4, 4);
    EXPECT_EQ(count, 2000);
    DAY_BAR_CORRECTION last;
    std::memcpy(&last, file.data() + 8 + 62 * 1999, 62);
    EXPECT_EQ(int32_t{last.open}, 1999);
    EXPECT_EQ(std::string(last.code), "AU1612");
    EXPECT_EQ(updated.size(), 2001u);
}

TEST_F(DayBarCorrectionsTest, MissingFileDropsTheBufferedRecords) {
    for (int i = 0; i < 2001; ++i) corrections.Append(Correction(i));
    EXPECT_FALSE(platform::FileExists(OldTempPath()));
    EXPECT_EQ(corrections.FileCount(), 0);
    EXPECT_EQ(corrections.BufferedCount(), 1);
}

TEST_F(DayBarCorrectionsTest, DeletionsAreBufferedButPutNoBarOnTheDaySeries) {
    corrections.Append(Correction(3, kCorrectionDeleteDay));
    corrections.Append(Correction(4));
    EXPECT_EQ(corrections.BufferedCount(), 2);
    EXPECT_EQ(updated, std::vector<int>{4});
}
