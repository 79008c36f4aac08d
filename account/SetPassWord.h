#pragma once
// The password-change service: a form request to server.ini [PASSWD SERVER]
// Password_Addr (a host name or address) at Password_Port, read once at
// start-up. It reaches the account service's own method, over TLS unless
// the host is the loopback (the demo and test peers). While a change is
// asked for, its new password is the one later reconnects may send.
#include <atomic>
#include <string>

// Where the service is; the application sets it at start-up.
void SetPasswordService(std::string host, int port);

class CSetPassWord {
public:
    enum Result { kChanged = 1, kRefused = 0, kNoAnswer = -1, kNoService = -2 };

    // Stores the new password and the password-changed flag of the login's
    // reconnect inputs, then sends the change; an exchange that fails
    // clears both again.
    static Result Send(const std::string& user, const std::string& oldPassword, const std::string& newPassword,
                       const std::atomic<bool>* cancelled = nullptr);
    // The request's address, or empty when no service is set.
    static std::string ServiceUrl();
};
