/*
 * Turns one user command into either a close of the agent connection or a new login. OnConnect
 * counts the command and picks the branch from g_bLoggedIn; Connect copies the inputs into an
 * OpenJob and runs Open on a worker, or inline when no deliverResult hook is set. The result comes
 * back through FinishConnect, which sets the link flags, shows the text and clears m_bConnecting.
 * While that flag is set, further commands end early, so one open runs at a time. m_Lock guards
 * the inputs and the attempt counter and is not recursive, so it must be free when Connect runs.
 */
#include "feed/AgentConnect.h"

#include <arpa/inet.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <system_error>
#include <utility>

#include "common/LogWriters.h"
#include "common/TextTrim.h"
#include "feed/AgentLoginResults.h"
#include "feed/FeedFlags.h"
#include "platform/Text.h"

namespace {

constexpr size_t kMaxPasswordBytes = 63;
constexpr size_t kMaxProxyTextBytes = 63;
constexpr size_t kMaxMachineIdBytes = 100;
// From the fourth connect on, a changed password is tried.
constexpr int kAttemptsBeforeNewPassword = 4;

}  // namespace

// A result of 0, from a worker that threw or could not start, and -4, for a connection already
// open, have no case and give the default text.
std::string ConnectFailureText(int result) {
    switch (result) {
    case -3: return "用户已经存在";
    case -6: return "该用户名不存在";
    case -7: return "密码错误";
    case -8: return "用户到期";
    case -9: return "版本不匹配";
    case -10: return "达到系统最大连接数!";
    case -11: return "达到最大用户连接数!";
    case -13: return "无法连接";
    case -14:
    case -15:
    case -17: return "用户认证失败";
    case -16: return "代理不认识该客户";
    case -18: return "用户登入代理失败";
    case -19: return "参数不对";
    case -30: return "连接服务器出错";
    default: return "系统连接超时!";
    }
}

// Keeps the tail, counted in bytes after trimming: a 120-byte id loses its first 20. An id left
// empty by the trim stays empty, and BuildRequest then joins the fallback identities.
std::string MachineIdForLogin(const std::string& machineId) {
    const std::string trimmed(Trim(machineId, kTrimWhiteSpace));
    return trimmed.size() > kMaxMachineIdBytes ? trimmed.substr(trimmed.size() - kMaxMachineIdBytes) : trimmed;
}

CAgentConnect::CAgentConnect(TCP_CONNECTION* connection, Hooks hooks)
    : m_pConnection(connection), m_Hooks(std::move(hooks)) {}

// The worker uses the connection, which this class does not own, so the connection must outlive
// this object; the join ends that use.
CAgentConnect::~CAgentConnect() {
    if (m_Worker.joinable()) m_Worker.join();
}

void CAgentConnect::SetInputs(AgentLoginInputs inputs) {
    std::lock_guard guard(m_Lock);
    m_Inputs = std::move(inputs);
}

void CAgentConnect::SetPasswordChange(bool changed, const std::string& newPassword) {
    std::lock_guard guard(m_Lock);
    m_Inputs.passwordChanged = changed;
    m_Inputs.newPassword = newPassword;
}

int CAgentConnect::ConnectAttempts() const {
    std::lock_guard guard(m_Lock);
    return m_nConnectAttempts;
}

CLoginAgentReq CAgentConnect::BuildRequest(int attempt) const {
    std::lock_guard guard(m_Lock);
    CLoginAgentReq request;
    request.m_strUserName = platform::GbkToUpper(m_Inputs.userName);
    // With a changed password, attempt 3 still sends the old one and attempt 4 the new one; an
    // empty new password keeps the old one at any attempt.
    const bool useNew = m_Inputs.passwordChanged && attempt >= kAttemptsBeforeNewPassword &&
                        !m_Inputs.newPassword.empty();
    std::string password = useNew ? m_Inputs.newPassword : m_Inputs.password;
    if (password.size() > kMaxPasswordBytes) password.resize(kMaxPasswordBytes);
    request.m_strPasswordDigest = PasswordDigest(password);
    request.m_strLoginKind = "1";
    request.m_strClientTag = m_Inputs.clientTag;
    request.m_strMachineId = MachineIdForLogin(m_Inputs.machineId);
    if (request.m_strMachineId.empty())
        request.m_strMachineId = std::string(Trim(m_Inputs.fallbackIdentityFirst, kTrimWhiteSpace)) +
                                 std::string(Trim(m_Inputs.fallbackIdentitySecond, kTrimWhiteSpace));
    return request;
}

AgentProxyConfig CAgentConnect::BuildProxyConfig() const {
    std::lock_guard guard(m_Lock);
    const AgentProxySettings& proxy = m_Inputs.proxy;
    AgentProxyConfig config;
    config.type = proxy.socks5 ? 5 : 4;
    config.port = proxy.port;
    // The address as it lies in memory: first octet in the lowest byte.
    in_addr address{};
    // A text that is not a dotted IPv4 address, such as a host name or an empty string, leaves
    // config.address at its initial value.
    if (inet_pton(AF_INET, proxy.address.c_str(), &address) == 1) config.address = address.s_addr;
    std::strncpy(config.user, proxy.user.c_str(), kMaxProxyTextBytes);
    std::strncpy(config.password, proxy.password.c_str(), kMaxProxyTextBytes);
    return config;
}

void CAgentConnect::OnConnect() {
    try {
        if (m_Hooks.paceLog) m_Hooks.paceLog("CMainFrame连接/断开");
        {
            // The scope frees the lock before Connect, which takes it again through
            // ConnectAttempts and BuildRequest; holding it here would deadlock.
            std::lock_guard guard(m_Lock);
            ++m_nConnectAttempts;
        }
        // NOTE: a connect under way ends first; the command then acts on its outcome.
        if (m_bConnecting) return;
        if (g_bLoggedIn)
            Disconnect();
        else
            Connect();
    } catch (const std::exception& error) {
        WriteDroppedError("CAgentConnect::OnConnect", error);
    }
}

void CAgentConnect::Disconnect() {
    g_bConnectWanted = false;
    if (g_bDataReady != 1) {
        if (m_Hooks.prompt) m_Hooks.prompt("正在初始化此页面数据");
        return;
    }
    g_bLoggedIn = 0;
    TCP_Close(m_pConnection);
    g_nLinkState = 0;
    if (m_Hooks.setStatusText) m_Hooks.setStatusText("手动断开服务器");
}

void CAgentConnect::Connect() {
    g_bConnectWanted = true;
    if (m_Hooks.setStatusText) m_Hooks.setStatusText("正在连接服务器...");
    g_bDataReady = 0;
    OpenJob job{BuildRequest(ConnectAttempts()), BuildProxyConfig(), false};
    {
        std::lock_guard guard(m_Lock);
        job.useProxy = m_Inputs.proxy.useProxy;
    }
    if (!m_Hooks.deliverResult) {
        FinishConnect(Open(m_pConnection, job));
        return;
    }
    // Set before the worker exists, so a quick result's FinishConnect cannot clear it first and
    // leave it stuck at true.
    m_bConnecting = true;
    // The previous worker has delivered its result already.
    if (m_Worker.joinable()) m_Worker.join();
    try {
        // The lambda holds its own job and hook and no `this`, so the open touches no member. An
        // open that throws still delivers, with 0; otherwise m_bConnecting would stay set and
        // block later commands.
        m_Worker = std::jthread([connection = m_pConnection, job = std::move(job), deliver = m_Hooks.deliverResult] {
            int16_t result = 0;
            try {
                result = Open(connection, job);
            } catch (const std::exception& error) {
                WriteDroppedError("CAgentConnect::Connect", error);
            }
            deliver(result);
        });
    } catch (const std::system_error&) {
        // No thread could be started: finish here with 0, which shows the time-out text and lets
        // the next command through.
        FinishConnect(0);
    }
}

int16_t CAgentConnect::Open(TCP_CONNECTION* connection, const OpenJob& job) {
    WriteDownLoadLog("onConnect: 开始重新连接");
    const int16_t result =
        job.useProxy ? TCP_OpenByProxy(connection, job.request, job.proxy) : TCP_Open(connection, job.request);
    char line[200];
    std::snprintf(line, sizeof line, "onConnect: TCP_Open反馈：%d", result);
    WriteDownLoadLog(line);
    return result;
}

void CAgentConnect::FinishConnect(int16_t result) {
    try {
        if (result == kTcpOpened) {
            g_bLoggedIn = 1;
            g_bDataReady = 1;
            g_nLinkState = 2;
            if (m_Hooks.setStatusText) m_Hooks.setStatusText("自动连接服务器成功" + g_AgentLogin.ServerLabel());
            {
                std::lock_guard guard(m_Lock);
                m_nConnectAttempts = 0;
            }
            if (m_Hooks.resubscribeCurrentPage) m_Hooks.resubscribeCurrentPage();
            WriteDownLoadLog("onConnect: 重新连接成功");
        } else {
            const std::string text = ConnectFailureText(result);
            if (m_Hooks.setStatusText) m_Hooks.setStatusText(text);
            char line[200];
            std::snprintf(line, sizeof line, "onConnect: 重新连接失败.lRet:%d,%s", result, text.c_str());
            WriteDownLoadLog(line);
        }
    } catch (const std::exception& error) {
        WriteDroppedError("CAgentConnect::FinishConnect", error);
    }
    // Outside the try, so a hook that throws a std::exception cannot leave the command blocked.
    m_bConnecting = false;
}
