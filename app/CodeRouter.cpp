// The code router's side of the panes: a chosen code shown on the current
// page (on a linked page every pane takes it through the shared buffer),
// the keyboard wizard's result carried out on the active pane, and the
// windows that take a code's arrived history.
#include "app/CodeRouter.h"

#include <cstring>
#include <exception>
#include <memory>

#include "app/PageBook.h"
#include "chart/ChartMessages.h"
#include "chart/DrawGraphView.h"
#include "common/LogWriters.h"
#include "feed/CurrentViewOfCode.h"
#include "lists/KeyBoardDlg.h"
#include "chart/PaneView.h"
#include "market/CodeText.h"
#include "market/DrawViewInfo.h"
#include "pages/ChildFrame.h"
#include "pages/Tree.h"
#include "platform/ui/Messaging.h"

using namespace platform::ui;

namespace {

// The quote grid takes an exchange's instruments with this wParam.
constexpr WParam kChangeCodeExchange = 416;

// Gives each posted message a block of its own, because it is handled after the caller's string
// may be gone. Codes longer than kCodeLength are cut.
std::unique_ptr<char[]> CodeBlock(const std::string& code) {
    auto block = std::make_unique<char[]>(kCodeFieldSize);
    CopyField(block.get(), kCodeFieldSize, std::string_view(code).substr(0, kCodeLength));
    return block;
}

bool TakesLinkedCode(Window* view) {
    const PaneView* pane = PaneViewOf(view);
    return pane && pane->TakesListCodes();
}

// Depth first: a window gets the message before its own children do, and the starting window
// itself gets none. Each send returns only when the child has handled it, which is what lets
// lParam point at a borrowed buffer.
void SendToDescendants(Window& window, uint32_t number, WParam wParam, LParam lParam) {
    for (Window* child : window.Children()) {
        child->SendMessage(number, wParam, lParam);
        SendToDescendants(*child, number, wParam, lParam);
    }
}

}  // namespace

void CCodeRouter::AddStock(const std::string& code) {
    try {
        if (code.empty()) return;
        CTreeList* page = m_Pages.CurrentPageRecord();
        if (!page) return;
        // The history entry is made before any pane is told of the new code.
        if (m_Pages.ShownFrame()) m_Pages.PushPageHistory(0);
        CChildFrame* shown = m_Pages.ShownFrame();
        Window* view = shown && shown->Exists() ? shown->ActiveView() : nullptr;
        if (page->m_bLinked) {
            // Without an active pane that takes list codes, the linked page's other panes get
            // nothing either.
            if (!view || !TakesLinkedCode(view)) return;
            // The active pane's own block is posted, so it is handled after the synchronous send
            // on the next line has gone through the page's windows.
            view->PostMessage(WM_CHANGE_CODE, 0, 0, Payload(CodeBlock(code)));
            SendToShownPage(code);
            // NOTE: the walk of the page's panes for their history downloads
            // queues nothing (a chart pane's walk only yields), so it is not made.
            view->SetFocus();
            return;
        }
        if (!view) return;
        view->PostMessage(WM_CHANGE_CODE, 0, 0, Payload(CodeBlock(code)));
        view->SetFocus();
    } catch (const std::exception& error) {
        WriteDroppedError("CCodeRouter::AddStock", error);
    }
}

// Unlike AddStock, this pushes no page history and leaves the focus where it is.
void CCodeRouter::IsCooperate(const std::string& code) {
    try {
        CTreeList* page = m_Pages.CurrentPageRecord();
        if (!page || !m_Pages.ShownFrame() || !m_Pages.ShownFrame()->Exists()) return;
        const std::string cut(std::string_view(code).substr(0, kCodeLength));
        if (page->m_bLinked) {
            SendToShownPage(cut);
            return;
        }
        auto* chart = dynamic_cast<CDrawGraphView*>(m_Pages.ShownFrame()->ActiveView());
        // On an unlinked page a chart showing another code is left alone, so the message reloads
        // the chart and never switches it.
        if (chart && chart->ViewInfo() && CodeKey(chart->ViewInfo()->m_strCode) == CodeKey(cut))
            chart->PostMessage(WM_CHANGE_CODE, 0, 0, Payload(CodeBlock(cut)));
    } catch (const std::exception& error) {
        WriteDroppedError("CCodeRouter::IsCooperate", error);
    }
}

// False means nothing was sent, so the caller can still deliver the history another way.
bool CCodeRouter::SendToLinkedPage(const std::string& code) {
    const CTreeList* page = m_Pages.CurrentPageRecord();
    CChildFrame* shown = m_Pages.ShownFrame();
    if (!page || !page->m_bLinked || !shown || !shown->Exists()) return false;
    // NOTE: only the shown page's windows: the hidden pages' panes stay on
    // their own codes, as a person left them.
    SendToShownPage(code);
    return true;
}

// Callers have to make sure there is a shown frame first. The buffer is overwritten by the next
// call, so a receiver may read it only while handling the message; kChangeCodeBorrowed marks the
// pointer as not the receiver's to free, unlike the blocks posted with wParam 0.
void CCodeRouter::SendToShownPage(std::string_view code) {
    CopyField(m_szSharedCode, sizeof m_szSharedCode, code.substr(0, kCodeLength));
    SendToDescendants(*m_Pages.ShownFrame(), WM_CHANGE_CODE, kChangeCodeBorrowed, reinterpret_cast<LParam>(m_szSharedCode));
}

// Gives 0 when the choice cannot be carried out for want of a view or page, or because the pane
// refuses the indicator. A missing item or an unknown type still gives 1.
LResult CCodeRouter::OnKeyboardWizardResult(const tagWIZARD_ITEM* item) {
    if (!item) return 1;
    CChildFrame* shown = m_Pages.ShownFrame();
    Window* view = shown && shown->Exists() ? shown->ActiveView() : nullptr;
    auto* chart = dynamic_cast<CDrawGraphView*>(view);
    switch (item->type) {
    case tagWIZARD_ITEM::kIndicator:
        if (!view) return 0;
        if (chart) {
            const CDrawViewInfo* info = chart->ViewInfo();
            // Checked before the history push, so a refused indicator leaves no entry behind.
            if (!info || !chart->IsIndexAllowedInPane(item->value, info->m_nCurPane)) return 0;
            m_Pages.PushPageHistory(0);
            chart->PostMessage(WM_SELECT_INDEX, 0, item->value);
        }
        // A view that is no chart ignores the indicator but still gets the focus.
        view->SetFocus();
        return 1;
    case tagWIZARD_ITEM::kExchange: {
        if (!m_Pages.CurrentPageRecord()) return 0;
        m_Pages.PushPageHistory(0);
        if (TakesLinkedCode(view)) {
            // The exchange travels as a one-character string: make_unique zeroes both bytes, so
            // the second one ends it.
            auto block = std::make_unique<char[]>(2);
            block[0] = static_cast<char>(item->value);
            view->PostMessage(WM_CHANGE_CODE, kChangeCodeExchange, 0, Payload(std::move(block)));
        }
        return 1;
    }
    case tagWIZARD_ITEM::kInstrument: {
        // The key may fill its whole field without a terminator, hence the bounded length. An
        // empty key or one longer than kCodeLength is dropped rather than cut, and the result is
        // still 1.
        const size_t length = strnlen(item->key, sizeof item->key);
        if (length >= 1 && length <= static_cast<size_t>(kCodeLength)) AddStock(std::string(item->key, length));
        return 1;
    }
    case tagWIZARD_ITEM::kShortcut:
        if (!view) return 0;
        // Posted, so the chart handles the key after the focus call below.
        if (chart) chart->PostMessage(WM_SHORTCUT_KEY, 0, item->value);
        view->SetFocus();
        return 1;
    default: return 1;
    }
}

// Lists the frame's charts first, then the data sets of the panes found by walking the shown
// page's tree. A pane with several data sets adds an entry for each, so the result is a list of
// window, code and cycle, not of distinct windows.
std::vector<FeedShownChart> CCodeRouter::ShownPageCharts() const {
    std::vector<FeedShownChart> shown;
    if (!m_Pages.ShownFrame()) return shown;
    // A chart that has no view info yet is left out.
    for (CDrawGraphView* chart : m_Pages.ShownFrame()->ChartViews())
        if (const CDrawViewInfo* info = chart->ViewInfo())
            shown.push_back({chart->Handle(), info->m_strCode, info->m_nCycle});
    ForEachNode(m_Pages.ShownRoot(), [&](CTree& node) {
        if (const PaneView* pane = PaneViewOf(m_Pages.ShownFrame()->ViewOf(&node)))
            for (ShownData& data : pane->ShownDataSets()) shown.push_back(std::move(data));
    });
    return shown;
}
