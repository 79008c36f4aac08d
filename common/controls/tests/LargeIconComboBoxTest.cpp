// The picture-only line-style list: adding pictures by id, selecting and
// exchanging them.
#include <gtest/gtest.h>

#include "common/controls/LargeIconComboBox.h"
#include "platform/Files.h"
#include "platform/TestSupport.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

TEST(LargeIconComboBox, PicturesAreAddedByIdSelectedByIdAndExchanged) {
    EnsureTestApplication();
    platform::ScopedInstallFolder install;
    platform::CreateFolders("RES");
    // The remainder keeps the blue part within a byte: 701 gives 191 and 702 gives 192. Each file
    // is named after its id, which is how AddIcon is to find it.
    for (uint32_t id : {701u, 702u}) ASSERT_TRUE(Bitmap(49, 12, Rgb(0, 0, id % 255)).SaveFile("RES\\" + std::to_string(id) + ".bmp"));
    Window owner;
    ASSERT_TRUE(owner.Create(nullptr, Rect::FromSize(0, 0, 200, 100), WS_OVERLAPPEDWINDOW));
    CLargeIconComboBox styles;
    ASSERT_TRUE(styles.Create(&owner, Rect::FromSize(0, 0, 80, 100), WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 4));
    EXPECT_EQ(styles.AddIcon(701), 0);
    EXPECT_EQ(styles.AddIcon(702), 1);
    // No file was saved for 799. The count below shows that the failed call left no empty row
    // behind.
    EXPECT_EQ(styles.AddIcon(799), -1) << "a picture that cannot be loaded adds nothing";
    EXPECT_EQ(styles.GetCount(), 2);
    styles.SetCurSel(-1);
    // 0 is the answer for no selection, so it cannot serve as a picture's id.
    EXPECT_EQ(styles.GetCurIcon(), 0u) << "nothing selected";
    EXPECT_EQ(styles.SelectIcon(702), 1);
    EXPECT_EQ(styles.SelectIcon(799), -1);
    EXPECT_EQ(styles.GetCurSel(), 1) << "an unknown id keeps the selection";
    uint32_t chosen = 0;
    // With true the selection's id is stored in the variable; with false, as below, the variable's
    // id becomes the selection.
    DDX_IconCombo(true, styles, chosen);
    EXPECT_EQ(chosen, 702u);
    chosen = 701;
    DDX_IconCombo(false, styles, chosen);
    EXPECT_EQ(styles.GetCurSel(), 0);
    owner.Destroy();
}
