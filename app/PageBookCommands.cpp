/*
 * Connects the page book to the frames, menus and bars around it. PageFrameServices gives a frame
 * callbacks into the book, and RegisterCommands ties spans of command ids to members that return
 * whether they took the id. The lock and link toggles flip a flag in the shown page's CTreeList
 * record, copy it to the current frame and mark both record and book as modified.
 * UpdatePageCommand reads the same record, so the menu checks follow the toggles.
 */
#include <cstring>

// The shown page's frame commands: the links each page frame gets, the
// states of the page commands in menus and bars, and the page lock.
#include "app/AppServices.h"
#include "app/FrameCommandSpans.h"
#include "app/LinkPageLists.h"
#include "app/PageBook.h"
#include "news/NewsCategoryTable.h"
#include "app/CodeRouter.h"

#include "pages/PageViewType.h"
#include "common/LogWriters.h"
#include "common/controls/PromptMessage.h"
#include "market/DrawViewInfo.h"
#include "pages/ChildFrame.h"
#include "pages/PageMenus.h"
#include "pages/Tree.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/StringTable.h"

using namespace platform::ui;

// The callbacks hold this and read the members when they are called, so the book must outlive
// every copy of the links.
PageFrameLinks CPageBook::PageFrameServices() {
    PageFrameLinks links;
    links.isCycleRunning = [this] { return m_bCycleRunning != 0; };
    // The path test matches ".\TPT" anywhere in the name and is case-sensitive; a page that starts
    // with "TPT\" alone does not pass it.
    links.isFixedPage = [this] { return IsDefaultPage() || m_strCurPage.find(".\\TPT") != std::string::npos; };
    links.runCommand = [this](uint32_t id) { return m_Host.RouteFrameCommand(id); };
    links.updateCommand = [this](CommandState& state) { return m_Host.RouteFrameCommandUpdate(state); };
    links.shownPageName = [this] { return m_strCurPage; };
    links.openSectionPage = [this](const std::string& file, const std::string& name, int section) {
        // The page is opened before the codes are collected, because opening can change which page
        // is active.
        OpenQuoteTPTFile(file, name, section);
        m_Codes.CollectActivePageCodes();
    };
    links.openNewPage = [this] { OpenNewPage(); };
    links.markPageChanged = [this] {
        // The book is marked even when the shown page has no record, unlike in SetModify, which
        // then changes neither flag.
        m_bModify = 1;
        if (CTreeList* page = CurrentPageRecord()) page->m_bModify = 1;
    };
    links.showPageStripInSection3 = [this] { ShowPageStripInSection3(); };
    links.runSectionRange = [this](uint32_t id) { OnSectionRange(id); };
    links.copyNewsCategories = [this](std::vector<tagBigNewsCategory>& categories) { CopyNewsCategories(categories); };
    return links;
}

void CPageBook::RegisterCommands(CommandTable& table) {
    using Run = bool (CPageBook::*)(uint32_t);
    using Update = bool (CPageBook::*)(CommandState&);
    // A null member pointer becomes an empty handler here; wrapping it in a lambda would call
    // through null.
    const auto add = [&](CommandSpans ids, Run run, Update update, const char* owner) {
        table.Add({std::move(ids), run ? [this, run](uint32_t id, uint32_t) { return (this->*run)(id); } : CommandRow::Run{},
                   update ? [this, update](CommandState& state) { return (this->*update)(state); } : CommandRow::Update{},
                   owner});
    };
    CommandSpans edit, paneSwitch, save, recent;
    AddPageEditCommandSpans(edit);
    AddPaneSwitchCommandSpans(paneSwitch);
    AddSavePageCommandSpans(save);
    AddCommandRun(recent, ID_QX_CUSTOM_PAGE_00, kMaxListEntries);
    // The edit span also holds the lock and link ids. UpdatePageEditCommand returns false for
    // those two, and UpdatePageCommand sets their state.
    add(std::move(edit), &CPageBook::RunPageEditCommand, &CPageBook::UpdatePageEditCommand, "page book: page edit");
    // No ids and no run handler: UpdatePageCommand picks out its own ids and returns false for the
    // rest.
    add({}, nullptr, &CPageBook::UpdatePageCommand, "page book: page commands");
    add(std::move(paneSwitch), &CPageBook::RunPaneSwitchCommand, &CPageBook::UpdatePaneSwitchCommand, "page book: pane switch");
    add({{ID_WINDOW_COPY, ID_WINDOW_COPY}, {ID_WINDOW_PASTE, ID_WINDOW_PASTE}}, &CPageBook::RunPaneCopyCommand,
        &CPageBook::UpdatePaneCopyCommand, "page book: pane copy");
    add(std::move(save), &CPageBook::RunSavePageCommand, nullptr, "page book: save page");
    add(std::move(recent), &CPageBook::RunRecentPageCommand, nullptr, "page book: recent pages");
    add({{page_menu::kFirstQuoteItem, page_menu::kLastNewsItem}}, &CPageBook::RunPageMenuCommand, nullptr,
        "page book: page menus");
    table.Add({{{ID_AUTO_PAGE_TURN, ID_AUTO_PAGE_TURN}, {ID_PAGE_TURN_SET, ID_PAGE_TURN_SET}},
               [this](uint32_t id, uint32_t) { return RunPageTurnCommand(id); },
               [this](CommandState& state) { return UpdatePageTurnCommand(state); }, "page book: page turn"});
    RegisterSectionCommands(table);
}

bool CPageBook::IsDefaultPage() const {
    // The default templates are one string searched for the page's name. The empty name is ruled
    // out first, since find would report it at position 0.
    return !m_strCurPage.empty() && m_strDefaultTemplates.find(m_strCurPage) != std::string::npos;
}

bool CPageBook::UpdatePageCommand(CommandState& state) {
    const bool cycling = m_bAutoCycle == 1;
    const CTreeList* page = CurrentPageRecord();
    // NOTE: these run at every idle pass: a missing page record is logged,
    // never shown in a message box.
    auto needPage = [&] {
        if (!page) WriteDownLoadLog("页面命令状态: " + LoadResourceString(61607));
        return page != nullptr;
    };
    switch (state.id) {
    case page_cmd::kSavePage:
    case page_cmd::kSavePageAs:
    case page_cmd::kExportTemplate: state.Enable(!cycling); return true;
    case page_cmd::kRestoreDefaultPage: state.Enable(!cycling && IsDefaultPage()); return true;
    case page_cmd::kLockPage:
        // Without a record the check stays as it was, but the id still counts as handled.
        if (needPage()) state.SetCheck(page->m_bLocked != 0);
        return true;
    case page_cmd::kCooperation: {
        const CTree* active = m_pCurRoot ? SearchActive(m_pCurRoot) : nullptr;
        // Returns before the record is looked up, so a refused link command logs nothing and keeps
        // its check.
        if (cycling || (active && active->m_nPageViewType == PageViewType::HongKongScreen)) {
            state.Enable(false);
            return true;
        }
        if (needPage()) state.SetCheck(page->m_bLinked != 0);
        return true;
    }
    case page_cmd::kWindowRestore: {
        const CTree* active = m_pCurRoot ? SearchActive(m_pCurRoot) : nullptr;
        if (!active) return true;
        const int type = active->m_nPageViewType;
        // Offered only while the page is zoomed and the active pane is none of the three composite
        // types. The root cannot be null here, as the active pane was found through it.
        state.Enable(type != PageViewType::RealTime && type != PageViewType::Tick && type != PageViewType::TimeSharing && m_pCurRoot->m_nZoom != 0);
        return true;
    }
    case ID_PAGE_BACK:
    case ID_PAGE_FORWARD:
        // A page without a record keeps both items enabled. With a back count of 0 and a forward
        // count of 2, only forward is offered.
        if (cycling) state.Enable(false);
        else state.Enable(!page || (state.id == ID_PAGE_BACK ? page->BackCount() : page->ForwardCount()) > 0);
        return true;
    default: return false;
    }
}

void CPageBook::OnLockPage() {
    CTreeList* page = CurrentPageRecord();
    if (!page) {
        PromptMessage(LoadResourceString(61607));
        return;
    }
    // Any nonzero value counts as locked, so the result is always 0 or 1.
    page->m_bLocked = page->m_bLocked != 0 ? 0 : 1;
    // The frame keeps its own flag, and RebuildShownPage takes the page block from the frame when
    // there is one; the two must agree.
    if (m_pCurFrame) m_pCurFrame->m_bLocked = page->m_bLocked;
    page->m_bModify = 1;
    m_bModify = 1;
}

namespace {

// Counts split nodes as well as panes; a null node counts 0, which ends the recursion.
int CountNodes(const CTree* node) {
    return node ? 1 + CountNodes(node->m_pFirstChild.get()) + CountNodes(node->m_pSecondChild.get()) : 0;
}

// The code the active pane shows, for the views that link by code.
std::string ActivePaneCode(const CTree& active) {
    switch (active.m_nPageViewType) {
    case PageViewType::QuoteList: return active.m_strKelmCode;
    case PageViewType::HistoryChart: return active.DrawViewInfo() ? active.DrawViewInfo()->m_strCode : std::string();
    // The length is bounded by the array, so a code that fills it without a terminator is not read
    // past its end.
    case PageViewType::QuoteBoard: return std::string(active.m_szCode, strnlen(active.m_szCode, sizeof active.m_szCode));
    default: return {};
    }
}

}  // namespace

void CPageBook::OnCooperation() {
    WritePaceLog("CChildFrame 联动");
    CTreeList* page = CurrentPageRecord();
    if (!page) return PromptMessage("can't find plist");
    page->m_bLinked = page->m_bLinked != 0 ? 0 : 1;
    if (m_pCurFrame) m_pCurFrame->m_bLinked = page->m_bLinked;
    page->m_bModify = 1;
    m_bModify = 1;
    // Switching the link off ends here; only switching it on passes the active pane's code along.
    if (!page->m_bLinked || !m_pCurRoot) return;
    const CTree* active = SearchActive(m_pCurRoot);
    if (!active) return;
    const std::string code = ActivePaneCode(*active);
    // A tree whose splits each have two children has 2n - 1 nodes for n panes, so halving and
    // adding 1 gives the panes: 3 nodes make 2, a lone root makes 1. A single pane has no other to
    // link with.
    if (!code.empty() && CountNodes(m_pCurRoot) / 2 + 1 >= 2) m_Codes.IsCooperate(code);
}

void CPageBook::SetModify(int value) {
    if (CTreeList* page = CurrentPageRecord()) {
        page->m_bModify = value;
        m_bModify = value;
    }
}
