// A start page that cannot be read, met at a real start with the login's
// notice: the warning that names it is the window in front, above the
// notice, takes the person's keys and shows its whole text.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "DevaAppFixture.h"
#include "app/Affiche.h"
#include "app/DevaApp.h"
#include "app/MainFrame.h"
#include "common/controls/DlgWarn1.h"
#include "platform/Files.h"
#include "platform/ui/StaticControl.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/WindowRegistry.h"

using namespace platform::ui;

namespace {

constexpr const char* kWarning =
    "页面 MAIN.TPT 无法读取(文件已损坏)，已打开原装页面代替；原文件保存为 TPT\\DEFAULT_TPT\\MAIN.TPT.bad";

CDlgWarn1* ShownWarning() {
    for (Window* window : WindowRegistry::Instance().Windows())
        if (auto* box = dynamic_cast<CDlgWarn1*>(window); box && box->IsVisible()) return box;
    return nullptr;
}

// Whether the text fits the box's static as the static wraps and draws it,
// and the static lies inside the box above its button bar.
bool TextFitsItsPlace(CDlgWarn1& box) {
    auto* shown = dynamic_cast<StaticControl*>(box.Item(CDlgWarn1::kShownTextId));
    if (!shown) return false;
    const Rect place = shown->ClientRect();
    const Rect within = box.ShownTextRect();
    return shown->TextHeightForWidth(box.m_strMessage, place.Width()) <= place.Height() &&
           shown->WidestUnbrokenWidth(box.m_strMessage) <= place.Width() && within.top >= 0 &&
           within.right <= box.ClientRect().right &&
           within.bottom <= box.ClientRect().bottom - CDlgWarn1::kBottomBarHeight;
}

}  // namespace

// Before, the warning's box opened first and the notice, made inside its
// wait, came up over it: the frame stayed disabled under a box the person
// could not see, and the keys went to the notice.
TEST_F(DevaAppTest, ADamagedStartPagesWarningOpensAboveTheLoginsNoticeWithItsWholeText) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"}, {"今日港股休市", "请留意交易时间"});
    ASSERT_TRUE(platform::WriteWholeFile("TPT\\DEFAULT_TPT\\MAIN.TPT", std::string("\x01\x9f\xfe\x00\x11 random", 12)));
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    bool seen = false, inFront = false, noticeUp = false, fits = false, keysInBox = false, closed = false;
    std::string told;
    // The warning opens while the start ends; it is looked at as it is up.
    const auto notice = [&app]() -> CAffiche* { return app.MainFrame() ? app.MainFrame()->Notices().LoginNoticeWindow() : nullptr; };
    // (It is looked at once it is in front, or after ten seconds.)
    WhenTrue([&] { return ShownWarning() && notice() && ShownWarning()->IsForegroundWindow(); },
             [&] {
                 CDlgWarn1* box = ShownWarning();
                 seen = box != nullptr;
                 if (!box) return;
                 told = box->m_strMessage;
                 noticeUp = notice() && notice()->IsVisible();
                 inFront = box->IsForegroundWindow();
                 fits = TextFitsItsPlace(*box);
                 Window* focused = Window::FocusedWindow();
                 while (focused && focused != box) focused = focused->Parent();
                 keysInBox = focused == box;
                 // The person clicks its 确定.
                 const Rect ok = box->m_btnOK.ClientRect();
                 ClickAsPerson(box->m_btnOK, Point{ok.Width() / 2, ok.Height() / 2});
                 // A box that did not take the click is ended, so that the test goes on.
                 WhenTrue([] { return ShownWarning() == nullptr; },
                          [&closed] {
                              closed = ShownWarning() == nullptr;
                              if (CDlgWarn1* left = ShownWarning()) left->EndDialog(IDOK);
                          },
                          200);
             },
             2000);
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame* frame = app.MainFrame();
    ASSERT_TRUE(ProcessEventsUntil([&] { return seen && !ShownWarning(); }, 15000));
    ProcessPendingEvents();
    EXPECT_EQ(told, kWarning);
    EXPECT_TRUE(noticeUp) << "the login's notice is up too";
    EXPECT_TRUE(inFront) << "the warning is the window in front";
    EXPECT_TRUE(keysInBox) << "the person's keys go to the warning";
    EXPECT_TRUE(fits) << "the warning's text fits its box";
    EXPECT_TRUE(closed) << "its 确定 closes it";
    // Answered, the frame takes the person's clicks again and the notice stays.
    EXPECT_TRUE(frame->IsEnabled());
    ASSERT_NE(frame->Notices().LoginNoticeWindow(), nullptr);
    EXPECT_TRUE(frame->Notices().LoginNoticeWindow()->IsVisible());
    EXPECT_EQ(platform::ReadWholeFile("TPT\\DEFAULT_TPT\\MAIN.TPT.bad"), std::string("\x01\x9f\xfe\x00\x11 random", 12));
    EXPECT_EQ(app.ExitInstance(), 0);
}
