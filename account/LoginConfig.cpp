/*
 * Moves the login's settings between setup.ini, server.ini, the global LoginSettings and the login
 * form. ReadConfigInfo comes first: it fills LoginSettings and the form's server lists.
 * ReadRememberedLogin then fills the form's account fields, partly from LoginSettings, so it
 * relies on that earlier read. WriteConfigInfo stores the login choices, while the proxy settings
 * have their own path: CurrentProxyValues hands out a copy and WriteProxySettings stores an edited
 * one in both the file and LoginSettings.
 */
#include "account/LoginConfig.h"

#include <algorithm>
#include <exception>

#include "account/LoginSettings.h"
#include "account/ServerAddress.h"
#include "account/StoredPassword.h"
#include "common/LogWriters.h"
#include "common/StopFlag.h"
#include "feed/AgentServerList.h"
#include "market/HistoryRecordLimits.h"
#include "platform/IniFile.h"

namespace {

constexpr size_t kTextBuffer = 1024;
constexpr size_t kDialogTextBuffer = 100;
// Goes into every entry of g_HistoryRecordLimits when the configuration is read, and into the
// kTickRecordLimit entry again when proxy settings are written.
constexpr int kRecordLimit = 10000;
constexpr char kSetup[] = "setup.ini";
constexpr char kServer[] = "server.ini";

// A missing key reads as an empty string, which the callers take as "not set": ReadAgentServers
// ends its numbering on it and SplitServerList makes an empty list of it.
std::string ServerText(const char* section, const char* key) {
    return platform::ProfileGetString(kServer, section, key, "", kTextBuffer);
}

int ServerInt(const char* section, const char* key, int defaultValue = 0) {
    return platform::ProfileGetInt(kServer, section, key, defaultValue);
}

// Two independent groups, the agent proxy and the HTTP proxy. The key names must stay the same as
// in WriteProxySettings, and ReadProxyPassword takes back what ProtectPassword made there.
void ReadProxyKeys() {
    LoginSettings.useAgentProxy = ServerInt("LOGIN", "USEAGENT");
    LoginSettings.agentProxyAuth = ServerInt("LOGIN", "USEUSER");
    LoginSettings.agentProxyAddress = ServerText("LOGIN", "AGENTIP");
    LoginSettings.agentProxyPort = ServerInt("LOGIN", "AGENTPORT");
    LoginSettings.agentProxyUser = ServerText("LOGIN", "AGENTNAME");
    LoginSettings.agentProxyPassword = ReadProxyPassword(ServerText("LOGIN", "USERPASSWORD"));
    LoginSettings.useHttpProxy = ServerInt("LOGIN", "HTTP_USEAGENT");
    LoginSettings.httpProxyAuth = ServerInt("LOGIN", "HTTP_USEUSER");
    LoginSettings.httpProxyAddress = ServerText("LOGIN", "HTTP_AGENTIP");
    LoginSettings.httpProxyPort = ServerInt("LOGIN", "HTTP_AGENTPORT");
    LoginSettings.httpProxyUser = ServerText("LOGIN", "HTTP_AGENTNAME");
    LoginSettings.httpProxyPassword = ReadProxyPassword(ServerText("LOGIN", "HTTP_USERPASSWORD"));
}

void ReadLoginKeys(LoginFormState& form) {
    LoginSettings.loginAccount = platform::ProfileGetString(kSetup, "LOGIN", "USERNAME", "", kTextBuffer);
    LoginSettings.rememberPassword = platform::ProfileGetInt(kSetup, "LOGIN", "SAVEPASSWORD", 0);
    // Cleared first, so that a repeated read does not keep an old password once remembering is
    // off. Only the value 1 counts as on.
    LoginSettings.loginPassword.clear();
    if (LoginSettings.rememberPassword == 1)
        LoginSettings.loginPassword =
            ReadRememberedPassword(platform::ProfileGetString(kSetup, "LOGIN", "PASSWORD", "", kTextBuffer));
    LoginSettings.autoRun = platform::ProfileGetInt(kSetup, "LOGIN", "AUTORUN", 0);
    // Without the key, automatic selection is on.
    form.m_AutoSelectServer = platform::ProfileGetInt(kSetup, "LOGIN", "AUTOSel", 1);
}

// The code file and news lists are kept as written; only the history servers are resolved to
// addresses.
void ReadServerLists() {
    LoginSettings.codeFileServers = SplitServerList(ServerText("HISTORY SERVER", "CODEDAT_ADDR"));
    LoginSettings.historyServers.clear();
    // Duplicates are looked for after resolving, so two names for one address leave a single
    // entry, at the place of the first. An item that resolves to nothing is dropped.
    for (const std::string& item : SplitServerList(ServerText("HISTORY SERVER", "HistoryList"))) {
        const std::string resolved = ResolveServerAddress(item);
        std::vector<std::string>& list = LoginSettings.historyServers;
        if (!resolved.empty() && std::find(list.begin(), list.end(), resolved) == list.end()) list.push_back(resolved);
    }
    LoginSettings.newsServers = SplitServerList(ServerText("HISTORY SERVER", "NewsList"));
    LoginSettings.newsServer = LoginSettings.newsServers.empty() ? std::string() : LoginSettings.newsServers.front();
}

// The name of a Server<n> value "ip:port,name" whose address is the entry;
// else the entry's host.
std::string DisplayNameOf(const std::string& entry, const std::vector<std::string>& values) {
    for (const std::string& value : values) {
        // The whole text before the first comma must equal the entry: "host:80" does not match
        // "host:8001,Main", while "host:8001" does and gives "Main".
        const size_t comma = value.find(',');
        if (comma == std::string::npos || value.compare(0, comma, entry) != 0) continue;
        // A value with nothing after its comma, such as "host:8001,", does not end the search; a
        // later value may still name the entry.
        if (comma + 1 < value.size()) return value.substr(comma + 1);
    }
    // "host:8001" gives "host"; an entry without a colon, or starting with one, gets an empty
    // name.
    const size_t colon = entry.find(':');
    return colon == std::string::npos || colon == 0 ? std::string() : entry.substr(0, colon);
}

void ReadAgentServers(LoginFormState& form) {
    CAgentServerList list;
    LoadAgentServerList(list);
    form.m_AgentServers = list.Entries();
    std::vector<std::string> values;
    // Numbering starts at Server0 and ends at the first empty value, so with Server0 and Server2
    // alone only Server0 is read.
    for (int n = 0;; ++n) {
        std::string value = ServerText("ServerList", ("Server" + std::to_string(n)).c_str());
        if (value.empty()) break;
        values.push_back(std::move(value));
    }
    // The names run parallel to m_AgentServers, one for each entry in the same order, so an index
    // into one list is valid in the other.
    form.m_AgentServerNames.clear();
    for (const std::string& entry : form.m_AgentServers) form.m_AgentServerNames.push_back(DisplayNameOf(entry, values));
    // An index out of range falls back to 0. An empty list also gives 0, so a selection of 0 does
    // not prove that there is a server.
    if (form.m_SelectedServer < 0 || form.m_SelectedServer >= static_cast<int>(form.m_AgentServers.size()))
        form.m_SelectedServer = 0;
}

}  // namespace

// Empty items are skipped and spaces are kept. For "a,,b" the commas are found at 1 and 2, then
// the end at 4: "a" is taken, the empty item passed over, "b" taken, and at = 5 ends the loop. An
// empty text gives an empty list.
std::vector<std::string> SplitServerList(const std::string& text) {
    std::vector<std::string> items;
    size_t at = 0;
    while (at <= text.size()) {
        const size_t comma = std::min(text.find(',', at), text.size());
        if (comma > at) items.push_back(text.substr(at, comma - at));
        at = comma + 1;
    }
    return items;
}

// An exception ends the reading at that step: it is logged, the later settings keep their former
// values, and the caller is not told.
void ReadConfigInfo(LoginFormState& form) {
    try {
        g_bStopThreads = false;
        for (auto& limit : g_HistoryRecordLimits) limit = kRecordLimit;
        ReadProxyKeys();
        ReadLoginKeys(form);
        ReadServerLists();
        // Set before ReadAgentServers, which checks the selection against the list it has just
        // loaded.
        form.m_SelectedServer = 0;
        form.m_SelectedHistoryServer = ServerInt("HISTORY SERVER", "SelHistory", 0);
        ReadAgentServers(form);
        LoginSettings.guestPassword = ServerText("GUEST", "Password");
    } catch (const std::exception& error) {
        // What was read before stays.
        WriteDroppedError("ReadConfigInfo", error);
    }
}

// Reads TQUser and TQPassword, which are kept apart from the USERNAME and PASSWORD pair that
// ReadLoginKeys puts into LoginSettings.
void ReadRememberedLogin(LoginFormState& form) {
    form.m_Account = platform::ProfileGetString(kSetup, "LOGIN", "TQUser", "", kDialogTextBuffer);
    form.m_Password.clear();
    // NOTE: the stored form is far longer than the password it protects, so
    // it is read whole; a cut value would decode to nothing.
    if (platform::ProfileGetInt(kSetup, "LOGIN", "SAVEPASSWORD", 0) == 1)
        form.m_Password = ReadRememberedPassword(platform::ProfileGetString(kSetup, "LOGIN", "TQPassword", ""));
    // These three come from memory, not from the file, so they are only as fresh as LoginSettings.
    form.m_GuestAccount = LoginSettings.guestAccount;
    form.m_GuestPassword = LoginSettings.guestPassword;
    form.m_RememberPassword = LoginSettings.rememberPassword;
}

// Whether passwords are kept follows LoginSettings.rememberPassword, not the form's
// m_RememberPassword, so a caller must have copied the user's choice there first. An exception is
// logged and skips the remaining keys; those already written stay.
void WriteConfigInfo(const LoginFormState& form, bool guestLogin) {
    try {
        const bool remember = LoginSettings.rememberPassword == 1;
        platform::ProfileWriteString(kSetup, "LOGIN", "USERNAME", LoginSettings.loginAccount);
        platform::ProfileWriteInt(kSetup, "LOGIN", "SAVEPASSWORD", LoginSettings.rememberPassword);
        platform::ProfileWriteString(kSetup, "LOGIN", "PASSWORD",
                                     remember ? ProtectPassword(LoginSettings.loginPassword) : std::string());
        // A guest login leaves the stored TQUser and TQPassword untouched, so the user's own
        // account is still offered next time.
        if (!guestLogin) {
            platform::ProfileWriteString(kSetup, "LOGIN", "TQUser", form.m_Account);
            // NOTE: a password the user no longer wants remembered is removed,
            // not left behind in the file.
            platform::ProfileWriteString(kSetup, "LOGIN", "TQPassword",
                                         remember ? ProtectPassword(form.m_Password) : std::string());
        }
        // Any non-zero value is stored as 1.
        platform::ProfileWriteString(kSetup, "LOGIN", "AUTORUN", LoginSettings.autoRun ? "1" : "0");
        platform::ProfileWriteInt(kServer, "ServerList", "DefaultSelect", form.m_SelectedServer);
        platform::ProfileWriteInt(kServer, "HISTORY SERVER", "SelHistory", form.m_SelectedHistoryServer);
        platform::ProfileWriteInt(kSetup, "LOGIN", "AUTOSEL", form.m_AutoSelectServer);
    } catch (const std::exception& error) {
        WriteDroppedError("WriteConfigInfo", error);
    }
}

// The result is a separate copy: changing it has no effect on LoginSettings until it is passed to
// WriteProxySettings.
ProxyValues CurrentProxyValues() {
    ProxyValues values;
    values.useAgentProxy = LoginSettings.useAgentProxy;
    values.agentProxyAuth = LoginSettings.agentProxyAuth;
    values.agentProxyAddress = LoginSettings.agentProxyAddress;
    values.agentProxyUser = LoginSettings.agentProxyUser;
    values.agentProxyPassword = LoginSettings.agentProxyPassword;
    values.agentProxyPort = LoginSettings.agentProxyPort;
    values.useHttpProxy = LoginSettings.useHttpProxy;
    values.httpProxyAuth = LoginSettings.httpProxyAuth;
    values.httpProxyAddress = LoginSettings.httpProxyAddress;
    values.httpProxyPort = LoginSettings.httpProxyPort;
    values.httpProxyPassword = LoginSettings.httpProxyPassword;
    values.httpProxyUser = LoginSettings.httpProxyUser;
    return values;
}

// The file is written before LoginSettings is changed, and nothing is caught here. If a write
// throws, the caller gets the exception and the settings in memory stay as they were, though keys
// already written remain in the file.
void WriteProxySettings(const ProxyValues& values) {
    constexpr char kFile[] = "SERVER.INI";
    platform::ProfileWriteInt(kFile, "LOGIN", "USEAGENT", values.useAgentProxy);
    platform::ProfileWriteString(kFile, "LOGIN", "AGENTIP", values.agentProxyAddress);
    platform::ProfileWriteInt(kFile, "LOGIN", "AGENTPORT", values.agentProxyPort);
    platform::ProfileWriteInt(kFile, "LOGIN", "USEUSER", values.agentProxyAuth);
    platform::ProfileWriteString(kFile, "LOGIN", "AGENTNAME", values.agentProxyUser);
    // Only the file gets the protected form; LoginSettings takes the password as given, so it can
    // be used without decoding.
    platform::ProfileWriteString(kFile, "LOGIN", "USERPASSWORD", ProtectPassword(values.agentProxyPassword));
    platform::ProfileWriteInt(kFile, "LOGIN", "HTTP_USEAGENT", values.useHttpProxy);
    platform::ProfileWriteString(kFile, "LOGIN", "HTTP_AGENTIP", values.httpProxyAddress);
    platform::ProfileWriteInt(kFile, "LOGIN", "HTTP_AGENTPORT", values.httpProxyPort);
    platform::ProfileWriteInt(kFile, "LOGIN", "HTTP_USEUSER", values.httpProxyAuth);
    platform::ProfileWriteString(kFile, "LOGIN", "HTTP_AGENTNAME", values.httpProxyUser);
    platform::ProfileWriteString(kFile, "LOGIN", "HTTP_USERPASSWORD", ProtectPassword(values.httpProxyPassword));
    LoginSettings.useAgentProxy = values.useAgentProxy;
    LoginSettings.agentProxyAddress = values.agentProxyAddress;
    LoginSettings.agentProxyPort = values.agentProxyPort;
    LoginSettings.agentProxyAuth = values.agentProxyAuth;
    LoginSettings.agentProxyUser = values.agentProxyUser;
    LoginSettings.agentProxyPassword = values.agentProxyPassword;
    LoginSettings.useHttpProxy = values.useHttpProxy;
    LoginSettings.httpProxyAddress = values.httpProxyAddress;
    LoginSettings.httpProxyPort = values.httpProxyPort;
    LoginSettings.httpProxyAuth = values.httpProxyAuth;
    LoginSettings.httpProxyUser = values.httpProxyUser;
    LoginSettings.httpProxyPassword = values.httpProxyPassword;
    // Puts this one entry back to 10000; the other limits are not touched.
    g_HistoryRecordLimits[kTickRecordLimit] = kRecordLimit;
}
