/*
 * Shows one instrument as a quote board above a tick list, both bound to the code held in a tree
 * node. A change message and a step through the node's code list both end in OnChangeCode, which
 * looks the code up, moves the tick wait, rewrites the node and binds the panes again through
 * SetTreeNode. Commands and keys caught by a child pane climb through the free Forward functions
 * to the page, where one table maps ids to screen switches. The node is not owned and may be null,
 * so the methods test it before use.
 */
#include "pages/XGView.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "chart/ChartInput.h"
#include "chart/ChartMessages.h"
#include "pages/PageViewType.h"
#include "chart/ViewServices.h"
#include "common/FieldText.h"
#include "market/AllCodeInfo.h"
#include "market/GB_ControlData.h"
#include "market/Stock.h"
#include "lists/CustomCodes.h"
#include "pages/ChildFrame.h"
#include "pages/DrawGraphDoc.h"
#include "pages/NewForm.h"
#include "pages/PageMenus.h"
#include "pages/ScreenSwitch.h"
#include "pages/TikListView.h"
#include "pages/Tree.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/Splitter.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {


}  // namespace

// Integer division rounds both shares down, so their sum can fall one pixel short: 500 gives 200
// and 300, and 501 gives the same. The floor of 1 keeps a tiny splitter from getting an empty row.
CXGView::RowHeights CXGView::RowsOf(int splitterHeight) {
    return {std::max(1, 2 * splitterHeight / 5), std::max(1, 3 * splitterHeight / 5)};
}

CXGView::CXGView() = default;

CXGView::~CXGView() = default;

bool CXGView::Create(Window* parent, const Rect& rect, CDrawGraphDoc* document) {
    if (!Window::Create(parent, rect, WS_CHILD | WS_VISIBLE)) return false;
    const bool made = m_panes.Create(*this, rect, document);
    Layout(rect.Width(), rect.Height());
    return made;
}

void CXGView::OnDestroy() {
    m_panes.Forget();
    Window::OnDestroy();
}

bool CXGView::BindPane(const PaneBinding& pane) {
    SetTreeNode(&pane.NodeAs<CTree>());
    return true;
}

// Binds both panes to the node and rebuilds m_codes as one entry made from a copy of the node's
// code. That copy does not follow m_szCode, so this must run again after each accepted code
// change. A null node clears the pointer and leaves the panes and codes as they were.
void CXGView::SetTreeNode(CTree* node) {
    m_pNode = node;
    if (!node) return;
    m_panes.Bind(node);
    m_codes.RemoveAll();
    const std::string code(FixedFieldText(node->m_szCode, 6));
    m_codes.AddCode(VIEW_CODE{code, {DATATYPE_SNAPSHOT, DATATYPE_TICK}, this, Handle().id});
    const Rect client = ClientRect();
    Layout(client.Width(), client.Height());
}

std::vector<ShownData> CXGView::ShownDataSets() const {
    if (!m_pNode) return {};
    return {{Handle(), std::string(m_pNode->m_szCode, strnlen(m_pNode->m_szCode, 6)), DATATYPE_TICK}};
}

void CXGView::EnlistForTicks() {
    if (!m_pNode) return;
    m_pNode->m_pDownLoadView = this;
    if (TheChartServices().queuePaneDownload)
        TheChartServices().queuePaneDownload(std::string(FixedFieldText(m_pNode->m_szCode, 6)), DATATYPE_TICK, this);
}

// Removes the wait by the code the node holds now, so it must run before m_szCode is overwritten;
// later it would name the new code and the old wait would stay.
void CXGView::WithdrawFromTicks() {
    if (m_pNode && TheChartServices().removePaneWaiter)
        TheChartServices().removePaneWaiter(std::string(FixedFieldText(m_pNode->m_szCode, 6)), DATATYPE_TICK, this);
}

void CXGView::OnSize(uint32_t type, int width, int height) {
    Window::OnSize(type, width, height);
    Layout(width, height);
}

void CXGView::Layout(int width, int height) {
    const int splitterHeight = height + 4;
    // Move is tested first, so the splitter pointer is not touched when it reports false. A client
    // height of 496 passes as 500 and gives rows of 200 and 300.
    if (!m_panes.Move(width, height) || splitterHeight < 3) return;
    const RowHeights rows = RowsOf(splitterHeight);
    m_panes.splitter->SetPaneSizes({rows.board, rows.list});
}

bool CXGView::OnEraseBackground(DeviceContext&) { return true; }

// Returns wParam for a null code and for an accepted change, and 0 without a node or a known
// instrument. The text is copied before the node is touched, so the caller may pass the node's own
// code. Giving the code already shown still renews the wait and the bind, but collects nothing.
LResult CXGView::OnChangeCode(WParam wParam, const char* code) {
    if (!code) return wParam;
    if (!m_pNode) return 0;
    const std::string text = std::string(FixedFieldText(code, 6));
    tagALL_CODE_INFO* info = FindCodeInfo(text);
    if (!info || !info->m_pStock) return 0;
    const STOCK_CELLS cells = info->m_pStock->CopyCells();
    const std::string shown(FixedFieldText(m_pNode->m_szCode, 6));
    const bool changed = text != shown;
    // NOTE: the old code's wait ends only once the new code is known, so a
    // refused change keeps the pane waiting for what it still shows.
    WithdrawFromTicks();
    // The whole field is cleared so that a shorter code leaves no tail of a longer one: "AU" after
    // a six-character code must not keep its last four. The new text is the instrument's own cell
    // 1, not the argument.
    std::memset(m_pNode->m_szCode, 0, sizeof m_pNode->m_szCode);
    std::memcpy(m_pNode->m_szCode, cells.texts[1], strnlen(cells.texts[1], 6));
    m_pNode->m_nDecimal = cells.decimals;
    // Both this call and SetTreeNode read m_szCode, so the node must hold the new code before
    // either runs.
    EnlistForTicks();
    SetTreeNode(m_pNode);
    if (changed && wParam != kChangeCodeBorrowed) {
        const ChartServices& services = TheChartServices();
        const CChartNode* root = m_pNode->Root();
        // With a zoomed root just this node's codes are collected, otherwise the whole page's,
        // starting from the root. Either hook may be unset, and then nothing is collected.
        if (root->m_nZoom != 0) {
            if (services.collectViewCodes) services.collectViewCodes(*m_pNode);
        } else if (services.collectPageCodes) {
            services.collectPageCodes(*root);
        }
    }
    return wParam;
}

int CXGView::StepCode(int step) {
    if (!m_pNode) return 1;
    const std::string next =
        SteppedListCode(m_pNode->m_CodeList, std::string(FixedFieldText(m_pNode->m_szCode, 6)), step);
    if (next.empty()) return 1;
    // strncpy adds no terminator when it copies six characters; the seventh zeroed byte supplies
    // it.
    char block[7] = {};
    std::strncpy(block, next.c_str(), 6);
    OnChangeCode(0, block);
    return 1;
}

void CXGView::ActivatePaneAt() {
    // NOTE: the pane under the press is this page's own node: every pane of
    // a page is a window of its own, so no rectangle search is needed, and
    // the first pane of a split becomes active as well as the second.
    if (!m_pNode) return;
    CTree& root = PageRoot(*m_pNode);
    if (root.m_nZoom != 0) return;
    m_pNode->MakeActivePane();
    if (CChildFrame* frame = CChildFrame::Holding(*this)) frame->Invalidate(true);
}

int CXGView::PrevCode() { return StepCode(-1); }

int CXGView::NextCode() { return StepCode(1); }

void CXGView::OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) {
    if (AutoCycling()) return;
    if (!m_pNode) return;
    // NOTE: a node whose code the store does not know drops every key.
    tagALL_CODE_INFO* info = FindCodeInfo(std::string(FixedFieldText(m_pNode->m_szCode, 6)));
    if (!info) return;
    if (key == VK_RETURN) return;
    // NOTE: Escape is set 2.0's whatever set the user chose.
    if (key == VK_ESCAPE) {
        // Escape can rebuild the page and destroy this view, so no member may be used after the
        // call.
        RunShortcutAction(2, ShortcutAction::Escape, *this);
        return;
    }
    if (key == VK_PRIOR || key == VK_NEXT) {
        // Cleared on the record of the code being left; a lookup after the step would find the new
        // code's record instead.
        info->m_nTickRingOn = 0;
        const int set = ShortcutSet();
        RunShortcutAction(set, key == VK_PRIOR ? ShortcutAction::PageUp : ShortcutAction::PageDown, *this);
        return;
    }
    Window::OnKeyDown(key, repeatCount, flags);
}

namespace {

struct ScreenCommand {
    uint32_t id;
    bool (CXGView::*run)();
};
// IsScreenCommand, AddScreenCommandSpans and OnCommand all read this table, so a new row is
// recognised, listed and run without further edits. Ids must be unique, because OnCommand stops at
// the first match.
constexpr ScreenCommand kScreenCommands[] = {
    {32888, &CXGView::SwitchToRealTimeView}, {33663, &CXGView::SwitchToTikView},
    {33670, &CXGView::SwitchToTimeView},     {32964, &CXGView::SwitchToTodayView},
    {32941, &CXGView::SwitchToHistoryView},  {32867, &CXGView::RestorePage},
    {ID_BACK_TO_LIST, &CXGView::ReturnToQuoteList},
};

}  // namespace

bool IsScreenCommand(uint32_t id) {
    return std::any_of(std::begin(kScreenCommands), std::end(kScreenCommands),
                       [id](const ScreenCommand& command) { return command.id == id; });
}

void AddScreenCommandSpans(platform::ui::CommandSpans& spans) {
    platform::ui::AddCommandRows(spans, kScreenCommands, [](const ScreenCommand& row) { return row.id; });
}

// Climbs two parents, from pane to splitter to page. A missing splitter or another kind of window
// makes the cast null and the answer false, so the caller can try another way.
bool ForwardScreenCommand(Window& pane, uint32_t id) {
    if (!IsScreenCommand(id)) return false;
    Window* splitter = pane.Parent();
    auto* page = dynamic_cast<CXGView*>(splitter ? splitter->Parent() : nullptr);
    return page && page->RouteCommand(id, 0);
}

namespace {

CXGView* TradeDetailPageOf(Window& pane) {
    Window* splitter = pane.Parent();
    return dynamic_cast<CXGView*>(splitter ? splitter->Parent() : nullptr);
}

}  // namespace

bool ActivateTradeDetailPane(Window& pane) {
    CXGView* page = TradeDetailPageOf(pane);
    if (!page) return false;
    page->ActivatePaneAt();
    return true;
}

bool OfferTradeDetailMenu(Window& pane, Point point) {
    CXGView* page = TradeDetailPageOf(pane);
    if (!page || !page->Node()) return false;
    // A zoomed page shows this pane alone, the active one: its menu shows too.
    CChildFrame::OfferPaneMenu(pane, *page->Node(), PageRoot(*page->Node()), point);
    return true;
}

bool ForwardBackToList(Window& pane, uint32_t id) {
    if (id != ID_BACK_TO_LIST) return false;
    if (ForwardScreenCommand(pane, id)) return true;
    // The tick page's panel: its container stands four windows up.
    Window* container = &pane;
    for (int level = 0; level < 4 && container; ++level) container = container->Parent();
    if (!container) return false;
    // Posted, not sent, so the pane's own handler can finish before Escape acts on the windows
    // around it.
    container->PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    return true;
}

bool ForwardPageKey(Window& pane, uint32_t key) {
    Window* splitter = pane.Parent();
    auto* page = dynamic_cast<CXGView*>(splitter ? splitter->Parent() : nullptr);
    if (!page) return false;
    // Sent, so the page has handled the key on return; true says a page was found, not that the
    // key had an effect.
    page->SendMessage(WM_KEYDOWN, key, 0);
    return true;
}

bool CXGView::SwitchToRealTimeView() { return m_pNode && SwitchScreen(*m_pNode, PageViewType::RealTime, PageViewType::QuoteBoard); }
bool CXGView::SwitchToTikView() { return m_pNode && SwitchScreen(*m_pNode, PageViewType::Tick, PageViewType::QuoteBoard); }
bool CXGView::SwitchToTimeView() { return m_pNode && SwitchScreen(*m_pNode, PageViewType::TimeSharing, PageViewType::QuoteBoard); }
bool CXGView::SwitchToTodayView() { return m_pNode && SwitchScreen(*m_pNode, PageViewType::Intraday, PageViewType::QuoteBoard); }
bool CXGView::SwitchToHistoryView() { return m_pNode && SwitchScreen(*m_pNode, PageViewType::HistoryChart, PageViewType::QuoteBoard); }
// The leading :: is needed: a plain RestorePage would find this member instead of the free
// function.
bool CXGView::RestorePage() { return m_pNode && ::RestorePage(*m_pNode); }
bool CXGView::ReturnToQuoteList() { return m_pNode && SwitchScreen(*m_pNode, PageViewType::QuoteList, PageViewType::QuoteBoard); }

namespace {

// The display modes and the column titles are the tick list's.
bool IsTickListCommand(uint32_t id) { return CTikListView::IsListCommand(id); }

// The quote menu's chart styles open the quote-trend screen, as they do
// from a quote list; the style itself is not applied.
bool IsChartStyleCommand(uint32_t id) { return id >= page_cmd::kFirstChartStyle && id <= page_cmd::kLastChartStyle; }

// NOTE: the quote menu's code-list items edit a list's rows; the page has
// none, so they are shown grey.
bool IsCodeListCommand(uint32_t id) { return id == page_cmd::kAddCode || id == page_cmd::kRemoveCode; }

}  // namespace

// Chart styles and kAddToCustom are in no table, so a change to them in OnCommand must be repeated
// here. The add-code and remove-code ids are left out, as OnCommand merely swallows them.
platform::ui::CommandSpans CXGView::HandledCommands() {
    platform::ui::CommandSpans spans;
    AddScreenCommandSpans(spans);
    CTikListView::AddListCommandSpans(spans);
    for (uint32_t id = page_cmd::kFirstChartStyle; id <= page_cmd::kLastChartStyle; ++id) platform::ui::AddCommand(spans, id);
    platform::ui::AddCommand(spans, page_cmd::kAddToCustom);
    return spans;
}

bool CXGView::IsOwnPage() const { return m_pNode && m_pNode->m_nPageViewType == PageViewType::QuoteBoard; }

void CXGView::OnAddToCustom() {
    if (!m_pNode) return;
    std::string entry(FixedFieldText(m_pNode->m_szCode, 6));
    if (entry.empty() || !FindCodeInfo(entry)) return;
    // List entries are six characters and a comma, so "AU" is stored as "AU    ,".
    entry.resize(6, ' ');
    AddToSelfSelectList(entry + ",");
}

bool CXGView::OnCommand(uint32_t id, uint32_t notifyCode) {
    for (const ScreenCommand& command : kScreenCommands) {
        if (command.id != id) continue;
        // Only a page of its own node's type switches.
        if (IsOwnPage()) (this->*command.run)();
        // The command counts as handled even when IsOwnPage stopped the switch, so it does not go
        // on to the base class. After a switch this view may be gone, hence the return without
        // touching a member.
        return true;
    }
    if (IsChartStyleCommand(id)) {
        if (IsOwnPage()) SwitchToRealTimeView();
        return true;
    }
    if (id == page_cmd::kAddToCustom) {
        OnAddToCustom();
        return true;
    }
    if (IsCodeListCommand(id)) return true;
    if (IsTickListCommand(id) && m_panes.list) return m_panes.list->RouteCommand(id, notifyCode);
    return Window::OnCommand(id, notifyCode);
}

bool CXGView::OnUpdateCommand(CommandState& state) {
    if (IsCodeListCommand(state.id)) {
        state.Enable(false);
        return true;
    }
    if (IsChartStyleCommand(state.id) || state.id == page_cmd::kAddToCustom) {
        state.Enable(IsOwnPage());
        return true;
    }
    if (IsTickListCommand(state.id) && m_panes.list) return m_panes.list->RouteCommandUpdate(state);
    return Window::OnUpdateCommand(state);
}

bool CXGView::PreTranslateMessage(const Message& message) {
    // Key-down messages pass, so OnKeyDown still sees Enter and Escape; what is dropped below is
    // the character message that follows them.
    if (message.number != WM_CHAR) return Window::PreTranslateMessage(message);
    // Typing on the page opens the keyboard wizard with the character; Enter,
    // Esc and the four kept characters stop here.
    constexpr std::string_view kKept = "+-,.";
    const uint32_t character = static_cast<uint32_t>(message.wParam);
    if (character == VK_RETURN || character == VK_ESCAPE || kKept.find(static_cast<char>(character)) != kKept.npos)
        return true;
    const ChartServices& services = TheChartServices();
    if (StartsKeyboardWizard(character, kKept) && services.openKeyboardWizard) {
        services.openKeyboardWizard(static_cast<char>(character));
        return true;
    }
    return Window::PreTranslateMessage(message);
}

LResult CXGView::OnMessage(uint32_t number, WParam wParam, LParam lParam) {
    if (number != WM_CHANGE_CODE) return Window::OnMessage(number, wParam, lParam);
    return OnChangeCode(wParam, ChangeCodeText(CurrentMessage(), wParam, lParam));
}

// NOTE: a container hears nothing itself: its board and list are views of their own.
bool CXGView::HearsQuote(int32_t) const { return false; }

// Its codes are its page's while its node is of its own type.
CViewOfCode* CXGView::ShownCodes() { return m_pNode && m_pNode->m_nPageViewType == PageViewType::QuoteBoard ? &m_codes : nullptr; }
