// The main window's right-click menus and the four row actions.
#include <cstring>

#include "plugin/model/Business.h"
#include "plugin/ui/UIWindowMain.h"
#include "plugin/ui/UIWindowMainNames.h"
#include "plugin/ui/UIWindowPopupOrderSetting.h"
#include "plugin/ui/UIWindowPopupPositionCloseSetting.h"

namespace plugin::ui {

using namespace names;

namespace {

// Pairing the menu with its list lets OnRowRightClick pick both by one page index, so the entries
// of kRowMenus must stay in page order.
struct RowMenu {
    const char* file;
    const char* list;
};
// By the shown page of the lists.
constexpr RowMenu kRowMenus[] = {
    {"MenuListPosition.xml", kPositions}, {"MenuListOrder.xml", kOrders}, {"MenuListTrade.xml", kTrades}};

// Both ends are bounded: at most size bytes are read, so the source needs no terminator, and at
// most N - 1 are written before the terminator. Ten characters copied into a field of 8 keep the
// first 7.
template <size_t N>
void CopyText(char (&field)[N], const char* text, size_t size) {
    const size_t length = strnlen(text, size);
    const size_t taken = length < N - 1 ? length : N - 1;
    std::memcpy(field, text, taken);
    field[taken] = '\0';
}

// The selected row's user data and tag, when there is a selected row.
std::optional<platform::skin::Item> SelectedRow(const Control* list) {
    // The item is returned by value, so the caller keeps its own ticket and symbol name while a
    // popup is open.
    if (list == nullptr || list->CurrentSelection() < 0) return std::nullopt;
    return list->ItemAt(list->CurrentSelection());
}

}  // namespace

void UIWindowMain::OnRowRightClick(int clickedRow) {
    const Control* lists = Ctl(kLists);
    const int page = lists ? lists->CurrentPage() : -1;
    // The page is the index into kRowMenus, so anything outside 0 to 2 has to stop here.
    if (page < 0 || page > 2) return;
    // The menu actions work on the selected row and are not told which one was clicked, so the
    // click has to select first. A click outside the rows, such as -1, selects row 0.
    if (Control* list = Ctl(kRowMenus[page].list)) list->SelectItem(clickedRow >= 0 && clickedRow < list->Count() ? clickedRow : 0);
    m_window.ShowMenu(kRowMenus[page].file, platform::skin::SkinWindow::CursorPosition());
}

// The return value is false once an item has been handled and true when it is none of these four.
// The action runs to its end first, including its modal popup.
bool UIWindowMain::OnMenuItem(const std::string& item) {
    using Action = void (UIWindowMain::*)();
    static const std::pair<const char*, Action> kActions[] = {{kMenuModifyPosition, &UIWindowMain::ModifyPosition},
                                                              {kMenuClosePosition, &UIWindowMain::ClosePosition},
                                                              {kMenuModifyOrder, &UIWindowMain::ModifyOrder},
                                                              {kMenuCancelOrder, &UIWindowMain::CancelOrder}};
    for (const auto& [name, action] : kActions)
        if (item == name) {
            (this->*action)();
            return false;
        }
    return true;
}

void UIWindowMain::ModifyPosition() {
    Control* list = Ctl(kPositions);
    const std::optional<platform::skin::Item> row = SelectedRow(list);
    if (!row || m_business == nullptr) return;
    const std::optional<tagStockInfo> symbol = m_business->FindSymbol(row->userData.c_str());
    const std::optional<tagPositionField> position = m_business->FindPosition(static_cast<int64_t>(row->tag));
    if (!symbol || !position) return;
    OrderSettingValues values{position->sl, position->tp, -1, 0};
    // The popup writes straight into values, so this copy is what shows afterwards whether
    // anything was changed.
    const OrderSettingValues before = values;
    {
        UIWindowPopupOrderSetting popup(&values);
        popup.ShowMessage(&m_window, "", "提示", 4, true);
    }
    // The outcome is read from values.result and not from the return of ShowMessage, because the
    // popup closes with 1 both on confirm and on its close button. Confirming with both limits
    // unchanged sends nothing.
    if (values.result != 1 || (values.sl == before.sl && values.tp == before.tp)) return;
    // The index is read after the popup has closed; with no selection left, the method ends before
    // a request is made.
    const int rowIndex = list->CurrentSelection();
    if (rowIndex < 0) return;
    // The cells take the new limits before the request is run, so they show what was asked for.
    list->SetCellText(rowIndex, 10, FormatFixed(values.tp, 5, false));
    list->SetCellText(rowIndex, 8, FormatFixed(values.sl, 5, false));
    tagRequestParam param = OrderParam(*symbol);
    param.positionTicket = static_cast<uint64_t>(position->ticket);
    param.lots = position->volume;
    CopyText(param.symbol, position->symbol, sizeof position->symbol);
    // Both limits are sent even when just one was edited; the other goes out with the value it
    // had.
    param.stopLoss = values.sl;
    param.takeProfit = values.tp;
    Run({{RequestModifyPosition, param}}, true);
}

void UIWindowMain::ClosePosition() {
    const std::optional<platform::skin::Item> row = SelectedRow(Ctl(kPositions));
    if (!row || m_business == nullptr) return;
    const std::optional<tagStockInfo> symbol = m_business->FindSymbol(row->userData.c_str());
    const std::optional<tagPositionField> position = m_business->FindPosition(static_cast<int64_t>(row->tag));
    if (!symbol || !position) return;
    // The popup starts from the full volume, so confirming it unchanged closes the whole position
    // and a smaller number closes part of it.
    CloseSettingValues values{position->volume, 0};
    {
        UIWindowPopupPositionCloseSetting popup(&values);
        popup.ShowMessage(&m_window, "", "提示", 4, true);
    }
    if (values.lots <= 0) {
        platform::skin::MessageBox(kBadLots, "", platform::skin::MessageButtons::Ok);
        return;
    }
    if (values.result != 1) return;
    tagRequestParam param = OrderParam(*symbol);
    // NOTE: the service counts closed volume in hundredths of a lot.
    param.lots = values.lots * 100;
    param.positionTicket = static_cast<uint64_t>(position->ticket);
    CopyText(param.symbol, position->symbol, sizeof position->symbol);
    param.orderType = position->type;
    Run({{RequestClosePosition, param}}, true);
}

// The flow is that of ModifyPosition, with the order's ticket in orderTicket instead of
// positionTicket and without touching the list's cells.
void UIWindowMain::ModifyOrder() {
    const std::optional<platform::skin::Item> row = SelectedRow(Ctl(kOrders));
    if (!row || m_business == nullptr) return;
    const std::optional<tagStockInfo> symbol = m_business->FindSymbol(row->userData.c_str());
    const std::optional<tagOrderField> order = m_business->FindOrder(static_cast<int64_t>(row->tag));
    if (!symbol || !order) return;
    OrderSettingValues values{order->sl, order->tp, -1, 0};
    const OrderSettingValues before = values;
    {
        UIWindowPopupOrderSetting popup(&values);
        popup.ShowMessage(&m_window, "", "提示", 4, true);
    }
    if (values.result != 1 || (values.sl == before.sl && values.tp == before.tp)) return;
    tagRequestParam param = OrderParam(*symbol);
    param.orderTicket = static_cast<uint64_t>(order->ticket);
    param.lots = order->volume;
    CopyText(param.symbol, order->symbol, sizeof order->symbol);
    // The popup edits the two limits and not the price, so the order's present open price goes
    // along as the limit price.
    param.limitPrice = order->open_price;
    param.stopLoss = values.sl;
    param.takeProfit = values.tp;
    Run({{RequestModifyOrder, param}}, true);
}

// The order is cancelled without a popup or question. The request carries just the ticket and the
// symbol on top of what OrderParam sets.
void UIWindowMain::CancelOrder() {
    const std::optional<platform::skin::Item> row = SelectedRow(Ctl(kOrders));
    if (!row || m_business == nullptr) return;
    const std::optional<tagStockInfo> symbol = m_business->FindSymbol(row->userData.c_str());
    const std::optional<tagOrderField> order = m_business->FindOrder(static_cast<int64_t>(row->tag));
    if (!symbol || !order) return;
    tagRequestParam param = OrderParam(*symbol);
    param.orderTicket = static_cast<uint64_t>(order->ticket);
    CopyText(param.symbol, order->symbol, sizeof order->symbol);
    Run({{RequestCancelOrder, param}}, true);
}

}  // namespace plugin::ui
