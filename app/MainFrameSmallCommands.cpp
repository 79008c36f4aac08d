// The frame's small commands in one route: bars, switches, programs and web
// pages, each family in its own file; and the customer-service page.
#include "app/AppServices.h"
#include "app/MainFrame.h"
#include "platform/ui/CommandState.h"
#include "common/controls/PromptMessage.h"
#include "feed/AgentLoginResults.h"
#include "webpanels/DlgHtmlCS.h"
#include "platform/IniFile.h"

using namespace platform::ui;

void CMainFrame::OnManagerInTitle() {
    m_bManagerInTitle = !m_bManagerInTitle;
    const std::string title = Text();
    if (m_bManagerInTitle) {
        const std::vector<std::string> manager = g_AgentLogin.AccountManager();
        const auto text = [&manager](size_t i) { return i < manager.size() ? manager[i] : std::string(); };
        SetText(title + "(" + text(0) + " " + text(1) + ")");
    } else if (const size_t bracket = title.find('('); bracket != std::string::npos) {
        SetText(title.substr(0, bracket));
    }
}

void CMainFrame::OpenOnlineService(Window* parent) {
    const std::string fallback = platform::ProfileGetString("server.ini", "WEB SITES", "OnlineService", "", 260);
    const std::string address = platform::ProfileGetString(".\\menu.ini", "HTML TRADE", "ONLINECS", fallback, 260);
    if (address.empty()) return PromptMessage("没有在线客服网址");
    CDlgHtmlCS::Open(parent, address);
}
