#include "pages/BlankView.h"

#include <algorithm>

#include <cstring>
#include <memory>
#include <string>

#include "chart/ChartMessages.h"
#include "pages/PageViewType.h"
#include "chart/ViewServices.h"
#include "common/TextTrim.h"
#include "lists/AddStock.h"
#include "lists/MyStockView.h"
#include "market/GB_ControlData.h"
#include "pages/PaneCopy.h"
#include "pages/QuoteListColumns.h"
#include "pages/ChildFrame.h"
#include "pages/Tree.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

ColorRef InverseColor(ColorRef color) {
    return Rgb(255 - RedOf(color), 255 - GreenOf(color), 255 - BlueOf(color));
}

bool CBlankView::BindPane(const PaneBinding& pane) {
    m_pNode = &pane.NodeAs<CTree>();
    m_pRoot = &pane.RootAs<CTree>();
    return true;
}

void CBlankView::OnPaint(DeviceContext& dc) { OnDraw(dc); }

void CBlankView::OnDraw(DeviceContext& dc) {
    const ColorRef back = BackgroundColor();
    dc.SetTextColor(InverseColor(back));
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(20, 50, LoadResourceString(31489));
    DrawActiveFrame(dc);
}

void CBlankView::DrawActiveFrame(DeviceContext& dc) {
    const ColorRef back = BackgroundColor();
    const bool active = m_IsActive && m_IsActive(*this);
    dc.FrameRect(ClientRect(), Brush::Solid(active ? back : InverseColor(back)));
}

void CBlankView::ActivatePane() {
    // NOTE: the pane under the point is this view's own node: each pane is
    // its own window here, so the rectangle search finds nothing else.
    if (!m_pNode || !m_pRoot) return;
    if (CTree* active = SearchActive(m_pRoot)) active->m_bActive = 0;
    m_pNode->m_bActive = 1;
    if (Parent()) Parent()->Invalidate(false);
    Invalidate(false);
}

void CBlankView::OnLButtonDown(uint32_t flags, Point point) {
    if (m_IsCycling && m_IsCycling()) return;
    ActivatePane();
    Default();
}

void CBlankView::OnRButtonDown(uint32_t flags, Point point) {
    // The context menu stays while the pages cycle.
    ActivatePane();
    if (m_pNode && m_pRoot) CChildFrame::OfferPaneMenu(*this, *m_pNode, *m_pRoot, point);
}

void CBlankView::ToggleMenuBar() { ShowHiddenMenuBar(); }

void CBlankView::OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) {
    if (m_IsCycling && m_IsCycling()) return;
    const int set = ShortcutSet();
    if (key == VK_ESCAPE && set == 2) {
        RunShortcutAction(set, ShortcutAction::Escape, *this);
        return;
    }
    Window::OnKeyDown(key, repeatCount, flags);
}

bool CBlankView::PreTranslateMessage(const Message& message) {
    if (message.number == WM_KEYDOWN && m_IsCycling && m_IsCycling()) return false;
    const ChartServices& services = TheChartServices();
    if (message.number == WM_CHAR && StartsKeyboardWizard(static_cast<uint32_t>(message.wParam), "+,-.") &&
        services.openKeyboardWizard) {
        services.openKeyboardWizard(static_cast<char>(message.wParam));
        return true;
    }
    return Window::PreTranslateMessage(message);
}

// NOTE: the views built on this one (the calendar, the support and
// resistance panel) keep these commands and codes for their own panes.
bool CBlankView::IsBlankPane() const { return m_pNode && m_pNode->m_nPageViewType == PageViewType::Blank; }

namespace {

// Each makes a blank pane a quote list of the codes picked.
constexpr uint32_t kListCommands[] = {ID_QUOTE_LIST_SCREEN, CMyStockView::kAddRemoveCodes, ID_BACK_TO_LIST};

}  // namespace

platform::ui::CommandSpans CBlankView::HandledCommands() {
    platform::ui::CommandSpans spans;
    for (uint32_t id : kListCommands) platform::ui::AddCommand(spans, id);
    return spans;
}

bool CBlankView::OnCommand(uint32_t id, uint32_t notifyCode) {
    if (!IsBlankPane() || std::find(std::begin(kListCommands), std::end(kListCommands), id) == std::end(kListCommands))
        return Window::OnCommand(id, notifyCode);
    OnShenshi();
    return true;
}

LResult CBlankView::OnMessage(uint32_t number, WParam wParam, LParam lParam) {
    if (number == WM_CHANGE_CODE && IsBlankPane()) return OnAddTStock(wParam, lParam);
    return Window::OnMessage(number, wParam, lParam);
}

void CBlankView::OnShenshi() {
    CAddStock dialog(this);
    if (dialog.DoModal() != IDOK) return;
    ChartServices& services = TheChartServices();
    if (services.writePaceLog) services.writePaceLog("切换到CBlankView CMyStockView页面");
    if (services.pageHost) services.pageHost->PushPageHistory();
    BecomeQuoteList(dialog.m_listCode);
}

LResult CBlankView::OnAddTStock(WParam wParam, LParam lParam) {
    if (wParam == kChangeCodeBorrowed) return 0;
    // A posted code goes with its message; a sent one is copied for the new list.
    Payload payload = TakeMessagePayload();
    if (!payload) {
        const char* sent = reinterpret_cast<const char*>(lParam);
        if (!sent) return 0;
        const size_t length = strnlen(sent, 7);
        auto block = std::make_unique<char[]>(length + 1);
        std::memcpy(block.get(), sent, length);
        block[length] = '\0';
        payload = Payload(std::move(block));
    }
    // NOTE: a typed code is the new list's first row, as a code picked by
    // "新增商品" is: given to the list afterwards, a default page's rule that
    // its lists take no code would leave the pane an empty list.
    if (wParam == 0) {
        const char* typed = payload.As<const char>();
        const std::string code(TrimRight(std::string_view(typed, typed ? strnlen(typed, 7) : 0)));
        if (code.empty() || !FindCodeInfo(code)) return 0;
        if (!BecomeQuoteList({code})) return 0;
        if (PageHost* host = TheChartServices().pageHost) host->MarkPageModified();
        return 1;
    }
    // The list starts empty and takes the codes as any list does.
    Window* list = BecomeQuoteList({});
    if (!list) return 0;
    list->PostMessage(WM_CHANGE_CODE, wParam, 0, std::move(payload));
    return 1;
}

Window* CBlankView::BecomeQuoteList(std::vector<std::string> codes) {
    CTree* node = m_pNode;
    PageHost* host = TheChartServices().pageHost;
    if (!node || !host) return nullptr;
    const auto change = [node, &codes] {
        node->m_nPageViewType = PageViewType::QuoteList;
        node->m_CodeList = std::move(codes);
        node->m_TitleList.clear();
        GiveUsualColumns(*node);
    };
    if (!host->ReplacePane(*node, change)) return nullptr;
    return node->m_pView ? &node->m_pView->PaneWindow() : nullptr;
}

// NOTE: a blank pane, and every view built on it, hears no quote.
bool CBlankView::HearsQuote(int32_t) const { return false; }
