/*
 * Runs the account service, the code-file server and the agent server as one set and points an
 * install folder's server.ini at them. WriteServerIni must follow a successful Start, since the
 * addresses it writes hold ports that are known only once the servers listen. DemoAccounts reads
 * the same server.ini for the guest's password.
 */
#include "testing/LoginPeers.h"

#include "platform/Files.h"
#include "platform/IniFile.h"

// The code-file server takes its folder from m_Install, as `install` has been moved from by then;
// this relies on m_Install being declared first.
CLoginPeers::CLoginPeers(std::filesystem::path install, LoginReplyContent grants, std::vector<PeerAccount> accounts)
    : m_Install(std::move(install)),
      m_Agent(std::move(grants)),
      m_Account(std::move(accounts)),
      m_CodeFiles(m_Install / "CODE") {}

bool CLoginPeers::Start(uint16_t agentPort) {
    // The news types are served as the code-file server's news.dat.
    if (const auto newsTypes = platform::ReadWholeFile((m_Install / "newstype.dat").string()))
        platform::WriteWholeFile((m_Install / "CODE" / "news.dat").string(), *newsTypes);
    // Stops at the first server that fails: the later ones are not started, and those already
    // running are not stopped here.
    return m_Agent.Start(agentPort) && m_Account.Start() && m_CodeFiles.Start();
}

void CLoginPeers::WriteServerIni() const {
    const std::string file = (m_Install / "server.ini").string();
    platform::ProfileWriteInt(file, "ServerList", "nNum", 1);
    platform::ProfileWriteString(file, "ServerList", "Server0", m_Agent.Entry() + ",演示服务器");
    platform::ProfileWriteString(file, "PASSWD SERVER", "Userserver", m_Account.UserServerAddress());
    platform::ProfileWriteString(file, "PASSWD SERVER", "Clltserver", m_Account.LoginCodeAddress());
    platform::ProfileWriteString(file, "PASSWD SERVER", "MsgCount", m_Account.MsgCountAddress());
    platform::ProfileWriteString(file, "PASSWD SERVER", "AccountWebHost", m_Account.WebHost());
    // The account service once more, with its host and port as separate entries.
    platform::ProfileWriteString(file, "PASSWD SERVER", "Password_Addr", "127.0.0.1");
    platform::ProfileWriteInt(file, "PASSWD SERVER", "Password_Port", m_Account.Port());
    platform::ProfileWriteString(file, "HISTORY SERVER", "CODEDAT_ADDR", m_CodeFiles.BaseAddress());
}

std::vector<PeerAccount> DemoAccounts(const std::filesystem::path& install) {
    PeerAccount guest;
    guest.loginName = "YKZH";
    // Read once, here: a later change to server.ini does not reach the account.
    guest.password = platform::ProfileGetString((install / "server.ini").string(), "GUEST", "Password", "");
    guest.usercenterid = "UC-GUEST";
    PeerAccount demo;
    demo.loginName = "demo";
    demo.password = "demo";
    demo.usercenterid = "UC-DEMO";
    demo.loginCode = "LC-DEMO";
    // The demo account holds the live-trading module's right, so the live
    // section and the community panel's trade tab can be shown.
    demo.usertypebh = "1";
    return {guest, demo};
}
