/*
 * Creates the panel's window and controls, ties it to an instrument and routes its commands and
 * messages. CreatePanel registers the window with the document, and BindPane then looks up the
 * instrument, resets the quote and tick state and fills the panel. Sizes arrive through OnSize,
 * whose stored width and height the later layout calls reuse. A code change is not applied in
 * place: it is posted to the host window, which is expected to call BindPane again.
 */
#include "webpanels/NewRightView.h"

#include <cstring>

#include "chart/ChartMessages.h"
#include "chart/DrawGraphView.h"
#include "common/TextTrim.h"
#include "common/controls/BitmapButton.h"
#include "common/controls/SkinButtons.h"
#include "market/AllCodeInfo.h"
#include "market/DrawViewInfo.h"
#include "market/GB_ControlData.h"
#include "pages/DrawGraphDoc.h"
#include "pages/TikListCtrl.h"
#include "pages/Tree.h"
#include "platform/ui/Payload.h"
#include "webpanels/CommunityService.h"
#include "webpanels/CommunityServices.h"

using namespace platform::ui;

namespace {

// The six bitmap buttons: their pictures normal and selected (the pressed
// one), and where they stand (the tab buttons are placed with the panel's size).
struct PanelButton {
    SkinButtonSpec skin;
    Rect place;
};
constexpr PanelButton kQuoteTabButton{{CNewRightView::kQuoteTabCommand, 1227, 1230}, {}};
constexpr PanelButton kTradeTabButton{{CNewRightView::kTradeTabCommand, 1228, 1229}, {}};
constexpr PanelButton kCloseTypeButton{{CNewRightView::kCloseTypeCommand, 1235, 1236}, {100, 53, 142, 77}};
constexpr PanelButton kOpenTypeButton{{CNewRightView::kOpenTypeCommand, 1233, 1234}, {142, 53, 184, 77}};
constexpr PanelButton kPendingTypeButton{{CNewRightView::kPendingTypeCommand, 1237, 1238}, {184, 53, 226, 77}};
// Both states use picture 1239, so choosing this button does not change its look.
constexpr PanelButton kUserButton{{CNewRightView::kUserFilterCommand, 1239, 1239}, {230, 53, 272, 77}};

// Returns null when the window cannot be created, in which case the unique_ptr frees the object.
// On success the pointer is released, because the button is then deleted with its window.
CBitmapButton* MakeButton(Window& parent, const PanelButton& spec, bool selected) {
    auto button = std::make_unique<CBitmapButton>();
    button->SetLifetime(Window::Lifetime::DeletedWithWindow);
    // Without WS_VISIBLE the button starts hidden; PlaceTabBar later shows the two tab buttons.
    if (!button->Create(&parent, spec.place, WS_CHILD | WS_TABSTOP, spec.skin.id)) return nullptr;
    ShowSkinButtonChosen(*button, spec.skin, selected);
    return button.release();
}

const SkinButtonSpec& SkinOfCommand(uint32_t command) {
    for (const PanelButton* spec : {&kQuoteTabButton, &kTradeTabButton, &kCloseTypeButton, &kOpenTypeButton,
                                    &kPendingTypeButton})
        if (spec->skin.id == command) return spec->skin;
    // Any id not listed above gets the user button's pictures, so a new button must be added to
    // the list.
    return kUserButton.skin;
}

}  // namespace

CNewRightView::CNewRightView() : m_pTickData(std::make_unique<CDrawViewInfo>()) {}

CNewRightView::~CNewRightView() = default;

bool CNewRightView::CreatePanel(Window* parent, const Rect& rect, CDrawGraphDoc* document) {
    if (!Window::Create(parent, rect, WS_CHILD | WS_VISIBLE)) return false;
    // Stored only once the window exists, so after a failed creation OnDestroy finds no document
    // to leave.
    m_pDocument = document;
    // The document's quote updates reach the panel as one of its views.
    if (document) document->AddView(*this);
    return true;
}

int CNewRightView::OnCreate() {
    if (Window::OnCreate() != 0) return -1;
    auto list = std::make_unique<CTikListCtrl>();
    list->SetLifetime(Window::Lifetime::DeletedWithWindow);
    // Until release below, the unique_ptr owns the list and frees it if creation fails; afterwards
    // its window does.
    if (!list->Create(this, Rect{0, 0, 400, 400}, WS_CHILD | WS_VISIBLE | WS_BORDER, kTickListId)) return -1;
    m_pTickList = list.release();
    m_Buttons.quoteTab = MakeButton(*this, kQuoteTabButton, true);
    m_Buttons.tradeTab = MakeButton(*this, kTradeTabButton, false);
    m_Buttons.closeType = MakeButton(*this, kCloseTypeButton, true);
    m_Buttons.openType = MakeButton(*this, kOpenTypeButton, false);
    m_Buttons.pendingType = MakeButton(*this, kPendingTypeButton, false);
    m_Buttons.user = MakeButton(*this, kUserButton, true);
    if (!CreateTradeControls()) return -1;
    LoadNameShorterForm();
    return 0;
}

void CNewRightView::OnDestroy() {
    // The panel leaves the document first, while its handle is still valid, so no further quote
    // update is sent to a window being torn down.
    if (m_pDocument) m_pDocument->RemoveView(Handle());
    // The service's workers end before the windows they redraw go.
    m_pService.reset();
    Window::OnDestroy();
}

// Binds the panel to a page node and may run again for a new code. It returns true even for an
// unknown instrument, which then simply shows no quote.
bool CNewRightView::BindPane(const PaneBinding& pane) {
    CTree* node = &pane.NodeAs<CTree>();
    ReadRightViewTypes();
    m_pNode = node;
    const CDrawViewInfo* info = node->DrawViewInfo();
    // The node's code may fill all six characters without a terminator, so the length is bounded.
    m_strCode = info ? info->m_strCode : std::string(node->m_szCode, strnlen(node->m_szCode, 6));
    // Taken before the stock's own code may replace m_strCode below. OnChangeCode compares
    // incoming codes with this one.
    m_szCode = m_strCode.substr(0, 6);
    tagALL_CODE_INFO* record = FindCodeInfo(m_strCode);
    CStock* stock = record ? record->m_pStock.get() : nullptr;
    if (stock) {
        m_strName = stock->GetFieldText(2).value_or("");
        m_strCode = stock->GetFieldText(1).value_or(m_strCode);
    }
    // Cleared before the early return, so an unknown code does not leave the former instrument's
    // quote marked as shown.
    m_bQuoteShown = false;
    if (!record) return true;
    m_strShortName.assign(record->m_szShortName, strnlen(record->m_szShortName, sizeof record->m_szShortName));
    // Without a detail record the type is passed as -1.
    m_nTickKind = RightViewKindOf(record->m_pDetail ? record->m_pDetail->commodityType : -1, m_strRightViewType);
    m_nDecimals = node->m_nDecimal;
    SetQuoteFields(m_nTickKind);
    if (record->m_nTickRingOn == 0) record->m_nTickRingOn = 1;
    // The cursor and the loaded flag go back to their starting values, so ticks of the former
    // instrument are not carried on.
    m_nTickCursor = -1;
    m_bTicksLoaded = false;
    SetTickTitles();
    // Called directly to fill the fields now instead of waiting for the document's next update.
    OnQuoteUpdate(m_strCode, 0);
    if (stock) {
        if (m_pTickList) m_pTickList->SetKind(m_nTickKind);
        LoadTickList();
    }
    PositionTickList(m_cx, m_cy);
    // In trade mode a new binding goes through OnTradeTab, whichever tab was chosen before.
    if (m_bTradeMode) OnTradeTab();
    return true;
}

void CNewRightView::OfferTradeMode() {
    // The callback may be unset, so it is tested before the call. Other page modes leave
    // m_bTradeMode as it is.
    if (CommunityServices::Get().pageMode && CommunityServices::Get().pageMode() == kLiveTradingMode) {
        m_bTradeMode = true;
        PlaceTabBar();
    }
}

void CNewRightView::ShowButtonSelected(CBitmapButton* button, bool selected) {
    if (!button) return;
    ShowSkinButtonChosen(*button, SkinOfCommand(button->ControlId()), selected);
    button->Invalidate(true);
}

void CNewRightView::OnQuoteTab() {
    // The list is shown even when the quote tab is already chosen; only the button change and
    // repaint are skipped then.
    if (m_pTickList) m_pTickList->Show(ShowCommand::Show);
    if (m_bQuoteTab) return;
    m_bQuoteTab = true;
    ShowButtonSelected(m_Buttons.quoteTab, true);
    ShowButtonSelected(m_Buttons.tradeTab, false);
    Invalidate(true);
    UpdateWindow();
}

void CNewRightView::PlaceTabBar() {
    // Does nothing until both the trade mode and a size are known. OfferTradeMode and OnSize each
    // call it, so either may come first.
    if (!m_bTradeMode || m_cx < 1 || m_cy < 1) return;
    const int top = m_cy - kTabBarHeight;
    // Each tab takes half the width, rounded down. In a panel 301 wide and 400 high they span 0 to
    // 150 and 150 to 300, from y 375 to 400, and one column stays free at the right.
    for (const auto& [button, left] : {std::pair{m_Buttons.quoteTab, 0}, std::pair{m_Buttons.tradeTab, m_cx / 2}}) {
        if (!button) continue;
        button->Move(Rect{left, top, left + m_cx / 2, m_cy});
        button->Show(ShowCommand::Show);
    }
}

void CNewRightView::OnSize(uint32_t type, int width, int height) {
    Window::OnSize(type, width, height);
    // An empty size is ignored, so m_cx and m_cy keep the last usable values for BindPane and
    // PlaceTabBar.
    if (width < 1 || height < 1) return;
    m_cx = width;
    m_cy = height;
    PositionTickList(width, height);
    PlaceTabBar();
}

bool CNewRightView::OnEraseBackground(DeviceContext& dc) {
    dc.FillSolidRect(ClientRect(), Colors().back);
    return true;
}

namespace {

struct PanelCommand {
    uint32_t id;
    void (*run)(CNewRightView& panel);
};
// Both HandledCommands and OnCommand read this table, so one entry here both announces a command
// and carries it out.
const PanelCommand kPanelCommands[] = {
    {CNewRightView::kQuoteTabCommand, [](CNewRightView& panel) { panel.OnQuoteTab(); }},
    {CNewRightView::kTradeTabCommand, [](CNewRightView& panel) { panel.OnTradeTab(); }},
    {CNewRightView::kCloseTypeCommand, [](CNewRightView& panel) { panel.OnTradeType('3'); }},
    {CNewRightView::kOpenTypeCommand, [](CNewRightView& panel) { panel.OnTradeType('1'); }},
    {CNewRightView::kPendingTypeCommand, [](CNewRightView& panel) { panel.OnTradeType('2'); }},
    {CNewRightView::kUserFilterCommand, [](CNewRightView& panel) { panel.OnUserFilter(); }},
};

}  // namespace

CommandSpans CNewRightView::HandledCommands() {
    CommandSpans spans;
    for (const PanelCommand& command : kPanelCommands) AddCommand(spans, command.id);
    return spans;
}

bool CNewRightView::OnCommand(uint32_t id, uint32_t notifyCode) {
    for (const PanelCommand& command : kPanelCommands)
        if (command.id == id) {
            command.run(*this);
            return true;
        }
    return Window::OnCommand(id, notifyCode);
}

LResult CNewRightView::OnMessage(uint32_t number, WParam wParam, LParam lParam) {
    if (number == WM_QUOTE_UPDATE) {
        // NOTE: the document lends the code for the call; nothing is freed here.
        std::string code = wParam ? reinterpret_cast<const char*>(wParam) : "";
        OnQuoteUpdate(code, lParam);
        return 0;
    }
    if (number == WM_CHANGE_CODE) return OnChangeCode(wParam, ChangeCodeText(CurrentMessage(), wParam, lParam));
    if (number == WM_ZBPT_USER_TRADES) {
        // The login code is taken from the message's payload if it has one; otherwise lParam
        // itself is read as the pointer.
        const Message* message = CurrentMessage();
        return OnUserTrades(message && message->payload ? message->payload.As<const char>()
                                                        : reinterpret_cast<const char*>(lParam));
    }
    if (number == WM_ZBPT_TRADES_READY) return OnTradesReady();
    return Window::OnMessage(number, wParam, lParam);
}

LResult CNewRightView::OnChangeCode(WParam kind, const char* code) {
    if (kind == kChangeCodeBorrowed) return 0;
    // Kind 1 goes on only for the code this panel shows; a null or different code ends here with
    // 1.
    if (kind == 1) {
        if (!code) return 1;
        // Only the first six characters count, with trailing blanks trimmed on both sides, so a
        // short code padded to six still matches.
        if (TrimRight(std::string_view(code, strnlen(code, 6))) != TrimRight(m_szCode)) return 1;
    }
    m_bQuoteShown = false;
    // The host view above the splitter answers by binding the panel again.
    Window* splitter = Parent();
    Window* host = splitter ? splitter->Parent() : nullptr;
    if (host && code) {
        // The posted message is handled after this call has returned, so it carries its own copy.
        // The array starts zero-filled and at most six characters are copied, which keeps the
        // seventh byte as terminator.
        auto block = std::make_unique<char[]>(7);
        std::strncpy(block.get(), code, 6);
        host->PostMessage(WM_CHANGE_CODE, kind, 0, Payload(std::move(block)));
    }
    return static_cast<LResult>(kind);
}
