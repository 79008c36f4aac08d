/*
 * Runs one login at a time on a detached worker: RunLogin calls CheckAccountAndLogin, which has
 * the account service check the name and password and then, for a start-up login, goes on through
 * LoginThread to the files, the agent connection and LoginDoneEvent. The worker and the
 * CLoginSequence object meet in Shared, which both hold. Cancelling is a flag the worker looks at
 * between its blocking steps. A refusal makes the dialog ready again and signals nothing, so
 * start-up goes on waiting for the next try.
 */
#include "account/LoginSequence.h"

#include <arpa/inet.h>

#include <cstdio>
#include <exception>
#include <mutex>
#include <thread>

#include "account/AccountService.h"
#include "account/HttpSession.h"
#include "account/LoginFileSync.h"
#include "account/LoginRequest.h"
#include "account/LoginSettings.h"
#include "account/LoginState.h"
#include "account/LoginTimeouts.h"
#include "account/LoginView.h"
#include "account/ServerAddress.h"
#include "common/LogWriters.h"
#include "common/StopFlag.h"
#include "feed/AgentLoginByProxy.h"
#include "feed/AgentLoginResults.h"
#include "feed/AgentRequests.h"
#include "feed/AgentServerList.h"
#include "market/StoreLinks.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "platform/TcpSocket.h"
#include "platform/Text.h"
#include "common/PercentEncode.h"

namespace {

constexpr int kProgressFailed = 1;
constexpr int kDaysLeftNotice = 14;
constexpr int64_t kDestructionWaitMs = 3000;
constexpr int64_t kLoginStatusPageMs = 5000;

// Guards the display function, which the worker copies while another thread may be setting it.
std::mutex& HookMutex() {
    static std::mutex mutex;
    return mutex;
}
std::function<void(const std::string&)>& NickNameDisplay() {
    static std::function<void(const std::string&)> display;
    return display;
}

}  // namespace

// Held by shared_ptr on both sides, so a worker that outlasts the destructor's wait still has its
// view, flags and disk texts.
struct CLoginSequence::Shared {
    std::shared_ptr<ILoginView> view;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> running{false};
    // Clear while a worker runs: Start clears it and RunLogin sets it as its last act. Manual, so
    // that one waiter does not use it up for the next.
    platform::Event idle{platform::Event::Reset::Manual, true};
    std::string diskModel;
    std::string diskSerial;
};

namespace {

using Shared = CLoginSequence::Shared;

void RefuseAtConfirm(ILoginView& view, const std::string& message) {
    view.ShowMessageLine(message);
    view.StopBusyAnimation();
    view.EnableConfirm(true);
    // The guest flag falls with the refusal, so the next confirm is not taken for a guest login by
    // leftover state.
    g_bGuestLogin = 0;
}

// The community site learns that the account logged in; the answer is not used.
void VisitLoginStatusPage(const std::string& usercenterid, const std::atomic<bool>& cancelled) {
    const std::string host = platform::ProfileGetString("server.ini", "PASSWD SERVER", "CommunityHost", "", 256);
    if (host.empty()) return;
    HttpSessionOptions options;
    options.connectTimeoutMs = kLoginStatusPageMs;
    options.receiveTimeoutMs = kLoginStatusPageMs;
    options.cancelled = &cancelled;
    const std::string url = "https://" + host + "/Handler/UserCenterLoginStatus.ashx?UsercenterId=" +
                            PercentEncode(usercenterid) + "&Type=-1";
    CHttpSession(options).Get(url, [](std::string_view) { return true; });
}

// Puts the chosen server first and the rest after it in their order: A, B, C with index 1 chosen
// gives B, A, C. With an index outside the list the order stays as it stands.
void RebuildAgentServerList(const LoginFormState& form) {
    g_AgentServers.Clear();
    const int selected = form.m_SelectedServer;
    const bool valid = selected >= 0 && selected < static_cast<int>(form.m_AgentServers.size());
    if (valid) g_AgentServers.Append(form.m_AgentServers[selected]);
    for (int i = 0; i < static_cast<int>(form.m_AgentServers.size()); ++i)
        if (!valid || i != selected) g_AgentServers.Append(form.m_AgentServers[i]);
}

void ResolveHistoryServersInPlace() {
    for (std::string& entry : LoginSettings.historyServers) {
        const size_t colon = entry.find(':');
        // Entries without a host before the colon, or with a dotted IPv4 address there, stay as
        // they are; the rest are replaced in place, so the list keeps its length and order.
        if (colon == std::string::npos || colon == 0 || platform::IsDottedIPv4(entry.substr(0, colon))) continue;
        entry = ResolveServerAddress(entry);
    }
}

std::string RefusalText(int result, const std::string& code) {
    if (result == 0) {
        if (code == "0000") return "用户名或密码不一致!!";
        if (code == "0003") return "完成信息合并后再登录!!";
        return "其他错误!! 错误码：" + code;
    }
    if (result == -1 || result == -2) return "服务器暂时连接不上，请稍后再试！！";
    return {};
}

int16_t OpenAgentConnection(const CLoginAgentReq& request) {
    g_AgentConnection.port = 0;
    if (LoginSettings.useAgentProxy == 0) return TCP_Open(&g_AgentConnection, request);
    AgentProxyConfig proxy;
    proxy.type = LoginSettings.agentProxyAuth ? 5 : 4;
    proxy.port = LoginSettings.agentProxyPort;
    in_addr address{};
    // Takes a dotted IPv4 address only; a host name leaves proxy.address at its initial value.
    if (::inet_pton(AF_INET, LoginSettings.agentProxyAddress.c_str(), &address) == 1) proxy.address = address.s_addr;
    std::snprintf(proxy.user, sizeof proxy.user, "%s", LoginSettings.agentProxyUser.c_str());
    std::snprintf(proxy.password, sizeof proxy.password, "%s", LoginSettings.agentProxyPassword.c_str());
    return TCP_OpenByProxy(&g_AgentConnection, request, proxy);
}

AgentLoginInputs ReconnectInputsOf(const std::string& account, const std::string& password,
                                   const std::string& clientTag, const std::string& machineId) {
    AgentLoginInputs inputs;
    inputs.userName = account;
    inputs.password = password;
    inputs.clientTag = clientTag;
    inputs.machineId = machineId;
    inputs.proxy.useProxy = LoginSettings.useAgentProxy != 0;
    inputs.proxy.socks5 = LoginSettings.agentProxyAuth != 0;
    inputs.proxy.address = LoginSettings.agentProxyAddress;
    inputs.proxy.port = static_cast<uint16_t>(LoginSettings.agentProxyPort);
    inputs.proxy.user = LoginSettings.agentProxyUser;
    inputs.proxy.password = LoginSettings.agentProxyPassword;
    return inputs;
}

void NoticeDaysLeft(ILoginView& view) {
    const std::optional<int> days = DaysUntilEndDate(g_AgentLogin.LoginDate(), platform::NowSeconds() * 1000);
    // No notice from 14 days on or without a readable date: 13 days left gives 还有13天到期, 14 gives
    // nothing.
    if (!days || *days >= kDaysLeftNotice) return;
    char text[64];
    std::snprintf(text, sizeof text, "还有%d天到期", *days);
    view.ShowNotice(text);
}

// `sync` has fetched the files before the agent login; the person hears of
// every refused download of the login once, before the frame opens.
void DownLoadCodeBookThread(Shared& shared, CLoginFileSync& sync) {
    // A false return has already closed the agent connection and enabled the confirm button, so
    // nothing is signalled here and the wait for LoginDoneEvent goes on.
    if (!sync.DownLoadAfterLogin() || shared.cancelled) return;
    sync.TellRefusedFiles();
    SignalLoginDone(LoginOutcome::LoggedIn);
}

void LoginThread(Shared& shared, const LoginFormState& form) {
    ILoginView& view = *shared.view;
    // Read once, so that the name, the password and the reconnect inputs belong to the same
    // account even if the flag changes meanwhile.
    const bool guest = g_bGuestLogin != 0;
    const std::string typed = platform::GbkToUpper(guest ? form.m_GuestAccount : form.m_Account);
    const std::optional<std::string> account = MatchStoredIdentity(typed);
    if (!account) {
        // NOTE: the account service accepted a name it does not report back;
        // the dialog is made ready for another try instead of staying stuck.
        RefuseAtConfirm(view, "账号与用户信息不一致，请重新登录！");
        return;
    }
    CLoginAgentReq request;
    const std::string machineId = MachineIdFrom(GetMacAddress(), shared.diskModel, shared.diskSerial);
    FillLoginRequest(request, *account, guest ? form.m_GuestPassword : form.m_Password, machineId);
    g_LoginIdentity.SetClientTag(request.m_strClientTag);
    g_LoginIdentity.SetMachineId(machineId);

    CLoginFileSync sync(view, shared.cancelled);
    if (!sync.SyncCodeFiles()) {
        view.SetProgress(kProgressFailed);
        return;
    }
    if (shared.cancelled) return;
    view.SetStatusLabel("Loading...");
    const int result = OpenAgentConnection(request);
    char line[128];
    // NOTE: the password error's name goes with a failure only; a login
    // that succeeded logs its result alone.
    if (result == kTcpOpened)
        std::snprintf(line, sizeof line, "TCP_Open返回lRet:%d", result);
    else
        std::snprintf(line, sizeof line, "TCP_Open返回lRet:%d,STATUS_ERR_PASSWORD:%d", result, -7);
    WriteDownLoadLog(line);
    if (result != kTcpOpened) {
        const std::string text = LoginResultText(result);
        view.EnableConfirm(true);
        view.EnableRegister(true);
        view.SetProgress(kProgressFailed);
        view.SetStatusLabel(text);
        WriteDownLoadLog("登录失败：" + text + "\r\n");
        view.ShowMessageLine(text);
        view.StopBusyAnimation();
        g_bGuestLogin = 0;
        return;
    }
    // Opening the connection takes time, so a cancel may have come in meanwhile; the new
    // connection is closed because no later step will use it.
    if (shared.cancelled) {
        TCP_Close(&g_AgentConnection);
        return;
    }
    // Stored only after a successful agent login, with the matched identity rather than the typed
    // name, and with the proxy settings of this moment.
    g_LoginIdentity.SetReconnectInputs(ReconnectInputsOf(*account, guest ? form.m_GuestPassword : form.m_Password,
                                                         request.m_strClientTag, machineId));
    SetAllowedMarketsSource([] { return GetAllowedMarkets(); });
    NoticeDaysLeft(view);
    DownLoadCodeBookThread(shared, sync);
}

// The confirm command after the dialog's input checks.
void CheckAccountAndLogin(Shared& shared, const LoginFormState& form, CLoginSequence::Mode mode) {
    ILoginView& view = *shared.view;
    g_bStopThreads = false;
    // The guest's password is the shared one of server.ini [GUEST]: no secret.
    const Carries carries = g_bGuestLogin != 0 ? Carries::NoSecret : Carries::Password;
    // The server check applies only when the request carries the user's own password; a guest
    // login passes with an empty refusal.
    if (const std::string refusal = carries == Carries::Password ? UserServerRefusal() : std::string();
        !refusal.empty()) {
        WriteDownLoadLog(refusal);
        RefuseAtConfirm(view, refusal);
        return;
    }
    const std::optional<std::string> servicePassword =
        BuildServicePassword(form.m_Password, platform::NowLocal(), platform::NowSeconds());
    if (!servicePassword) {
        RefuseAtConfirm(view, "密码长度不能超过100个字符！");
        return;
    }
    std::string code;
    std::string usercenterid;
    const int result = GetHCNUserInfoByLoginNameAndPwd(form.m_Account, *servicePassword, code, usercenterid, carries);
    if (shared.cancelled) return;
    if (result <= 0) {
        RefuseAtConfirm(view, RefusalText(result, code));
        if (result == 0 && code == "0003") {
            const std::string address = BuildMergeAddress(form.m_Account, platform::NowSeconds());
            if (!address.empty()) view.OpenMergeWindow(address);
        }
        return;
    }
    if (!usercenterid.empty()) {
        g_LoginIdentity.SetUserCenterId(usercenterid);
        g_LoginIdentity.SetLoginCode(UsercenterIdGetLoginCode(usercenterid));
        VisitLoginStatusPage(usercenterid, shared.cancelled);
    }
    view.ShowMessageLine("");
    // Kept only now that the service has accepted the account, so a refused try does not replace
    // the values already there.
    LoginSettings.rememberPassword = form.m_RememberPassword;
    LoginSettings.loginAccount = form.m_Account;
    LoginSettings.loginPassword = form.m_Password;
    // A relogin ends with the account check: no files are fetched and no agent connection is
    // opened.
    if (mode == CLoginSequence::Mode::Relogin) {
        g_bGuestLogin = 0;
        view.CloseWithOK();
        return;
    }
    {
        std::function<void(const std::string&)> display;
        {
            // Copied under the lock and called outside it: a display that itself calls
            // SetNickNameDisplay would otherwise deadlock on the mutex.
            std::lock_guard lock(HookMutex());
            display = NickNameDisplay();
        }
        if (display) display(form.m_Account);
    }
    if (LoginSettings.newsServer.empty() || LoginSettings.codeFileServers.empty()) {
        view.EnableConfirm(true);
        view.EnableRegister(true);
        return;
    }
    if (form.m_AgentServers.empty()) {
        g_AgentServers.Clear();
        view.ShowNotice("没设置服务器IP地址!");
        view.EnableConfirm(true);
        view.EnableRegister(true);
        return;
    }
    RebuildAgentServerList(form);
    ResolveHistoryServersInPlace();
    LoginThread(shared, form);
}

// Takes its arguments by value: the thread runs on after Start returns, when the caller's form may
// be gone.
void RunLogin(std::shared_ptr<Shared> shared, LoginFormState form, CLoginSequence::Mode mode) {
    try {
        CheckAccountAndLogin(*shared, form, mode);
    } catch (const std::exception&) {
        // NOTE: start-up waits for LoginDoneEvent; a login that broke off
        // ends that wait with a failure instead of leaving it for ever.
        if (mode == CLoginSequence::Mode::Startup) SignalLoginDone(LoginOutcome::Failed);
    }
    // running falls before idle is set, so whoever wakes from WaitUntilIdle can call Start at
    // once.
    shared->running = false;
    shared->idle.Set();
}

}  // namespace

// m_DiskIdentity is declared after m_Shared, so its texts are read here in the body, once it is
// built. Shared gets them so that the worker need not touch this object.
CLoginSequence::CLoginSequence(std::shared_ptr<ILoginView> view) : m_Shared(std::make_shared<Shared>()) {
    m_Shared->view = std::move(view);
    m_Shared->diskModel = m_DiskIdentity.ModelNumber();
    m_Shared->diskSerial = m_DiskIdentity.SerialNumber();
}

CLoginSequence::~CLoginSequence() {
    Cancel();
    WaitUntilIdle(kDestructionWaitMs);
}

bool CLoginSequence::Start(const LoginFormState& form, Mode mode) {
    // exchange tests and claims in one step, so of two callers at the same time only one starts a
    // worker.
    if (m_Shared->running.exchange(true)) return false;
    m_Shared->cancelled = false;
    // Must come before the thread starts: a quick worker could otherwise set idle first, and the
    // late Clear would leave later waits running into their timeout.
    m_Shared->idle.Clear();
    std::thread(RunLogin, m_Shared, form, mode).detach();
    return true;
}

void CLoginSequence::Cancel() { m_Shared->cancelled = true; }

bool CLoginSequence::IsRunning() const { return m_Shared->running; }

bool CLoginSequence::WaitUntilIdle(int64_t timeoutMs) const { return m_Shared->idle.Wait(timeoutMs); }

void CLoginSequence::SetNickNameDisplay(std::function<void(const std::string&)> display) {
    std::lock_guard lock(HookMutex());
    // An empty function takes the display away again; HasNickNameDisplay then answers false.
    NickNameDisplay() = std::move(display);
}

bool CLoginSequence::HasNickNameDisplay() {
    std::lock_guard lock(HookMutex());
    return static_cast<bool>(NickNameDisplay());
}
