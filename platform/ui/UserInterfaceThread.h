#pragma once
// A user-interface thread of its own, as the program's login runs. Qt keeps
// windows on the main thread, so the thread's body runs there, from the event
// loop and behind the messages already queued, while the code that started
// it goes on (pumping in PumpMessagesUntil, or building the main frame).
// Its modal dialog is shown without a loop of its own; ending the dialog
// runs the rest of the body. The thread ends after PostQuit once its body
// and its dialog are done.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/Threads.h"

namespace platform::ui {

class Dialog;

// The wait of the user-interface thread that keeps its windows alive: runs
// the event loop until `event` is set (an automatic event is reset by it);
// false when the time-out passed first, negative waiting for ever.
bool PumpMessagesUntil(Event& event, int64_t timeoutMs = -1);

class UserInterfaceThread {
public:
    explicit UserInterfaceThread(std::function<void(UserInterfaceThread& thread)> initInstance);
    ~UserInterfaceThread();
    UserInterfaceThread(const UserInterfaceThread&) = delete;
    UserInterfaceThread& operator=(const UserInterfaceThread&) = delete;

    void Start();
    // From the body: shows `dialog` as the thread's modal dialog; `onEnded`
    // runs with its result when it has ended.
    bool RunDialog(Dialog& dialog, std::function<void(int result)> onEnded);
    // Queued behind the messages already posted, as a quit message is; a
    // dialog still running then is cancelled.
    void PostQuit();
    // Pumps until the thread has ended; false when the time-out passed first.
    bool WaitForEnd(int64_t timeoutMs);
    bool HasEnded() const { return ended_.IsSet(); }

private:
    void EndIfDone();

    std::function<void(UserInterfaceThread&)> initInstance_;
    Dialog* dialog_ = nullptr;  // Not owned; set while the dialog runs.
    bool started_ = false;
    bool bodyDone_ = false;
    bool quitAsked_ = false;
    Event ended_{Event::Reset::Manual};
    std::shared_ptr<bool> alive_;
};

}  // namespace platform::ui
