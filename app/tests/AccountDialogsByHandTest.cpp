// The account dialogs as a person meets them at the start: opened from the
// login dialog's own controls, each box clicked and typed into key by key,
// each button pressed and held as a person holds it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DevaAppFixture.h"
#include "account/DlgFindPwd.h"
#include "account/DlgNewRegister.h"
#include "account/HttpSession.h"
#include "account/NewLoginDlg.h"
#include "account/PictureDialogs.h"
#include "app/CaptionButtons.h"
#include "app/DevaApp.h"
#include "app/FrameCaption.h"
#include "app/MainFrame.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Color.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"
#include "testing/AccountServicePeer.h"
#include "testing/LoginPeers.h"

using namespace platform::ui;

namespace {

constexpr char kNewPhone[] = "13900002222";
constexpr char kKnownPhone[] = "13800001111";

// The demo accounts and one more, known by its phone.
class AccountDialogsByHand : public DevaAppTest {
protected:
    std::unique_ptr<CLoginPeers> StartPeersKnowingThePhone() {
        std::vector<PeerAccount> accounts = DemoAccounts(install.Path());
        PeerAccount known;
        known.loginName = kKnownPhone;
        known.phone = kKnownPhone;
        known.password = "old-pass";
        known.usercenterid = "UC-1";
        accounts.push_back(known);
        auto peers = std::make_unique<CLoginPeers>(install.Path(), LoginReplyContent{}, accounts);
        EXPECT_TRUE(peers->Start());
        peers->WriteServerIni();
        platform::ProfileWriteString("setup.ini", "LOGIN", "AUTOSel", "0");
        return peers;
    }
    // A click on the box's place, then its text typed.
    static void TypeInto(Window& dialog, uint32_t box, const std::string& text) {
        ASSERT_TRUE(ClickPlaceOfAsPerson(dialog, box)) << box;
        TypeAsPerson(text);
    }
    static const PeerAccount* AccountOf(CLoginPeers& peers, const std::string& phone) {
        for (const PeerAccount& account : peers.AccountService().Accounts())
            if (account.phone == phone) return &account;
        return nullptr;
    }
};

}  // namespace

TEST_F(AccountDialogsByHand, ANewPhoneRegistersWithHeldClicksOnItsButtons) {
    std::unique_ptr<CLoginPeers> peers = StartPeersKnowingThePhone();
    bool codeSent = false, registered = false, confirmed = false;
    std::string accountShown;
    WhenLoginDialogShows([&](CNewLoginDlg& login) {
        const WindowWatch success = WhenShown<CShowRegSuccess>([&](CShowRegSuccess& shown) {
            confirmed = ClickButtonAsPerson(shown, "确定");
        });
        const WindowWatch registration = WhenShown<CDlgNewRegister>([&](CDlgNewRegister& dialog) {
            TypeInto(dialog, CDlgNewRegister::kPhoneEdit, kNewPhone);
            ASSERT_TRUE(ClickButtonAsPerson(dialog, "获取验证码"));
            codeSent = dialog.CodeCountdown > 0;
            EXPECT_TRUE(codeSent) << dialog.ItemText(CDlgNewRegister::kMessageLine) << " phone "
                                  << dialog.ItemText(CDlgNewRegister::kPhoneEdit);
            TypeInto(dialog, CDlgNewRegister::kVerifyCodeEdit, CAccountServicePeer::kDemoVerificationCode);
            TypeInto(dialog, CDlgNewRegister::kPasswordEdit, "secret1");
            TypeInto(dialog, CDlgNewRegister::kConfirmPasswordEdit, "secret1");
            TypeInto(dialog, CDlgNewRegister::kNicknameEdit, "小明");
            ASSERT_TRUE(ClickButtonAsPerson(dialog, "立即注册"));
            registered = IsModalEnded(dialog);
            // Whatever was lost, the dialog goes, so that the test ends.
            if (!registered) dialog.EndDialog(IDCANCEL);
        });
        ClickButtonAsPerson(login, "免费注册");
        accountShown = login.ItemText(CNewLoginDlg::kAccountEdit);
        // The dialog goes with this click.
        EXPECT_TRUE(ClickButtonAsPerson(login, CNewLoginDlg::kCloseButton));
    });
    CDevaApp app;
    EXPECT_FALSE(app.InitInstance("deva"));
    EXPECT_TRUE(codeSent) << "the held click on 获取验证码 sent a code";
    EXPECT_TRUE(registered) << "the held click on 立即注册 registered";
    EXPECT_TRUE(confirmed);
    const PeerAccount* account = AccountOf(*peers, kNewPhone);
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->password, "secret1");
    EXPECT_EQ(account->nickname, "小明");
    EXPECT_EQ(accountShown, kNewPhone);
}

// The shared account dialog's box ring as a person walks it: after the
// phone and the code's held click, Tab through the window system takes the
// typing from box to box, each hidden until its turn.
TEST_F(AccountDialogsByHand, TabTakesTheTypingThroughTheRegistrationsBoxesInTheirRing) {
    std::unique_ptr<CLoginPeers> peers = StartPeersKnowingThePhone();
    bool registered = false;
    std::vector<uint32_t> walked;
    WhenLoginDialogShows([&](CNewLoginDlg& login) {
        const WindowWatch success = WhenShown<CShowRegSuccess>([&](CShowRegSuccess& shown) {
            ClickButtonAsPerson(shown, "确定");
        });
        const WindowWatch registration = WhenShown<CDlgNewRegister>([&](CDlgNewRegister& dialog) {
            TypeInto(dialog, CDlgNewRegister::kPhoneEdit, kNewPhone);
            EXPECT_TRUE(ClickButtonAsPerson(dialog, "获取验证码"));
            TypeInto(dialog, CDlgNewRegister::kVerifyCodeEdit, CAccountServicePeer::kDemoVerificationCode);
            for (const char* typed : {"secret2", "secret2", "小红"}) {
                EXPECT_TRUE(PressKeyWhereFocused(VK_TAB));
                // As a person waits for the caret in the next box.
                EXPECT_TRUE(ProcessEventsUntil([&] {
                    Window* box = dialog.Item(dialog.CurrentBox());
                    return box && box->IsVisible() && Window::FocusedWindow() == box;
                }));
                walked.push_back(dialog.CurrentBox());
                TypeAsPerson(typed);
            }
            ASSERT_TRUE(ClickButtonAsPerson(dialog, "立即注册"));
            registered = IsModalEnded(dialog);
            if (!registered) dialog.EndDialog(IDCANCEL);
        });
        ClickButtonAsPerson(login, "免费注册");
        EXPECT_TRUE(ClickButtonAsPerson(login, CNewLoginDlg::kCloseButton));
    });
    CDevaApp app;
    EXPECT_FALSE(app.InitInstance("deva"));
    EXPECT_EQ(walked, (std::vector<uint32_t>{CDlgNewRegister::kPasswordEdit, CDlgNewRegister::kConfirmPasswordEdit,
                                             CDlgNewRegister::kNicknameEdit}));
    EXPECT_TRUE(registered) << "the held click on 立即注册 registered";
    const PeerAccount* account = AccountOf(*peers, kNewPhone);
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->password, "secret2") << "typed after Tab into the password boxes";
    EXPECT_EQ(account->nickname, "小红");
}

namespace {

struct RecoveryCase {
    const char* name;
    bool reset;
    std::string passwordAfter;
    friend void PrintTo(const RecoveryCase& c, std::ostream* out) { *out << c.name; }
};

class ForgottenPasswordByHand : public AccountDialogsByHand, public ::testing::WithParamInterface<RecoveryCase> {};

}  // namespace

TEST_P(ForgottenPasswordByHand, IsResetOrTheResetCancelledWithHeldClicks) {
    const RecoveryCase& c = GetParam();
    std::unique_ptr<CLoginPeers> peers = StartPeersKnowingThePhone();
    bool closed = false, confirmed = false;
    WhenLoginDialogShows([&](CNewLoginDlg& login) {
        const WindowWatch success = WhenShown<CDlgResetSuccess>([&](CDlgResetSuccess& shown) {
            confirmed = ClickButtonAsPerson(shown, "确定");
        });
        const WindowWatch recovery = WhenShown<CDlgFindPwd>([&](CDlgFindPwd& dialog) {
            TypeInto(dialog, CDlgFindPwd::kPhoneEdit, kKnownPhone);
            if (c.reset) {
                ASSERT_TRUE(ClickButtonAsPerson(dialog, "获取验证码"));
                TypeInto(dialog, CDlgFindPwd::kVerifyCodeEdit, CAccountServicePeer::kDemoVerificationCode);
                TypeInto(dialog, CDlgFindPwd::kNewPasswordEdit, "new-pass");
            }
            ASSERT_TRUE(ClickButtonAsPerson(dialog, c.reset ? "确认重置" : "取消"));
            closed = IsModalEnded(dialog);
            // Whatever was lost, the dialog goes, so that the test ends.
            if (!closed) dialog.EndDialog(IDCANCEL);
        });
        EXPECT_TRUE(ClickPlaceOfAsPerson(login, CNewLoginDlg::kForgotPasswordLink));
        // The dialog goes with this click.
        EXPECT_TRUE(ClickButtonAsPerson(login, CNewLoginDlg::kCloseButton));
    });
    CDevaApp app;
    EXPECT_FALSE(app.InitInstance("deva"));
    EXPECT_TRUE(closed) << "the held click ended the dialog";
    EXPECT_EQ(confirmed, c.reset);
    const PeerAccount* account = AccountOf(*peers, kKnownPhone);
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->password, c.passwordAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, ForgottenPasswordByHand,
                         ::testing::Values(RecoveryCase{"reset", true, "new-pass"},
                                           RecoveryCase{"cancelled", false, "old-pass"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain-http account service on another host (a hosts-file name for the
// loopback peer): the person's password is refused in the message line,
// which names the setting and keeps inside its column, and the guest's
// login goes through.
TEST_F(AccountDialogsByHand, AGuestLogsInOverAPlainAddressOfAnotherHostWhereAPersonsPasswordIsRefused) {
    std::unique_ptr<CLoginPeers> peers = StartPeers();
    SetHostRoutesForTests({"accounts.example.com:80:127.0.0.1:" + std::to_string(peers->AccountService().Port())});
    platform::ProfileWriteString("server.ini", "PASSWD SERVER", "Userserver", "http://accounts.example.com/svc");
    std::string refusal;
    WhenLoginDialogShows([&](CNewLoginDlg& login) {
        TypeInto(login, CNewLoginDlg::kAccountEdit, "demo");
        TypeInto(login, CNewLoginDlg::kPasswordEdit, "demo");
        ASSERT_TRUE(ClickButtonAsPerson(login, "确定"));
        EXPECT_TRUE(ProcessEventsUntil([&] {
            refusal = login.ItemText(CNewLoginDlg::kMessageLine);
            std::erase(refusal, '\n');
            return refusal.find("Userserver") != std::string::npos;
        }));
        // The refusal's red text stays in the column of the fields and the
        // confirm button, above the account field: none beside or below.
        const Bitmap shown = RenderClientArea(login);
        const auto placeOf = [&login](uint32_t id) {
            const Rect screen = login.Item(id)->WindowRect();
            const Point topLeft = login.ScreenToClient(Point{screen.left, screen.top});
            return Rect::FromSize(topLeft.x, topLeft.y, screen.Width(), screen.Height());
        };
        const Rect column = placeOf(CNewLoginDlg::kConfirmButton);
        const int fieldTop = placeOf(CNewLoginDlg::kAccountEdit).top;
        int inside = 0, outside = 0;
        for (int y = 0; y < fieldTop; ++y)
            for (int x = 0; x < shown.Width(); ++x) {
                const ColorRef pixel = shown.GetPixel(x, y);
                if (RedOf(pixel) < 200 || GreenOf(pixel) > 90 || BlueOf(pixel) > 90) continue;
                ++(x >= column.left && x < column.right ? inside : outside);
            }
        EXPECT_GT(inside, 0);
        EXPECT_EQ(outside, 0) << "the refusal runs out of its column";
        EXPECT_TRUE(ClickButtonAsPerson(login, "游客登录"));
        // A refused guest leaves the dialog up: it is closed, so that the test ends.
        if (!ProcessEventsUntil([] { return g_bLoggedIn != 0; })) ClickButtonAsPerson(login, CNewLoginDlg::kCloseButton);
    });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    EXPECT_EQ(refusal,
              "账户服务地址须使用https：http://accounts.example.com:80/svc（server.ini [PASSWD SERVER] Userserver）");
    ASSERT_EQ(peers->Agent().Logins().size(), 1u);
    EXPECT_EQ(peers->Agent().Logins().front().m_strUserName, "YKZH");
    EXPECT_EQ(app.ExitInstance(), 0);
}

// With the frame up, the caption's 注册 opens the registration: the code is
// asked for with a held click, and the × closes it with another.
TEST_F(MainFrameTest, TheCaptionsRegisterButtonOpensTheRegistrationThatTakesHeldClicks) {
    CAccountServicePeer service{{}};
    ASSERT_TRUE(service.Start());
    platform::ProfileWriteString("server.ini", "PASSWD SERVER", "Userserver", service.UserServerAddress());
    platform::ProfileWriteString("server.ini", "PASSWD SERVER", "MsgCount", service.MsgCountAddress());
    MakeFrame();
    StartupDone = 1;
    frame->Show(ShowCommand::Show);
    ProcessPendingEvents();
    bool codeSent = false, closed = false;
    const WindowWatch registration = WhenShown<CDlgNewRegister>([&](CDlgNewRegister& dialog) {
        ASSERT_TRUE(ClickPlaceOfAsPerson(dialog, CDlgNewRegister::kPhoneEdit));
        TypeAsPerson(kNewPhone);
        EXPECT_TRUE(ClickButtonAsPerson(dialog, "获取验证码"));
        codeSent = dialog.CodeCountdown > 0;
        EXPECT_TRUE(ClickButtonAsPerson(dialog, CDlgNewRegister::kCloseButton));
        closed = IsModalEnded(dialog);
        if (!closed) dialog.EndDialog(IDCANCEL);
    });
    CCaptionButtons& buttons = frame->Caption().CaptionButtons();
    const Rect place = buttons.ButtonRect(CCaptionButtons::ID_REGISTER);
    ClickAsPerson(buttons, Point{(place.left + place.right) / 2, (place.top + place.bottom) / 2});
    StartupDone = 0;
    EXPECT_TRUE(registration.Acted());
    EXPECT_TRUE(codeSent) << "the held click on 获取验证码 sent a code";
    EXPECT_TRUE(closed) << "the held click on × closed the dialog";
    bool asked = false;
    for (const HttpPeerRequest& request : service.Requests()) asked |= request.path == "/svc/SendCaptcha";
    EXPECT_TRUE(asked);
}
