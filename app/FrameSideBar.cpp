// The side bar's lists and the keyboard wizard's window; the codes they
// choose go through the code router.
#include "app/FrameSideBar.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>

#include "app/CodeRouter.h"
#include "app/PageBook.h"
#include "chart/ChartMessages.h"
#include "chart/DrawGraphView.h"
#include "common/FieldText.h"
#include "common/LogWriters.h"
#include "indicators/IndicatorCatalogue.h"
#include "lists/MyStockView.h"
#include "market/AllCodeInfo.h"
#include "market/CodeText.h"
#include "market/DrawViewInfo.h"
#include "market/GB_ControlData.h"
#include "chart/PaneView.h"
#include "pages/ChildFrame.h"
#include "pages/Tree.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Messaging.h"

using namespace platform::ui;

namespace {

// The side bar lists the indicators before the tick ones.
constexpr int kWizardIndicatorCount = INDICATOR_TIK;

}  // namespace

bool CFrameSideBar::CreateBar(Window& frame) {
    if (!m_wndSideBar.CreateBar(frame, m_wndFrameEdit, m_wndFrameList)) return false;
    m_wndFrameEdit.SetDropList(&m_wndFrameList);
    m_wndFrameList.SetEntryBox(&m_wndFrameEdit);
    // The callbacks capture this object, which works because it also holds the entry box as a
    // member and cannot be copied.
    m_wndFrameEdit.SetLinks({[this] { return m_Pages.AutoCycle() != 0; }, [this] { return IsShown(); },
                             [this] { HideSideBar(); }, [this](const std::string& code) { m_Codes.AddStock(code); }});
    // Needs the bar's controls, so it comes after CreateBar has succeeded.
    FillList();
    // Shown while it is made; the toggle posted at creation hides it.
    m_wndSideBar.SetShown(true);
    return true;
}

bool CFrameSideBar::CreateKeyboardWizard(Window& frame) {
    m_pKeyBoardDlg = std::make_unique<CKeyBoardDlg>();
    m_pKeyBoardDlg->SetOwner(&frame);
    if (!m_pKeyBoardDlg->CreateModeless()) return false;
    m_pKeyBoardDlg->Show(ShowCommand::Hide);
    // Measured once here; ShowKeyboardWizard places the wizard with this size each time it opens.
    const Rect client = m_pKeyBoardDlg->ClientRect();
    m_sizeKeyBoardDlg = Size{client.Width(), client.Height()};
    m_pKeyBoardDlg->SetTarget(frame.Handle());
    m_pKeyBoardDlg->SetSectionSource([this] { return m_Pages.Section(); });
    m_pKeyBoardDlg->SetCyclingTest([this] { return m_Pages.AutoCycle() != 0; });
    return true;
}

void CFrameSideBar::DestroyKeyboardWizard() {
    // The object stays after its window is gone, so the Exists test, not the pointer, keeps a
    // second call from destroying the window again.
    if (m_pKeyBoardDlg && m_pKeyBoardDlg->Exists()) m_pKeyBoardDlg->Destroy();
}

// True means that the id belongs to one of the bar's controls, not that anything was done: a
// notification code without a handler is claimed as well.
bool CFrameSideBar::RunNotice(uint32_t id, uint32_t notifyCode) {
    switch (id) {
    case CSideBar::IDC_EXCHANGE_LIST:
        if (notifyCode == LBN_SELCHANGE) OnSelchangeList1();
        if (notifyCode == LBN_DBLCLK) OnDblclkList1();
        return true;
    case CSideBar::IDC_CODE_LIST:
        if (notifyCode == LBN_SELCHANGE) OnSelchangeList2();
        return true;
    case CSideBar::IDC_INDICATOR_COMBO:
        if (notifyCode == CBN_SELCHANGE) OnSelchangeParam();
        return true;
    default: return false;
    }
}

void CFrameSideBar::RegisterCommands(platform::ui::CommandTable& table) {
    // NOTE: the lists' notices carry the controls' ids, which no menu sends.
    table.Add({{}, [this](uint32_t id, uint32_t notifyCode) { return RunNotice(id, notifyCode); },
               [this](CommandState& state) { return UpdateCommand(state); }, "side bar"});
}

bool CFrameSideBar::UpdateCommand(CommandState& state) const {
    if (state.id != ID_VIEW_SIDEBAR) return false;
    // While the pages cycle, the command is disabled and also unchecked, even if the bar is still
    // shown.
    state.Enable(m_Pages.AutoCycle() == 0);
    state.SetCheck(m_Pages.AutoCycle() == 0 && IsShown());
    return true;
}

// Rebuilds the indicator box, the exchange list and the instrument list from the store. Each is
// emptied first, so it can run again without doubling rows. The instruments listed at the end are
// those of the first exchange.
void CFrameSideBar::FillList() {
    try {
        m_wndFrameEdit.ClearRows();
        m_wndFrameEdit.m_ExchangeIds.clear();
        ComboBox& indicators = m_wndSideBar.IndicatorCombo();
        indicators.ResetContent();
        // The names go in by rising id from 0, so a position in the box is the indicator's id;
        // OnSelchangeParam relies on this.
        for (int id = 0; id < kWizardIndicatorCount; ++id) indicators.AddString(IndicatorName(id));
        ListBox& exchanges = m_wndSideBar.ExchangeList();
        exchanges.ResetContent();
        m_wndFrameList.ResetContent();
        CManageHistoryData& store = TheStore();
        {
            // The block ends the read lock before the instruments are looked up below.
            const auto lock = store.ReadLockCodeTables();
            for (const auto& exchange : store.ExchangesLocked()) {
                // A null entry is left out of both the list and m_ExchangeIds, so position n means
                // the same exchange in each, as OnSelchangeList2 needs.
                if (!exchange) continue;
                exchanges.AddString(std::string(FixedFieldText(exchange->name)));
                m_wndFrameEdit.m_ExchangeIds.push_back(exchange->id);
            }
        }
        if (m_wndFrameEdit.m_ExchangeIds.empty()) return;
        // Redrawing is held back so that the list is painted once and not for each added name.
        m_wndFrameList.SetRedraw(false);
        ListExchangeInstruments(static_cast<uint8_t>(m_wndFrameEdit.m_ExchangeIds.front()));
        m_wndFrameList.SetRedraw(true);
        m_nSelectedExchange = 0;
    } catch (const std::exception& error) {
        // NOTE: the fill simply stops.
        WriteDroppedError("CFrameSideBar::FillList", error);
    }
}

// Appends one row per known instrument to the four row vectors and to the drop list together, so
// the same index names the same instrument in all of them. It clears nothing: the callers empty
// the rows and the list first. An unknown exchange adds nothing.
void CFrameSideBar::ListExchangeInstruments(uint8_t exchangeId) {
    const tagEXCHANGE_SORT_INFO* exchange = FindExchangeById(exchangeId);
    if (!exchange) return;
    int position = 0;
    for (const auto& entry : exchange->sortedCodes) {
        const tagALL_CODE_INFO* info = FindCodeInfo(FixedFieldText(entry->code, kCodeLength));
        if (!info) continue;
        const std::string shortName(FixedFieldText(info->m_szShortName));
        m_wndFrameEdit.m_RowNames.push_back(shortName);
        // Counts the rows added, not the codes read: if the second of three codes is unknown, the
        // other two get positions 0 and 1.
        m_wndFrameEdit.m_RowIndexes.push_back(position++);
        m_wndFrameEdit.m_RowCodes.push_back(std::string(FixedFieldText(info->m_szCode, kCodeLength)));
        m_wndFrameEdit.m_RowExchanges.push_back(exchangeId);
        m_wndFrameList.AddString(shortName);
    }
}

void CFrameSideBar::OnSelchangeList1() {
    try {
        m_wndFrameEdit.ClearRows();
        const int selected = m_wndSideBar.ExchangeList().GetCurSel();
        if (selected < 0) return;
        const tagEXCHANGE_UNSORT_INFO* exchange = TheStore().GetExchangeAt(selected);
        if (!exchange) return;
        m_wndFrameList.SetRedraw(false);
        m_wndFrameList.ResetContent();
        ListExchangeInstruments(exchange->id);
        m_wndFrameList.SetRedraw(true);
        m_nSelectedExchange = selected;
    } catch (const std::exception& error) {
        WriteDroppedError("CFrameSideBar::OnSelchangeList1", error);
    }
}

void CFrameSideBar::OnDblclkList1() {
    try {
        const int selected = m_wndSideBar.ExchangeList().GetCurSel();
        if (selected < 0 || !m_Pages.CurrentPageRecord()) return;
        const tagEXCHANGE_UNSORT_INFO* exchange = TheStore().GetExchangeAt(selected);
        if (!exchange) return;
        // The history entry is pushed before the view is examined, so it is made even when the
        // active view takes no list codes.
        m_Pages.PushPageHistory(0);
        Window* view = m_Pages.ActiveView();
        if (const PaneView* pane = PaneViewOf(view); pane && pane->TakesListCodes()) {
            // The message is posted and handled after this method has returned, so the block is on
            // the heap and its ownership moves into the payload. It holds the exchange id and a
            // closing zero: id 3 gives the bytes 3, 0.
            auto block = std::make_unique<char[]>(2);
            block[0] = static_cast<char>(exchange->id);
            block[1] = 0;
            view->PostMessage(WM_CHANGE_CODE, CMyStockView::kChangeByExchange, 0, Payload(std::move(block)));
        }
        m_wndFrameList.SetRedraw(true);
        m_nSelectedExchange = selected;
    } catch (const std::exception& error) {
        WriteDroppedError("CFrameSideBar::OnDblclkList1", error);
    }
}

// Selects in the exchange list the exchange that the chosen instrument belongs to. The row gives
// an exchange id and the id's place in m_ExchangeIds is the list position: with ids 1, 2, 8, a row
// of exchange 8 selects position 2. An id that is not found leaves the selection as it is.
void CFrameSideBar::OnSelchangeList2() {
    const int row = m_wndFrameList.GetCurSel();
    if (row < 0 || row >= static_cast<int>(m_wndFrameEdit.m_RowExchanges.size())) return;
    const std::vector<int>& ids = m_wndFrameEdit.m_ExchangeIds;
    const auto found = std::find(ids.begin(), ids.end(), m_wndFrameEdit.m_RowExchanges[static_cast<size_t>(row)]);
    if (found != ids.end()) m_wndSideBar.ExchangeList().SetCurSel(static_cast<int>(found - ids.begin()));
}

void CFrameSideBar::OnSelchangeParam() {
    try {
        const int selected = m_wndSideBar.IndicatorCombo().GetCurSel();
        if (selected < 0 || selected >= kWizardIndicatorCount) return;
        // Remembered before the view is looked at, so Indicator() reports the choice even when no
        // chart is shown.
        m_strIndicator = IndicatorName(selected);
        CChildFrame* shown = m_Pages.ShownFrame();
        Window* view = shown && shown->Exists() ? shown->ActiveView() : nullptr;
        // The cast gives null for a missing view as well as for one that is not a chart, so
        // neither is sent the message.
        if (dynamic_cast<CDrawGraphView*>(view)) view->PostMessage(WM_SELECT_INDEX, 0, selected);
    } catch (const std::exception& error) {
        WriteDroppedError("CFrameSideBar::OnSelchangeParam", error);
    }
}

void CFrameSideBar::ShowKeyboardWizard() {
    // A wizard already visible is left where it is and not moved back to the corner.
    if (!m_pKeyBoardDlg || m_pKeyBoardDlg->IsVisible()) return;
    const Rect client = m_Host.ScreenClientRect();
    // Leaves 2 pixels to the right and below: a client area ending at 1000, 700 and a wizard of
    // 200 by 150 give the corner 798, 548.
    const Point corner{client.right - m_sizeKeyBoardDlg.width - 2, client.bottom - m_sizeKeyBoardDlg.height - 2};
    m_pKeyBoardDlg->Move(Rect::FromSize(corner.x, corner.y, m_sizeKeyBoardDlg.width, m_sizeKeyBoardDlg.height));
    m_pKeyBoardDlg->Show(ShowCommand::Show);
}

void CFrameSideBar::TypeToKeyboardWizard(char character) {
    // Before the wizard is made the character is dropped.
    if (m_pKeyBoardDlg) m_pKeyBoardDlg->TypeCharacter(character);
}

void CFrameSideBar::OnViewSidebar() {
    // The shown state changes before the bars are placed again, because LayOut reads it to decide
    // whether the bar takes any room.
    m_wndSideBar.SetShown(!IsShown());
    m_Host.LayOutBars();
}

void CFrameSideBar::HideSideBar() {
    m_wndSideBar.SetShown(false);
    m_Host.LayOutBars();
}

int CFrameSideBar::LayOut(int top, int bottom, int right) {
    // A bar that is missing or hidden takes no width, so the right edge comes back unchanged.
    if (!m_wndSideBar.Exists() || !m_wndSideBar.IsShown()) return right;
    // In a frame narrower than the bar, left stops at 0: the bar then gets the whole width and 0
    // is returned, never a negative edge.
    const int left = std::max(0, right - CSideBar::kBarWidth);
    m_wndSideBar.Move(Rect{left, top, right, bottom});
    return left;
}
