// Pages opened by path and the recent-page list: the list kept in
// setup.ini, the pages opened from it and the opener the page menus share
// with the open-page dialog.
#include "app/PageBook.h"
#include "app/CodeRouter.h"

#include <optional>
#include <stdexcept>
#include <utility>

#include "app/LinkPageLists.h"
#include "common/LogWriters.h"
#include "common/TextTrim.h"
#include "common/controls/PromptMessage.h"
#include "pages/ChildFrame.h"
#include "pages/Tree.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/ui/Menu.h"
#include "pages/PageTemplate.h"
#include "pages/TabStatus.h"
#include "platform/ui/MenuBar.h"

using namespace platform::ui;

namespace {

// RecentKey strips this prefix by its length, two characters, and OpenCusTpt puts it back in front
// of a listed path, so the two must change together.
constexpr const char* kInstallPrefix = ".\\";

struct RecentKind {
    int kind;
    const char* folder;
};
// Kind 2 has no row because its entry carries its own path. AddCusTptList gives up with 0 on any
// other kind missing here.
constexpr RecentKind kRecentFolders[] = {{0, "TPT\\DEFAULT_TPT\\"}, {1, "TPT\\CUSTOM_TPT\\"}};

// The tab kind of a page file: 0 default, 1 user, 2 anywhere else.
int KindOfPath(const std::string& path) {
    // The match is case-sensitive and needs a backslash on both sides of the folder name:
    // ".\TPT\CUSTOM_TPT\A.TPT" gives 1, while a path spelled in lower case falls through to 2.
    if (path.find("\\DEFAULT_TPT\\") != std::string::npos) return 0;
    if (path.find("\\CUSTOM_TPT\\") != std::string::npos) return 1;
    return 2;
}

// NOTE: a page from elsewhere is listed by its path without the install
// folder's ".\" only when it has one; any other path is kept whole.
std::string RecentKey(const std::string& recordName) {
    return recordName.starts_with(kInstallPrefix) ? recordName.substr(2) : recordName;
}

}  // namespace

// Returns 1 only when an entry was appended, which OpenPageInTab takes as the sign to rebuild the
// menus. For kinds 0 and 1 the name is a bare page name and the path is built from it: "ABC" with
// kind 1 becomes "ABC,TPT\CUSTOM_TPT\ABC.TPT,". For kind 2 the name is itself the path.
int CPageBook::AddCusTptList(const std::string& name, int kind) {
    if (name.empty()) return 0;
    std::string relative;
    std::string entryName = name;
    if (kind == 2) {
        relative = name;
        const size_t slash = name.rfind('\\');
        entryName = slash == std::string::npos ? name : name.substr(slash + 1);
        // Cuts the four characters of ".TPT" without checking them: "PAGES\MY.TPT" gives "MY". A
        // file name of four characters or fewer becomes empty and is turned away below.
        entryName = entryName.size() > 4 ? entryName.substr(0, entryName.size() - 4) : std::string();
    } else {
        const RecentKind* folder = nullptr;
        for (const RecentKind& candidate : kRecentFolders)
            if (candidate.kind == kind) folder = &candidate;
        if (!folder) return 0;
        relative = std::string(folder->folder) + name + ".TPT";
    }
    if (entryName.empty() || !platform::FileExists(relative)) return 0;
    // Both sides are compared in upper case and by name alone, so a second file of the same name
    // in another folder is not listed.
    const std::string upperName = platform::GbkToUpper(entryName);
    for (const CUSTOM_TPT_LIST& entry : qxCusTptList) {
        const size_t comma = entry.name.find(',');
        if (comma == std::string::npos || comma == 0) return 0;
        if (platform::GbkToUpper(entry.name.substr(0, comma)) == upperName) return 0;
    }
    // OpenCusTpt counts on the closing comma when it cuts the path out of the entry.
    return AppendCusTptEntry(entryName + "," + relative + ",") ? 1 : 0;
}

// Builds the page and makes it the current tab. An unreadable file returns before any state
// changes, and a failed build puts the name and changed flag back. The page limit is not tested
// here; OpenQuoteTPTFile and OpenCustomTPTFile test it before calling.
bool CPageBook::OpenPageInTab(const std::string& path, const std::string& name, std::string recordName, int kind) {
    std::string reason;
    const std::optional<std::string> image = ReadTemplateFile(path, &reason);
    if (!image) {
        const std::string text = "页面 " + name + " 无法读取(" + reason + ")";
        WriteDownLoadLog(text + ": " + path);
        PromptMessage(text);
        return false;
    }
    CChildFrame* previous = m_pCurFrame;
    const std::string shownName = std::exchange(m_strCurPage, name + ".TPT");
    const int shownModify = std::exchange(m_bModify, 0);
    std::unique_ptr<CTree> root = OnOpenTemplate(*image, 1);
    if (!root || !m_pCurFrame) {
        // The shown page stays as it was.
        if (root) PromptMessage("can't get active child");
        m_strCurPage = shownName;
        m_bModify = shownModify;
        return false;
    }
    // The old frame is hidden only once the new page is built, so a failed build does not leave
    // the user without it.
    if (previous && previous->Exists() && previous != m_pCurFrame) previous->Show(ShowCommand::Hide);
    m_Host.SetCaption(m_Host.MainTitle() + "--" + name);
    for (auto& page : m_listPages) page->m_bIsSel = 0;
    auto page = MakePageRecord(std::move(root), std::move(recordName));
    page->m_bIsSel = 1;
    // The key must be taken before the record is moved into the list, since the pointer is empty
    // afterwards.
    const std::string key = kind == 2 ? RecentKey(page->m_strName) : name;
    m_listPages.push_back(std::move(page));
    CWindowTabCtrl& tabs = m_Host.PageTabs().Tabs();
    // Tab positions count from 0 but m_nCurPage counts from 1. With two tabs open the page goes in
    // at 2, the count becomes 3, tab 2 is selected and m_nCurPage is 3.
    tabs.InsertItem(m_nTabCount, name, kind);
    if (AddCusTptList(key, kind)) UpdateAllMenu();
    ++m_nTabCount;
    tabs.SetCurSel(m_nTabCount - 1);
    m_nCurPage = m_nTabCount;
    m_pCurFrame->Show(ShowCommand::Show);
    m_pCurFrame->SetFocus();
    return true;
}

void CPageBook::OpenQuoteTPTFile(const std::string& path, const std::string& name) {
    try {
        // An open page is brought forward before the limit is tested, so this still works when the
        // book is full.
        if (path.empty() || SelectPageByName(name + ".TPT")) return;
        if (m_listPages.size() >= static_cast<size_t>(kPageLimit)) {
            PromptMessage("已经到最大页面数，请删除几个！");
            return;
        }
        const int kind = KindOfPath(path);
        const bool inFolders =
            path.find("CUSTOM_TPT") != std::string::npos || path.find("DEFAULT_TPT") != std::string::npos;
        // A page of the two folders is recorded by bare file name, from which SaveTarget rebuilds
        // the folder; another page keeps its path, which RecentKey needs for the list.
        OpenPageInTab(path, name, inFolders ? name + ".TPT" : path, kind);
    } catch (const std::exception& error) {
        WriteDroppedError("CPageBook::OpenQuoteTPTFile", error);
    }
}

// Returns 1 only when the page was already open and has been selected. Otherwise a positive
// section, counted from 1, is switched to with the page name, and the result is 0.
int CPageBook::OpenQuoteTPTFile(const std::string& path, const std::string& name, int section) {
    try {
        if (path.empty()) return 0;
        if (SelectPageByName(name + ".TPT")) return 1;
        if (section > 0) SwitchSection(section - 1, name + ".TPT");
    } catch (const std::exception& error) {
        WriteDroppedError("CPageBook::OpenQuoteTPTFile", error);
    }
    return 0;
}

void CPageBook::OpenCusTpt(int n) {
    try {
        // NOTE: with a page shown, its frame takes the user-page commands:
        // they wait while the pages cycle and name a missing file instead of
        // opening a new page.
        const bool pageShown = m_pCurFrame != nullptr;
        if (pageShown && m_bCycleRunning) return;
        const Menu* markets = m_Host.MenuBarWindow().GetMenu().SubMenu(0);
        const Menu* userPages = markets ? markets->SubMenu(1) : nullptr;
        if (!userPages || n < 0 || n >= userPages->ItemCount()) return;
        const std::string text = platform::GbkToUpper(userPages->ItemText(n));
        if (text.empty()) return;
        // The menu lists the newest entry first.
        const int index = static_cast<int>(qxCusTptList.size()) - n - 1;
        // With five entries, menu position 0 gives index 4 and position 4 gives 0; position 5
        // would give -1. The exception ends in the log through the handler below.
        if (index < 0 || index >= static_cast<int>(qxCusTptList.size()))
            throw std::invalid_argument("no recent page at menu position " + std::to_string(n));
        const std::string& entry = qxCusTptList[static_cast<size_t>(index)].name;
        const size_t comma = entry.find(',');
        // Without this length test the unsigned subtraction below could wrap around for an entry
        // that ends at its first comma.
        if (comma == std::string::npos || entry.size() < comma + 2) return;
        // For "MY,TPT\CUSTOM_TPT\MY.TPT," the comma is at 2 and the size is 25, so 21 characters
        // are taken from position 3, leaving off the closing comma.
        const std::string path = kInstallPrefix + entry.substr(comma + 1, entry.size() - comma - 2);
        const std::string key = text + ".TPT";
        if (pageShown && key == m_strCurPage) return;
        if (platform::FileExists(path)) {
            OpenQuoteTPTFile(path, text);
            m_Codes.CollectActivePageCodes();
        } else if (pageShown) {
            PromptMessage("该模板已损坏或不存在(" + key + ")!");
        } else {
            OpenNewPage();
        }
    } catch (const std::exception& error) {
        WriteDownLoadLog(error.what());
    }
}

bool CPageBook::RunRecentPageCommand(uint32_t id) {
    // True means the id belongs to the recent-page range, not that a page was opened; OpenCusTpt
    // may still return without doing anything.
    if (id < ID_QX_CUSTOM_PAGE_00 || id >= ID_QX_CUSTOM_PAGE_00 + kMaxListEntries) return false;
    // NOTE: this toolkit paints once per event, so the book needs no lock
    // while the page is built.
    OpenCusTpt(static_cast<int>(id - ID_QX_CUSTOM_PAGE_00));
    return true;
}

int CPageBook::AddShownPageToRecentList(int tabIndex) {
    if (tabIndex < 0 || static_cast<size_t>(tabIndex) >= m_listPages.size()) return 0;
    const CWindowTabCtrl& tabs = m_Host.PageTabs().Tabs();
    // The kind is the one OpenPageInTab stored with the tab.
    const int kind = static_cast<int>(tabs.GetItemParam(tabIndex));
    const std::string& name = m_listPages[static_cast<size_t>(tabIndex)]->m_strName;
    // Trimmed because saving or renaming can pad the tab text, and the padding would otherwise end
    // up in the file path.
    const std::string key(Trim(kind == 2 ? RecentKey(name) : tabs.GetItemText(tabIndex)));
    WriteDownLoadLog("ShowWind中相关参数赋值");
    return AddCusTptList(key, kind);
}
