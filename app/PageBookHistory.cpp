// The shown page's history: images of the page kept before each in-place
// change, stepped back and forward.
#include "app/PageBook.h"
#include "app/CodeRouter.h"

#include "app/AppServices.h"
#include "common/controls/PromptMessage.h"
#include "pages/ChildFrame.h"
#include "pages/PageTemplate.h"
#include "pages/Tree.h"
#include "platform/ui/StringTable.h"
#include "webpanels/CNewHtmlView.h"

using namespace platform::ui;

void CPageBook::PushPageHistory(int mode) {
    CTreeList* page = CurrentPageRecord();
    if (!page || !m_pCurFrame) return;
    m_pCurFrame->UpdateRectInfo();
    // NOTE: the image is kept as the writer makes it, with no scratch file:
    // it is read back at once in the same process.
    std::optional<std::string> image =
        SavePageTemplate(*page->m_pRoot, m_pCurFrame->PageBlock());
    if (!image || image->empty()) return;
    auto content = std::make_unique<CTptContent>(std::move(*image));
    if (mode == 0) page->ClearForward();
    if (mode == 1)
        page->PushForward(std::move(content));
    else
        page->PushBack(std::move(content));
}

bool CPageBook::RestoreHistoryImage(CTreeList& page, const CTptContent& image, int rescale) {
    CChildFrame* previous = m_pCurFrame;
    CTree* previousRoot = m_pCurRoot;
    const std::string_view bytes = image.Data();
    std::unique_ptr<CTree> root = OnOpenTemplate(bytes, rescale);
    if (!root) {
        m_pCurFrame = previous;
        m_pCurRoot = previousRoot;
        return false;
    }
    // The new page is built; only now does the old one go.
    if (previous && previous->Exists()) previous->Destroy();
    page.m_pRoot = std::move(root);
    page.m_pFrame = m_pCurFrame;
    page.m_bModify = m_bModify;
    page.m_bLinked = m_pCurFrame->m_bLinked;
    page.m_bLocked = m_pCurFrame->m_bLocked;
    m_pCurRoot = page.m_pRoot.get();
    m_pCurFrame->Show(ShowCommand::Show);
    m_Codes.CollectActivePageCodes();
    m_pCurFrame->SetFocus();
    return true;
}

void CPageBook::StepHistory(bool back) {
    WritePaceLog(back ? "CChildFrame 返回功能" : "CChildFrame 前进");
    // A web pane steps back in its own browser; the page stays as it is.
    if (back && m_pCurFrame)
        if (auto* web = dynamic_cast<CCNewHtmlView*>(m_pCurFrame->ActiveView())) {
            web->Browser().GoBack();
            return;
        }
    CTreeList* page = CurrentPageRecord();
    if (!page) {
        PromptMessage(LoadResourceString(61607));
        return;
    }
    m_bModify = 1;
    if (!back && m_pCurFrame) m_pCurRoot->m_rcPane = m_pCurFrame->ClientRect();
    const size_t pushedBefore = back ? page->ForwardCount() : page->BackCount();
    PushPageHistory(back ? 1 : 2);
    const bool pushed = (back ? page->ForwardCount() : page->BackCount()) > pushedBefore;
    page->m_bModify = 1;
    std::unique_ptr<CTptContent> image = back ? page->PopBack() : page->PopForward();
    if (!image) return;
    if (!RestoreHistoryImage(*page, *image)) {
        // NOTE: a refused image leaves the shown page and both lists as they
        // were: the entry goes back, the page just pushed comes off again.
        if (back) {
            if (pushed) page->PopForward();
            page->PushBack(std::move(image));
        } else {
            if (pushed) page->PopBack();
            page->PushForward(std::move(image));
        }
    }
}

void CPageBook::OnPageBack() { StepHistory(true); }

void CPageBook::OnPageForward() { StepHistory(false); }
