/*
 * Keeps one shared, ordered list of servers and tries them in turn until one answers.
 * WalkHistoryServers works on a copy, so the lock is not held during an exchange and other threads
 * may reorder the list meanwhile. A success feeds back through PromoteToFirst, which changes where
 * later walks begin.
 */
#include "history/HistoryServerList.h"

#include <algorithm>
#include <cstdlib>

#include "platform/TcpSocket.h"

void CHistoryServerList::Set(std::vector<std::string> entries) {
    std::lock_guard lock(m_Lock);
    m_Entries = std::move(entries);
}

std::vector<std::string> CHistoryServerList::Entries() const {
    std::lock_guard lock(m_Lock);
    return m_Entries;
}

// Looks the entry up by its text, since its position may have changed since the walk took its
// copy; an entry no longer listed is ignored. With A, B, C and C answering, the list becomes C, B,
// A.
void CHistoryServerList::PromoteToFirst(const std::string& entry) {
    std::lock_guard lock(m_Lock);
    auto at = std::find(m_Entries.begin(), m_Entries.end(), entry);
    if (at == m_Entries.end() || at == m_Entries.begin() || *at == m_Entries.front()) return;
    std::iter_swap(at, m_Entries.begin());
}

void CHistoryServerList::RotateFirstToEnd() {
    std::lock_guard lock(m_Lock);
    if (m_Entries.size() > 1) std::rotate(m_Entries.begin(), m_Entries.begin() + 1, m_Entries.end());
}

CHistoryServerList& HistoryServers() {
    static CHistoryServerList list;
    return list;
}

namespace {

struct ServerAddress {
    std::string address;
    int port = 0;
};

// The address (19 characters at most) and port of an entry, or false when
// the policy skips it.
bool SplitEntry(const std::string& entry, const ServerWalkPolicy& policy, ServerAddress& out) {
    // The search starts at index 1, so an entry that begins with its only colon is skipped.
    const size_t colon = entry.size() > 1 ? entry.find(':', 1) : std::string::npos;
    if (entry.empty() || colon == std::string::npos) return false;
    out.address = entry.substr(0, std::min<size_t>(colon, 19));
    // Text that is not a number gives port 0, which checkAddressAndPort then rejects.
    out.port = std::atoi(entry.substr(colon + 1, 15).c_str());
    if (policy.checkAddressAndPort && (out.address.empty() || out.port <= 0)) return false;
    if (policy.validateAddress && !platform::IsDottedIPv4(out.address)) return false;
    return true;
}

}  // namespace

int WalkHistoryServers(CHistoryServerList& list, const ServerWalkPolicy& policy,
                       const std::function<int(const char* address, int port)>& exchange,
                       const std::function<void(const std::string& entry)>& onEntryFailed) {
    for (const std::string& entry : list.Entries()) {
        ServerAddress server;
        // Entries skipped here are not reported to onEntryFailed.
        if (!SplitEntry(entry, policy, server)) continue;
        for (int attempt = 0; attempt < policy.triesPerEntry; ++attempt) {
            const int received = exchange(server.address.c_str(), server.port);
            // Leaves only the tries loop, so the silent entry is still reported below.
            if (received == kSilentServer) break;
            if (received <= 0) continue;
            if (policy.reorder) list.PromoteToFirst(entry);
            return received;
        }
        if (onEntryFailed) onEntryFailed(entry);
    }
    return 0;
}
