#pragma once
// The process-wide history-server list ("address:port" texts in order of
// preference) and the walk over it that every history request makes. The
// workers walk a copy; an answering server moves to the front under the
// list's lock, so concurrent walks never see a half-swapped list.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

struct ServerWalkPolicy {
    int triesPerEntry = 3;
    bool validateAddress = false;  // skip entries whose address is not dotted IPv4
    bool checkAddressAndPort = true;  // skip an empty address or a port of 0 or less
    bool reorder = true;
};

class CHistoryServerList {
public:
    void Set(std::vector<std::string> entries);
    std::vector<std::string> Entries() const;
    // The answering entry and the first one exchange places.
    void PromoteToFirst(const std::string& entry);
    // The first entry moved to the end, so the next walk begins with the second.
    void RotateFirstToEnd();

private:
    mutable std::mutex m_Lock;
    std::vector<std::string> m_Entries;
};

CHistoryServerList& HistoryServers();

// What an exchange gives for a server that sent nothing at all: its entry's
// other tries are skipped.
inline constexpr int kSilentServer = -1;

// Runs `exchange` on the entries by the policy until one gives a length
// above 0, which is returned (0 when none answered). `onEntryFailed` hears
// of each entry that used up its tries or was silent.
int WalkHistoryServers(CHistoryServerList& list, const ServerWalkPolicy& policy,
                       const std::function<int(const char* address, int port)>& exchange,
                       const std::function<void(const std::string& entry)>& onEntryFailed = {});
