/*
 * Holds the list of agent servers under a lock and fills it from SERVER.INI. Entries returns a
 * copy, so a login can walk it while another thread changes the list. LoadAgentServerList appends
 * only entries whose host passes IsValidIPv4.
 */
#include "feed/AgentServerList.h"

#include <cstdlib>

#include "platform/IniFile.h"
#include "platform/Paths.h"

CAgentServerList g_AgentServers;

std::vector<std::string> CAgentServerList::Entries() const {
    platform::SectionLock lock(m_cs);
    return m_Entries;
}

void CAgentServerList::Append(const std::string& entry) {
    platform::SectionLock lock(m_cs);
    m_Entries.push_back(entry);
}

void CAgentServerList::Clear() {
    platform::SectionLock lock(m_cs);
    m_Entries.clear();
}

void CAgentServerList::SwapWithFirst(size_t index) {
    platform::SectionLock lock(m_cs);
    // Index 2 turns A, B, C into C, B, A. The bounds are checked here because the list may have
    // shrunk since the caller took its copy.
    if (index > 0 && index < m_Entries.size()) std::swap(m_Entries[0], m_Entries[index]);
}

bool IsValidIPv4(const std::string& text) {
    if (text.size() < 8 || text.size() > 15) return false;
    std::vector<std::string> parts;
    size_t at = 0;
    for (;;) {
        const size_t dot = text.find('.', at);
        parts.push_back(text.substr(at, dot == std::string::npos ? std::string::npos : dot - at));
        if (dot == std::string::npos) break;
        at = dot + 1;
    }
    if (parts.size() != 4) return false;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        // A trailing or doubled dot leaves an empty part, which is refused here.
        if (part.empty() || part.size() > 3) return false;
        const bool zero = part == "0";
        // atoi gives 0 for letters and for "00", so a later part may be zero only as the single
        // digit "0".
        if ((i == 0 || !zero) && std::atoi(part.c_str()) == 0) return false;
    }
    return true;
}

void LoadAgentServerList(CAgentServerList& list) {
    const std::string file = platform::InstallPath("SERVER.INI").string();
    const int count = platform::ProfileGetInt(file, "ServerList", "nNum", 0);
    for (int i = 0; i < count; ++i) {
        const std::string value =
            platform::ProfileGetString(file, "ServerList", "Server" + std::to_string(i), "", 1024);
        const size_t comma = value.find(',');
        if (comma == std::string::npos || comma == 0) continue;
        const std::string entry = value.substr(0, comma);
        const size_t colon = entry.find(':');
        if (colon == std::string::npos || colon == 0) continue;
        if (!IsValidIPv4(entry.substr(0, colon))) continue;
        list.Append(entry);
    }
}
