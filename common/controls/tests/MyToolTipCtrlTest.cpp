// The two-band tip: its lines, its bands and its frame.
#include <gtest/gtest.h>

#include "common/controls/MyToolTipCtrl.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

TEST(MyToolTipCtrl, TheTextSplitsAtTheFirstCarriageReturn) {
    struct Case {
        const char* text;
        const char* first;
        const char* second;
    };
    // A line feed right after the carriage return belongs to the break and is dropped. A break at
    // the very end or the very start leaves the second or the first line empty.
    const Case cases[] = {
        {"one line", "one line", ""}, {"买入\r\n卖出", "买入", "卖出"}, {"ends\r", "ends", ""}, {"\r\nx", "", "x"},
    };
    for (const Case& c : cases) {
        const auto [first, second] = CMyToolTipCtrl::SplitLines(c.text);
        EXPECT_EQ(first, c.first) << c.text;
        EXPECT_EQ(second, c.second) << c.text;
    }
}

TEST(MyToolTipCtrl, TheBandsSplitTheHeightAndAWideSecondLineWidensTheTip) {
    EnsureTestApplication();
    // Blue is neither a band's colour nor the frame's, so a pixel the tip did not paint would
    // stand out.
    Bitmap tip(200, 30, Rgb(0, 0, 255));
    DeviceContext dc(tip);
    const int narrow = CMyToolTipCtrl::PaintTip(dc, "上", Rect{0, 0, 40, 30});
    EXPECT_EQ(narrow, 40) << "a one-line tip keeps its width";
    // The two samples, y = 2 and y = 20, lie on either side of the middle of the 30-pixel height.
    EXPECT_EQ(tip.GetPixel(20, 2), CMyToolTipCtrl::kUpperBand);
    EXPECT_EQ(tip.GetPixel(2, 20), CMyToolTipCtrl::kLowerBand) << "the empty lower band is yellow";
    EXPECT_EQ(tip.GetPixel(0, 0), Rgb(0, 0, 0));
    EXPECT_EQ(tip.GetPixel(39, 29), Rgb(0, 0, 0)) << "the frame";
    const std::string second = "a much wider second line";
    const int wide = CMyToolTipCtrl::PaintTip(dc, "x\r\n" + second, Rect{0, 0, 40, 30});
    // The result is the width the tip needs, the text's width plus 2, even though the rectangle
    // passed in was 40 wide.
    EXPECT_EQ(wide, dc.GetTextExtent(second).width + 2);
    // The last column of the widened tip shows that the band itself was filled to the new width,
    // not just reported as wider.
    EXPECT_EQ(tip.GetPixel(wide - 1, 20), CMyToolTipCtrl::kLowerBand);
}
