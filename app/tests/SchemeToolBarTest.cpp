// The tool bars after 页面 → 系统套色 through the real frame: the new
// scheme's icons are drawn over the bar without the grey of their pictures'
// transparent colour.
#include <gtest/gtest.h>

#include "GuestTerminalFixture.h"
#include "MenuBarPick.h"
#include "app/FrameToolBars.h"
#include "app/SkinToolBar.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

using SchemeToolBarTest = GuestTerminalTest;

namespace {

// Pixels of the bar drawn in its pictures' transparent colour.
int MaskPixels(CSkinToolBar& bar) {
    const Bitmap image = RenderClientArea(bar);
    int count = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) count += image.GetPixel(x, y) == CSkinToolBar::kMaskColor;
    return count;
}

}  // namespace

TEST_F(SchemeToolBarTest, AfterEachSchemeTheSystemBarShowsNoGreySquaresBehindItsIcons) {
    StartApp();
    CSkinToolBar& bar = frame->ToolBars().SystemBar();
    ASSERT_TRUE(bar.HasNormalImages());
    // 紫色之都, 蓝色海洋, 灰白地带.
    for (uint32_t scheme : {33184u, 33213u, 33654u}) {
        SCOPED_TRACE(scheme);
        ASSERT_TRUE(PickMenuBarItemOf(*frame, scheme));
        ProcessPendingEvents();
        EXPECT_EQ(MaskPixels(bar), 0);
    }
}
