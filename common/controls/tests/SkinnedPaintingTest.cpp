// Controls painted from the install folder's skin bitmaps: the property
// pages' background and the parameter sheet's tabs.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/controls/ColorTabCtrl.h"
#include "common/controls/SizingPropPage.h"
#include "platform/Files.h"
#include "platform/TestSupport.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

// An install folder with the string table and the skin files a test writes.
class SkinnedPainting : public ::testing::Test {
protected:
    // The string table is copied in before the reload, so that the reload can find it. The source
    // path is relative and therefore depends on the folder the tests are run from.
    void SetUp() override {
        EnsureTestApplication();
        std::filesystem::copy_file(std::filesystem::absolute("../../install/strings.txt"), install.Path() / "strings.txt");
        ReloadStringTable();
    }
    void TearDown() override { ReloadStringTable(); }
    // A skin whose left half is one colour and right half another.
    static void WriteHalves(const char* path, ColorRef left, ColorRef right) {
        // Columns 0 to 4 take the left colour and 5 to 9 the right one, so a sample near either
        // end of a stretched copy tells which half it came from.
        Bitmap skin(10, 4, left);
        for (int y = 0; y < 4; ++y)
            for (int x = 5; x < 10; ++x) skin.SetPixel(x, y, right);
        ASSERT_TRUE(skin.SaveFile(path));
    }
    platform::ScopedInstallFolder install;
};

}  // namespace

TEST_F(SkinnedPainting, ThePageBackgroundIsStretchedOverTheClientAreaAndAMissingFileLeavesIt) {
    // The folder exists but the picture does not yet, so the first paint meets a missing file.
    platform::CreateFolders("IMAGE\\newtab");
    Bitmap page(200, 100, Rgb(9, 9, 9));
    {
        DeviceContext dc(page);
        cdxCSizingPropPage::PaintBackground(dc, Rect{0, 0, 200, 100});
    }
    EXPECT_EQ(page.GetPixel(100, 50), Rgb(9, 9, 9)) << "no file: nothing painted";
    WriteHalves("IMAGE\\newtab\\p_page_bg.bmp", Rgb(255, 0, 0), Rgb(0, 0, 255));
    // The second rectangle has its corners swapped, with left 200 and right 0, and covers the same
    // area once normalised.
    for (const Rect& client : {Rect{0, 0, 200, 100}, Rect{200, 100, 0, 0}}) {
        DeviceContext dc(page);
        cdxCSizingPropPage::PaintBackground(dc, client);
        // Stretched from 10 to 200 pixels, each skin column covers 20: x = 10 falls in column 0
        // and x = 190 in column 9. Unstretched, the skin would end long before 190.
        EXPECT_EQ(page.GetPixel(10, 90), Rgb(255, 0, 0));
        EXPECT_EQ(page.GetPixel(190, 5), Rgb(0, 0, 255)) << "stretched to the new size, rectangle normalised";
    }
}

TEST_F(SkinnedPainting, TheFirstTabReadsItsStringAndTheOthersTheDescriptionOnTheirSkins) {
    EXPECT_EQ(CColorTabCtrl::TabText(0), "参数属性表");
    EXPECT_EQ(CColorTabCtrl::TabText(1), "指标说明");
    // Tabs 1 and 2 share one text: only index 0 has its own.
    EXPECT_EQ(CColorTabCtrl::TabText(2), "指标说明");
    EXPECT_EQ(CColorTabCtrl::TabFont(5).weight, 600);
    EXPECT_EQ(CColorTabCtrl::TabFont(1).weight, FW_NORMAL);
    platform::CreateFolders("IMAGE\\newstab");
    // Only the selected tab's skin is written, so the second DrawTab call below finds no picture
    // for its tab.
    ASSERT_TRUE(Bitmap(4, 4, Rgb(0, 128, 0)).SaveFile("IMAGE\\newstab\\p_Tab_bg_current.bmp"));
    // Two tabs of 80 pixels side by side on a marker colour; a pixel still at (9, 9, 9) was not
    // painted.
    Bitmap strip(160, 24, Rgb(9, 9, 9));
    DeviceContext dc(strip);
    CColorTabCtrl::DrawTab(dc, Rect{0, 0, 80, 24}, 0, true, 1);
    CColorTabCtrl::DrawTab(dc, Rect{80, 0, 160, 24}, 1, false, 1);
    EXPECT_EQ(strip.GetPixel(1, 1), Rgb(0, 128, 0));
    bool tealText = false;
    // The whole tab is searched because the exact place of the glyphs depends on the font.
    for (int x = 0; x < 80; ++x)
        for (int y = 0; y < 24; ++y) tealText = tealText || strip.GetPixel(x, y) == CColorTabCtrl::kSelectedText;
    EXPECT_TRUE(tealText) << "the selected tab's text";
    EXPECT_EQ(strip.GetPixel(120, 12), Rgb(9, 9, 9)) << "a missing skin leaves the tab undrawn";
}
