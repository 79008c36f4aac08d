/*
 * Drives the single-instrument alert dialog from opening to the record it hands back. A test fills
 * it from a code or a stored record, Run answers it with OK, and GetAlertRecord then tells whether
 * there is anything to store. The prices come from a snapshot that SetUp puts in place first.
 */
#include "alerts/DlgWarnone.h"

#include <gtest/gtest.h>

#include "feed/ConverterServices.h"
#include "market/Records.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"
#include "testing/ConverterWorld.h"

using namespace platform::ui;

namespace {

class DlgWarnoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        tagQUOTE_SNAPSHOT snapshot{};
        int index = -1;
        ASSERT_TRUE(ConverAccessSnapshot("cu2501", &snapshot, 1, &index));
        // With no latest price the previous close is the only one left; 10025 at 2 decimals reads
        // as 100.25.
        snapshot.latestPrice = 0;
        snapshot.previousClose = 10025;
        snapshot.decimals = 2;
        ASSERT_TRUE(ConverAccessSnapshot("cu2501", &snapshot, 0, &index));
    }
    // Runs the dialog; `typeUp` (when not empty) is typed into the up box before OK.
    int Run(CDlgwarnone& dialog, const std::string& typeUp) {
        // The answer runs while DoModal has the dialog open, so the text is typed over what the
        // dialog filled in, and the caption is taken while the window still exists.
        ScopedModalAnswer answer([&](Window& window) {
            if (!typeUp.empty()) dynamic_cast<Dialog&>(window).SetItemText(CDlgwarnone::IDC_UP, typeUp);
            caption = window.Text();
            return IDOK;
        });
        return dialog.DoModal();
    }
    CConverterWorld world{{"cu2501"}};
    std::string caption;
};

TEST_F(DlgWarnoneTest, OkWithNothingTouchedStoresNothingAndATypedThresholdMakesAMonitoredAlert) {
    CDlgwarnone untouched;
    untouched.InitFromCode("cu2501");
    // Opened from a code, the box shows the latest price even when it is 0. Opened from a record
    // with empty texts, it falls back to the previous close, as the next test shows.
    EXPECT_EQ(untouched.m_strUp, "0.00");
    ASSERT_EQ(Run(untouched, ""), IDOK);
    EXPECT_EQ(caption, "商品闪电预警");
    QX_STJUD nothing = NewAlertRecord();
    EXPECT_EQ(untouched.GetAlertRecord(nothing), 0);

    CDlgwarnone typed;
    typed.InitFromCode("cu2501");
    ASSERT_EQ(Run(typed, "101.5"), IDOK);
    QX_STJUD alert = NewAlertRecord();
    ASSERT_EQ(typed.GetAlertRecord(alert), 1);
    EXPECT_EQ(AlertText(alert.code), "cu2501");
    EXPECT_EQ(alert.upPrice, 101.5);
    EXPECT_EQ(AlertText(alert.upText), "101.5");
    EXPECT_EQ(alert.priceState, kAlertMonitoring);
    EXPECT_EQ(alert.priceMode, kNotifyBoth);
}

TEST_F(DlgWarnoneTest, AnAlertWithEmptyTextsOpensOnThePreviousCloseWhenThereIsNoLastPrice) {
    QX_STJUD stored = NewAlertRecord();
    CopyAlertText(stored.code, "cu2501");
    stored.priceMode = kNotifySound;
    CDlgwarnone dialog;
    dialog.InitFromRecord(stored);
    EXPECT_EQ(dialog.m_strUp, "100.25");
    EXPECT_EQ(dialog.m_strDown, "100.25");
    // A stored mode of sound alone clears the popup box and checks the sound box.
    EXPECT_EQ(dialog.m_nPopup, 0);
    EXPECT_EQ(dialog.m_nSound, 1);
    ASSERT_EQ(Run(dialog, "abc"), IDOK);
    QX_STJUD alert = NewAlertRecord();
    ASSERT_EQ(dialog.GetAlertRecord(alert), 1);
    EXPECT_EQ(alert.upPrice, 0);  // no number leads the text: stored, never fires
    EXPECT_EQ(AlertText(alert.upText), "abc");
}

}  // namespace
