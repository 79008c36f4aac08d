// The page's menu bar: the "行情" tree of page templates and the "资讯"
// list read from menu.ini, the user-page popup, and what their items open.
#include <cstdlib>
#include <exception>

#include "common/LogWriters.h"
#include "pages/ChildFrame.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Text.h"

using namespace platform::ui;

namespace {

constexpr const char* kMenuIni = ".\\menu.ini";
constexpr size_t kEntryBuffer = 260;
// An item's text passes through a 32-byte field on its way into the menu.
constexpr size_t kItemTextLimit = 31;

std::string ItemText(const std::string& name) { return std::string(platform::GbkPrefix(name, kItemTextLimit)); }

std::string EntryText(const std::string& section, int key) {
    return platform::ProfileGetString(kMenuIni, section, std::to_string(key), "", kEntryBuffer);
}

}  // namespace

// Splits an entry at its first three commas: "0,Main,TPT\MAIN.TPT,2" gives the name Main, the file
// TPT\MAIN.TPT and section 2. The text before the first comma is left for FillPageMenu to read as
// the type. A shorter entry fills what it has and leaves the other fields as TPT_MENU_ITEM sets
// them.
TPT_MENU_ITEM CChildFrame::GetQuoteInfo(std::string_view entry) {
    TPT_MENU_ITEM item;
    const size_t first = entry.find(',');
    if (first == std::string_view::npos) return item;
    const size_t second = entry.find(',', first + 1);
    if (second == std::string_view::npos) {
        item.name = std::string(entry.substr(first + 1));
        return item;
    }
    item.name = std::string(entry.substr(first + 1, second - first - 1));
    const size_t third = entry.find(',', second + 1);
    if (third == std::string_view::npos) {
        item.file = std::string(entry.substr(second + 1));
        return item;
    }
    item.file = std::string(entry.substr(second + 1, third - second - 1));
    item.section = std::atoi(std::string(entry.substr(third + 1)).c_str());
    return item;
}

// Gives the position of the first item whose text matches exactly, or -1 if there is none.
int CChildFrame::FindMenuItem(const Menu& menu, std::string_view text) {
    for (int i = 0; i < menu.ItemCount(); ++i)
        if (!menu.IsSeparator(i) && menu.ItemText(i) == text) return i;
    return -1;
}

void CChildFrame::SetMyMenu(Menu& menu, const std::string& section) {
    FillPageMenu(menu, section, {page_menu::kFirstQuoteItem, page_menu::kLastQuoteItem, false, &m_listQuoteMenu});
}

void CChildFrame::SetNewsMenu(Menu& menu, const std::string& section) {
    FillPageMenu(menu, section, {page_menu::kFirstNewsItem, page_menu::kLastNewsItem, true, &m_listNewsMenu});
}

// Fills one level and calls itself for each popup. All levels share the tree's item list, so ids
// run on depth first: if entry 1 is a popup of two pages and entry 2 a page, they get firstId,
// firstId + 1 and firstId + 2. A section without "num" counts 0 entries, which ends the recursion.
void CChildFrame::FillPageMenu(Menu& menu, const std::string& section, const PageMenuTree& tree) {
    const int count = platform::ProfileGetInt(kMenuIni, section, "num", 0);
    for (int key = 1; key <= count; ++key) {
        const std::string text = EntryText(section, key);
        TPT_MENU_ITEM item = GetQuoteInfo(text);
        // A missing key reads as empty text and so has no name: a gap in the keys ends this level
        // even if num counts further, while the level above goes on with its next entry.
        if (item.name.empty()) return;
        const int type = std::atoi(text.c_str());
        // The "资讯" items stand at their key's position, the others in turn.
        const int position = tree.byPosition ? key - 1 : menu.ItemCount();
        if (type == 0) {
            const uint32_t id = tree.firstId + static_cast<uint32_t>(tree.items->size());
            // NOTE: past its range an id would run another menu's command;
            // such an item is left out.
            if (id > tree.lastId) {
                WriteDownLoadLog("页面菜单项过多: " + item.name);
                return;
            }
            menu.InsertItem(position, id, ItemText(item.name));
            item.id = static_cast<int32_t>(id);
            tree.items->push_back(std::move(item));
        } else if (type > 0) {
            Menu popup;
            // The subsection is named by the whole path with the uncut name, such as "行情-X" for
            // the popup X, while the menu shows the text cut by ItemText.
            FillPageMenu(popup, section + "-" + item.name, tree);
            menu.InsertPopup(position, ItemText(item.name), popup);
        }
    }
}

// Returns 1 only if both trees were filled. The placeholders mark an unfilled menu, so this needs
// the fresh copy SetPageMenu makes; without the quote placeholder the news tree isn't tried
// either.
int CChildFrame::InitQuoteMenu() {
    try {
        const int quotes = FindMenuItem(m_menuPage, page_menu::kQuoteMenu);
        Menu* quoteMenu = m_menuPage.SubMenu(quotes);
        const int quotePlaceholder = quoteMenu ? FindMenuItem(*quoteMenu, page_menu::kQuotePlaceholder) : -1;
        if (quotePlaceholder < 0) return 0;
        quoteMenu->RemoveItem(quotePlaceholder);
        SetMyMenu(*quoteMenu, page_menu::kQuoteMenu);
        const int news = FindMenuItem(m_menuPage, page_menu::kNewsMenu);
        Menu* newsMenu = m_menuPage.SubMenu(news);
        const int newsPlaceholder = newsMenu ? FindMenuItem(*newsMenu, page_menu::kNewsPlaceholder) : -1;
        if (newsPlaceholder < 0) return 0;
        newsMenu->RemoveItem(newsPlaceholder);
        SetNewsMenu(*newsMenu, page_menu::kNewsMenu);
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}

int CChildFrame::SetPageMenu(const Menu& menu) {
    m_menuPage = menu;
    // FillPageMenu numbers items by the length of these lists, so leftovers would shift the new
    // ids and keep old entries findable.
    m_listQuoteMenu.clear();
    m_listNewsMenu.clear();
    const int filled = InitQuoteMenu();
    Menu* quoteMenu = m_menuPage.SubMenu(FindMenuItem(m_menuPage, page_menu::kQuoteMenu));
    if (!quoteMenu) return filled;
    // NOTE: the user pages stand at position 1 of "行情", where the user-page
    // commands read their names; an empty tree leaves a separator before them.
    if (quoteMenu->ItemCount() < page_menu::kUserPagesPosition) quoteMenu->AppendSeparator();
    quoteMenu->InsertPopup(page_menu::kUserPagesPosition, page_menu::kUserPagesMenu, Menu());
    return filled;
}

// Replaces the popup's whole content, so names from an earlier call go. An id's offset from
// kFirstUserPage is the name's index, and names past kUserPages are dropped. SetPageMenu must have
// placed the popup first.
bool CChildFrame::SetUserPages(const std::vector<std::string>& names) {
    Menu* quoteMenu = m_menuPage.SubMenu(FindMenuItem(m_menuPage, page_menu::kQuoteMenu));
    Menu* userPages = quoteMenu ? quoteMenu->SubMenu(page_menu::kUserPagesPosition) : nullptr;
    if (!userPages) return false;
    Menu filled;
    for (size_t n = 0; n < names.size() && n < static_cast<size_t>(page_menu::kUserPages); ++n)
        filled.AppendItem(page_menu::kFirstUserPage + static_cast<uint32_t>(n), names[n]);
    *userPages = filled;
    return true;
}

// Matches any part of the stored path, with case: "MAIN.TPT" is found in "TPT\DEFAULT\MAIN.TPT",
// and an empty name in any item's file.
int CChildFrame::FindQuoteTpt(std::string_view name) const {
    for (const TPT_MENU_ITEM& entry : m_listQuoteMenu)
        if (entry.file.find(name) != std::string::npos) return 1;
    return 0;
}

void CChildFrame::OnMenuRange(uint32_t id) {
    try {
        if (id < page_menu::kFirstQuoteItem || id > page_menu::kLastQuoteItem) return;
        for (const TPT_MENU_ITEM& entry : m_listQuoteMenu)
            if (entry.id == static_cast<int32_t>(id)) {
                // The copy keeps the entry alive while QXOpenTpt runs its link callbacks, even if
                // one of them leads to SetPageMenu clearing the list.
                QXOpenTpt(TPT_MENU_ITEM(entry));
                return;
            }
    } catch (const std::exception& error) {
        WriteDroppedError("CChildFrame::OnMenuRange", error);
    }
}

void CChildFrame::QXOpenTpt(const TPT_MENU_ITEM& entry) {
    try {
        if (m_Links.showPageStripInSection3) m_Links.showPageStripInSection3();
        if (entry.name.empty()) return;
        const size_t slash = entry.file.rfind('\\');
        // "TPT\DEFAULT\main.tpt" becomes "MAIN.TPT" here, to be compared with the shown page,
        // which isn't opened a second time.
        const std::string fileName =
            platform::GbkToUpper(slash == std::string::npos ? entry.file : entry.file.substr(slash + 1));
        if (m_Links.shownPageName && fileName == m_Links.shownPageName()) return;
        if (!entry.file.empty() && platform::FileExists(entry.file)) {
            // Cuts the four bytes of an extension such as .TPT, so MAIN.TPT gives MAIN; a name of
            // four bytes or fewer gives an empty page name.
            const std::string pageName = fileName.size() > 4 ? fileName.substr(0, fileName.size() - 4) : std::string();
            if (m_Links.openSectionPage) m_Links.openSectionPage(entry.file, pageName, entry.section);
        } else if (m_Links.openNewPage) {
            m_Links.openNewPage();
        }
    } catch (const std::exception& error) {
        WriteDroppedError("CChildFrame::QXOpenTpt", error);
    }
}

// Unlike a quote item, a news item isn't looked up in its list: the id itself goes on to
// runSectionRange.
void CChildFrame::OnNewsMenuRange(uint32_t id) {
    try {
        if (id < page_menu::kFirstNewsItem || id > page_menu::kLastNewsItem) return;
        if (m_Links.runSectionRange) m_Links.runSectionRange(id);
    } catch (const std::exception& error) {
        WriteDroppedError("CChildFrame::OnNewsMenuRange", error);
    }
}
