// The drawing palette's line-style list: its items are the style pictures,
// and a chosen picture gives its own style even when another picture is
// missing from the install folder.
#include <gtest/gtest.h>

#include <string>

#include "drawing/DlgDrawTool.h"
#include "platform/Files.h"
#include "platform/TestSupport.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

// A picture's place in this table is the style the test expects from it, so the order matters and
// isn't numeric: 1084 stands at index 3 and means style 3.
constexpr uint32_t kStylePictures[] = {1086, 1085, 1087, 1084, 1088};

// Returns void because ASSERT_TRUE can only be used in such a function. The remainder gives each
// bitmap its own blue, from 64 for 1084 to 68 for 1088.
void SavePictures(bool withSecond) {
    platform::CreateFolders("RES");
    for (uint32_t id : kStylePictures)
        if (withSecond || id != 1085)
            ASSERT_TRUE(Bitmap(49, 12, Rgb(0, 0, id % 255)).SaveFile("RES\\" + std::to_string(id) + ".bmp"));
}

}  // namespace

TEST(DlgDrawTool, TheStyleListShowsThePicturesAndAChosenPictureGivesItsOwnStyle) {
    EnsureTestApplication();
    struct Case {
        const char* name;
        bool withSecond;
        int items;
    };
    for (const Case& c : {Case{"every picture", true, 5}, Case{"the second picture missing", false, 4}}) {
        SCOPED_TRACE(c.name);
        platform::ScopedInstallFolder install;
        SavePictures(c.withSecond);
        CDlgDrawTool palette(nullptr);
        ASSERT_TRUE(palette.CreateModeless());
        auto* styles = dynamic_cast<ComboBox*>(palette.Item(CDlgDrawTool::IDC_STYLE));
        ASSERT_NE(styles, nullptr);
        ASSERT_EQ(styles->GetCount(), c.items);
        for (int i = 0; i < styles->GetCount(); ++i) {
            // The expected style is looked up from the item's picture, not its row, so with 1085
            // missing 1087 must still give 2. The search ends only for an id in the table.
            const auto picture = static_cast<uint32_t>(styles->GetItemData(i));
            int style = 0;
            while (kStylePictures[style] != picture) ++style;
            ChooseComboItem(*styles, i);
            EXPECT_EQ(palette.Values().style, style) << "picture " << picture;
        }
        // The shortened list has rows 0 to 3 only, so style 4 must be found by its picture.
        palette.SelectStyle(4);
        EXPECT_EQ(static_cast<uint32_t>(styles->GetItemData(styles->GetCurSel())), 1088u);
        palette.Destroy();
    }
}
