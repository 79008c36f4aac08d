#pragma once
// The three services a login talks to, started together on the loopback:
// the account web service, the code-file server over an install folder's
// CODE folder, and the agent server. The demo provider and the shell's
// start-up tests run the same set.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "testing/AccountServicePeer.h"
#include "testing/AgentServer.h"
#include "testing/CodeFileServerPeer.h"

class CLoginPeers {
public:
    // `install`: the folder whose CODE files are served and whose
    // server.ini is pointed at the peers.
    CLoginPeers(std::filesystem::path install, LoginReplyContent grants, std::vector<PeerAccount> accounts);

    // The agent server at a port the system picks, or at `agentPort`.
    bool Start(uint16_t agentPort = 0);
    // server.ini [ServerList], [PASSWD SERVER] and [HISTORY SERVER] entries.
    void WriteServerIni() const;

    CAgentServer& Agent() { return m_Agent; }
    CAccountServicePeer& AccountService() { return m_Account; }
    CCodeFileServerPeer& CodeFiles() { return m_CodeFiles; }

private:
    std::filesystem::path m_Install;
    CAgentServer m_Agent;
    CAccountServicePeer m_Account;
    CCodeFileServerPeer m_CodeFiles;
};

// The accounts the demo provider knows: the guest account with the
// password of `install`'s server.ini [GUEST], and "demo" / "demo".
std::vector<PeerAccount> DemoAccounts(const std::filesystem::path& install);
