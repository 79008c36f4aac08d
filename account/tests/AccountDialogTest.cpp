// The shared account dialog on a ring of its own: hidden empty boxes, the
// current one shown at the box tick, Tab's ring, and a send-code refused
// for the phone before anything is asked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/AccountDialog.h"
#include "account/AccountInputChecks.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

constexpr uint32_t kFirstBox = 2001, kSecondBox = 2002, kThirdBox = 2003, kMessage = 2004;
constexpr PhoneRefusalTexts kTexts{"请输入手机号", "手机号格式不对"};

// A minimal dialog for these tests: three edit boxes in ring order, a message line and the
// send-code button. SendCodeTo gives the tests a way to call SendVerifyCode with a phone of their
// choice.
class CRingDialog : public CAccountDialog {
public:
    CRingDialog() : CAccountDialog(RingTemplate(), nullptr, {kFirstBox, kSecondBox, kThirdBox}, kMessage, "") {}
    void SendCodeTo(const std::string& phone) { SendVerifyCode(phone, kTexts, true); }

private:
    static DialogTemplate RingTemplate() {
        DialogTemplate t;
        t.id = 9001;
        t.width = 200;
        t.height = 120;
        t.style = WS_POPUP;
        const uint32_t edit = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
        t.items = {{ControlKind::Edit, kFirstBox, "", 10, 10, 80, 12, edit},
                   {ControlKind::Edit, kSecondBox, "", 10, 30, 80, 12, edit},
                   {ControlKind::Edit, kThirdBox, "", 10, 50, 80, 12, edit},
                   {ControlKind::Static, kMessage, "", 10, 70, 180, 12, WS_CHILD | WS_VISIBLE},
                   {ControlKind::Button, kSendCodeButton, "", 100, 10, 60, 12, WS_CHILD | WS_VISIBLE}};
        return t;
    }
    void ExchangeData(bool) override {}
};

// A press on the box's place, in the dialog's client points.
void PressOn(CRingDialog& d, uint32_t box) {
    // The rectangle is asked of the control even while it is hidden. Two points in from its corner
    // lie inside the box, and the press is sent to the dialog itself, not to the box.
    const Rect place = d.Item(box)->WindowRect();
    const Point at = d.ScreenToClient({place.left + 2, place.top + 2});
    d.SendMessage(WM_LBUTTONDOWN, 0, MakeLParam(at.x, at.y));
}

}  // namespace

class AccountDialog : public ::testing::Test {
protected:
    void SetUp() override { EnsureTestApplication(); }
};

// The checks run inside the modal answer, while DoModal has the dialog open; the IDCANCEL returned
// there is what DoModal gives back.
TEST_F(AccountDialog, EmptyBoxesHideTheCurrentOneShowsAtTheTickAndTabWalksTheRing) {
    CRingDialog dialog;
    ScopedModalAnswer answer([](Window& window) {
        auto& d = dynamic_cast<CRingDialog&>(window);
        for (const uint32_t box : {kFirstBox, kSecondBox, kThirdBox}) EXPECT_FALSE(d.Item(box)->IsVisible()) << box;
        EXPECT_EQ(d.CurrentBox(), 0u);
        // The press alone makes the box current; the timer message after it is what shows the box.
        PressOn(d, kSecondBox);
        EXPECT_EQ(d.CurrentBox(), kSecondBox) << "a hidden box's place is hit";
        d.SendMessage(WM_TIMER, 0);
        EXPECT_TRUE(d.Item(kSecondBox)->IsVisible());
        EXPECT_FALSE(d.Item(kFirstBox)->IsVisible());
        // The walk starts from the second box, so it goes to the third, wraps to the first and
        // ends on the second again.
        const std::vector<uint32_t> ring{kThirdBox, kFirstBox, kSecondBox};
        for (const uint32_t next : ring) {
            d.MoveToNextBox();
            EXPECT_EQ(d.CurrentBox(), next);
        }
        d.SetItemText(kThirdBox, "text");
        // In the template the boxes end at 90 across and 62 down, so a point near the far corner
        // of the 200 by 120 dialog misses them.
        d.SendMessage(WM_LBUTTONDOWN, 0, MakeLParam(195, 115));
        EXPECT_EQ(d.CurrentBox(), 0u) << "a press outside every box";
        d.SendMessage(WM_TIMER, 0);
        EXPECT_FALSE(d.Item(kSecondBox)->IsVisible()) << "empty and no longer edited";
        EXPECT_TRUE(d.Item(kThirdBox)->IsVisible()) << "a box with text shows it";
        return static_cast<int>(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(AccountDialog, ASendCodeForAPhoneThatIsNoNumberShowsTheRefusalAndStartsNoCountdown) {
    struct Case {
        std::string phone, refusal;
    };
    // The empty and the malformed phone get the two texts of kTexts. The phone with spaces gets a
    // text that is not in kTexts, so the tested code supplies it.
    for (const Case& c : std::vector<Case>{{"", "请输入手机号"},
                                           {"12345", "手机号格式不对"},
                                           {"139 0000 1111", "手机号不能有空格！"}}) {
        CRingDialog dialog;
        std::string shown;
        // Starts at -1, so the expected 0 can only come from the dialog, not from an answer that
        // never ran.
        int countdown = -1;
        ScopedModalAnswer answer([&](Window& window) {
            auto& d = dynamic_cast<CRingDialog&>(window);
            d.SendCodeTo(c.phone);
            shown = d.ItemText(kMessage);
            countdown = d.CodeCountdown;
            return static_cast<int>(IDCANCEL);
        });
        dialog.DoModal();
        EXPECT_EQ(shown, c.refusal) << c.phone;
        EXPECT_EQ(countdown, 0) << c.phone;
    }
}
