/*
 * Shows the lots to close and hands the edited number back through the caller's values, which must
 * outlive the popup. The closing and the confirming click both end with code 1, so the result
 * field is what tells them apart.
 */
#include "plugin/ui/UIWindowPopupPositionCloseSetting.h"

#include "plugin/ui/TicketRules.h"

namespace plugin::ui {

UIWindowPopupPositionCloseSetting::UIWindowPopupPositionCloseSetting(CloseSettingValues* values)
    : UIWindowPopup("UIWindowPopupPositionCloseSetting.xml"), m_values(values) {
    ListenToHub(this, "plugin::ui::UIWindowPopupPositionCloseSetting::UIWindowPopupPositionCloseSetting");
}

UIWindowPopupPositionCloseSetting::~UIWindowPopupPositionCloseSetting() { StopListening(this); }

void UIWindowPopupPositionCloseSetting::InitWindow() {
    UIWindowPopup::InitWindow();
    m_lots = m_window.Find(kCloseLotsName);
    m_confirm = m_window.Find(kCloseConfirmName);
    if (m_lots) m_lots->SetText(FormatFixed(m_values->lots, 2, false));
}

void UIWindowPopupPositionCloseSetting::OnNotify(const Notification& notification) {
    if (notification.type != "click") return;
    if (notification.sender == "closebtn") {
        m_values->result = 0;
        CloseWith(1);
    } else if (notification.sender == "cancelbtn") {
        CloseWith(2);
    } else if (notification.sender == kCloseConfirmName) {
        // Without the lots control nothing is written back: the result stays as the caller set it,
        // 0 by default.
        if (m_lots) {
            m_values->lots = ReadNumber(m_lots->Text());
            m_values->result = 1;
        }
        CloseWith(1);
    }
}

}  // namespace plugin::ui
