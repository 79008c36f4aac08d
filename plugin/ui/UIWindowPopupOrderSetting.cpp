/*
 * Lets the user edit a take profit and a stop loss that belong to the caller. The popup keeps a
 * pointer to the caller's values, shows them when the window is set up, and writes the edited
 * numbers and the outcome back on a click, so the values must outlive the popup.
 */
#include "plugin/ui/UIWindowPopupOrderSetting.h"

#include "plugin/ui/TicketRules.h"

namespace plugin::ui {

UIWindowPopupOrderSetting::UIWindowPopupOrderSetting(OrderSettingValues* values)
    : UIWindowPopup("UIWindowPopupOrderSetting.xml"), m_values(values) {
    ListenToHub(this, "plugin::ui::UIWindowPopupOrderSetting::UIWindowPopupOrderSetting");
}

// Undoes the registration made in the constructor, so the hub is not left with a popup that no
// longer exists.
UIWindowPopupOrderSetting::~UIWindowPopupOrderSetting() { StopListening(this); }

void UIWindowPopupOrderSetting::InitWindow() {
    UIWindowPopup::InitWindow();
    m_takeProfit = m_window.Find(kSettingTakeProfitName);
    m_stopLoss = m_window.Find(kSettingStopLossName);
    m_confirm = m_window.Find(kSettingConfirmName);
    if (m_takeProfit && m_stopLoss) {
        m_takeProfit->SetText(FormatFixed(m_values->tp, 5, false));
        m_stopLoss->SetText(FormatFixed(m_values->sl, 5, false));
    }
}

void UIWindowPopupOrderSetting::OnNotify(const Notification& notification) {
    if (notification.type != "click") return;
    if (notification.sender == "closebtn") {
        // The outcome is stored before closing and differs from the close code, which is 1 here
        // and on confirm alike. A system close bypasses this method and leaves the caller's
        // starting result in place.
        m_values->result = 0;
        CloseWith(1);
    } else if (notification.sender == "cancelbtn") {
        m_values->result = 2;
        CloseWith(2);
    } else if (notification.sender == kSettingConfirmName) {
        if (m_takeProfit && m_stopLoss) {
            m_values->tp = ReadNumber(m_takeProfit->Text());
            m_values->sl = ReadNumber(m_stopLoss->Text());
        }
        m_values->result = 1;
        CloseWith(1);
    }
}

}  // namespace plugin::ui
