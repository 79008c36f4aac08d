#pragma once
// The receive thread: moves bytes from the agent socket into the receive
// ring, notices a dead link and, while logged out, asks the user-interface
// thread to reconnect. It shows nothing itself; every prompt and reconnect
// goes through the link the main frame fills.
#include <atomic>
#include <functional>
#include <string>

#include "feed/AgentConnection.h"
#include "feed/FeedFlags.h"
#include "feed/ShareBuf.h"

struct ReceiveThreadLink {
    TCP_CONNECTION* connection = nullptr;  // Not owned.
    CShareBuf* ring = nullptr;             // Not owned.
    // Runs the connect command on the user-interface thread and returns when
    // it has run (WM_AUTO_RECONNECT, sent).
    std::function<void()> autoReconnect;
    // WM_PROMPT_USER with this wParam, posted.
    std::function<void(int)> promptUser;
    // The program's message box, shown by the user-interface thread.
    std::function<void(const std::string&)> prompt;
    const std::atomic<bool>* stop = &g_bStopThreads;  // Not owned.
    int pollIntervalMs = 5;
    int reconnectIntervalMs = 30000;
};

// The thread procedure; returns 0 once the stop flag is set.
int ReceiveData(ReceiveThreadLink* link);

// The kick-out notice the agent sends when the account logs in elsewhere.
inline constexpr char kKickedOutText[] = "POSTION1_你的帐号在别处登陆，你现在将中断连接!";
