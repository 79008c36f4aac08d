/*
 * Drives the registration, recovery and login dialogs through DoModal, with lambdas in place of
 * the user and a local peer in place of the account service. AccountDialogs starts the peer and
 * then writes its addresses into server.ini for the dialogs to use. A ScopedModalAnswer is
 * installed before DoModal; it is asked once a round and returns the button to press, or 0 when
 * the step has already acted on the window. Steps answers one type of dialog, while LoginLinks
 * picks its answers by template to follow a chain of dialogs. Results are read from the dialogs
 * and from what the peer recorded.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "account/DlgFindPwd.h"
#include "account/DlgNewRegister.h"
#include "account/NewLoginDlg.h"
#include "account/PictureDialogs.h"
#include "account/tests/LoginTestWorld.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"
#include "testing/AccountServicePeer.h"
#include "RegistrationTestSupport.h"

using namespace platform::ui;

namespace {

const std::string kCode = CAccountServicePeer::kDemoVerificationCode;

// A service that answers every method with one element text.
class FixedReplyService {
public:
    // Points both settings at its own peer. They stay so after the object is gone, until something
    // writes them again.
    explicit FixedReplyService(std::string text)
        : peer_([text](const HttpPeerRequest& request) {
              HttpPeerResponse response;
              // The count of codes sent today is asked at an .ashx page and gets a bare 0, so the
              // daily limit does not stop a send before it meets the fixed reply.
              response.body = request.path.find(".ashx") != std::string::npos ? "0" : ServiceStringElement(text);
              return response;
          }) {
        peer_.Start();
        platform::ProfileWriteString("server.ini", "PASSWD SERVER", "Userserver", peer_.BaseUrl() + "/svc");
        platform::ProfileWriteString("server.ini", "PASSWD SERVER", "MsgCount", peer_.BaseUrl() + "/services/");
    }
    std::vector<HttpPeerRequest> Requests() const { return peer_.Requests(); }

private:
    CHttpPeer peer_;
};

// The dialogs against the demo service; the answers stand in for the user.
class AccountDialogs : public LoginTestWorld {
protected:
    void SetUp() override {
        LoginTestWorld::SetUp();
        EnsureTestApplication();
        ASSERT_TRUE(service.Start());
        platform::ProfileWriteString("server.ini", "PASSWD SERVER", "Userserver", service.UserServerAddress());
        platform::ProfileWriteString("server.ini", "PASSWD SERVER", "MsgCount", service.MsgCountAddress());
        platform::ProfileWriteString("setup.ini", "LOGIN", "AUTOSel", "0");
        // A global that the relogin tests set to 1; it is cleared here and in TearDown so that the
        // mode does not carry over into another test.
        StartupDone = 0;
    }
    void TearDown() override {
        StartupDone = 0;
        LoginTestWorld::TearDown();
    }
    static void Fill(Dialog& dialog, const std::vector<std::pair<uint32_t, std::string>>& texts) {
        for (const auto& [id, text] : texts) dialog.SetItemText(id, text);
    }
    // Puts one password into both boxes, so the mismatch refusal does not come up, and gives the
    // nickname that the registration test expects in the stored account.
    static void Fill(CDlgNewRegister& dialog, const std::string& phone, const std::string& password,
                     const std::string& code) {
        Fill(dialog, {{CDlgNewRegister::kPhoneEdit, phone},
                      {CDlgNewRegister::kPasswordEdit, password},
                      {CDlgNewRegister::kConfirmPasswordEdit, password},
                      {CDlgNewRegister::kVerifyCodeEdit, code},
                      {CDlgNewRegister::kNicknameEdit, "小明"}});
    }
    bool Posted(const std::string& method) const {
        for (const HttpPeerRequest& request : service.Requests())
            if (request.path == "/svc/" + method) return true;
        return false;
    }
    // Runs the answers of one dialog in order, one a round; Esc after them.
    template <typename DialogType>
    static ModalAnswer Steps(std::vector<std::function<int(DialogType&)>> steps) {
        // The counter sits behind a shared pointer because the lambda's own captures are const,
        // and copies of the answer must go on from the same round.
        auto round = std::make_shared<size_t>(0);
        return [steps, round](Window& window) {
            auto& dialog = dynamic_cast<DialogType&>(window);
            // With two steps, rounds 0 and 1 run them and round 2 returns IDCANCEL. A dialog that
            // stays open against expectation is therefore told to cancel instead of running past
            // the end of the list.
            return *round < steps.size() ? steps[(*round)++](dialog) : static_cast<int>(IDCANCEL);
        };
    }

    CAccountServicePeer service{{Registered()}};
};

}  // namespace

TEST_F(AccountDialogs, ANewPhoneRegistersWithTheCodeSentToIt) {
    CDlgNewRegister dialog;
    std::string afterSend;
    ScopedModalAnswer answer(Steps<CDlgNewRegister>({
        [&](CDlgNewRegister& d) {
            Fill(d, kNewPhone, "secret1", "");
            return static_cast<int>(CDlgNewRegister::kSendCodeButton);
        },
        [&](CDlgNewRegister& d) {
            afterSend = d.ItemText(CDlgNewRegister::kMessageLine);
            EXPECT_FALSE(d.Item(CDlgNewRegister::kSendCodeButton)->IsEnabled());
            // A send that succeeds sets the counter to 58 and locks the button; a failed one
            // leaves it at 0, as a later test checks.
            EXPECT_EQ(d.CodeCountdown, 58);
            d.SetItemText(CDlgNewRegister::kVerifyCodeEdit, kCode);
            return static_cast<int>(CDlgNewRegister::kRegisterButton);
        },
    }));
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(afterSend, "");
    EXPECT_EQ(dialog.RegisterResult, CDlgNewRegister::kRegistered);
    EXPECT_EQ(dialog.Phone, kNewPhone);
    EXPECT_EQ(dialog.Password, "secret1");
    ASSERT_EQ(service.Accounts().size(), 2u);
    EXPECT_EQ(service.Accounts().back().loginName, kNewPhone) << "the phone number is the account name";
    EXPECT_EQ(service.Accounts().back().nickname, "小明");
}

TEST_F(AccountDialogs, ATakenPhoneEndsTheRegistrationWithoutRegistering) {
    CDlgNewRegister dialog;
    ScopedModalAnswer answer(Steps<CDlgNewRegister>({[&](CDlgNewRegister& d) {
        Fill(d, kTakenPhone, "secret1", "1");
        return static_cast<int>(CDlgNewRegister::kRegisterButton);
    }}));
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // DoModal gives IDOK here just as it does after a registration, so RegisterResult is what
    // tells the two apart.
    EXPECT_EQ(dialog.RegisterResult, CDlgNewRegister::kPhoneAlreadyRegistered);
    EXPECT_TRUE(Posted("VerifyPhoneExist"));
    EXPECT_FALSE(Posted("RegisterHCNAccountNew"));
}

TEST_F(AccountDialogs, RefusalsStayInTheMessageLineAndTheDialogStaysOpen) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        uint32_t button;
        std::string phone;
        std::string password;
        std::string message;
    };
    // The refusals come from different stages: the five-character password and the ten-digit phone
    // fail the input checks, five codes already counted forbid a sixth, and 999999 is turned down
    // by the service, which has sent no code in that case.
    const std::vector<Case> cases{
        {"wrong code", [] {}, CDlgNewRegister::kRegisterButton, kNewPhone, "secret1", "失败, 验证码错误"},
        {"short password", [] {}, CDlgNewRegister::kRegisterButton, kNewPhone, "12345", "请输入六位数以上的密码"},
        {"bad phone", [] {}, CDlgNewRegister::kSendCodeButton, "1390000222", "secret1", "手机号码格式不正确。"},
        {"five codes today", [&] { service.SetSentToday(kNewPhone, 5); }, CDlgNewRegister::kSendCodeButton, kNewPhone,
         "secret1", "发送次数过多，请明天再试!"},
        {"no address", [] { platform::ProfileWriteString("server.ini", "PASSWD SERVER", "Userserver", ""); },
         CDlgNewRegister::kSendCodeButton, kNewPhone, "secret1", "webservice接口地址为空！"},
        {"count unknown", [] {
             // Nothing answers at this address, so the count cannot be read; the dialog then
             // refuses to send instead of taking the count as zero.
             platform::ProfileWriteString("server.ini", "PASSWD SERVER", "MsgCount", "http://" + ClosedAddress() + "/s/");
         },
         CDlgNewRegister::kSendCodeButton, kNewPhone, "secret1", "发送验证码条数校验失败，请重试!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        CDlgNewRegister dialog;
        std::string shown;
        // Set in the second round, which is reached if the refusal left the dialog open. Without
        // it, a dialog that closed by itself with IDCANCEL would look like one closed by its
        // button.
        bool open = false;
        ScopedModalAnswer answer(Steps<CDlgNewRegister>({
            [&](CDlgNewRegister& d) {
                Fill(d, c.phone, c.password, "999999");
                return static_cast<int>(c.button);
            },
            [&](CDlgNewRegister& d) {
                shown = d.ItemText(CDlgNewRegister::kMessageLine);
                open = true;
                EXPECT_EQ(d.ItemText(CDlgNewRegister::kPhoneEdit), c.phone) << "what was typed stays";
                EXPECT_TRUE(d.Item(CDlgNewRegister::kSendCodeButton)->IsEnabled());
                return static_cast<int>(CDlgNewRegister::kCloseButton);
            },
        }));
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_TRUE(open);
        EXPECT_EQ(shown, c.message);
        EXPECT_EQ(dialog.RegisterResult, CDlgNewRegister::kNothingDone);
        // The cases share one peer and one server.ini, so the count and both addresses are put
        // back; otherwise the five codes or the empty address would carry over.
        service.SetSentToday(kNewPhone, 0);
        platform::ProfileWriteString("server.ini", "PASSWD SERVER", "Userserver", service.UserServerAddress());
        platform::ProfileWriteString("server.ini", "PASSWD SERVER", "MsgCount", service.MsgCountAddress());
    }
}

TEST_F(AccountDialogs, ASendThatFailsOrIsRefusedLeavesTheButtonReady) {
    // 0 and -1 are numbers that mean no code went out, and the page is no number at all; the
    // dialog must treat the three alike.
    for (const char* reply : {"0", "-1", "<html>"}) {
        SCOPED_TRACE(reply);
        FixedReplyService fixed(reply);
        CDlgNewRegister dialog;
        ScopedModalAnswer answer(Steps<CDlgNewRegister>({
            [&](CDlgNewRegister& d) {
                Fill(d, kNewPhone, "secret1", "");
                return static_cast<int>(CDlgNewRegister::kSendCodeButton);
            },
            [&](CDlgNewRegister& d) {
                EXPECT_EQ(d.ItemText(CDlgNewRegister::kMessageLine), "发送验证码失败，请重试!");
                EXPECT_TRUE(d.Item(CDlgNewRegister::kSendCodeButton)->IsEnabled());
                EXPECT_EQ(d.CodeCountdown, 0);
                return static_cast<int>(CDlgNewRegister::kCloseButton);
            },
        }));
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
}

TEST_F(AccountDialogs, TheCountdownShowsFiftyEightToOneThenTheButtonIsReadyAgain) {
    CDlgFindPwd dialog;
    std::vector<int> shown;
    bool enabledEarly = false;
    bool enabledAtEnd = false;
    ScopedModalAnswer answer(Steps<CDlgFindPwd>({
        [&](CDlgFindPwd& d) {
            d.SetItemText(CDlgFindPwd::kPhoneEdit, kTakenPhone);
            return static_cast<int>(CDlgFindPwd::kSendCodeButton);
        },
        [&](CDlgFindPwd& d) {
            for (int tick = 0; tick < 58; ++tick) {
                // Sending WM_TIMER with id 1 steps the countdown without waiting for the clock.
                // The first of the 58 ticks shows 58 and the last shows 1, so the loop covers the
                // whole visible range.
                d.SendMessage(WM_TIMER, 1);
                shown.push_back(d.ShownCountdown());
                enabledEarly = enabledEarly || d.Item(CDlgFindPwd::kSendCodeButton)->IsEnabled();
            }
            // The 59th tick ends the countdown: the number goes from 1 to 0 and the button is
            // released.
            d.SendMessage(WM_TIMER, 1);
            enabledAtEnd = d.Item(CDlgFindPwd::kSendCodeButton)->IsEnabled();
            return static_cast<int>(CDlgFindPwd::kCloseButton);
        },
    }));
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(shown.size(), 58u);
    EXPECT_EQ(shown.front(), 58);
    EXPECT_EQ(shown.back(), 1);
    EXPECT_FALSE(enabledEarly);
    EXPECT_TRUE(enabledAtEnd);
    EXPECT_EQ(dialog.ShownCountdown(), 0);
}

TEST_F(AccountDialogs, AResetRefusedForItsCodeSucceedsWithTheRightOne) {
    CDlgFindPwd dialog;
    std::string refusal;
    ScopedModalAnswer answer(Steps<CDlgFindPwd>({
        [&](CDlgFindPwd& d) {
            Fill(d, {{CDlgFindPwd::kPhoneEdit, kTakenPhone}, {CDlgFindPwd::kNewPasswordEdit, "new-pass"}});
            return static_cast<int>(CDlgFindPwd::kSendCodeButton);
        },
        [&](CDlgFindPwd& d) {
            // A wrong code. The refusal must leave the code that was sent usable, since the next
            // round succeeds with it and without a second send.
            d.SetItemText(CDlgFindPwd::kVerifyCodeEdit, "000000");
            return static_cast<int>(CDlgFindPwd::kResetButton);
        },
        [&](CDlgFindPwd& d) {
            refusal = d.ItemText(CDlgFindPwd::kMessageLine);
            EXPECT_EQ(d.ResetSucceeded, 0);
            d.SetItemText(CDlgFindPwd::kVerifyCodeEdit, kCode);
            return static_cast<int>(CDlgFindPwd::kResetButton);
        },
    }));
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(refusal, "失败,验证码错误");
    EXPECT_EQ(dialog.ResetSucceeded, 1);
    EXPECT_EQ(service.Accounts().front().password, "new-pass");
}

TEST_F(AccountDialogs, EveryWayOutOfTheRecoveryGivesItsResult) {
    struct Case {
        const char* name;
        std::string reply;  // of every service method; empty: the demo service
        uint32_t button;
        int result;
        std::string message;  // left in the message line when the dialog was still open
    };
    // The first three buttons close the dialog at once, so the second round does not run and
    // message stays empty. The reset cases stay open with a refusal until the second round presses
    // Close, hence IDCANCEL. Replies 2 and 4 have their own texts; -1 and the unreadable page
    // share one.
    const std::vector<Case> cases{
        {"cancel button", "", CDlgFindPwd::kCancelButton, IDOK, ""},
        {"close button", "", CDlgFindPwd::kCloseButton, IDCANCEL, ""},
        {"Enter", "", IDOK, IDOK, ""},
        {"request failed", "-1", CDlgFindPwd::kResetButton, IDCANCEL, "未知错误"},
        {"error page", "<html>", CDlgFindPwd::kResetButton, IDCANCEL, "未知错误"},
        {"phone not verified", "2", CDlgFindPwd::kResetButton, IDCANCEL, "失败,手机未验证"},
        {"code expired", "4", CDlgFindPwd::kResetButton, IDCANCEL, "失败,验证码超时"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Held by pointer so that cases with an empty reply keep the demo service, and declared
        // before the dialog so that the peer outlives it.
        std::unique_ptr<FixedReplyService> fixed;
        if (!c.reply.empty()) fixed = std::make_unique<FixedReplyService>(c.reply);
        CDlgFindPwd dialog;
        std::string message;
        ScopedModalAnswer answer(Steps<CDlgFindPwd>({
            [&](CDlgFindPwd& d) {
                Fill(d, {{CDlgFindPwd::kPhoneEdit, kTakenPhone},
                         {CDlgFindPwd::kNewPasswordEdit, "new-pass"},
                         {CDlgFindPwd::kVerifyCodeEdit, "1"}});
                return static_cast<int>(c.button);
            },
            [&](CDlgFindPwd& d) {
                message = d.ItemText(CDlgFindPwd::kMessageLine);
                return static_cast<int>(CDlgFindPwd::kCloseButton);
            },
        }));
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(message, c.message);
        // Cancel and Enter return IDOK without a reset, so the result of DoModal alone must not be
        // read as success.
        EXPECT_EQ(dialog.ResetSucceeded, 0);
        platform::ProfileWriteString("server.ini", "PASSWD SERVER", "Userserver", service.UserServerAddress());
    }
}

TEST_F(AccountDialogs, PressesAndTabChooseTheBoxBeingEdited) {
    CDlgNewRegister dialog;
    ScopedModalAnswer answer(Steps<CDlgNewRegister>({[&](CDlgNewRegister& d) {
        const Rect code = d.Item(CDlgNewRegister::kVerifyCodeEdit)->WindowRect();
        // WindowRect is in screen coordinates and the mouse message takes client ones, so the
        // corner is converted; two pixels inward puts the press inside the box.
        d.SendMessage(WM_LBUTTONDOWN, 0, MakeLParam(d.ScreenToClient({code.left + 2, code.top + 2}).x,
                                                   d.ScreenToClient({code.left + 2, code.top + 2}).y));
        EXPECT_EQ(d.CurrentBox(), CDlgNewRegister::kVerifyCodeEdit) << "a hidden box is hit too";
        // The press chooses the box, and the timer with id 0 brings the visibility up to date, so
        // it is sent before looking. Id 1 belongs to the countdown.
        d.SendMessage(WM_TIMER, 0);
        EXPECT_TRUE(d.Item(CDlgNewRegister::kVerifyCodeEdit)->IsVisible());
        EXPECT_FALSE(d.Item(CDlgNewRegister::kPhoneEdit)->IsVisible()) << "an empty box stays hidden";
        // Begins after the verify code box, which is the current one, and ends on it again: six
        // moves go once round, wrapping from the spare box to the phone.
        const uint32_t ring[] = {CDlgNewRegister::kPasswordEdit, CDlgNewRegister::kConfirmPasswordEdit,
                                 CDlgNewRegister::kNicknameEdit, CDlgNewRegister::kSpareEdit,
                                 CDlgNewRegister::kPhoneEdit, CDlgNewRegister::kVerifyCodeEdit};
        for (const uint32_t next : ring) {
            d.MoveToNextBox();
            EXPECT_EQ(d.CurrentBox(), next);
        }
        d.SetItemText(CDlgNewRegister::kPhoneEdit, kNewPhone);
        // This corner of the dialog holds no box; a press there leaves none current, which
        // CurrentBox reports as 0.
        d.SendMessage(WM_LBUTTONDOWN, 0, MakeLParam(2, 2));
        EXPECT_EQ(d.CurrentBox(), 0u);
        d.SendMessage(WM_TIMER, 0);
        EXPECT_FALSE(d.Item(CDlgNewRegister::kVerifyCodeEdit)->IsVisible());
        EXPECT_TRUE(d.Item(CDlgNewRegister::kPhoneEdit)->IsVisible()) << "a box with text shows it";
        return static_cast<int>(CDlgNewRegister::kCloseButton);
    }}));
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

namespace {

// The login dialog's links with every dialog they open answered here. Each
// window's answers run in order; `seen` lists the template of every answer.
class LoginLinks : public AccountDialogs {
protected:
    using Step = std::function<int(Dialog&)>;

    // Builds the answer for a whole chain of windows. It writes to seen through this, so it must
    // not outlive the fixture; the ScopedModalAnswer in a test's body ends before that.
    ModalAnswer Answers(std::map<uint32_t, std::vector<Step>> steps) {
        auto rounds = std::make_shared<std::map<uint32_t, size_t>>();
        return [this, steps, rounds](Window& window) {
            auto& dialog = dynamic_cast<Dialog&>(window);
            const uint32_t id = dialog.Template().id;
            // Rounds in a row from one template are kept as one entry: login, register, register,
            // success, login becomes four. A template is listed again when another window came
            // between.
            if (seen.empty() || seen.back() != id) seen.push_back(id);
            const auto found = steps.find(id);
            // Counted by template, not by window, so a second window of the same kind goes on
            // where the first stopped. The map reference stays valid while other templates add
            // their counts.
            size_t& round = (*rounds)[id];
            // Windows without steps, such as the hint and the confirmations, are closed with OK.
            if (found == steps.end() || round >= found->second.size()) return static_cast<int>(IDOK);
            // The count moves on before the step runs, so a step whose message opens further
            // dialogs is not run twice.
            return found->second[round++](dialog);
        };
    }
    static Step Press(uint32_t button) {
        return [button](Dialog&) { return static_cast<int>(button); };
    }
    // Phone, new password and the demo code, then the reset.
    static std::vector<Step> ResetSteps() {
        // The send comes first because the peer accepts the demo code for a phone after a code was
        // sent to it. A reset uses up two rounds.
        return {[](Dialog& d) {
                    Fill(d, {{CDlgFindPwd::kPhoneEdit, kTakenPhone}, {CDlgFindPwd::kNewPasswordEdit, "new-pass"}});
                    return static_cast<int>(CDlgFindPwd::kSendCodeButton);
                },
                [](Dialog& d) {
                    d.SetItemText(CDlgFindPwd::kVerifyCodeEdit, kCode);
                    return static_cast<int>(CDlgFindPwd::kResetButton);
                }};
    }

    std::vector<uint32_t> seen;
};

}  // namespace

TEST_F(LoginLinks, ARegistrationFillsInTheNewAccountAfterItsConfirmation) {
    std::string accountShown;
    ScopedModalAnswer answer(Answers({
        {CNewLoginDlg::kTemplateId,
         {Press(CNewLoginDlg::kRegisterButton),
          [&](Dialog& d) {
              accountShown = d.ItemText(CNewLoginDlg::kAccountEdit);
              EXPECT_EQ(d.ItemText(CNewLoginDlg::kPasswordEdit), "secret1");
              return static_cast<int>(CNewLoginDlg::kCloseButton);
          }}},
        {CDlgNewRegister::kTemplateId,
         {[](Dialog& d) {
              Fill(static_cast<CDlgNewRegister&>(d), kNewPhone, "secret1", "");
              return static_cast<int>(CDlgNewRegister::kSendCodeButton);
          },
          [](Dialog& d) {
              d.SetItemText(CDlgNewRegister::kVerifyCodeEdit, kCode);
              return static_cast<int>(CDlgNewRegister::kRegisterButton);
          }}},
    }));
    CNewLoginDlg login;
    EXPECT_EQ(login.DoModal(), IDCANCEL);
    EXPECT_EQ(seen, (std::vector<uint32_t>{CNewLoginDlg::kTemplateId, CDlgNewRegister::kTemplateId,
                                           CShowRegSuccess::kTemplateId, CNewLoginDlg::kTemplateId}));
    EXPECT_EQ(accountShown, kNewPhone);
}

TEST_F(LoginLinks, ATakenPhoneLeadsToTheRecoveryAndTheConfirmationOnlyAfterAReset) {
    struct Case {
        const char* name;
        std::vector<Step> recovery;
        std::vector<uint32_t> seen;
    };
    // The lists differ by one entry: CDlgResetSuccess stands between the recovery and the login
    // after a reset and is missing after Cancel.
    const std::vector<Case> cases{
        {"reset", ResetSteps(),
         {CNewLoginDlg::kTemplateId, CDlgNewRegister::kTemplateId, CDlgShowFindHint::kTemplateId,
          CDlgFindPwd::kTemplateId, CDlgResetSuccess::kTemplateId, CNewLoginDlg::kTemplateId}},
        {"cancelled", {Press(CDlgFindPwd::kCancelButton)},
         {CNewLoginDlg::kTemplateId, CDlgNewRegister::kTemplateId, CDlgShowFindHint::kTemplateId,
          CDlgFindPwd::kTemplateId, CNewLoginDlg::kTemplateId}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list belongs to the fixture and would otherwise still hold the windows of the first
        // case.
        seen.clear();
        ScopedModalAnswer answer(Answers({
            {CNewLoginDlg::kTemplateId, {Press(CNewLoginDlg::kRegisterButton), Press(CNewLoginDlg::kCloseButton)}},
            {CDlgNewRegister::kTemplateId,
             {[](Dialog& d) {
                 Fill(static_cast<CDlgNewRegister&>(d), kTakenPhone, "secret1", "1");
                 return static_cast<int>(CDlgNewRegister::kRegisterButton);
             }}},
            {CDlgFindPwd::kTemplateId, c.recovery},
        }));
        CNewLoginDlg login;
        login.DoModal();
        EXPECT_EQ(seen, c.seen);
    }
}

TEST_F(LoginLinks, TheForgotPasswordLinkShowsItsRecoveryEmptyEveryTime) {
    std::string phoneAtSecondShowing = "<not shown>";
    std::vector<Step> recovery = ResetSteps();
    // ResetSteps takes recovery rounds 0 and 1 in the first window; this is round 2 and so falls
    // to the second one.
    recovery.push_back([&](Dialog& d) {
        phoneAtSecondShowing = d.ItemText(CDlgFindPwd::kPhoneEdit);
        EXPECT_EQ(static_cast<CDlgFindPwd&>(d).ResetSucceeded, 0);
        return static_cast<int>(CDlgFindPwd::kCancelButton);
    });
    ScopedModalAnswer answer(Answers({
        {CNewLoginDlg::kTemplateId,
         {[](Dialog& d) {
              // A press on the link, as the user makes it.
              const Rect link = d.Item(CNewLoginDlg::kForgotPasswordLink)->WindowRect();
              const Point at = d.ScreenToClient({link.left + 2, link.top + 2});
              d.SendMessage(WM_LBUTTONDOWN, 0, MakeLParam(at.x, at.y));
              // 0 names no button: the press itself has done the work, and the login is asked
              // again for its next step.
              return 0;
          },
          [](Dialog& d) {
              d.SendMessage(WM_COMMAND, MakeWParam(CNewLoginDlg::kForgotPasswordLink, 0));
              return 0;
          },
          Press(CNewLoginDlg::kCloseButton)}},
        {CDlgFindPwd::kTemplateId, recovery},
    }));
    CNewLoginDlg login;
    login.DoModal();
    EXPECT_EQ(seen, (std::vector<uint32_t>{CNewLoginDlg::kTemplateId, CDlgFindPwd::kTemplateId,
                                           CDlgResetSuccess::kTemplateId, CNewLoginDlg::kTemplateId,
                                           CDlgFindPwd::kTemplateId, CNewLoginDlg::kTemplateId}));
    EXPECT_EQ(phoneAtSecondShowing, "");
}

TEST_F(LoginLinks, InReloginModeTheLoginClosesFirstAndTheRegistrationLinkOpensANewOne) {
    // Relogin mode: the first login window ends with IDOK when its register button is pressed, and
    // the registration follows it instead of running on top of it.
    StartupDone = 1;
    // The two login steps go to two windows here: the register button to the first, Close to the
    // new one that the registration's link opens.
    ScopedModalAnswer answer(Answers({
        {CNewLoginDlg::kTemplateId, {Press(CNewLoginDlg::kRegisterButton), Press(CNewLoginDlg::kCloseButton)}},
        {CDlgNewRegister::kTemplateId,
         {[](Dialog& d) {
             const Rect link = d.Item(CDlgNewRegister::kLoginLink)->WindowRect();
             const Point at = d.ScreenToClient({link.left + 2, link.top + 2});
             d.SendMessage(WM_LBUTTONDOWN, 0, MakeLParam(at.x, at.y));
             EXPECT_EQ(static_cast<CDlgNewRegister&>(d).RegisterResult, CDlgNewRegister::kNothingDone);
             return 0;
         }}},
    }));
    CNewLoginDlg login;
    EXPECT_EQ(login.DoModal(), IDOK) << "the login ended before the registration";
    EXPECT_EQ(seen, (std::vector<uint32_t>{CNewLoginDlg::kTemplateId, CDlgNewRegister::kTemplateId,
                                           CNewLoginDlg::kTemplateId}));
}

TEST_F(LoginLinks, AReloginChecksTheAccountAndClosesTheDialogWithOk) {
    StartupDone = 1;
    platform::ProfileWriteString("server.ini", "PASSWD SERVER", "Clltserver", service.LoginCodeAddress());
    bool closed = false;
    ScopedModalAnswer answer(Answers({
        {CNewLoginDlg::kTemplateId,
         {[&](Dialog& d) {
             Fill(d, {{CNewLoginDlg::kAccountEdit, kTakenPhone}, {CNewLoginDlg::kPasswordEdit, "old-pass"}});
             // The result arrives later, so events are pumped until the dialog has ended. The wait
             // has a limit; if it runs out, closed is false and the test fails instead of hanging.
             static_cast<CNewLoginDlg&>(d).OnConfirm();
             // The account check runs on a worker and closes the dialog through the queue.
             closed = ProcessEventsUntil([&] { return d.IsEnded(); }, 10000);
             return 0;
         }}},
    }));
    CNewLoginDlg login;
    EXPECT_EQ(login.DoModal(), IDOK);
    EXPECT_TRUE(closed);
    // OK is also the answer given once the steps run out, so the posted request is what shows that
    // the account was checked.
    EXPECT_TRUE(Posted("GetHCNUserInfoByLoginNameAndPwd"));
}
