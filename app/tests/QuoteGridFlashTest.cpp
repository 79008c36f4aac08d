// A quote list that lists a code twice, through the real frame against the
// agent: a trade of the code flashes its first row only.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DevaAppFixture.h"
#include "GridPage.h"
#include "app/DevaApp.h"
#include "app/MainFrame.h"
#include "chart/ChartSettings.h"
#include "lists/GridColors.h"
#include "lists/MyStockView.h"
#include "market/GB_ControlData.h"
#include "market/QuoteFieldTitles.h"
#include "pages/ChildFrame.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"
#include "testing/FeedFrames.h"
#include "testing/FeedPacketEncoder.h"
#include "testing/LoginPeers.h"

using namespace platform::ui;

namespace {

// Looks for one exact colour in a rectangle whose right and bottom edges are not included. These
// edges are cut to the image, but the left and top must not be negative. A colour blended at the
// edge of a letter does not count as a match.
bool Shows(const Bitmap& image, const Rect& rect, ColorRef color) {
    for (int y = rect.top; y < rect.bottom && y < image.Height(); ++y)
        for (int x = rect.left; x < rect.right && x < image.Width(); ++x)
            if (image.GetPixel(x, y) == color) return true;
    return false;
}

}  // namespace

TEST_F(DevaAppTest, ACodeListedTwiceFlashesInItsFirstRowOnly) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    // 00700 stands in rows 1 and 3, with another code between them, so the two rows can be told
    // apart both by index and in the picture.
    OpenGridPage(frame, PageViewType::QuoteList, {"000001", "00700", "000300", "00700"});
    auto* grid = dynamic_cast<CMyStockView*>(frame.PageBook().ShownFrame()->ViewOf(frame.PageBook().ShownRoot()));
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->Rows().size(), 4u);

    // The server's time goes first and the trade after it, in one send. The trade carries the last
    // price as field 1.
    peers->Agent().SendToClient(StuffFrame(ServerTimePacket("20261216", "1130", 0x25)) +
                                StuffFrame(TradePacket("00700", {{1, "38555"}, {3, "5"}, {5, "900"}}, "113000", 0x5B)));
    // Waits on row 1 only. By then the trade has been handled, so row 3 can be checked at once.
    ASSERT_TRUE(ProcessEventsUntil([&] { return grid->FlashedColumns(1).any(); })) << TodaysLog();
    EXPECT_TRUE(grid->FlashedColumns(3).none()) << "the second row of the code does not flash";
    const int title = grid->TitleHeight();
    const int row = grid->RowHeight();
    const Bitmap shown = RenderClientArea(*grid);
    const ColorRef flash = GridColorsOf(g_nSkinType).flashText;
    // The last price column reaches from x = 240 to 360, and row n starts n row heights below the
    // title.
    EXPECT_TRUE(Shows(shown, Rect{240, title + row, 360, title + 2 * row}, flash));
    // Looks across the whole width of row 3, so a flash in any of its columns would be found.
    EXPECT_FALSE(Shows(shown, Rect{0, title + 3 * row, grid->ClientRect().right, title + 4 * row}, flash));
    // The packet's 38555 reads as 38.555: this code's prices have three decimals.
    EXPECT_EQ(FindCodeInfo("00700")->m_pStock->GetFieldText(FIELD_LATEST).value_or(""), "38.555");

    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}
