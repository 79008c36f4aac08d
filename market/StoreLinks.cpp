/*
 * Holds two callbacks under one mutex. A setter swaps its callback in under the lock; a reader
 * copies it under the lock and calls the copy after releasing it, so a slow callback, or one that
 * comes back into these functions, does not hold or deadlock on the lock.
 */
#include "market/StoreLinks.h"

#include <mutex>

namespace {

std::mutex g_linksLock;
std::function<std::string()> g_allowedMarkets;
std::function<bool()> g_agentConnected;

}  // namespace

void SetAllowedMarketsSource(std::function<std::string()> source) {
    std::lock_guard lock(g_linksLock);
    g_allowedMarkets = std::move(source);
}

std::string AllowedMarkets() {
    std::function<std::string()> source;
    {
        std::lock_guard lock(g_linksLock);
        source = g_allowedMarkets;
    }
    return source ? source() : std::string();
}

void SetAgentConnectedSource(std::function<bool()> source) {
    std::lock_guard lock(g_linksLock);
    g_agentConnected = std::move(source);
}

bool HasAllowedMarketsSource() {
    std::lock_guard lock(g_linksLock);
    return static_cast<bool>(g_allowedMarkets);
}

bool HasAgentConnectedSource() {
    std::lock_guard lock(g_linksLock);
    return static_cast<bool>(g_agentConnected);
}

bool IsAgentConnected() {
    std::function<bool()> source;
    {
        std::lock_guard lock(g_linksLock);
        source = g_agentConnected;
    }
    // An empty function, before registration or after a null one is set, reads as not connected.
    return source && source();
}
