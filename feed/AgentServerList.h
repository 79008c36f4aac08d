#pragma once
// The agent servers as "host:port" texts, in the order the next login walks
// them. The login dialog fills the list; a login reorders it.
#include <string>
#include <vector>

#include "platform/Threads.h"

class CAgentServerList {
public:
    std::vector<std::string> Entries() const;
    void Append(const std::string& entry);
    void Clear();
    // The answering entry becomes the first; the first takes its place.
    void SwapWithFirst(size_t index);

private:
    std::vector<std::string> m_Entries;
    mutable platform::CriticalSection m_cs;
};

extern CAgentServerList g_AgentServers;

// Appends the valid entries of SERVER.INI [ServerList] (not cleared first).
void LoadAgentServerList(CAgentServerList& list);
// 8 to 15 characters, four parts of 1 to 3 characters; the first part a
// non-zero number, the others "0" or non-zero numbers (above 255 passes).
bool IsValidIPv4(const std::string& text);
