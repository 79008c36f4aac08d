/*
 * Checks the alert record, its file and the helpers that fill its texts, times and notify modes.
 * Records start from NewAlertRecord, go to the path AlertFilePath gives and are read back, with
 * the outcome and the number of records checked together. The file cases run inside a scoped
 * install folder.
 */
#include "alerts/AlertRecord.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/Files.h"
#include "platform/TestSupport.h"

namespace {

QX_STJUD Alert(const char* code, double up) {
    QX_STJUD alert = NewAlertRecord();
    CopyAlertText(alert.code, code);
    alert.upPrice = up;
    alert.priceState = kAlertMonitoring;
    return alert;
}

TEST(AlertRecordTest, ANewRecordIsZeroButItsNotifyModesAndTextsAreCutToTheirField) {
    QX_STJUD alert = NewAlertRecord();
    EXPECT_EQ(alert.priceMode, kNotifyBoth);
    EXPECT_EQ(alert.rangeMode, kNotifyBoth);
    EXPECT_EQ(alert.volMode, kNotifyBoth);
    EXPECT_EQ(alert.priceState, kAlertOff);
    // Of these 23 characters 19 come back: a text too long for its field is cut, not refused.
    CopyAlertText(alert.name, "12345678901234567890ABC");
    EXPECT_EQ(AlertText(alert.name), "1234567890123456789");
    CopyAlertText(alert.code, "ab");
    EXPECT_EQ(AlertText(alert.code), "ab");
    EXPECT_EQ(alert.code[2], '\0');
}

TEST(AlertRecordTest, TheFileRoundTripsAndADamagedSizeReadsItsWholeRecords) {
    platform::ScopedInstallFolder folder;
    const std::vector<QX_STJUD> written = {Alert("cu2501", 10.5), Alert("al2502", 20)};
    ASSERT_TRUE(WriteAlertFile(AlertFilePath(), written));
    EXPECT_EQ(platform::FileSize(AlertFilePath()), 2 * 531);
    std::vector<QX_STJUD> read;
    ASSERT_EQ(ReadAlertFile(AlertFilePath(), read), AlertFileRead::Whole);
    ASSERT_EQ(read.size(), 2u);
    // Compares raw bytes, so the unused bytes behind each text must survive the trip as well.
    EXPECT_EQ(std::memcmp(read.data(), written.data(), 2 * sizeof(QX_STJUD)), 0);

    // The count is the size divided by 531, rounded down: 530 gives 0, 532 and 1061 give 1, 1593
    // gives 3. An empty file is Whole with no records, unlike a missing one.
    const struct {
        size_t size;
        AlertFileRead how;
    } sizes[] = {{0, AlertFileRead::Whole},
                 {530, AlertFileRead::Damaged},
                 {532, AlertFileRead::Damaged},
                 {531 * 2 - 1, AlertFileRead::Damaged},
                 {531 * 3, AlertFileRead::Whole}};
    for (const auto& c : sizes) {
        ASSERT_TRUE(platform::WriteWholeFile(AlertFilePath(), std::string(c.size, '\0')));
        std::vector<QX_STJUD> alerts;
        EXPECT_EQ(ReadAlertFile(AlertFilePath(), alerts), c.how) << c.size;
        EXPECT_EQ(alerts.size(), c.size / 531) << c.size;
    }
    // Starts with two records, so the empty check proves that a failed read clears the caller's
    // vector.
    std::vector<QX_STJUD> none = written;
    EXPECT_EQ(ReadAlertFile("missing.dat", none), AlertFileRead::Missing);
    EXPECT_TRUE(none.empty());
    ASSERT_TRUE(platform::CreateFolders("folder.dat"));
    EXPECT_EQ(ReadAlertFile("folder.dat", none), AlertFileRead::Unreadable);
}

TEST(AlertRecordTest, TheSetTimeAndTheNotifyModeOfTwoCheckBoxes) {
    std::tm local{};
    local.tm_mon = 2;
    local.tm_mday = 5;
    local.tm_hour = 9;
    local.tm_min = 7;
    local.tm_sec = 3;
    EXPECT_EQ(AlertSetTimeText(local), "03/05 09:07:03");
    // The third argument comes back only when neither box is checked, as in the last case.
    EXPECT_EQ(NotifyModeOf(true, true, kNotifyPopup), kNotifyBoth);
    EXPECT_EQ(NotifyModeOf(true, false, kNotifyBoth), kNotifyPopup);
    EXPECT_EQ(NotifyModeOf(false, true, kNotifyBoth), kNotifySound);
    EXPECT_EQ(NotifyModeOf(false, false, kNotifySound), kNotifySound);
}

}  // namespace
