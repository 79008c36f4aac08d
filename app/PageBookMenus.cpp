// The page menus in the main window's menu bar: the bar shows the menu of the
// shown page, the user-page popups follow the recent-page list, and the
// page menus' items reach the shown page's frame.
#include "app/PageBook.h"
#include "app/CodeRouter.h"
#include "app/WebSection.h"

#include "app/LinkPageLists.h"
#include "app/MainMenu.h"
#include "pages/ChildFrame.h"
#include "pages/PageMenus.h"
#include "pages/Tree.h"
#include "platform/ui/IdleWork.h"
#include "pages/TabStatus.h"
#include "platform/ui/MenuBar.h"

using namespace platform::ui;

namespace {

// What a "资讯" item runs by its position: the calendar, the contest
// platform, page section 3.
struct SectionRangeCommand {
    uint32_t item;
    uint32_t command;
};
constexpr SectionRangeCommand kSectionRange[] = {{17441, 11004}, {17442, 1515}, {17443, 1520}};

// The menu bar without a page: its placeholders taken out.
Menu BareMainMenu() {
    Menu menu = MainMenu();
    for (auto [popup, placeholder] : {std::pair{page_menu::kQuoteMenu, page_menu::kQuotePlaceholder},
                                      std::pair{page_menu::kNewsMenu, page_menu::kNewsPlaceholder}})
        if (Menu* sub = menu.SubMenu(CChildFrame::FindMenuItem(menu, popup)))
            sub->RemoveItem(CChildFrame::FindMenuItem(*sub, placeholder));
    return menu;
}

}  // namespace

std::vector<std::string> CPageBook::RecentPageNames() {
    std::vector<std::string> names;
    for (auto entry = qxCusTptList.rbegin(); entry != qxCusTptList.rend(); ++entry)
        names.push_back(entry->name.substr(0, entry->name.find(',')));
    return names;
}

void CPageBook::SetUpPageMenu(CChildFrame& frame) {
    frame.SetPageMenu(MainMenu());
    frame.SetUserPages(RecentPageNames());
    ++m_nPageMenuRevision;
}

void CPageBook::UpdateAllMenu() {
    const std::vector<std::string> names = RecentPageNames();
    for (const auto& page : m_listPages)
        if (page->m_pFrame) page->m_pFrame->SetUserPages(names);
    ++m_nPageMenuRevision;
    ShowPageMenu();
}

void CPageBook::ShowPageMenu() {
    if (!m_Host.MenuBarWindow().Exists()) return;
    if (m_pMenuFrame == m_pCurFrame && m_nMenuBarRevision == m_nPageMenuRevision) return;
    m_pMenuFrame = m_pCurFrame;
    m_nMenuBarRevision = m_nPageMenuRevision;
    m_Host.MenuBarWindow().SetMenu(m_pCurFrame ? m_pCurFrame->PageMenu() : BareMainMenu());
}

void CPageBook::StartPageMenuSync() {
    m_Host.MenuBarWindow().SetMenu(BareMainMenu());
    // NOTE: the shown page changes on many paths; the bar catches up once
    // the events that changed it are handled.
    const WindowHandle handle = m_Host.DialogOwner().Handle();
    AddIdleWork(this, [this, handle] {
        if (!Window::FromHandle(handle)) return RemoveIdleWork(this);
        ShowPageMenu();
    });
}

bool CPageBook::RunPageMenuCommand(uint32_t id) {
    if (id < page_menu::kFirstQuoteItem || id > page_menu::kLastNewsItem) return false;
    if (!m_pCurFrame) {
        // No page window to take a news item: the calendar section opens.
        if (id >= page_menu::kFirstNewsItem) m_Web.OnCalendarSection();
        return true;
    }
    if (id <= page_menu::kLastQuoteItem)
        m_pCurFrame->OnMenuRange(id);
    else
        m_pCurFrame->OnNewsMenuRange(id);
    return true;
}

void CPageBook::OnSectionRange(uint32_t id) {
    for (const SectionRangeCommand& entry : kSectionRange)
        if (entry.item == id) m_Host.RouteFrameCommand(entry.command);
}

void CPageBook::ShowPageStripInSection3() {
    if (m_nSection == 3 && m_Host.PageTabs().Exists() && !m_Host.PageTabs().IsVisible())
        m_Host.PageTabs().Show(ShowCommand::Show);
}
