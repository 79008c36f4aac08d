#pragma once
// The one TCP connection to an agent server: the login walk over the server
// list and the byte operations of the receive thread and the subscription.
// Results are the protocol's integers; nothing is thrown to the caller.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/TcpSocket.h"

class CLoginAgentReq;

struct TCP_CONNECTION {
    static constexpr uint8_t kAgentWithLogin = 12;
    static constexpr int kExchangeBufferSize = 10240;

    uint8_t type = kAgentWithLogin;
    int32_t bufferSize = 4000;
    // NOTE: kept from the first open until the record goes, so the receive
    // thread never reads a buffer a close on another thread has freed.
    std::unique_ptr<char[]> buffer;
    int32_t received = 0;
    platform::TcpSocket socket;
    uint16_t port = 1888;
    uint8_t address[4] = {0, 0, 0, 0};  // 0.0.0.0: walk the agent server list
    int16_t idleTimeout = 120;          // seconds without data
    std::atomic<int32_t> open{0};
    // Input, send and close run on different threads.
    std::mutex lock;
};

// Results.
constexpr int kTcpOpened = 1;
constexpr int kTcpData = 2;
constexpr int kTcpSent = 3;
constexpr int kTcpClosed = 4;

// Tick count (milliseconds) of the last open or the last received data.
inline std::atomic<int64_t> g_dwLastDataTick{0};

int16_t TCP_Open(TCP_CONNECTION* connection, const CLoginAgentReq& request);
int TCP_Input(TCP_CONNECTION* connection);
int TCP_Send(TCP_CONNECTION* connection, const char* bytes, int length);
int TCP_Close(TCP_CONNECTION* connection);
