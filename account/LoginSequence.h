#pragma once
// The road from the confirm command to a logged-in agent connection, on a
// worker thread: the account service's check, the agent and history server
// lists, the files before the login, the agent login, the files after it,
// and LoginDoneEvent. The dialog's input checks come first (they are the
// dialog's); everything after them is here, so it runs without a window.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "account/LoginConfig.h"
#include "account/MachineIdentity.h"

class ILoginView;

class CLoginSequence {
public:
    enum class Mode { Startup, Relogin };

    // `view` is called from the worker; it must queue to its own thread.
    explicit CLoginSequence(std::shared_ptr<ILoginView> view);
    // Cancels a running login and waits a short while for it; a login still
    // blocked in a connection then ends on its own and touches nothing here.
    ~CLoginSequence();
    CLoginSequence(const CLoginSequence&) = delete;
    CLoginSequence& operator=(const CLoginSequence&) = delete;

    // Starts the login with the dialog's values (after its input checks);
    // false while one still runs.
    bool Start(const LoginFormState& form, Mode mode);
    void Cancel();
    bool IsRunning() const;
    // True when no login runs (any more) within the time.
    bool WaitUntilIdle(int64_t timeoutMs) const;

    // The main frame's nick-name display, while a main frame exists.
    static void SetNickNameDisplay(std::function<void(const std::string& account)> display);
    static bool HasNickNameDisplay();

    struct Shared;

private:
    std::shared_ptr<Shared> m_Shared;
    CDiskIdentity m_DiskIdentity;
};
