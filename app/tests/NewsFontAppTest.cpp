// 字体设置 in the running terminal with the news pane active: the news
// window's title and text fonts the person takes become the page's, and the
// news view lists its titles in them at the pane's own heights.
#include <gtest/gtest.h>

#include "DialogButtonClick.h"
#include "ListRowClick.h"
#include "MenuBarPick.h"
#include "NewsAppFixture.h"
#include "news/NewsView.h"
#include "pages/ChildFrame.h"
#include "pages/MyFontDlg.h"
#include "pages/Tree.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/StandardDialogs.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

// Fonts picked in the dialog are followed to two places: the page keeps them exactly as picked,
// while the view takes face, weight and slant but puts the pane's own heights in.
TEST_F(NewsViewApp, TheNewsWindowsFontsOfTheFontDialogAreTheNewsViewsAtThePanesHeights) {
    ASSERT_TRUE(StartOnTheNewsView());
    // A fixed size gives the pictures before and after the same dimensions, which the pixel by
    // pixel comparison relies on.
    newsView->Move(Rect{0, 0, 500, 300});
    ProcessPendingEvents();
    const Bitmap before = RenderClientArea(*newsView);
    const int rowHeight = newsView->RowHeight();

    Font title;
    title.height = -20;
    title.weight = FW_BOLD;
    title.italic = true;
    title.face = "宋体";
    Font text;
    text.height = -16;
    text.face = "黑体";
    Font next = title;
    // The answer captures next by reference, so whatever next holds when a take button is clicked
    // is the font the chooser returns. That is why next is assigned before each click.
    SetStandardDialogAnswerForTests([&next](const StandardDialogRequest&) -> std::optional<StandardDialogChoice> {
        return StandardDialogChoice{0, next, {}};
    });
    int category = -1;
    ScopedModalAnswer answer([&](Window& window) {
        auto* dialog = dynamic_cast<CMyFontDlg*>(&window);
        if (!dialog) return IDCANCEL;
        category = dialog->CurrentCategory();
        // "标题字体", then "正文字体", each taken from the font chooser.
        ClickListRow(dialog->m_wndFonts, 0);
        next = title;
        ClickButton(*dialog, CMyFontDlg::IDC_TAKE_FONT);
        ClickListRow(dialog->m_wndFonts, 1);
        next = text;
        ClickButton(*dialog, CMyFontDlg::IDC_TAKE_FONT);
        ClickButton(*dialog, IDOK);
        return IDOK;
    });
    ASSERT_TRUE(PickMenuBarItemOf(*frame, CPageSchemes::ID_FONT_STOCK));
    // Cleared once the dialog is done, as the answer refers to a local of this test.
    SetStandardDialogAnswerForTests(nullptr);
    ASSERT_EQ(category, CMyFontDlg::kNews) << "the news pane opens the news window's fonts";
    const CChildFrame& page = *frame->PageBook().ShownFrame();
    // Row n of the dialog's font list lands in m_PageFont[n + 1]: row 0, the title font, in slot 1
    // and row 1, the text font, in slot 2.
    EXPECT_EQ(page.m_Colors.m_PageFont[1], title);
    EXPECT_EQ(page.m_Colors.m_PageFont[2], text);

    Font shownTitle = title;
    // Only the height differs from the pick: the -20 gives way to the pane's m_nFontHeight1, while
    // bold, italic and face stay.
    shownTitle.height = newsNode->m_nFontHeight1;
    Font shownText = text;
    shownText.height = newsNode->m_nFontHeight2;
    EXPECT_EQ(newsView->TitleFont(), shownTitle) << "the page's title font at the pane's height";
    EXPECT_EQ(newsView->TextFont(), shownText) << "the page's text font at the pane's height";
    EXPECT_EQ(newsView->RowHeight(), rowHeight) << "the rows keep the pane's height";
    const Bitmap after = RenderClientArea(*newsView);
    int changed = 0;
    // Counting starts at ListTop, so changes above the rows do not add to the total.
    for (int y = newsView->ListTop(); y < after.Height(); ++y)
        for (int x = 0; x < after.Width(); ++x) changed += after.GetPixel(x, y) != before.GetPixel(x, y);
    EXPECT_GT(changed, 100) << "the titles show in bold italic";
}

}  // namespace
