#pragma once
// The web section's owner in the frame: the commands that open web pages,
// the community and calendar pages of the web section (section 7), the
// account-service pages and the business pages in a web window of their own,
// and the pages given to the desktop's browser.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/ui/CommandTable.h"
#include "platform/ui/Window.h"

class CPageBook;
class CTabStatus;

class CWebSection {
public:
    static constexpr uint32_t ID_CALENDAR = 11004;
    static constexpr uint32_t ID_SECTION_3 = 1520;
    static constexpr uint32_t ID_FIRST_PAGE_TAB = 1511;

    // `showPageStrip` shows or hides the frame's page tabs.
    CWebSection(platform::ui::Window& frame, CPageBook& pages, CTabStatus& tabs, std::function<void(bool shown)> showPageStrip)
        : m_Frame(frame), m_Pages(pages), m_Tabs(tabs), m_showPageStrip(std::move(showPageStrip)) {}
    void RegisterCommands(platform::ui::CommandTable& table);
    bool RunWebPageCommand(uint32_t id);
    // The business pages and the site links are grey while their settings name no web address.
    static bool UpdateWebPageCommand(platform::ui::CommandState& state);
    void OnCalendarSection();
    void OnSection3();
    void OpenBusinessPage(int index);
    // One window: a second call replaces the first.
    void OpenWebWindow(const std::string& title, const std::string& address);
    void OnFirstPageTab();
    // What a page of the web section shows.
    const std::string& WebAddress() const { return m_strWebAddress; }
    // The partner's calendar page, the web section's first; empty when no site is set.
    std::string CalendarPageAddress() const;

private:
    void OpenWebSection(const std::string& address, bool focus);

    platform::ui::Window& m_Frame;
    CPageBook& m_Pages;
    CTabStatus& m_Tabs;
    std::function<void(bool shown)> m_showPageStrip;
    platform::ui::WindowHandle m_hWebWindow;
    std::string m_strWebAddress;
};

// The community's page at `path`; empty without a host.
std::string CommunityPageAddress(const std::string& host, const std::string& path);
// The community's login-status address around a return path; empty without a host.
std::string CommunityLoginAddress(const std::string& host, const std::string& userCentreId,
                                  const std::string& returnPath);
