// Page editing: the shown page's panes split into rows or
// columns and deleted, each change made on a copy of the page's tree from
// which a new page frame is built before the old one goes.
#include "app/FrameCommandSpans.h"
#include "app/PageBook.h"
#include "app/CodeRouter.h"

#include <cstring>
#include <utility>

#include "app/AppServices.h"
#include "chart/PaneView.h"
#include "common/controls/PromptMessage.h"
#include "feed/FeedFlags.h"
#include "pages/ChildFrame.h"
#include "pages/PageMenus.h"
#include "pages/PageTemplate.h"
#include "pages/PaneEdit.h"
#include "pages/TalvoSplitter.h"
#include "pages/Tree.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/StringTable.h"
#include "common/controls/BitmapClient.h"

using namespace platform::ui;

namespace {

// The reader gives a copy new keys; the copy keeps the page's own.
void CopyKeys(const CTree* from, CTree* to) {
    if (!from || !to) return;
    std::memcpy(to->m_szKey, from->m_szKey, sizeof to->m_szKey);
    CopyKeys(from->m_pFirstChild.get(), to->m_pFirstChild.get());
    CopyKeys(from->m_pSecondChild.get(), to->m_pSecondChild.get());
}

constexpr size_t kKeptPageColors = 98;

struct PageEditCommand {
    uint32_t id;
    void (CPageBook::*run)();
};
constexpr PageEditCommand kPageEditCommands[] = {
    {CPageBook::ID_HORSPLIT, &CPageBook::OnHorsplit},
    {CPageBook::ID_VERLICALSPLIT, &CPageBook::OnVerlicalsplit},
    {CPageBook::ID_OPERTION_DELETE, &CPageBook::OnOpertionDelete},
    {page_cmd::kLockPage, &CPageBook::OnLockPage},
    {page_cmd::kCooperation, &CPageBook::OnCooperation},
};

}  // namespace

bool CPageBook::RunPageEditCommand(uint32_t id) {
    for (const PageEditCommand& command : kPageEditCommands)
        if (command.id == id) {
            (this->*command.run)();
            return true;
        }
    return false;
}

bool CPageBook::UpdatePageEditCommand(CommandState& state) {
    const bool zoomed = !m_pCurRoot || m_pCurRoot->m_nZoom != 0;
    switch (state.id) {
    case ID_HORSPLIT:
    case ID_VERLICALSPLIT: state.Enable(!zoomed); return true;
    case ID_OPERTION_DELETE: state.Enable(!zoomed && !m_pCurRoot->IsLeaf()); return true;
    default: return false;
    }
}

bool CPageBook::RebuildShownPage(const std::function<bool(CTree& root)>& edit) {
    CTreeList* page = CurrentPageRecord();
    if (!page || !page->m_pRoot) {
        PromptMessage(LoadResourceString(61607), " ");
        return false;
    }
    const TptPageBlock block =
        m_pCurFrame ? m_pCurFrame->PageBlock() : TptPageBlock{page->m_bLinked, page->m_bLocked, {}};
    if (m_pCurFrame) m_pCurFrame->UpdateRectInfo();
    // The page as it is: the history's image and the copy that is changed.
    std::optional<std::string> image = SavePageTemplate(*page->m_pRoot, block);
    if (!image) return false;
    std::unique_ptr<CTree> copy = RestorePageContent(*image, TemplateVersion(*image), ProgramReadContext());
    if (!copy) return false;
    CopyKeys(page->m_pRoot.get(), copy.get());
    copy->m_nZoom = page->m_pRoot->m_nZoom;
    if (!edit(*copy)) return false;
    CChildFrame* frame = MakePageFrame(*copy, block, false);
    if (!frame) {
        PromptMessage(LoadResourceString(31694), LoadResourceString(31473));
        return false;
    }
    // The rebuilt page keeps the page colours but the last two entries.
    if (m_pCurFrame) {
        for (size_t i = 0; i < kKeptPageColors; ++i) frame->m_Colors.m_PageColor[i] = m_pCurFrame->m_Colors.m_PageColor[i];
        frame->RefreshChartPalette();
        if (Window* window = frame->FirstChildWindow()) frame->UpdateWindowColor(window);
    }
    page->ClearForward();
    page->PushBack(std::make_unique<CTptContent>(std::move(*image)));
    // The new page stands; only now does the old one go.
    if (m_pCurFrame && m_pCurFrame->Exists()) m_pCurFrame->Destroy();
    page->m_pRoot = std::move(copy);
    page->m_pFrame = frame;
    page->m_bModify = 1;
    m_bModify = 1;
    m_pCurRoot = page->m_pRoot.get();
    m_pCurFrame = frame;
    frame->Show(ShowCommand::Show);
    m_Host.ShowChartButtonsOfCurrentPage();
    m_Codes.CollectActivePageCodes();
    frame->SetFocus();
    return true;
}

void CPageBook::SplitShownPane(int splitType) {
    const Rect client = m_pCurFrame ? m_pCurFrame->ClientRect() : m_Host.PageArea().ClientRect();
    const bool split = RebuildShownPage([&](CTree& root) {
        root.m_rcPane = client;
        CTree* active = SearchActive(&root);
        return active && SplitPane(*active, splitType);
    });
    if (split) PlaceNewSplitBar();
}

void CPageBook::PlaceNewSplitBar() {
    CTree* active = m_pCurRoot ? SearchActive(m_pCurRoot) : nullptr;
    Window* view = active && m_pCurFrame ? m_pCurFrame->ViewOf(active) : nullptr;
    if (!view || !active->Parent()) return;
    // With a view that does not place it with the mouse the bar stays in the
    // middle. NOTE: a stand-in blank pane places it as the blank view does.
    const PaneView* pane = PaneViewOf(view);
    if (!pane || !pane->PlacesNewSplitBar()) return;
    if (CTalvoSplitter* splitter = m_pCurFrame->SplitterOf(active->Parent())) splitter->BeginBarTracking();
}

void CPageBook::OnHorsplit() {
    WritePaceLog("CChildFrame 视口进行横分操作");
    SplitShownPane(kSplitRows);
}

void CPageBook::OnVerlicalsplit() {
    WritePaceLog("CChildFrame竖分当前窗口");
    SplitShownPane(kSplitColumns);
}

bool CPageBook::RefusedWhilePageDataInitialise() {
    if (g_nLinkState.load() != 2 || g_bNewsLoaded.load()) return false;
    PromptMessage("正在初始化此页面数据");
    return true;
}

void CPageBook::OnOpertionDelete() {
    if (RefusedWhilePageDataInitialise()) return;
    WritePaceLog("CChildFrame删除窗口操作");
    // NOTE: the page's only pane is never deleted: the page would be left
    // without a pane to show.
    RebuildShownPage([](CTree& root) {
        CTree* active = SearchActive(&root);
        return active && DeletePane(*active);
    });
}

void AddPageEditCommandSpans(platform::ui::CommandSpans& spans) {
    platform::ui::AddCommandRows(spans, kPageEditCommands, [](const PageEditCommand& command) { return command.id; });
}
