/*
 * Checks how the views' refresh periods are read from dtime.ini. One test feeds ReadTimeFromDtime
 * file texts directly; the others create the frame and look at what it left in the periods behind
 * ViewRefreshPeriod. Those periods outlive a frame, so the fixture zeroes them after each test,
 * and each test sets up file and periods before MakeFrame.
 */
#include <gtest/gtest.h>

#include <string>

#include "FrameFixture.h"
#include "app/ViewRefreshPeriods.h"
#include "platform/Files.h"
#include "platform/TestSupport.h"

TEST(ReadTimeFromDtime, TakesTheNumberOfTheKeyLineRightUnderTheSection) {
    // A miss gives 0, the same as no file. Both the section line and the value need their CR LF,
    // so Time=3000 at the very end of the file gives 0, while Time=42s gives 42.
    struct Case {
        const char* what;
        const char* file;  // nullptr: no dtime.ini
        int period;
    } cases[] = {
        {"no file", nullptr, 0},
        {"the section", "[CTodayView]\r\nTime=3000\r\n", 3000},
        {"among others", "[NewsView]\r\nTime=5\r\n[CTodayView]\r\nTime=12\r\n[CMyStockView]\r\nTime=7\r\n", 12},
        {"no such section", "[NewsView]\r\nTime=5\r\n", 0},
        {"a blank line before the key", "[CTodayView]\r\n\r\nTime=3000\r\n", 0},
        {"another key", "[CTodayView]\r\nSpan=3000\r\n", 0},
        {"letters", "[CTodayView]\r\nTime=abc\r\n", 0},
        {"digits then letters", "[CTodayView]\r\nTime=42s\r\n", 42},
        {"no line end after the value", "[CTodayView]\r\nTime=3000", 0},
        {"a line feed only", "[CTodayView]\nTime=3000\r\n", 0},
        {"the file ends in the section line", "[CTodayView]", 0},
        {"a number beyond an int", "[CTodayView]\r\nTime=99999999999\r\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder per case, so that no case finds the dtime.ini of the one before.
        platform::ScopedInstallFolder install;
        if (c.file) {
            ASSERT_TRUE(platform::WriteWholeFile("dtime.ini", c.file));
        }
        EXPECT_EQ(ReadTimeFromDtime("CTodayView", "Time"), c.period);
    }
}

namespace {

class ViewRefreshPeriodsAtCreation : public MainFrameTest {
protected:
    void TearDown() override {
        // The accessor returns a reference, so this assignment clears the shared value itself.
        for (int view = 0; view < kRefreshPeriodViewCount; ++view)
            ViewRefreshPeriod(static_cast<RefreshPeriodView>(view)) = 0;
        MainFrameTest::TearDown();
    }
};

}  // namespace

TEST_F(ViewRefreshPeriodsAtCreation, TheFrameReadsFiveViewsAndLeavesTheHkFormAlone) {
    // Each section has its own number, so a view given another's period shows up.
    ASSERT_TRUE(platform::WriteWholeFile("dtime.ini", "[NewsView]\r\nTime=1\r\n[CDrawGraphView]\r\nTime=2\r\n"
                                                      "[CTodayView]\r\nTime=3\r\n[CMyStockView]\r\nTime=4\r\n"
                                                      "[CRealTimeView]\r\nTime=5\r\n[CDlsFormView]\r\nTime=6\r\n"));
    // 9 occurs nowhere in the file, so both a reset and a read would change it.
    ViewRefreshPeriod(RefreshPeriodView::HkQuoteForm) = 9;
    MakeFrame();
    EXPECT_EQ(ViewRefreshPeriod(RefreshPeriodView::News), 1);
    EXPECT_EQ(ViewRefreshPeriod(RefreshPeriodView::Chart), 2);
    EXPECT_EQ(ViewRefreshPeriod(RefreshPeriodView::Intraday), 3);
    EXPECT_EQ(ViewRefreshPeriod(RefreshPeriodView::QuoteList), 4);
    EXPECT_EQ(ViewRefreshPeriod(RefreshPeriodView::RealTime), 5);
    EXPECT_EQ(ViewRefreshPeriod(RefreshPeriodView::HkQuoteForm), 9) << "set only by the page-turn dialog";
}

TEST_F(ViewRefreshPeriodsAtCreation, WithoutTheFileEveryPeriodIsZero) {
    // Starting from 8 proves that creating the frame writes the 0.
    ViewRefreshPeriod(RefreshPeriodView::Chart) = 8;
    MakeFrame();
    EXPECT_EQ(ViewRefreshPeriod(RefreshPeriodView::Chart), 0);
}
