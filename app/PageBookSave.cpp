// The shown page put into template files and taken back: saved over its
// own file, saved under a new name, renamed, exported, restored from its
// factory copy, and a page file opened by the open-page dialog.
#include "app/FrameCommandSpans.h"
#include "app/PageBook.h"
#include "app/CodeRouter.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "app/AppServices.h"
#include "app/DlgRenameTpt.h"
#include "app/DlgSaveDefaultTpt.h"
#include "app/OpenPage.h"
#include "app/SavePage.h"
#include "pages/PageViewType.h"
#include "common/LogWriters.h"
#include "common/TextTrim.h"
#include "common/controls/PromptMessage.h"
#include "pages/ChildFrame.h"
#include "pages/PageMenus.h"
#include "pages/PageNames.h"
#include "pages/PageTemplate.h"
#include "pages/PaneLayout.h"
#include "pages/Tree.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Text.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/StringTable.h"
#include "pages/TabStatus.h"

using namespace platform::ui;

namespace {

constexpr const char* kUserFolder = "TPT\\CUSTOM_TPT";
constexpr size_t kLockedFieldOffset = 38;

struct SavePageCommand {
    uint32_t id;
    void (*run)(CPageBook& frame);
};
const SavePageCommand kSavePageCommands[] = {
    {page_cmd::kSavePage, [](CPageBook& frame) { frame.OnFileSave(); }},
    {page_cmd::kSavePageAs, [](CPageBook& frame) { frame.OnFileSaveAs(); }},
    {page_cmd::kExportTemplate, [](CPageBook& frame) { frame.OnExportTemplate(); }},
    {page_cmd::kRestoreDefaultPage, [](CPageBook& frame) { frame.OnRestoreDefaultPage(); }},
    {CPageBook::ID_FILE_OPEN, [](CPageBook& frame) { frame.OnFileOpen(); }},
};

}  // namespace

bool CPageBook::RunSavePageCommand(uint32_t id) {
    for (const SavePageCommand& command : kSavePageCommands)
        if (command.id == id) {
            command.run(*this);
            return true;
        }
    return false;
}

std::string CPageBook::StoreShownPaneRects() {
    if (!m_pCurFrame || !m_pCurRoot || m_pCurRoot->m_nPageViewType == PageViewType::TQRoot) return {};
    if (m_pCurRoot->m_nZoom == 0) m_pCurFrame->UpdateRectInfo();
    // NOTE: a page read from an older file may hold panes out of place; it is
    // written laid out again from its root and first panes' sizes.
    if (const std::string fault = PaneLayoutFault(*m_pCurRoot); !fault.empty()) {
        WriteDownLoadLog("page panes laid out again: " + fault);
        PlacePanes(*m_pCurRoot);
    }
    return PaneLayoutFault(*m_pCurRoot);
}

bool CPageBook::OnSaveNewTemplate(const std::string& path) {
    if (!m_pCurFrame || !m_pCurRoot) return false;
    // NOTE: a page whose layout cannot be mended (a split that is neither
    // rows nor columns, from a foreign file) is not written: a reader would
    // lay its panes out other than they show.
    if (const std::string fault = StoreShownPaneRects(); !fault.empty()) {
        WriteDownLoadLog("page not saved: " + path + ": " + fault);
        return false;
    }
    // NOTE: the path is written as given: this file system tells case, and
    // an exported file goes where the user chose it.
    return WritePageTemplateFile(path, *m_pCurRoot, m_pCurFrame->PageBlock());
}

bool CPageBook::WriteLockFlag(const std::string& path) {
    std::optional<std::string> image = ReadTemplateFile(path);
    if (!m_pCurFrame || !image || image->size() < kLockedFieldOffset + 4 || IsTextTemplate(*image)) return false;
    const int32_t locked = m_pCurFrame->m_bLocked;
    std::memcpy(image->data() + kLockedFieldOffset, &locked, sizeof locked);
    return platform::WriteWholeFile(path, *image);
}

void CPageBook::ShowPageName(const std::string& fileName, bool renamed, bool padded) {
    const std::string shown = CChildFrame::ExtractName(fileName);
    m_Host.SetCaption(m_Host.MainTitle() + "--" + shown);
    m_Host.PageTabs().Tabs().SetItemText(m_nCurPage - 1, padded ? PaddedTabText(shown, renamed) : shown);
    UpdateAllMenu();
}

std::string CPageBook::SaveTarget(const CTreeList& page) const {
    // A page of the "行情" menu opened from its own path is saved there.
    // NOTE: only a record that holds a path: one that holds the bare file
    // name (a page of the two page folders) would be written to the top of
    // the install folder.
    const bool menuPage = m_pCurFrame && !page.m_strName.empty() && page.m_strName != m_strCurPage &&
                          m_pCurFrame->FindQuoteTpt(page.m_strName);
    if (menuPage) return page.m_strName;
    return std::string(IsDefaultPage() ? "TPT\\DEFAULT_TPT\\" : "TPT\\CUSTOM_TPT\\") + m_strCurPage;
}

int CPageBook::OnFileSave() {
    if (m_strCurPage.empty()) {
        if (m_pCurFrame && m_pCurFrame->m_bLocked == 1) return 0;
        return OnFileSaveAs();
    }
    CTreeList* page = CurrentPageRecord();
    if (!page || !m_pCurFrame) {
        PromptMessage(LoadResourceString(61607));
        return 0;
    }
    const std::string target = SaveTarget(*page);
    if (m_pCurFrame->m_bLocked == 1) {
        WriteLockFlag(target);
        m_bModify = page->m_bModify = 0;
        return 0;
    }
    int saved = 0;
    if (IsDefaultPage()) {
        CDlgSaveDefaultTpt question;
        question.SetOwner(&m_Host.DialogOwner());
        question.m_strText = "系统默认页面，是否保存对该页面的修改？";
        question.DoModal();
        if (question.m_nResult == CDlgSaveDefaultTpt::kNo) {
            WriteLockFlag(target);
            m_bModify = page->m_bModify = 0;
            return 0;
        }
        if (question.m_nResult == CDlgSaveDefaultTpt::kSaveAs) return OnFileSaveAs();
        saved = OnSaveNewTemplate(target) ? 1 : 0;
    } else if (platform::FileExists(target)) {
        saved = OnSaveNewTemplate(target) ? 1 : 0;
    } else {
        return OnFileSaveAs();
    }
    // NOTE: a failed write says so and keeps the page marked changed, so
    // that closing it still asks.
    if (!saved) {
        PromptMessage("模板保存失败!", LoadResourceString(31477));
        return 0;
    }
    m_bModify = page->m_bModify = 0;
    return 1;
}

bool CPageBook::SaveBeforeClose(CTreeList* shown) {
    const std::string question = SaveQuestion();
    if (m_strCurPage.empty()) {
        if (PromptChoice(question, LoadResourceString(31562)) != IDOK) return true;
        return OnFileSaveAs() != 0;
    }
    if (IsDefaultPage()) {
        CDlgSaveDefaultTpt ask;
        ask.SetOwner(&m_Host.DialogOwner());
        ask.m_strText = "系统默认页面，是否保存对该页面的修改？";
        ask.DoModal();
        if (ask.m_nResult == CDlgSaveDefaultTpt::kSaveAs) OnFileSaveAs();
        if (ask.m_nResult != CDlgSaveDefaultTpt::kYes) return true;
        std::string name = m_strCurPage;
        if (m_strCurPage == "模板") {
            SaveAsReturnName(name);
        } else if (!OnSaveNewTemplate("TPT\\DEFAULT_TPT\\" + m_strCurPage)) {
            PromptMessage("模板保存失败!", LoadResourceString(31477));
            return false;
        }
        const std::string before = platform::AppProfileGetString("deva", "last file", "");
        platform::AppProfileWriteString("deva", "last file", name + "%" + before);
        return true;
    }
    if (PromptChoice(question, LoadResourceString(31562)) != IDOK) return true;
    if (!shown) {
        PromptMessage(LoadResourceString(61607));
        return false;
    }
    // NOTE: a page that could not be written stays open and marked changed;
    // a 行情-menu page goes back to its own file, as Ctrl+S writes it.
    if (!OnSaveNewTemplate(SaveTarget(*shown))) {
        PromptMessage("模板保存失败!", LoadResourceString(31477));
        return false;
    }
    m_bModify = 0;
    shown->m_bModify = 0;
    return true;
}

int CPageBook::OnFileSaveAs() {
    CSavePage dialog;
    dialog.SetOwner(&m_Host.DialogOwner());
    if (dialog.DoModal() != IDOK) return 0;
    if (dialog.m_nSaved <= 0) {
        const bool blank = m_pCurRoot && m_pCurRoot->m_nPageViewType == PageViewType::Blank;
        PromptMessage(blank ? "空白页面不能保存" : LoadResourceString(62105), LoadResourceString(31477));
        return 0;
    }
    const std::string fileName = dialog.m_strUpperName + ".TPT";
    platform::CreateFolders(kUserFolder);
    const std::string target = std::string(kUserFolder) + "\\" + fileName;
    WritePaceLog("CChildFrame 另存" + target + "页面");
    if (m_pCurFrame && m_pCurFrame->m_bLocked == 1) {
        WriteLockFlag(target);
        return 0;
    }
    if (!OnSaveNewTemplate(target)) {
        PromptMessage("模板保存失败!", LoadResourceString(31477));
        return 0;
    }
    m_strCurPage = fileName;
    m_bModify = 0;
    ShowPageName(fileName, false, true);
    if (m_nCurPage >= 1 && m_nCurPage <= static_cast<int>(m_listPages.size())) {
        CTreeList& page = *m_listPages[static_cast<size_t>(m_nCurPage - 1)];
        page.m_strName = fileName;
        page.m_bModify = 0;
    }
    return 1;
}

int CPageBook::SaveAsReturnName(std::string& name) {
    name.clear();
    CSavePage dialog;
    dialog.SetOwner(&m_Host.DialogOwner());
    if (dialog.DoModal() != IDOK) return 0;
    const std::string fileName = dialog.m_strUpperName + ".TPT";
    platform::CreateFolders(kUserFolder);
    if (!OnSaveNewTemplate(std::string(kUserFolder) + "\\" + fileName)) {
        // NOTE: no name is handed back for a page that was not written.
        PromptMessage(LoadResourceString(31476), LoadResourceString(31477));
        return 0;
    }
    name = fileName;
    m_strCurPage = fileName;
    m_bModify = 0;
    ShowPageName(fileName, false, false);
    if (CTreeList* page = CurrentPageRecord()) {
        page->m_strName = fileName;
        page->m_bModify = 0;
    }
    return 1;
}

void CPageBook::OnExportTemplate() {
    FileDialogRequest request;
    request.save = true;
    const char* home = std::getenv("HOME");
    request.folder = home ? home : "";
    request.filterName = "TPT";
    request.pattern = "*.TPT";
    request.defaultSuffix = "TPT";
    const std::optional<std::string> path = AskFileName(request);
    if (path && !path->empty() && !OnSaveNewTemplate(*path)) PromptMessage("导出模板失败。");
    if (m_pCurFrame) m_pCurFrame->SetFocus();
}

int CPageBook::OnRestoreDefaultPage() {
    WritePaceLog("CChildFrame恢复默认页面中的缺省内容");
    const std::string source = "TPT\\DEFAULT\\" + m_strCurPage;
    if (m_strCurPage.empty() || !platform::FileExists(source)) return 0;
    CTreeList* page = CurrentPageRecord();
    if (!page) {
        PromptMessage(LoadResourceString(61607));
        return 0;
    }
    const std::optional<std::string> image = ReadTemplateFile(source);
    if (!image) return 0;
    const size_t images = page->BackCount();
    PushPageHistory(0);
    const int shownModify = m_bModify;
    m_bModify = 1;
    // NOTE: the factory copy is read and built before the shown page goes:
    // a copy the reader refuses leaves the page as it was.
    if (!RestoreHistoryImage(*page, CTptContent(*image), 1)) {
        m_bModify = shownModify;
        if (page->BackCount() > images) page->PopBack();
        return 0;
    }
    page->m_bModify = 1;
    return 1;
}

int CPageBook::RenamePage(const std::string& fileName) {
    if (fileName.empty()) return 0;
    m_strCurPage = fileName;
    m_bModify = 1;
    ShowPageName(fileName, true, true);
    if (m_nCurPage >= 1 && m_nCurPage <= static_cast<int>(m_listPages.size())) {
        CTreeList& page = *m_listPages[static_cast<size_t>(m_nCurPage - 1)];
        page.m_strName = fileName;
        page.m_bModify = 1;
    }
    return 1;
}

LResult CPageBook::OnRenamePage(WParam tabIndex) {
    if (static_cast<int64_t>(tabIndex) < 0) return 1;
    if (!m_pCurFrame) return 0;
    CDlgRenameTpt dialog;
    dialog.SetOwner(&m_Host.DialogOwner());
    if (dialog.DoModal() == IDOK) RenamePage(platform::GbkToUpper(dialog.m_strName) + ".TPT");
    return 1;
}

void CPageBook::OnFileOpen() {
    COpenPage dialog;
    dialog.SetOwner(&m_Host.DialogOwner());
    if (dialog.DoModal() != IDOK) return;
    if (m_listPages.size() >= static_cast<size_t>(kPageLimit)) {
        PromptMessage("模板打开太多,请关掉几个!");
        return;
    }
    WritePaceLog("CMainFrame打开" + dialog.m_strKey + "页面");
    OpenCustomTPTFile(dialog.m_strKey);
    m_Codes.CollectActivePageCodes();
}

bool CPageBook::SelectPageByName(const std::string& name) {
    const std::string wanted(TrimRight(name));
    for (size_t i = 0; i < m_listPages.size(); ++i)
        if (std::string(TrimRight(m_listPages[i]->m_strName)).find(wanted) != std::string::npos) {
            m_Host.PageTabs().Tabs().SetCurSel(static_cast<int>(i));
            ShowWind(static_cast<WParam>(i));
            return true;
        }
    return false;
}

void CPageBook::OpenCustomTPTFile(const std::string& key) {
    if (m_listPages.size() >= static_cast<size_t>(kPageLimit)) {
        PromptMessage("模板打开太多,请关掉几个!");
        return;
    }
    const bool user = key.ends_with(".C");
    if (key.size() < 2 || (!user && !key.ends_with(".D"))) return;
    const std::string name = key.substr(0, key.size() - 2);
    if (name.empty() || SelectPageByName(name + ".TPT")) return;
    const std::string path = std::string(user ? "TPT\\CUSTOM_TPT\\" : "TPT\\DEFAULT_TPT\\") + name + ".TPT";
    OpenPageInTab(path, name, name + ".TPT", user ? 1 : 0);
}

void AddSavePageCommandSpans(platform::ui::CommandSpans& spans) {
    platform::ui::AddCommandRows(spans, kSavePageCommands, [](const SavePageCommand& command) { return command.id; });
}
