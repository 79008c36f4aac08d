#include "app/WebPanes.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/CaptionButtons.h"
#include "app/LinkPageLists.h"
#include "pages/PageViewType.h"
#include "app/MainFrame.h"
#include "pages/PageViewMakers.h"
#include "pages/Tree.h"
#include "platform/IniFile.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Messaging.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/web/WebBrowser.h"
#include "chart/ViewServices.h"
#include "webpanels/CNewHtmlView.h"
#include "webpanels/DlgZbptHtml.h"
#include "webpanels/NewRightView.h"

using namespace platform::ui;

namespace {

constexpr int kWebSection = 7;

struct ExternalCall {
    const char* name;
    uint32_t dialog;  // the frame's system command that opens it
};
constexpr ExternalCall kExternalCalls[] = {
    {"KVLAPI_REGISTER", CCaptionButtons::ID_REGISTER},
    {"KVLAPI_LOGIN", CCaptionButtons::ID_LOGIN},
    {"KVLAPI_READNOW", CCaptionButtons::ID_REGISTER},
};

std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// "host" or "host:port" of an address with a scheme, or of a bare host
// setting; empty for any other text.
std::string HostOf(std::string_view text) {
    const size_t scheme = text.find("://");
    const bool bare = scheme == std::string_view::npos;
    std::string_view rest = bare ? text : text.substr(scheme + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const size_t at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
    const bool hostLike = !rest.empty() && std::all_of(rest.begin(), rest.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '-' || c == ':';
    });
    // A bare setting names a host only with a dot or a port in it.
    if (!hostLike || (bare && rest.find_first_of(".:") == std::string_view::npos)) return {};
    return Lowered(std::string(rest));
}

// The dialog a call opened, while it runs.
Window* RunningCallDialog() {
    Window* running = nullptr;
    for (Window* window : WindowRegistry::Instance().Windows())
        if (dynamic_cast<Dialog*>(window) && window->Exists() && IsModalRunning(*window)) running = window;
    return running;
}

std::vector<std::string> WebPageAddresses() {
    std::vector<std::string> addresses;
    for (const HTML_LIST_URL& entry : timHtmlList) addresses.push_back(entry.url);
    return addresses;
}

// The page a web pane opens on.
void ShowWebPage(CMainFrame& frame, CTree& node, CTree& root, CCNewHtmlView& page) {
    const std::vector<std::string> listed = WebPageAddresses();
    const bool onList = node.m_nHtmlIndex >= 0 && node.m_nHtmlIndex < static_cast<int>(listed.size()) &&
                        node.m_nHtmlIndex <= CCNewHtmlView::kMaxPageIndex;
    // NOTE: a page whose only pane is a web pane is the web section's page
    // wherever it opens (Ctrl+O's WEB among them): without an entry of the
    // list it shows the section's address, the calendar's when none was chosen.
    const bool sectionPage = root.IsLeaf() && (frame.PageBook().Section() == kWebSection || !onList);
    const CWebSection& web = frame.WebSection();
    const std::string sectionAddress = web.WebAddress().empty() ? web.CalendarPageAddress() : web.WebAddress();
    if (sectionPage && !sectionAddress.empty())
        page.NavigateTheURL(sectionAddress);
    else
        page.InitialMyView(node.m_nHtmlIndex, listed);
}

}  // namespace

MadePaneView MakeWebPageView(CMainFrame& frame, CTree& node, CTree& root, Window* parent, const Rect& rect) {
    auto view = std::make_unique<CCNewHtmlView>();
    view->SetLifetime(Window::Lifetime::DeletedWithWindow);
    if (!view->Create(parent, rect, WS_CHILD | WS_VISIBLE)) return {};
    CCNewHtmlView* page = view.release();
    node.m_pView = page;
    return {page, [&frame, &node, &root, page] { ShowWebPage(frame, node, root, *page); }};
}

void LinkWebPanes(CMainFrame& frame) {
    PageViewMakers::Get().panes[PageViewType::WebPage] = [&frame](CTree& node, CTree& root, CDrawGraphDoc*, Window* parent,
                                             const Rect& rect) { return MakeWebPageView(frame, node, root, parent, rect); };
    TheChartServices().makeNewsStrip = [&frame](Window& chart) -> std::unique_ptr<Window> {
        if (frame.PageBook().Section() != CNewRightView::kLiveTradingMode) return nullptr;
        auto strip = std::make_unique<CDlgZbptHtml>();
        if (!strip->Create(&chart)) return nullptr;
        return strip;
    };
}

std::vector<std::string> ConfiguredServiceHosts() {
    std::vector<std::string> hosts;
    for (const char* file : {"server.ini", ".\\menu.ini"})
        for (const std::string& section : platform::ProfileGetSectionNames(file))
            for (const auto& [key, value] : platform::ProfileGetSectionPairs(file, section)) {
                // A web-page list entry is "name,address".
                std::string_view rest = value;
                for (size_t comma; (comma = rest.find(',')) != std::string_view::npos; rest = rest.substr(comma + 1))
                    if (std::string host = HostOf(rest.substr(0, comma)); !host.empty()) hosts.push_back(std::move(host));
                if (std::string host = HostOf(rest); !host.empty()) hosts.push_back(std::move(host));
            }
    return hosts;
}

bool IsConfiguredServiceAddress(const std::string& address) {
    const std::string scheme = Lowered(address.substr(0, 8));
    if (!scheme.starts_with("http://") && !scheme.starts_with("https://")) return false;
    const std::string_view text = address;
    const std::string page = HostOf(text);
    if (page.empty()) return false;
    const std::vector<std::string> hosts = ConfiguredServiceHosts();
    // NOTE: a host set without a port stands for its scheme's own port only.
    return std::find(hosts.begin(), hosts.end(), page) != hosts.end();
}

void InstallExternalCalls() {
    std::vector<std::string> names;
    for (const ExternalCall& call : kExternalCalls) names.emplace_back(call.name);
    platform::web::SetExternalCalls(
        std::move(names),
        [](const std::string& name) {
            Window* main = MainWindow();
            if (!main) return;
            // NOTE: a page may call again while the dialog it opened runs:
            // that one comes forward and no other opens.
            if (Window* running = RunningCallDialog()) {
                running->SetForegroundWindow();
                return;
            }
            for (const ExternalCall& call : kExternalCalls)
                if (name == call.name) {
                    SendMessage(main->Handle(), WM_SYSCOMMAND, CMainFrame::SC_CLOSE_ACCOUNT_WEB, 0);
                    SendMessage(main->Handle(), WM_SYSCOMMAND, call.dialog, 0);
                }
        },
        IsConfiguredServiceAddress);
}
