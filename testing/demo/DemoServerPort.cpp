/*
 * Reads a port out of a server.ini list entry and starts a server there, falling back to port 0
 * when the entry is unusable or the start fails.
 */
#include "testing/demo/DemoServerPort.h"

#include <cstdlib>

#include "platform/IniFile.h"
#include "testing/HistoryServerPeer.h"
#include "testing/NewsFilePeer.h"

uint16_t LocalEntryPort(const std::string& listed) {
    const std::string scheme = "http://";
    std::string entry = listed;
    if (entry.compare(0, scheme.size(), scheme) == 0) {
        entry.erase(0, scheme.size());
        // Only an entry with the scheme may end in a slash; without it the digit check below turns
        // the slash into a 0.
        if (!entry.empty() && entry.back() == '/') entry.pop_back();
    }
    const std::string host = "127.0.0.1:";
    if (entry.compare(0, host.size(), host) != 0) return 0;
    const std::string digits = entry.substr(host.size());
    // Five digits at most keep strtol in range, and the digit test refuses signs and spaces it
    // would accept; 70000 passes here but fails the range check.
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    const long port = std::strtol(digits.c_str(), nullptr, 10);
    return port > 0 && port <= 65535 ? static_cast<uint16_t>(port) : 0;
}

bool StartOnListedPort(CHistoryServerPeer& history, const std::string& serverIni) {
    const uint16_t listed = LocalEntryPort(platform::ProfileGetString(serverIni, "HISTORY SERVER", "HistoryList", ""));
    return (listed != 0 && history.Start(listed)) || history.Start(0);
}

bool StartOnListedPort(CNewsFilePeer& news, const std::string& serverIni) {
    const uint16_t listed = LocalEntryPort(platform::ProfileGetString(serverIni, "HISTORY SERVER", "NewsList", ""));
    return (listed != 0 && news.Start(listed)) || news.Start(0);
}
