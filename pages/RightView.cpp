/*
 * Hosts the quote board and tick list in one splitter, passing creation, node binding and sizing
 * on to the shared pane object.
 */
#include "pages/RightView.h"

#include "pages/Tree.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Splitter.h"

using namespace platform::ui;

bool CRightView::Create(Window* parent, const Rect& rect, CDrawGraphDoc* document) {
    if (!Window::Create(parent, rect, WS_CHILD | WS_VISIBLE)) return false;
    SetBackgroundColor(Rgb(0, 0, 0));
    const bool made = m_panes.Create(*this, rect, document);
    Layout(rect.Width(), rect.Height());
    return made;
}

void CRightView::OnDestroy() {
    m_panes.Forget();
    Window::OnDestroy();
}

void CRightView::SetTreeNode(CTree* node) {
    // A null node is ignored, so the panes keep the node they were bound to.
    if (!node) return;
    // The panel's list is always a single page.
    node->m_nTickDisplay = 0;
    m_panes.Bind(node);
}

void CRightView::OnSize(uint32_t type, int width, int height) {
    Window::OnSize(type, width, height);
    Layout(width, height);
}

void CRightView::Layout(int width, int height) {
    const int list = ListHeightOf(height);
    // Move runs even when the list has no room: a height of 600 gives the list 345, while 200
    // gives -55 and leaves the row sizes alone.
    if (!m_panes.Move(width, height) || list < 0) return;
    m_panes.splitter->SetPaneSizes({kBoardHeight, list});
}

void CRightView::OnKeyDown(uint32_t key, uint32_t, uint32_t) {
    // The tick page above the splitter handles the panel's keys.
    Window* splitter = Parent();
    // The message is posted with a zero last parameter, so repeat count and flags are not passed
    // on.
    if (Window* page = splitter ? splitter->Parent() : nullptr) page->PostMessage(WM_KEYDOWN, key, 0);
}
