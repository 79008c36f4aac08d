/*
 * Turns menu and bar commands into web pages, shown in the frame's web section, in a separate
 * window or through OpenText. Constant tables map command ids to paths or setting keys;
 * RegisterCommands claims those ids, RunWebPageCommand searches the tables in turn, and
 * UpdateWebPageCommand greys items whose address is not usable. Hosts come from server.ini and
 * menu.ini. For the web section the address is kept in m_strWebAddress, which the section's pane
 * reads while its page is being built.
 */
#include "app/WebSection.h"

#include "account/HttpSession.h"
#include "account/LoginState.h"
#include "account/ServerAddress.h"
#include "app/LinkCommands.h"
#include "app/PageBook.h"
#include "pages/TabStatus.h"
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
    // The port is cut off before the test, so "localhost:8080" is judged as "localhost". Without a
    // colon rfind gives npos and the whole host is used.
    const bool local = IsLoopbackHost(host.substr(0, host.rfind(':')));
    return secure && !local ? "https://" : "http://";
}

// returnPath is appended directly to the host, so it has to start with "/".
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
// Commands 33760 to 33762 stand for rows 0 to 2 of kBusinessPages. The other rows have no command
// in this range and are reached only by passing their index to OpenBusinessPage.
constexpr uint32_t kFirstBusinessCommand = 33760;
constexpr int kBusinessCommands = 3;

// key names the address in menu.ini, and emptyText is shown when that value is empty.
struct AccountOpening {
    uint32_t id;
    const char* key;
    const char* emptyText;
};
constexpr AccountOpening kAccountOpenings[] = {{33758, "OPENOIL", "北油所在线开户地址为空"},
                                               {33759, "OPENDCE", "北商所在线开户地址为空"}};

// The "更多信息" links: the product's and its sibling's sites, settings of
// server.ini [WEB SITES] (none shipped: the items stay grey without them).
struct SiteLink {
    uint32_t id;
    const char* key;
};
constexpr SiteLink kSiteLinks[] = {{33122, "ProductSite"}, {33179, "SiblingSite"}};

std::string SiteAddress(const SiteLink& link) {
    return platform::ProfileGetString("server.ini", "WEB SITES", link.key, "", 260);
}

// The text after the first comma, or the whole value without one (a
// leading comma keeps the whole value).
std::string AfterFirstComma(const std::string& value) {
    // Only the first comma found from position 1 on splits the value: "name,a,b" gives "a,b" and
    // ",a" stays ",a". An empty value stays empty, since a search starting past the end finds
    // nothing.
    const size_t comma = value.find(',', 1);
    return comma == std::string::npos ? value : value.substr(comma + 1);
}

// The business page's address of menu.ini [HTML LIST]; empty when it names none.
std::string BusinessPageAddress(const BusinessPage& page) {
    return AfterFirstComma(platform::ProfileGetString(kMenuFile, "HTML LIST", page.key, "", 512));
}

// The refusals of the community pages; true lets the page open.
bool MayOpenCommunity() {
    // The id is tested before the guest flag, so a guest without an id gets the permission message
    // rather than the guest one.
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

std::string CommunityPageAddress(const std::string& host, const std::string& path) {
    if (host.empty()) return {};
    return Scheme(host, true) + host + path;
}

std::string CommunityLoginAddress(const std::string& host, const std::string& userCentreId,
                                  const std::string& returnPath) {
    // Without this return a missing host would still yield nothing useful, so callers get an empty
    // string to test. With a host, it is used twice: for the login handler and for the full return
    // address.
    if (host.empty()) return {};
    // NOTE: the id is percent-encoded; the return address is appended as it
    // stands, its own "?" and "&" joining the outer query.
    return CommunityPageAddress(host, "/Handler/UserCenterLoginStatus.ashx?UsercenterId=" + PercentEncode(userCentreId) +
                                          "&Type=1&returnUrl=") +
           CommunityPageAddress(host, returnPath);
}

void CWebSection::RegisterCommands(CommandTable& table) {
    // The generic lambda reads the id of any row type, so one serves all four tables.
    const auto idOf = [](const auto& row) { return row.id; };
    CommandSpans ids;
    AddCommandRows(ids, kCommunityPages, idOf);
    AddCommandRows(ids, kAccountPages, idOf);
    AddCommandRows(ids, kAccountOpenings, idOf);
    AddCommandRows(ids, kSiteLinks, idOf);
    AddCommandRun(ids, kFirstBusinessCommand, kBusinessCommands);
    // These ids have no table row. Each one needs its own branch in RunWebPageCommand, or the
    // command is claimed here and then reported as not handled.
    for (uint32_t id : {ID_CALENDAR, kEduQuantPage, ID_SECTION_3, 1522u, 1523u, ID_FIRST_PAGE_TAB}) AddCommand(ids, id);
    // The run callback holds this object's pointer, so the section has to outlive the table's use
    // of it.
    table.Add({std::move(ids), [this](uint32_t id, uint32_t) { return RunWebPageCommand(id); },
               [](CommandState& state) { return UpdateWebPageCommand(state); }, "web section"});
}

// True means the id belongs here, even when a refusal or a missing setting kept the page from
// opening. False is left for ids that no branch knows.
bool CWebSection::RunWebPageCommand(uint32_t id) {
    for (const SiteLink& link : kSiteLinks)
        if (link.id == id) {
            if (const std::string address = SiteAddress(link); IsWebAddress(address)) OpenText(address);
            return true;
        }
    for (const CommunityPage& page : kCommunityPages)
        if (page.id == id) {
            if (!MayOpenCommunity()) return true;
            // The forum page 1526 is the one community row that opens without moving the focus to
            // the frame.
            OpenWebSection(CommunityLoginAddress(WebHost("Community"), g_LoginIdentity.UserCenterId(), page.returnPath),
                           id != kForexBarPage);
            return true;
        }
    for (const WindowPage& page : kAccountPages)
        if (page.id == id) {
            const std::string host = AccountWebHost();
            if (!host.empty())
                CNewsWebShow::OpenWebPage(&m_Frame, page.title, Scheme(host, false) + host + page.path, kAccountPageSize);
            return true;
        }
    for (const AccountOpening& opening : kAccountOpenings)
        if (opening.id == id) {
            // An empty setting shows the row's own message and still counts as handled.
            const std::string value = platform::ProfileGetString(kMenuFile, "PUSC_HMTL", opening.key, "", 260);
            // NOTE: a value without a comma is taken whole as the address.
            if (value.empty()) return PromptMessage(opening.emptyText), true;
            OpenText(AfterFirstComma(value));
            return true;
        }
    // The upper bound is exclusive: 33762 passes and becomes index 2, while 33763 falls through to
    // the tests below.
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
        // With no host the section still opens, but with an empty address.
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

std::string CWebSection::CalendarPageAddress() const {
    const std::string host = WebHost("PartnerNews");
    return host.empty() ? std::string() : Scheme(host, false) + host + "/tenvar_cms/hcn/tenvar_hcn_calendar.shtml";
}

void CWebSection::OnCalendarSection() { OpenWebSection(CalendarPageAddress(), true); }

// An empty address is allowed: ShowWebPage in app/WebPanes.cpp then falls back to the calendar's
// page, and to the node's list entry when that is empty too.
void CWebSection::OpenWebSection(const std::string& address, bool focus) {
    // The section's web pane reads the address when its page is built.
    m_strWebAddress = address;
    m_Pages.SwitchSection(kWebSection, {});
    m_Pages.SetShownModify(1);
    m_showPageStrip(false);
    if (focus) m_Frame.SetFocus();
}

void CWebSection::OnSection3() {
    // Being in the section already ends the command, so the current page is not switched again.
    if (m_Pages.Section() == kPlainSection) return;
    m_Pages.SwitchSection(kPlainSection, {});
    m_Pages.SetShownModify(1);
    m_showPageStrip(false);
}

void CWebSection::OpenBusinessPage(int index) {
    // The index is checked against the whole table, not just the three rows that have commands,
    // because a caller may pass any number.
    if (index < 0 || index >= static_cast<int>(std::size(kBusinessPages))) return;
    const std::string address = BusinessPageAddress(kBusinessPages[index]);
    // NOTE: only a web address gets a window; anything else in the file opens nothing.
    if (!IsWebAddress(address)) return;
    CNewsWebShow::OpenWebPage(&m_Frame, kBusinessPages[index].title, address, kBusinessPageSize);
}

bool CWebSection::UpdateWebPageCommand(CommandState& state) {
    for (const SiteLink& link : kSiteLinks)
        if (link.id == state.id) {
            // This is the same test that RunWebPageCommand makes before opening, so an enabled
            // item has an address to open.
            state.Enable(IsWebAddress(SiteAddress(link)));
            return true;
        }
    // False leaves the state of other ids untouched. The lower bound is tested first because the
    // subtraction below is unsigned and would wrap for a smaller id.
    if (state.id < kFirstBusinessCommand || state.id >= kFirstBusinessCommand + kBusinessCommands) return false;
    state.Enable(IsWebAddress(BusinessPageAddress(kBusinessPages[state.id - kFirstBusinessCommand])));
    return true;
}

// Keeps at most one window opened this way: the previous one is destroyed before the next is made.
// An empty address returns early and leaves the current window standing.
void CWebSection::OpenWebWindow(const std::string& title, const std::string& address) {
    if (address.empty()) return;
    // The handle is looked up again instead of keeping a pointer, since the user may have closed
    // the window meanwhile. The cast also skips a window of another type.
    if (auto* previous = dynamic_cast<CNewsWebShow*>(Window::FromHandle(m_hWebWindow))) previous->Destroy();
    // Cleared before opening, so a failed open leaves no old handle behind.
    m_hWebWindow = {};
    if (CNewsWebShow* window = CNewsWebShow::OpenWebPage(&m_Frame, title, address, kWebWindowSize))
        m_hWebWindow = window->Handle();
}

void CWebSection::OnFirstPageTab() {
    CWindowTabCtrl& tabs = m_Tabs.Tabs();
    if (tabs.GetItemCount() == 0) return;
    // The tab is selected before the change handler is called, so the handler runs with the first
    // tab as the current one. An empty strip has returned above, as it has no tab 0.
    tabs.SetCurSel(0);
    tabs.OnSelchangeTab();
}
