/*
 * Tests a progress bar's limits, its timer and its painted fill. The timer is driven by sent
 * WM_TIMER messages, so no real time has to pass. Its limit comes from the global
 * g_fLoginProgressCeiling, which the fixture sets back to 0 after each of its tests so that no
 * value carries over.
 */
#include <gtest/gtest.h>

#include "common/controls/BmpProgCtrl.h"
#include "platform/Files.h"
#include "platform/TestSupport.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/WindowStyles.h"

using namespace platform::ui;

namespace {

class BmpProgCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_TRUE(owner.Create(nullptr, Rect::FromSize(0, 0, 200, 40), WS_POPUP));
        ASSERT_TRUE(bar.Create(&owner, Rect::FromSize(0, 0, 100, 16), WS_CHILD | WS_VISIBLE));
        // The bar has to sort the two ends into 1 and 1000.
        bar.SetRange(1000, 1);  // the wrong way round
        bar.SetStep(10);
    }
    void TearDown() override { g_fLoginProgressCeiling = 0.0f; }

    Window owner;
    CBmpProgCtrl bar;
};

}  // namespace

TEST_F(BmpProgCtrlTest, RangeStepAndPositionRefuseWhatTheyCannotTake) {
    EXPECT_EQ(bar.Low(), 1);
    EXPECT_EQ(bar.High(), 1000);
    bar.SetPos(350);
    // 0 and 1001 lie just outside the two ends of the range.
    bar.SetPos(0);
    bar.SetPos(1001);
    EXPECT_EQ(bar.GetPos(), 350) << "positions outside the range are ignored";
    bar.SetStep(0);
    bar.SetStep(-5);
    // Raised so that the ceiling leaves room for the step from 350 to 360.
    g_fLoginProgressCeiling = 1.0f;
    bar.Advance();
    EXPECT_EQ(bar.GetPos(), 360) << "a step of 0 or less keeps the last one";
}

TEST_F(BmpProgCtrlTest, TheTimerAdvancesOnlyUpToTheCeiling) {
    // A ceiling of 0.9 gives 1 + 899.1, cut to 900, reached from 800 in ten steps. From 995 the
    // next step would be 1005, past 1000, so the bar stays. A position already past the limit is
    // not pulled back, and a ceiling of 2 moves nothing.
    struct Case {
        float ceiling;
        int from;
        int after;  // after many ticks
    };
    // Limit = 1 + 999 x ceiling, truncated; a step that would pass it is not taken.
    for (const Case& c : {Case{0.9f, 800, 900}, Case{0.95f, 800, 950}, Case{1.0f, 995, 995}, Case{1.0f, 900, 1000},
                          Case{2.0f, 500, 500}, Case{0.9f, 950, 950}}) {
        SCOPED_TRACE(testing::Message() << c.ceiling << " from " << c.from);
        g_fLoginProgressCeiling = c.ceiling;
        bar.SetPos(c.from);
        // A hundred steps of 10 are more than the whole range, so the bar has settled by the end.
        for (int tick = 0; tick < 100; ++tick) bar.SendMessage(WM_TIMER, CBmpProgCtrl::kAdvanceTimer);
        EXPECT_EQ(bar.GetPos(), c.after);
    }
}

TEST(BmpProgCtrlPaint, TheFillCoversTheShareOfTheTrackAndAFullRangeTheWholeBar) {
    EnsureTestApplication();
    platform::ScopedInstallFolder install;
    platform::CreateFolders("RES");
    ASSERT_TRUE(Bitmap(41, 13, Rgb(10, 10, 10)).SaveFile("RES\\432.bmp"));
    ASSERT_TRUE(Bitmap(25, 9, Rgb(0, 200, 0)).SaveFile("RES\\433.bmp"));
    Window owner;
    ASSERT_TRUE(owner.Create(nullptr, Rect::FromSize(0, 0, 300, 40), WS_POPUP));
    CBmpProgCtrl bar;
    ASSERT_TRUE(bar.Create(&owner, Rect::FromSize(0, 0, 200, 16), WS_CHILD | WS_VISIBLE));
    bar.SetRange(1, 1000);
    EXPECT_EQ(bar.SetPos(0), 0) << "below the range: refused";
    struct Case {
        int position;
        int filledUpTo;  // the fill reaches this x, the track shows after it
    };
    for (const Case& c : {Case{500, 100}, Case{1000, 200}}) {
        EXPECT_EQ(bar.SetPos(c.position), 1);
        bar.Invalidate();
        bar.UpdateWindow();
        // Position 500 of 1000 fills about 100 of the 200 pixels. Sampling 2 pixels to either side
        // of the edge leaves room for rounding.
        EXPECT_EQ(bar.BackBuffer().GetPixel(c.filledUpTo - 2, 8), Rgb(0, 200, 0)) << c.position;
        // A full bar has no track left to sample.
        if (c.filledUpTo < 200) {
            EXPECT_EQ(bar.BackBuffer().GetPixel(c.filledUpTo + 2, 8), Rgb(10, 10, 10));
        }
    }
    owner.Destroy();
}
