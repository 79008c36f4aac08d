/*
 * Runs a login dialog as the body of a UserInterfaceThread while the test pumps messages until an
 * event tells that the login is confirmed or cancelled. Confirming sets the event from a worker
 * and leaves the dialog up; cancelling sets a flag, then the event, and ends the dialog. The body,
 * the dialog and the tests add their steps to one log, whose order is what the tests compare.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/Threads.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Messaging.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/UserInterfaceThread.h"

using namespace platform;
using namespace platform::ui;

namespace {

constexpr uint32_t kConfirm = 1536;

DialogTemplate LoginTemplate() {
    DialogTemplate t;
    t.id = 2001;
    t.caption = "登录";
    t.width = 120;
    t.height = 60;
    t.items = {{ControlKind::Button, kConfirm, "登录", 8, 40, 40, 14},
               {ControlKind::Button, IDOK, "确定", 50, 40, 30, 14},
               {ControlKind::Button, IDCANCEL, "取消", 84, 40, 30, 14}};
    return t;
}

// The login side: confirming starts a download on a worker that signals the
// event when done; cancelling signals it at once.
class LoginDialog : public Dialog {
public:
    // Keeps references to the event, the log and the flag, so these have to outlive the dialog.
    LoginDialog(Event& done, std::vector<std::string>& log, std::atomic<bool>& cancelledCopy)
        : Dialog(LoginTemplate()), done_(done), log_(log), cancelledCopy_(cancelledCopy) {}
    ~LoginDialog() override {
        // The worker reaches the event through this object, so it must finish before the members
        // go. Destroying a std::thread that is still joinable would also end the program.
        if (download_.joinable()) download_.join();
    }
protected:
    bool OnCommand(uint32_t id, uint32_t code) override {
        if (id == kConfirm) {
            log_.push_back("login confirmed");
            download_ = std::thread([this] { done_.Set(); });
            // The command stops here and the base class is not asked, so the dialog stays open
            // after a confirmation.
            return true;
        }
        return Dialog::OnCommand(id, code);
    }
    // The flag is copied before the event: the dialog may be gone by the time
    // the main thread reads it.
    void OnCancel() override {
        cancelledCopy_ = true;
        done_.Set();
        Dialog::OnCancel();
    }

private:
    Event& done_;
    std::vector<std::string>& log_;
    std::atomic<bool>& cancelledCopy_;
    std::thread download_;
};

class LoginThread : public ::testing::Test {
protected:
    void SetUp() override { EnsureTestApplication(); }

    // The thread's body: the dialog runs, the user's action is queued behind
    // it, and the end of the dialog deletes it and clears the pointer.
    UserInterfaceThread MakeThread(uint32_t userAction) {
        return UserInterfaceThread([this, userAction](UserInterfaceThread& thread) {
            log.push_back("body");
            dialog = new LoginDialog(loginDone, log, cancelled);
            // RunDialog returns while the dialog is still up, so "dialog shown" is logged before
            // the callback logs how it ended.
            thread.RunDialog(*dialog, [this](int result) {
                log.push_back(result == IDOK ? "dialog ended with OK" : "dialog cancelled");
                delete dialog;
                dialog = nullptr;
            });
            log.push_back("dialog shown");
            // Posting puts the click behind the current step, so it is handled after "dialog
            // shown" is in the log. A userAction of 0 posts nothing and leaves the dialog waiting.
            if (userAction) dialog->PostMessage(WM_COMMAND, MakeWParam(userAction, BN_CLICKED));
        });
    }

    Event loginDone{Event::Reset::Automatic};
    std::vector<std::string> log;
    std::atomic<bool> cancelled{false};
    LoginDialog* dialog = nullptr;
};

}  // namespace

TEST_F(LoginThread, TheMainThreadPumpsUntilTheLoginIsDoneAndBuildsOnWhileTheDialogStays) {
    UserInterfaceThread thread = MakeThread(kConfirm);
    thread.Start();
    ASSERT_TRUE(PumpMessagesUntil(loginDone, 5000));
    log.push_back("main woke");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsVisible()) << "the dialog stays up while the main frame is built";
    EXPECT_FALSE(cancelled);
    log.push_back("frame built");
    dialog->Show(ShowCommand::Hide);
    // OK is posted ahead of the quit, so the dialog ends with OK. A quit that finds it still
    // running would cancel it.
    dialog->PostMessage(WM_COMMAND, MakeWParam(IDOK, BN_CLICKED));
    thread.PostQuit();
    ASSERT_TRUE(thread.WaitForEnd(5000));
    EXPECT_EQ(dialog, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"body", "dialog shown", "login confirmed", "main woke", "frame built",
                                             "dialog ended with OK"}));
}

TEST_F(LoginThread, ACancelWakesTheMainThreadWithTheFlagStillReadable) {
    UserInterfaceThread thread = MakeThread(IDCANCEL);
    thread.Start();
    ASSERT_TRUE(PumpMessagesUntil(loginDone, 5000));
    EXPECT_TRUE(cancelled);
    thread.PostQuit();
    ASSERT_TRUE(thread.WaitForEnd(5000));
    // The event is set before the dialog has ended, so the log's last line is read after the
    // thread's end.
    EXPECT_EQ(log.back(), "dialog cancelled");
}

TEST_F(LoginThread, AQuitWhileTheDialogStillRunsCancelsItAndEndsTheThread) {
    UserInterfaceThread thread = MakeThread(0);
    thread.Start();
    thread.PostQuit();
    // PostQuit only asks for the end. The body still runs and shows the dialog, which is then
    // cancelled.
    EXPECT_FALSE(thread.HasEnded());
    ASSERT_TRUE(thread.WaitForEnd(5000));
    EXPECT_EQ(log, (std::vector<std::string>{"body", "dialog shown", "dialog cancelled"}));
}

TEST_F(LoginThread, APumpingWaitGivesUpAfterItsTimeOutAndAnAutomaticEventIsResetByIt) {
    Event never;
    EXPECT_FALSE(PumpMessagesUntil(never, 20));
    Event automatic(Event::Reset::Automatic);
    std::thread setter([&] { automatic.Set(); });
    EXPECT_TRUE(PumpMessagesUntil(automatic, 5000));
    setter.join();
    // The wait that succeeded has used up the event. Joining first makes sure that Set has
    // returned.
    EXPECT_FALSE(automatic.IsSet());
}
