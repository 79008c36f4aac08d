// The commands that open web pages: the community and calendar pages of the
// web section (section 7), the account-service pages and the business pages
// in a web window of their own, and the pages given to the desktop's browser.
#include "account/HttpSession.h"
#include "account/LoginState.h"
#include "account/ServerAddress.h"
#include "app/LinkCommands.h"
#include "app/MainFrame.h"
#include "app/UserCentre.h"
#include "common/controls/PromptMessage.h"
#include "news/NewsWebShow.h"
#include "platform/IniFile.h"
#include "common/PercentEncode.h"

using namespace platform::ui;

namespace {

constexpr int kWebSection = 7;
constexpr int kPlainSection = 3;
constexpr const char* kMenuFile = ".\\menu.ini";

// The web hosts are settings: server.ini [WEB SITES].
std::string WebHost(const char* key) { return platform::ProfileGetString("server.ini", "WEB SITES", key, "", 256); }

// Plain HTTP only for the local peers; every other host is asked over TLS.
std::string Scheme(const std::string& host, bool secure) {
    const bool local = IsLoopbackHost(host.substr(0, host.rfind(':')));
    return secure && !local ? "https://" : "http://";
}

struct CommunityPage {
    uint32_t id;
    const char* returnPath;
};
constexpr CommunityPage kCommunityPages[] = {
    {1504, "/strategy?soureType=tenvar"},
    {1505, "/gamemacth/gameapply?soureType=tenvar"},
    {1515, "/quant?source=client"},
    {1517, "/match/list?soureType=tenvar"},
    {1519, "/trader?soureType=tenvar"},
    {1506, "/geekforum?soureType=tenvar"},
    {1526, "/forxbar/barsedit?sectionid=2300365134546&soureType=tenvar"},
};
constexpr uint32_t kForexBarPage = 1526;
constexpr uint32_t kEduQuantPage = 1518;

struct WindowPage {
    uint32_t id;
    const char* title;
    const char* path;
};
constexpr WindowPage kAccountPages[] = {{33766, "使用说明", "/pc_instructions"},
                                        {33773, "常见问题", "/pc_faq"},
                                        {33774, "反馈留言", "/pc_message"},
                                        {33775, "关于我们", "/pc_aboutUs"}};
constexpr Size kAccountPageSize{700, 600};
constexpr Size kBusinessPageSize{1000, 700};
constexpr Size kWebWindowSize{800, 500};

struct BusinessPage {
    const char* key;
    const char* title;
};
constexpr BusinessPage kBusinessPages[] = {{"HTML00", "业务介绍"}, {"HTML01", "ＶＩＰ尊享"}, {"HTML02", "我的服务"},
                                           {"HTML03", "评论"},     {"HTML04", "视频"},       {"HTML05", "直播"}};
constexpr uint32_t kFirstBusinessCommand = 33760;
constexpr int kBusinessCommands = 3;

struct AccountOpening {
    uint32_t id;
    const char* key;
    const char* emptyText;
};
constexpr AccountOpening kAccountOpenings[] = {{33758, "OPENOIL", "北油所在线开户地址为空"},
                                               {33759, "OPENDCE", "北商所在线开户地址为空"}};

// The text after the first comma, or the whole value without one (a
// leading comma keeps the whole value).
std::string AfterFirstComma(const std::string& value) {
    const size_t comma = value.find(',', 1);
    return comma == std::string::npos ? value : value.substr(comma + 1);
}

// The refusals of the community pages; true lets the page open.
bool MayOpenCommunity() {
    if (g_LoginIdentity.UserCenterId().empty()) {
        PromptMessage("登录澄岚擂台平台权限不足，请联系管理员！");
        return false;
    }
    if (g_bGuestLogin != 0) {
        PromptMessage("您是游客登录，请关闭软件，用正式账号登录！");
        return false;
    }
    return true;
}

}  // namespace

std::string CommunityLoginAddress(const std::string& host, const std::string& userCentreId,
                                  const std::string& returnPath) {
    if (host.empty()) return {};
    const std::string scheme = Scheme(host, true);
    // NOTE: the id is percent-encoded; the return address is appended as it
    // stands, its own "?" and "&" joining the outer query.
    return scheme + host + "/Handler/UserCenterLoginStatus.ashx?UsercenterId=" + PercentEncode(userCentreId) +
           "&Type=1&returnUrl=" + scheme + host + returnPath;
}

bool CMainFrame::RunWebPageCommand(uint32_t id) {
    for (const CommunityPage& page : kCommunityPages)
        if (page.id == id) {
            if (!MayOpenCommunity()) return true;
            OpenWebSection(CommunityLoginAddress(WebHost("Community"), g_LoginIdentity.UserCenterId(), page.returnPath),
                           id != kForexBarPage);
            return true;
        }
    for (const WindowPage& page : kAccountPages)
        if (page.id == id) {
            const std::string host = AccountWebHost();
            if (!host.empty())
                CNewsWebShow::OpenWebPage(this, page.title, Scheme(host, false) + host + page.path, kAccountPageSize);
            return true;
        }
    for (const AccountOpening& opening : kAccountOpenings)
        if (opening.id == id) {
            const std::string value = platform::ProfileGetString(kMenuFile, "PUSC_HMTL", opening.key, "", 260);
            // NOTE: a value without a comma is taken whole as the address.
            if (value.empty()) return PromptMessage(opening.emptyText), true;
            OpenText(AfterFirstComma(value));
            return true;
        }
    if (id >= kFirstBusinessCommand && id < kFirstBusinessCommand + kBusinessCommands) {
        OpenBusinessPage(static_cast<int>(id - kFirstBusinessCommand));
        return true;
    }
    if (id == ID_CALENDAR) {
        OnCalendarSection();
        return true;
    }
    switch (id) {
    case kEduQuantPage: {
        if (!MayOpenCommunity()) return true;
        const std::string host = WebHost("CommunityEdu");
        OpenWebSection(host.empty() ? std::string() : Scheme(host, true) + host + "/quant?soureType=tenvar", true);
        return true;
    }
    case ID_SECTION_3: OnSection3(); return true;
    case 1522:
    case 1523: {
        const std::string host = WebHost("CommunityFront");
        if (!host.empty()) OpenText(Scheme(host, false) + host + "/front");
        return true;
    }
    case ID_FIRST_PAGE_TAB: OnFirstPageTab(); return true;
    default: return false;
    }
}

void CMainFrame::OnCalendarSection() {
    const std::string host = WebHost("PartnerNews");
    OpenWebSection(host.empty() ? std::string()
                                : Scheme(host, false) + host + "/tenvar_cms/hcn/tenvar_hcn_calendar.shtml",
                   true);
}

void CMainFrame::OpenWebSection(const std::string& address, bool focus) {
    // The section's web pane reads the address when its page is built.
    m_strWebAddress = address;
    m_PageBook.SwitchSection(kWebSection, {});
    m_PageBook.SetShownModify(1);
    ToggleControlBar(false);
    if (focus) SetFocus();
}

void CMainFrame::OnSection3() {
    if (m_PageBook.Section() == kPlainSection) return;
    m_PageBook.SwitchSection(kPlainSection, {});
    m_PageBook.SetShownModify(1);
    ToggleControlBar(false);
}

void CMainFrame::OpenBusinessPage(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(kBusinessPages))) return;
    const std::string value = platform::ProfileGetString(kMenuFile, "HTML LIST", kBusinessPages[index].key, "", 512);
    const std::string address = AfterFirstComma(value);
    // NOTE: only a web address gets a window; anything else in the file opens nothing.
    if (!IsWebAddress(address)) return;
    CNewsWebShow::OpenWebPage(this, kBusinessPages[index].title, address, kBusinessPageSize);
}

void CMainFrame::OpenWebWindow(const std::string& title, const std::string& address) {
    if (address.empty()) return;
    if (auto* previous = dynamic_cast<CNewsWebShow*>(Window::FromHandle(m_hWebWindow))) previous->Destroy();
    m_hWebWindow = {};
    if (CNewsWebShow* window = CNewsWebShow::OpenWebPage(this, title, address, kWebWindowSize))
        m_hWebWindow = window->Handle();
}

void CMainFrame::OnFirstPageTab() {
    CWindowTabCtrl& tabs = m_wndTabStatus.Tabs();
    if (tabs.GetItemCount() == 0) return;
    tabs.SetCurSel(0);
    tabs.OnSelchangeTab();
}
