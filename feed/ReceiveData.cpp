#include "feed/ReceiveData.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

#include "common/LogWriters.h"
#include "feed/AgentControlFrame.h"

namespace {

// Only one receive thread may read the socket.
std::mutex ReceiveMutex;

bool Stopping(const ReceiveThreadLink& link) { return link.stop->load(); }

// NOTE: the waits end on the stop flag, so shut-down never waits out a
// reconnect interval.
void Pause(const ReceiveThreadLink& link, int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!Stopping(link)) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= end) return;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(end - now, std::chrono::milliseconds(20)));
    }
}

bool LinkLost(int result) { return result == -2 || result == -3 || result == -4; }

// Reads the frames left in the ring; true when one of them is the kick-out.
// NOTE: a read that drops a broken frame takes bytes without giving one, so
// the drain goes on while reads take bytes; it ends on an incomplete tail
// frame (a read that takes nothing), which no later byte completes here.
bool DrainFindsKickOut(const ReceiveThreadLink& link) {
    CShareBuf& ring = *link.ring;
    uint8_t frame[kRingFrameBytes + 1];
    for (int unread = ring.GetDataLen(); unread > 0 && !Stopping(link);) {
        const int length = ring.ReadFrame(frame);
        int32_t control = 0;
        if (length > 0 && CheckAgentPacket(frame, length, &control) != 0 && control == kAgentKickedOut) return true;
        const int left = ring.GetDataLen();
        if (left >= unread) return false;
        unread = left;
    }
    return false;
}

void OnLinkLost(ReceiveThreadLink& link, int result) {
    if (g_bLoggedIn) {
        g_bLoggedIn = 0;
        TCP_Close(link.connection);
    }
    g_nLinkState = 0;
    if (g_bAutoReconnect != 1) return;
    if (DrainFindsKickOut(link)) {
        g_bConnectWanted = false;
        if (link.prompt) link.prompt(kKickedOutText);
        WriteDownLoadLog(kKickedOutText);
    }
    if (g_bConnectWanted) {
        if (link.promptUser) link.promptUser(1);
        char line[80];
        std::snprintf(line, sizeof line, "需要自动重连agent：%d\r\n", result);
        WriteDownLoadLog(line);
    }
}

void ReceivePass(ReceiveThreadLink& link) {
    Pause(link, link.pollIntervalMs);
    if (!g_bLoggedIn && !g_bOfflineMode) {
        if (g_bAutoReconnect != 1) {
            Pause(link, link.reconnectIntervalMs);
            return;
        }
        if (link.autoReconnect) link.autoReconnect();
        WriteDownLoadLog("自动重连agent\r\n");
        // NOTE: only a failed reconnect waits out the interval; after a
        // successful one the data is read at once.
        if (!g_bLoggedIn) Pause(link, link.reconnectIntervalMs);
    }
    if (!g_bDataReady || g_bFeedPaused || link.connection == nullptr) return;
    if (g_nLinkState != 2) {
        g_bDataArrived = true;
        return;
    }
    if (g_bLoggedIn != 1) return;

    const int result = TCP_Input(link.connection);
    if (LinkLost(result)) OnLinkLost(link, result);
    {
        // A close on the user-interface thread zeroes the count under the
        // same lock, so the bytes copied are the ones this pass received.
        std::lock_guard connectionGuard(link.connection->lock);
        const int received = link.connection->received;
        g_nBytesReceived += received;
        if (result == kTcpData && received > 0) link.ring->Write(link.connection->buffer.get(), received);
    }
    g_bDataArrived = true;
}

}  // namespace

int ReceiveData(ReceiveThreadLink* link) {
    if (link == nullptr || link->ring == nullptr) return 0;
    std::unique_lock guard(ReceiveMutex, std::try_to_lock);
    if (!guard.owns_lock()) return 0;
    try {
        while (!Stopping(*link)) ReceivePass(*link);
        WriteAgentLog("接收线程结束", 1);
    } catch (const std::exception& error) {
        WriteAgentLog(std::string("接收线程异常结束: ") + error.what(), 1);
    }
    guard.unlock();
    g_bLoggedIn = 0;
    return 0;
}
