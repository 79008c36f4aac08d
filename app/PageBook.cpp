// The open pages: the section's page lists opened as tabs, the page of a
// tab shown, the sections switched and closed, and a page rebuilt in place.
#include "app/PageBook.h"
#include "app/CodeRouter.h"
#include "app/NewDlgBar.h"
#include "pages/PageViewType.h"
#include "common/TextTrim.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "account/LoginState.h"
#include "app/AppServices.h"
#include "app/ChartPeriodCommands.h"
#include "app/LinkPageLists.h"
#include "chart/ChartSettings.h"
#include "chart/DrawGraphView.h"
#include "common/LogWriters.h"
#include "common/controls/PromptMessage.h"
#include "feed/AgentConnection.h"
#include "feed/CurrentViewOfCode.h"
#include "feed/FeedFlags.h"
#include "feed/FeedMessages.h"
#include "lists/MetalStockView.h"
#include "lists/MyStockView.h"
#include "market/AllCodeInfo.h"
#include "market/DrawViewInfo.h"
#include "market/GB_ControlData.h"
#include "history/ToolOfNewHistoryServer.h"
#include "hkscreen/KelmView.h"
#include "market/ManageHistoryData.h"
#include "market/StoreLinks.h"
#include "pages/ChartContainer.h"
#include "pages/ChartSidePanel.h"
#include "pages/ChildFrame.h"
#include "pages/PageTemplate.h"
#include "pages/RealTimeView.h"
#include "pages/TikView.h"
#include "pages/TimeView.h"
#include "pages/TextTemplate.h"
#include "pages/XGView.h"
#include "pages/Tree.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Text.h"
#include "platform/ui/Messages.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/VirtualKeys.h"
#include "pages/TabStatus.h"
#include "common/controls/BitmapClient.h"

using namespace platform::ui;

namespace {

// The items of a comma-terminated list: text after the last comma is no
// item, and a list that starts with a comma has none.
std::vector<std::string> ListItems(const std::string& value) {
    std::vector<std::string> items;
    if (value.starts_with(',')) return items;
    size_t start = 0;
    for (size_t comma = value.find(','); comma != std::string::npos; comma = value.find(',', start)) {
        items.push_back(value.substr(start, comma - start));
        start = comma + 1;
    }
    return items;
}

// The folder and tab kind of a list item by its ".D" or ".C" suffix.
struct ItemKind {
    const char* suffix;
    const char* folder;
    int kind;
};
constexpr ItemKind kItemKinds[] = {{".D", "TPT\\DEFAULT_TPT\\", 0}, {".C", "TPT\\CUSTOM_TPT\\", 1}};

const ItemKind* KindOfItem(const std::string& item) {
    for (const ItemKind& kind : kItemKinds)
        if (item.size() > 2 && item.ends_with(kind.suffix)) return &kind;
    return nullptr;
}

// The tab text of a page file name: up to its first '.', after its last '\'.
std::string TabText(const std::string& fileName) {
    std::string text = fileName.substr(0, fileName.find('.'));
    const size_t slash = text.rfind('\\');
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

}  // namespace

std::unique_ptr<CTree> CPageBook::OnOpenTemplate(std::string_view image, int rescale) {
    TptPageBlock block;
    std::unique_ptr<CTree> root = RestoreAnyTemplate(image, ProgramReadContext(), &block);
    if (!root) return nullptr;
    // NOTE: the new page is built before anything of the shown one changes,
    // so a refused image leaves the shown page as it was.
    CChildFrame* frame = MakePageFrame(*root, block, rescale == 1);
    if (!frame) return nullptr;
    const std::vector<PageSlotColor> kept = OpenedPageColors(image, block);
    if (!kept.empty()) {
        frame->TakeSlotColors(kept);
        frame->UpdateWindowColor(frame->FirstChildWindow());
    }
    m_pCurFrame = frame;
    m_pCurRoot = root.get();
    return root;
}

CChildFrame* CPageBook::MakePageFrame(CTree& root, const TptPageBlock& block, bool fitToClient) {
    const Rect client = m_Host.PageArea().ClientRect();
    auto frame = std::make_unique<CChildFrame>();
    frame->SetLifetime(Window::Lifetime::DeletedWithWindow);
    const Rect saved = root.m_rcPane;
    if (fitToClient) {
        if (saved.Width() > 0) frame->m_scaleX = static_cast<double>(client.Width()) / saved.Width();
        if (saved.Height() > 0) frame->m_scaleY = static_cast<double>(client.Height()) / saved.Height();
        root.m_rcPane = client;
    }
    // The page's charts paint by the main window's skin.
    g_nSkinType = m_Host.SkinType();
    const std::string title = m_strCurPage.empty() ? LoadResourceString(31460) : m_strCurPage;
    // The links are there before the panes are built: a pane binds through them.
    frame->SetLinks(PageFrameServices());
    if (!frame->Create(title, WS_CHILD | WS_VISIBLE, client, &m_Host.PageArea(), &root, m_Host.Document())) {
        root.m_rcPane = saved;
        return nullptr;
    }
    // NOTE: every version keeps the page's lock and link flags.
    frame->m_bLinked = block.m_bLinked;
    frame->m_bLocked = block.m_bLocked;
    SetUpPageMenu(*frame);
    return frame.release();
}

std::unique_ptr<CTreeList> CPageBook::MakePageRecord(std::unique_ptr<CTree> root, std::string name) {
    auto page = std::make_unique<CTreeList>();
    page->m_pRoot = std::move(root);
    page->m_bModify = m_bModify;
    page->m_bOpened = 1;
    page->m_strName = std::move(name);
    page->m_pFrame = m_pCurFrame;
    if (m_pCurFrame) {
        page->m_bLinked = m_pCurFrame->m_bLinked;
        page->m_bLocked = m_pCurFrame->m_bLocked;
    }
    return page;
}

void CPageBook::OpenPageTabs(int section, const std::string& wanted) {
    if (m_bSectionOpened != 0) return;
    GetAutoCyclePara();
    const std::vector<std::string> items =
        ListItems(platform::ProfileGetString("setup.ini", "TPT_CLASS", "Class" + std::to_string(section + 1), "", 5120));
    size_t chosen = 0;
    for (size_t i = 0; i < items.size(); ++i)
        if (!wanted.empty() && items[i].size() > 2 && items[i].substr(0, items[i].size() - 2) == wanted) chosen = i;
    const size_t count = std::min(items.size(), static_cast<size_t>(kSectionPageLimit));
    CWindowTabCtrl& tabs = m_Host.PageTabs().Tabs();
    bool chosenRead = false;
    int chosenTab = -1;
    for (size_t i = 0; i < count; ++i) {
        const ItemKind* kind = KindOfItem(items[i]);
        if (!kind) {
            if (i == chosen) ++chosen;
            continue;
        }
        const std::string fileName = items[i].substr(0, items[i].size() - 2);
        const std::string path = std::string(kind->folder) + fileName;
        m_strCurPage = fileName;
        if (i == chosen) {
            if (!platform::FileExists(path)) {
                ++chosen;
                continue;
            }
            chosenRead = true;
            m_bModify = 0;
            std::unique_ptr<CTree> root = OpenPageFile(path, fileName);
            if (!root) continue;
            CChildFrame* previous = m_pCurFrame;
            for (auto& page : m_listPages) page->m_bIsSel = 0;
            auto page = MakePageRecord(std::move(root), fileName);
            if (!page->m_pFrame) return;
            page->m_bIsSel = 1;
            (void)previous;
            m_listPages.push_back(std::move(page));
            chosenTab = m_nTabCount;
        } else {
            if (!platform::FileExists(path)) continue;
            auto page = std::make_unique<CTreeList>();
            page->m_strName = fileName;
            page->m_strPath = path;
            m_listPages.push_back(std::move(page));
        }
        tabs.InsertItem(m_nTabCount, TabText(fileName), kind->kind);
        ++m_nTabCount;
    }
    if (!chosenRead) return;
    m_Host.SetCaption(m_Host.MainTitle());
    if (chosenTab >= 0) {
        tabs.SetCurSel(chosenTab);
        m_nCurPage = chosenTab + 1;
        SelectOpenedPage(m_nCurPage);
        // The other pages' frames stay hidden until their tabs are shown.
        for (auto& page : m_listPages)
            if (page->m_pFrame && page->m_bIsSel == 0) page->m_pFrame->Show(ShowCommand::Hide);
        if (m_pCurFrame) m_pCurFrame->Show(ShowCommand::Show);
    }
    m_bSectionOpened = 1;
}

void CPageBook::OpenNewPage() {
    ++m_nNewPageCount;
    if (m_nNewPageCount >= kMostNewPages || m_listPages.size() > static_cast<size_t>(kMostNewPages)) {
        PromptMessage("已经到最大页面数，请删除几个！");
        return;
    }
    const std::optional<std::string> image = ReadTemplateFile("TPT\\defaultPage.dat");
    if (!image) return;
    // The tab text is the last word of the command's string and the page's number.
    static int newPageNumber = 0;
    const std::string command = LoadResourceString(ID_FILE_NEW);
    const std::string word = command.size() >= 4 ? command.substr(command.size() - 4) : command;
    // NOTE: the name and the changed flag are the new page's only once it
    // opened; a refused template leaves the shown page's.
    const std::string shownName = std::exchange(m_strCurPage, std::string());
    CChildFrame* previous = m_pCurFrame;
    std::unique_ptr<CTree> root = OnOpenTemplate(*image, 1);
    if (!root) {
        m_strCurPage = shownName;
        return;
    }
    const std::string title = word + std::to_string(++newPageNumber);
    if (previous && previous->Exists()) previous->Show(ShowCommand::Hide);
    m_Host.SetCaption(m_Host.MainTitle() + "--" + title);
    m_bModify = 1;
    for (auto& page : m_listPages) page->m_bIsSel = 0;
    auto page = MakePageRecord(std::move(root), {});
    page->m_bLinked = page->m_bLocked = 0;
    page->m_bIsSel = 1;
    m_listPages.push_back(std::move(page));
    CWindowTabCtrl& tabs = m_Host.PageTabs().Tabs();
    tabs.InsertItem(m_nTabCount, title, 1);
    ++m_nTabCount;
    tabs.SetCurSel(m_nTabCount - 1);
    m_nCurPage = m_nTabCount;
    m_pCurFrame->Show(ShowCommand::Show);
    m_Host.ShowChartButtonsOfCurrentPage();
    m_pCurFrame->SetFocus();
}

void CPageBook::SelectOpenedPage(int number) {
    if (number < 1 || number > static_cast<int>(m_listPages.size())) return;
    CTreeList& page = *m_listPages[static_cast<size_t>(number - 1)];
    page.m_bIsSel = 1;
    m_strCurPage = page.m_strName;
    m_pCurFrame = page.m_pFrame;
    m_pCurRoot = page.m_pRoot.get();
    m_bModify = page.m_bModify;
    m_Host.ShowChartButtonsOfCurrentPage();
    if (number > 1) m_Codes.CollectPageCodes(page);
}

// NOTE: the remembered scroll position is the charts' distance from the
// series end: a page shown again opens its charts at their latest bars.
void CPageBook::SetLastHPos(CTree* root) {
    ForEachNode(root, [](CTree& node) {
        if (CDrawViewInfo* info = node.DrawViewInfo()) info->m_nView20 = 0;
    });
}

LResult CPageBook::ShowWind(WParam tabIndex) {
    try {
        WriteDownLoadLog("ShowWind开始");
        SaveShownPage();
        const size_t index = static_cast<size_t>(tabIndex);
        m_nCurPage = static_cast<int>(index) + 1;
        if (index >= m_listPages.size()) return 0;
        CTreeList& page = *m_listPages[index];
        if (page.m_bIsSel == 1) return 0;
        WriteDownLoadLog("ShowWind中找到选中ctreelist");
        CloseTrainingPopup();
        // The page that goes takes its data tip with it.
        if (m_pCurFrame) m_pCurFrame->HideChartTip();
        CChildFrame* previous = m_pCurFrame;
        if (page.m_bOpened == 1) {
            WriteDownLoadLog("ShowWind中显示选中pList模板");
        } else {
            WriteDownLoadLog("ShowWind中选中pList为非打开模板，要读取和打开模板");
            if (page.m_strPath.empty()) return 0;
            const std::string shownName = m_strCurPage;
            const int shownModify = m_bModify;
            m_strCurPage = page.m_strName;
            m_bModify = 0;
            std::unique_ptr<CTree> root = OpenPageFile(page.m_strPath, page.m_strName);
            if (!root) {
                // The shown page stays as it was.
                m_strCurPage = shownName;
                m_bModify = shownModify;
                m_pCurFrame = previous;
                return 0;
            }
            page.m_pRoot = std::move(root);
            page.m_bModify = m_bModify;
            page.m_bOpened = 1;
            page.m_pFrame = m_pCurFrame;
            page.m_bLinked = m_pCurFrame->m_bLinked;
            page.m_bLocked = m_pCurFrame->m_bLocked;
            WriteDownLoadLog("ShowWind中选中pList为非打开模板，读取和打开模板完成");
        }
        for (auto& other : m_listPages) other->m_bIsSel = other.get() == &page ? 1 : 0;
        WriteDownLoadLog("ShowWind中设置其他ctreelist的m_bIsSel为0");
        SetLastHPos(page.m_pRoot.get());
        WriteDownLoadLog("ShowWind中SetLastHPos结束");
        if (previous && previous != page.m_pFrame) previous->Show(ShowCommand::Hide);
        m_pCurRoot = page.m_pRoot.get();
        m_strCurPage = page.m_strName;
        m_pCurFrame = page.m_pFrame;
        m_bModify = page.m_bModify;
        if (m_pCurFrame) {
            m_pCurFrame->Move(m_Host.PageArea().ClientRect());
            m_pCurFrame->Show(ShowCommand::Show);
            m_pCurFrame->SetFocus();
            // A page hidden through a scheme change shows the new colours.
            m_pCurFrame->UpdateWindowColor(m_pCurFrame->FirstChildWindow());
        }
        m_Host.ShowChartButtonsOfCurrentPage();
        m_Host.PageTabs().Tabs().SetCurSel(static_cast<int>(index));
        m_Host.SetCaption(m_Host.MainTitle() + "--" + m_Host.PageTabs().Tabs().GetItemText(static_cast<int>(index)));
        if (AddShownPageToRecentList(static_cast<int>(index))) UpdateAllMenu();
        m_Codes.CollectPageCodes(page);
        WriteDownLoadLog("ShowWind结束");
        return 1;
    } catch (const std::exception& error) {
        WriteDroppedError("CPageBook::ShowWind", error);
        return 1;
    }
}

bool CPageBook::SaveShownPage() {
    if (m_bModify == 0 || !m_pCurFrame || !m_pCurRoot) return false;
    if (!m_strCurPage.empty() && m_strDefaultTemplates.find(m_strCurPage) != std::string::npos) return false;
    if (m_strCurPage.find(".\\TPT") != std::string::npos) return false;
    if (m_strCurPage.empty()) {
        if (PromptChoice(SaveQuestion(), LoadResourceString(31562)) != IDOK) return false;
        std::string name;
        SaveAsReturnName(name);
        platform::AppProfileWriteString("deva", "last file", name.empty() ? m_strCurPage : name);
        return true;
    }
    const std::string path = "TPT\\CUSTOM_TPT\\" + m_strCurPage;
    // NOTE: the save no one asked for says when it fails, as the others do,
    // so that a change is never lost unseen.
    if (!OnSaveNewTemplate(path)) {
        WriteDownLoadLog("page not saved: " + path);
        PromptMessage("模板保存失败!", LoadResourceString(31477));
        return false;
    }
    platform::AppProfileWriteString("deva", "last file", m_strCurPage);
    return false;
}

std::string CPageBook::SaveQuestion() const {
    return CChildFrame::ExtractName(m_strCurPage) + LoadResourceString(31561) + "?";
}

bool CPageBook::IsSavablePage(const std::string& name) const {
    if (!name.empty() && m_strDefaultTemplates.find(name) != std::string::npos) return false;
    return name.find(".\\TPT") == std::string::npos;
}

void CPageBook::SaveClosingPage(int section, bool unnamed) {
    if (unnamed) {
        std::string name;
        if (SaveAsReturnName(name)) m_Host.AddToTemplateClasses(section, name);
        return;
    }
    if (!OnSaveNewTemplate("TPT\\CUSTOM_TPT\\" + m_strCurPage))
        PromptMessage("模板保存失败!", LoadResourceString(31477));
}

bool CPageBook::OfferToSaveOtherPage(CTreeList& page, int section) {
    m_pCurRoot = page.m_pRoot.get();
    m_strCurPage = page.m_strName;
    m_bModify = page.m_bModify;
    m_pCurFrame = page.m_pFrame;
    if (!m_pCurFrame) {
        PromptMessage("内存不足,不能再开窗口", "警告");
        return false;
    }
    m_pCurFrame->Show(ShowCommand::Show);
    m_Host.SetCaption(m_Host.MainTitle() + "--" + CChildFrame::ExtractName(m_strCurPage));
    if (!IsSavablePage(m_strCurPage)) return true;
    if (PromptChoice(SaveQuestion(), LoadResourceString(31562)) != IDOK) return true;
    SaveClosingPage(section, m_strCurPage.empty() || m_strCurPage == "模板");
    return true;
}

void CPageBook::DestroyPage(CTreeList& page) {
    if (page.m_pFrame) {
        if (page.m_pFrame->Exists()) page.m_pFrame->Destroy();
        page.m_pFrame = nullptr;
    }
    if (m_pCurRoot == page.m_pRoot.get()) m_pCurRoot = nullptr;
}

bool CPageBook::CloseSectionPages(int section) {
    m_Host.BringWindowToTop();
    if (!m_pCurFrame) return false;
    if (m_bModify != 0 && IsSavablePage(m_strCurPage)) {
        const bool unnamed = m_strCurPage.empty() || m_strCurPage.starts_with("模板");
        if (!m_strCurPage.empty() || PromptChoice(SaveQuestion(), LoadResourceString(31562)) == IDOK)
            SaveClosingPage(section, unnamed);
    }
    CWindowTabCtrl& tabs = m_Host.PageTabs().Tabs();
    if (CTreeList* shown = CurrentPageRecord()) {
        DestroyPage(*shown);
        std::erase_if(m_listPages, [shown](const auto& page) { return page.get() == shown; });
    }
    m_pCurFrame = nullptr;
    m_pCurRoot = nullptr;
    // NOTE: every other changed page is asked about in its turn, so that a
    // section switch or the exit loses no page the user shaped.
    for (auto& page : m_listPages) {
        if (page->m_bModify != 0 && page->m_bOpened == 1 && !OfferToSaveOtherPage(*page, section)) return false;
        DestroyPage(*page);
        m_pCurFrame = nullptr;
        m_pCurRoot = nullptr;
    }
    m_listPages.clear();
    tabs.DeleteAllItems();
    m_nTabCount = 0;
    m_nCurPage = 0;
    m_bSectionOpened = 0;
    return true;
}

void CPageBook::CloseAllPages() {
    CloseSectionPages(m_nSection);
    for (auto& page : m_listPages) DestroyPage(*page);
    m_listPages.clear();
    m_pCurFrame = nullptr;
    m_pCurRoot = nullptr;
}

void CPageBook::DestroyPageFrames() {
    for (auto& page : m_listPages) DestroyPage(*page);
    m_pCurFrame = nullptr;
}

void CPageBook::SaveTptClassList(int section, bool withCustomPages) {
    if (section == 3) return;
    std::string list, custom;
    for (const auto& page : m_listPages) {
        const std::string& name = page->m_strName;
        if (name.empty()) continue;
        std::string entry;
        if (m_strDefaultTemplates.find(name) != std::string::npos)
            entry = name + ".D";
        else if (name == "自选.TPT")
            entry = "自选.TPT.C";
        else if (withCustomPages) {
            entry = name + ".C";
            custom += entry + ",";
        } else
            continue;
        list += entry + ",";
    }
    if (section == 4) {
        platform::ProfileWriteString("setup.ini", "TPT_CLASS", "Class5", list);
        return;
    }
    std::string mine = platform::ProfileGetString("setup.ini", "TPT_CLASS", "Class5", "", 1024);
    if (mine.empty()) return;
    mine = platform::GbkToUpper(mine);
    if (mine.find("自选.TPT.C") == std::string::npos || custom.empty()) return;
    for (const std::string& entry : ListItems(custom))
        if (mine.find(entry + ",") == std::string::npos) mine += entry + ",";
    platform::ProfileWriteString("setup.ini", "TPT_CLASS", "Class5", mine);
}

namespace {

bool ShowsQuoteList(Window* view, const CTree*) { return dynamic_cast<CMyStockView*>(view) != nullptr; }
bool ShowsMetalList(Window* view, const CTree*) { return dynamic_cast<CMetalStockView*>(view) != nullptr; }
bool ShowsTradePage(Window*, const CTree* root) {
    const int type = root ? root->m_nPageViewType : 0;
    return type == PageViewType::QuoteListVariant || type == PageViewType::TimeSharingVariant || type == PageViewType::RealTimeVariant;
}

// The sections that stay open when chosen again while the shown page is so.
struct KeptSection {
    int section;
    bool (*keeps)(Window* activeView, const CTree* root);
};
constexpr KeptSection kKeptSections[] = {
    {9, &ShowsQuoteList}, {1, &ShowsQuoteList}, {12, &ShowsMetalList}, {5, &ShowsMetalList}, {0, &ShowsTradePage},
    {15, &ShowsQuoteList},
};

}  // namespace

void CPageBook::OnSection(int section) {
    Window* view = m_pCurFrame && m_pCurFrame->Exists() ? m_pCurFrame->ActiveView() : nullptr;
    for (const KeptSection& kept : kKeptSections)
        if (kept.section == section && section == m_nSection && kept.keeps(view, m_pCurRoot)) {
            FocusActiveChart();
            return;
        }
    SwitchSection(section, {});
    m_Codes.CollectActivePageCodes();
}

void CPageBook::FocusActiveChart() {
    Window* view = m_pCurFrame && m_pCurFrame->Exists() ? m_pCurFrame->ActiveView() : nullptr;
    if (!view) return;
    if (dynamic_cast<CDrawGraphView*>(view)) view->PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    view->SetFocus();
}

void CPageBook::SwitchSection(int section, const std::string& wanted) {
    SaveTptClassList(m_nSection, true);
    CloseSectionPages(m_nSection);
    m_Host.SectionBar().RepaintSection(m_nSection);
    m_nSection = section;
    m_Host.SectionBar().SelectSection(m_nSection);
    OpenPageTabs(m_nSection, wanted);
    m_bModify = 1;
    // A section of pages shows their tabs again after the web or plain
    // section hid them; those two hide the strip once switched.
    m_Host.ShowPageStrip(true);
}

CTreeList* CPageBook::ShownPage() const {
    for (const auto& page : m_listPages)
        if (page->m_bIsSel == 1) return page.get();
    return nullptr;
}

CDrawGraphView* CPageBook::ActiveChart() const {
    return m_pCurFrame ? dynamic_cast<CDrawGraphView*>(m_pCurFrame->ActiveView()) : nullptr;
}

void CPageBook::MovePagesToClientArea() {
    const Rect client = m_Host.PageArea().ClientRect();
    for (const auto& page : m_listPages)
        if (page->m_pFrame && page->m_pFrame->Exists()) page->m_pFrame->Move(client);
}

CTreeList* CPageBook::PageOfRoot(const CChartNode& root) const {
    for (const auto& page : m_listPages)
        if (page->m_pRoot.get() == &root) return page.get();
    return nullptr;
}

CTreeList* CPageBook::FindPageNodeOfView(const CChartNode* node) const {
    return node ? PageOfRoot(*node->Root()) : nullptr;
}

bool CPageBook::IsOnShownPage(const CChartNode* node) const {
    const CTreeList* page = FindPageNodeOfView(node);
    return page && page->m_bIsSel == 1;
}

void CPageBook::OnAutoChange() {
    try {
        if (m_listPages.empty()) return;
        if (++m_nCurPage > static_cast<int>(m_listPages.size())) m_nCurPage = 1;
        m_Host.PageTabs().Tabs().SetCurSel(m_nCurPage - 1);
        ShowWind(static_cast<WParam>(m_nCurPage - 1));
    } catch (const std::exception& error) {
        WriteDroppedError("CPageBook::OnAutoChange", error);
    }
}

std::vector<std::string> CPageBook::GetAutoCyclePara() {
    m_bAutoCycle = platform::ProfileGetInt("setup.ini", "AUTOCYCLE", "bAuto", 0);
    m_bCycleRunning = m_bAutoCycle;
    m_Host.SetAutoPageControls(m_bAutoCycle);
    m_nCycleSeconds = platform::ProfileGetInt("setup.ini", "AUTOCYCLE", "TimeSet", 10);
    std::vector<std::string> names;
    for (std::string& name : ListItems(platform::ProfileGetString("setup.ini", "AUTOCYCLE", "File", "", 1024))) {
        if (name.empty()) break;
        names.push_back(std::move(name));
    }
    return names;
}

void CPageBook::SaveAutoCyclePara(int keep) {
    if (keep == 0) {
        m_bAutoCycle = 0;
        m_nCycleSeconds = 10;
    }
    platform::ProfileWriteInt("setup.ini", "AUTOCYCLE", "bAuto", m_bAutoCycle);
    platform::ProfileWriteInt("setup.ini", "AUTOCYCLE", "TimeSet", m_nCycleSeconds);
    if (m_listPages.empty()) return;
    std::string names;
    for (const auto& page : m_listPages)
        if (!page->m_strName.empty()) names += page->m_strName + ",";
    platform::ProfileWriteString("setup.ini", "AUTOCYCLE", "File", names);
}

CTreeList* CPageBook::CurrentPageRecord() const {
    for (const auto& page : m_listPages)
        if (page->m_pRoot && page->m_pRoot.get() == m_pCurRoot) return page.get();
    return nullptr;
}

bool CPageBook::RebuildPage(const CChartNode& root, const std::function<void()>& change) {
    CTreeList* page = PageOfRoot(root);
    if (!page || !page->m_pRoot) {
        PromptMessage(LoadResourceString(61607));
        return false;
    }
    // NOTE: the old frame goes before the nodes change, so none of its
    // views ever reads the series a switch resets or replaces.
    CChildFrame* old = page->m_pFrame;
    const bool shown = m_pCurFrame == old;
    // The new frame lays its panes out from the nodes: they take the sizes
    // the person's bars give them now, not those the page opened with.
    if (old && old->Exists()) old->UpdateRectInfo();
    if (old && old->Exists()) old->Destroy();
    page->m_pFrame = nullptr;
    if (shown) m_pCurFrame = nullptr;
    change();
    auto frame = std::make_unique<CChildFrame>();
    frame->SetLifetime(Window::Lifetime::DeletedWithWindow);
    g_nSkinType = m_Host.SkinType();
    const std::string title = m_strCurPage.empty() ? LoadResourceString(31460) : m_strCurPage;
    page->m_pRoot->m_bRebuilding = 1;
    frame->SetLinks(PageFrameServices());
    const bool made = frame->Create(title, WS_CHILD | WS_VISIBLE, m_Host.PageArea().ClientRect(), &m_Host.PageArea(),
                                    page->m_pRoot.get(), m_Host.Document());
    page->m_pRoot->m_bRebuilding = 0;
    if (!made) return false;
    frame->m_bLinked = page->m_bLinked;
    frame->m_bLocked = page->m_bLocked;
    // NOTE: a rebuilt page is a page like any other: its frame's links (set
    // before its panes) and menu, or its pane menus' commands go nowhere and
    // the menu bar is empty.
    SetUpPageMenu(*frame);
    page->m_pFrame = frame.release();
    page->m_bModify = 1;
    m_bModify = 1;
    if (shown) {
        m_pCurFrame = page->m_pFrame;
        m_pCurRoot = page->m_pRoot.get();
        m_pCurFrame->Show(ShowCommand::Show);
        m_Host.ShowChartButtonsOfCurrentPage();
        // The keys go to the active pane's new view (Escape back from the
        // screen a key opened), the page where it has none.
        if (Window* view = m_pCurFrame->ActiveView())
            view->SetFocus();
        else
            m_pCurFrame->SetFocus();
    }
    m_Codes.CollectActivePageCodes();
    return true;
}

bool CPageBook::ReplacePane(CChartNode& node, const std::function<void()>& change) {
    auto* pane = dynamic_cast<CTree*>(&node);
    CTreeList* page = pane ? PageOfRoot(PageRoot(*pane)) : nullptr;
    if (!page || !page->m_pRoot) {
        PromptMessage(LoadResourceString(61607));
        return false;
    }
    if (!page->m_pFrame || page->m_pFrame != m_pCurFrame) return false;
    change();
    // NOTE: a pane whose new view cannot be made has its nodes changed
    // already: the whole page is built from them instead.
    if (!m_pCurFrame->ReplaceView(*pane)) return RebuildPage(*page->m_pRoot, [] {});
    // The view the keys went to is gone with the old one: the new view takes
    // them, so that the next key (Escape back) reaches the screen it opened.
    if (Window* view = m_pCurFrame->ViewOf(pane)) view->SetFocus();
    page->m_bModify = 1;
    m_bModify = 1;
    m_Codes.CollectActivePageCodes();
    return true;
}

void CPageBook::OnFileClose() {
    try {
        if (RefusedWhilePageDataInitialise()) return;
        if (!m_pCurFrame) {
            PromptMessage(LoadResourceString(31564), LoadResourceString(31473));
            return;
        }
        if (CChildFrame::ExtractName(m_strCurPage) == "Default") m_bSectionOpened = 0;
        CTreeList* shown = CurrentPageRecord();
        if (m_pCurFrame->m_bLocked != 1 && m_bModify != 0 && !SaveBeforeClose(shown)) return;
        if (m_pCurFrame->Exists()) m_pCurFrame->Destroy();
        m_pCurFrame = nullptr;
        m_pCurRoot = nullptr;
        CWindowTabCtrl& tabs = m_Host.PageTabs().Tabs();
        // NOTE: the closed page's record is found by identity, not by the tab
        // number, so a tab count out of step never closes another page.
        const auto found = std::find_if(m_listPages.begin(), m_listPages.end(),
                                        [&](const auto& page) { return page.get() == shown; });
        if (found != m_listPages.end()) {
            const int index = static_cast<int>(found - m_listPages.begin());
            tabs.DeleteItem(index);
            m_listPages.erase(found);
            m_nTabCount = std::max(0, m_nTabCount - 1);
            if (m_nNewPageCount > 0) --m_nNewPageCount;
            m_nCurPage = std::min(index + 1, m_nTabCount);
        }
        for (auto& page : m_listPages) page->m_bIsSel = 0;
        if (m_listPages.empty() || m_nCurPage < 1) {
            m_Host.SetCaption(m_Host.MainTitle());
            return;
        }
        const int next = m_nCurPage - 1;
        m_nCurPage = 0;
        if (ShowWind(static_cast<WParam>(next)) != 1) m_Host.SetCaption(m_Host.MainTitle());
    } catch (const std::exception& error) {
        WriteDroppedError("CPageBook::OnFileClose", error);
    }
}

std::string CPageBook::ListWithoutPage(const std::string& list, const std::string& pageName) {
    // NOTE: only the page's own entries go (its name with a kind suffix):
    // removing A.TPT leaves BA.TPT.C in the list.
    std::string kept;
    for (const std::string& item : ListItems(list)) {
        const bool isPage = item.size() == pageName.size() + 2 && item.starts_with(pageName) && KindOfItem(item);
        if (!isPage) kept += item + ",";
    }
    return kept;
}

void CPageBook::DeletePage(const std::string& pageName) {
    // Refused before the page lists change, so that a refused delete changes nothing.
    if (RefusedWhilePageDataInitialise()) return;
    for (const char* key : {"Class1", "Class2", "Class3", "Class5"}) {
        const std::string list = platform::ProfileGetString("setup.ini", "TPT_CLASS", key, "", 1024);
        if (list.empty()) continue;
        platform::ProfileWriteString("setup.ini", "TPT_CLASS", key, ListWithoutPage(list, pageName));
    }
    OnFileClose();
}
