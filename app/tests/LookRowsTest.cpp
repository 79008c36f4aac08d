// End to end: windows that did not look finished, each opened in the running
// terminal as a person opens it and looked at where it went wrong: a notice
// picture wider than its dialog, a short sentence wrapped in a message box,
// the logo box over the caption's account buttons, the article window
// closable only from the window manager's title bar.
#include <gtest/gtest.h>

#include <optional>

#include "GuestTerminalFixture.h"
#include "NewsAppFixture.h"
#include "PageMenuPick.h"
#include "alerts/DlgWarnone.h"
#include "app/DlgWarnYM.h"
#include "app/FrameCaption.h"
#include "common/controls/DlgWarn1.h"
#include "news/NewsWebShow.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/NumberedBitmap.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

class LookRows : public GuestTerminalTest {};

}  // namespace

TEST_F(LookRows, TheOrderNoticesPictureIsNoWiderThanItsDialog) {
    StartApp();
    frame->Show(ShowCommand::Show);
    std::optional<Size> client;
    SetModalAnswerForTests([&](Window& window) {
        if (dynamic_cast<CDlgWarnYM*>(&window)) client = Size{window.ClientRect().Width(), window.ClientRect().Height()};
        return IDCANCEL;
    });
    ASSERT_TRUE(ChooseMenuBarItem(frame->MenuBarWindow(), "关联交易", "启动下单"));
    ProcessPendingEvents();
    ASSERT_TRUE(client.has_value()) << "the notice showed";
    const std::optional<Bitmap> notice = LoadNumberedBitmap(5662);
    ASSERT_TRUE(notice.has_value());
    // Its lines are centred on the picture: a wider one loses their ends.
    EXPECT_EQ(notice->Width(), client->width);
    EXPECT_LE(notice->Height(), client->height);
}

TEST_F(LookRows, TheCustomBarNoticeSaysItsShortSentenceOnOneLine) {
    StartApp();
    frame->Show(ShowCommand::Show);
    int room = 0;
    int needed = 0;
    SetModalAnswerForTests([&](Window& window) {
        if (auto* box = dynamic_cast<CDlgWarn1*>(&window)) {
            Window* shown = box->Item(CDlgWarn1::kShownTextId);
            if (!shown) return IDCANCEL;
            room = shown->ClientRect().Width();
            Bitmap scratch(1, 1);
            DeviceContext dc(scratch);
            dc.SelectFont(shown->GetFont());
            needed = dc.GetTextExtent(shown->Text()).width;
        }
        return IDCANCEL;
    });
    ASSERT_TRUE(ChooseMenuBarItem(frame->MenuBarWindow(), "查看", "自定义工具条"));
    ProcessPendingEvents();
    ASSERT_GT(needed, 0) << "the notice showed its sentence";
    EXPECT_GE(room, needed);
}

TEST_F(LookRows, TheLogoBoxStandsClearOfTheCaptionsAccountButtonsAndTheButtonBar) {
    StartApp();
    frame->Show(ShowCommand::Show);
    ProcessPendingEvents();
    ASSERT_TRUE(ChooseMenuBarItem(frame->MenuBarWindow(), "系统工具", "Logo显示"));
    ProcessPendingEvents();
    const Window& buttons = frame->Caption().CaptionButtons();
    ASSERT_TRUE(buttons.IsVisible());
    ASSERT_TRUE(frame->TitleBox().Box().IsVisible());
    const Rect box = frame->TitleBox().Box().WindowRect();
    EXPECT_TRUE(box.Intersect(buttons.WindowRect()).IsEmpty());
    for (const Window* button : frame->ButtonBar().Children())
        if (button->IsVisible())
            EXPECT_TRUE(box.Intersect(button->WindowRect()).IsEmpty()) << "the button bar's button at x " << button->WindowRect().left;
    EXPECT_LT(box.top, frame->WindowRect().top + 40) << "it keeps to the frame's top band";
}

TEST_F(NewsViewApp, TheArticleWindowClosesByItsOwnCloseButton) {
    StartApp();
    CNewsView* view = OpenNewsFromTheMenu();
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->Titles().empty());
    const size_t windows = WebPageWindows().size();
    const int y = view->ListTop() + view->RowHeight() / 2;
    view->SendMessage(WM_LBUTTONDOWN, 0, MakeLParam(40, y));
    view->SendMessage(WM_LBUTTONDBLCLK, 0, MakeLParam(40, y));
    ASSERT_EQ(WebPageWindows().size(), windows + 1);
    CNewsWebShow* article = WebPageWindows().back();
    Window* close = article->Item(IDCANCEL);
    ASSERT_NE(close, nullptr) << "a close control of its own";
    ASSERT_TRUE(close->IsVisible());
    const Rect client = article->ClientRect();
    const Rect place = close->WindowRect();
    const Point topLeft = article->ScreenToClient(place.TopLeft());
    EXPECT_GE(topLeft.x + place.Width(), client.right - 10) << "at the title band's right end";
    EXPECT_LT(topLeft.y, CNewsWebShow::kTitleBandHeight);
    ClickAsPerson(*close, {place.Width() / 2, place.Height() / 2});
    ProcessPendingEvents();
    EXPECT_EQ(WebPageWindows().size(), windows) << "the click closed it";
}

// 闪电预警 from the chart's menu: its body is its own picture, as large as
// its client, so nothing of it is stretched or left bare.
TEST_F(LookRows, TheQuickAlertDialogWearsItsBodyPictureAtItsOwnSize) {
    StartApp();
    std::optional<Bitmap> shown;
    Rect client;
    ScopedModalAnswer answer([&](Window& window) {
        if (dynamic_cast<CDlgwarnone*>(&window)) {
            client = window.ClientRect();
            shown = RenderClientArea(window);
        }
        return IDCANCEL;
    });
    ASSERT_TRUE(PickFromPageMenu(*frame->PageBook().ShownFrame(), *chart, {"闪电预警"}));
    ASSERT_TRUE(shown) << "the dialog showed";
    const std::optional<Bitmap> body = Bitmap::LoadFile("IMAGE\\DlgBkg\\warnone_bg.bmp");
    ASSERT_TRUE(body) << "the body picture is shipped";
    EXPECT_EQ(body->Width(), client.Width());
    EXPECT_EQ(body->Height(), client.Height());
    // Its corners, where no control stands, are the picture's.
    for (const Point at : {Point{1, 1}, Point{client.Width() - 2, client.Height() - 2}})
        EXPECT_EQ(shown->GetPixel(at.x, at.y), body->GetPixel(at.x, at.y)) << at.x << "," << at.y;
}
