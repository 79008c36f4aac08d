#pragma once
// The phones and the registered account that the registration tests share.
#include "testing/AccountServicePeer.h"

inline constexpr char kTakenPhone[] = "13800001111";
inline constexpr char kNewPhone[] = "13900002222";

inline PeerAccount Registered() {
    PeerAccount account;
    account.loginName = kTakenPhone;
    account.phone = kTakenPhone;
    account.password = "old-pass";
    account.usercenterid = "UC-1";
    return account;
}
