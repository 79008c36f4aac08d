/*
 * Runs a body of work and its dialog on the UI thread, posted as messages, with no thread started
 * here. The end is signalled through ended_ once the body has returned, a quit was asked for and
 * no dialog is open. Posted work and the dialog's callback hold a weak alive token and stop if it
 * has expired.
 */
#include "platform/ui/UserInterfaceThread.h"

#include <QEventLoop>
#include <QTimer>
#include <memory>

#include "platform/ui/Dialog.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Messaging.h"

namespace platform::ui {

namespace {
constexpr int kPollMs = 5;
}

bool PumpMessagesUntil(Event& event, int64_t timeoutMs) {
    if (event.Wait(0)) return true;
    // Other threads have no messages to handle, so they simply block.
    if (!IsUiThread()) return event.Wait(timeoutMs);
    QEventLoop loop;
    bool signalled = false;
    // NOTE: the event has no way to wake the loop, so the loop looks at it
    // every few milliseconds between the messages it handles.
    QTimer poll;
    poll.setInterval(kPollMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (event.Wait(0)) {
            signalled = true;
            loop.quit();
        }
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] { loop.quit(); });
    poll.start();
    // A negative timeout starts no deadline; only the event ends the loop.
    if (timeoutMs >= 0) deadline.start(static_cast<int>(timeoutMs));
    loop.exec();
    return signalled;
}

UserInterfaceThread::UserInterfaceThread(std::function<void(UserInterfaceThread&)> initInstance)
    : initInstance_(std::move(initInstance)), alive_(std::make_shared<bool>(true)) {}

UserInterfaceThread::~UserInterfaceThread() { *alive_ = false; }

void UserInterfaceThread::Start() {
    if (started_) return;
    started_ = true;
    std::weak_ptr<bool> alive = alive_;
    PostToUiThread([this, alive] {
        if (alive.expired()) return;
        if (initInstance_) initInstance_(*this);
        // Set after the body, so a quit handled while it runs cannot signal the end early.
        bodyDone_ = true;
        EndIfDone();
    });
}

bool UserInterfaceThread::RunDialog(Dialog& dialog, std::function<void(int result)> onEnded) {
    std::weak_ptr<bool> alive = alive_;
    // Set before the dialog runs, so a callback during RunModeless can clear it for good.
    dialog_ = &dialog;
    const bool shown = dialog.RunModeless([this, alive, onEnded = std::move(onEnded)](int result) {
        if (alive.expired()) return;
        // Cleared before onEnded, which may open the next dialog; EndIfDone then keeps waiting for
        // that one.
        dialog_ = nullptr;
        if (onEnded) onEnded(result);
        EndIfDone();
    });
    if (!shown) dialog_ = nullptr;
    return shown;
}

void UserInterfaceThread::PostQuit() {
    std::weak_ptr<bool> alive = alive_;
    PostToUiThread([this, alive] {
        if (alive.expired()) return;
        quitAsked_ = true;
        if (dialog_ && !dialog_->IsEnded()) dialog_->EndDialog(IDCANCEL);
        EndIfDone();
    });
}

bool UserInterfaceThread::WaitForEnd(int64_t timeoutMs) { return PumpMessagesUntil(ended_, timeoutMs); }

void UserInterfaceThread::EndIfDone() {
    if (bodyDone_ && quitAsked_ && !dialog_) ended_.Set();
}

}  // namespace platform::ui
