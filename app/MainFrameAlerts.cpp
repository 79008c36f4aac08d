// The frame's side of the alerts: the alert list window made hidden with the
// frame, its command, the codes it keeps subscribed and the quick alert.
#include <algorithm>

#include "alerts/DlgWarnlist.h"
#include "alerts/DlgWarnone.h"
#include "alerts/DlgWarnset.h"
#include "app/AppServices.h"
#include "app/MainFrame.h"
#include "common/TextTrim.h"
#include "feed/CurrentViewOfCode.h"
#include "feed/SubscriptionRequest.h"
#include "market/GB_ControlData.h"
#include "market/ManageHistoryData.h"
#include "platform/IniFile.h"

void CMainFrame::CreateAlertList() {
    m_pWarnList = std::make_unique<CDlgWarnlist>();
    CDlgWarnlist& list = *m_pWarnList;
    // NOTE: the sound is a setting; the shipped one is the install folder's.
    list.m_strSoundFile = platform::ProfileGetString("setup.ini", "WARN", "SoundFile", "SOUND\\alert.wav", 260);
    list.m_addWatchedCode = [this](const std::string& code) { m_Codes.AddWatchedCode(code); };
    list.m_runSetup = [this](CDlgWarnlist& alerts, const std::string& code) {
        CDlgWarnset dialog(&alerts);
        dialog.m_pAlertList = &alerts;
        if (!code.empty()) dialog.m_CodeList.push_back(code);
        return dialog.DoModal() == platform::ui::IDOK;
    };
    list.SetOwner(this);
    list.CreateModeless();
}

void CMainFrame::DestroyAlertList() {
    if (!m_pWarnList) return;
    // The window's destruction saves the alerts.
    m_pWarnList->Destroy();
    m_pWarnList.reset();
}

platform::ui::WindowHandle CMainFrame::AlertListHandle() const {
    return m_pWarnList ? m_pWarnList->Handle() : platform::ui::WindowHandle{};
}

void CMainFrame::OnPriceAlert() {
    WritePaceLog("CMainFrame设置预警商品");
    if (m_pWarnList) m_pWarnList->Show(true);
}

void CMainFrame::OnQuickAlert(const std::string& code, bool fromList) {
    CDlgwarnone dialog;
    QX_STJUD stored = NewAlertRecord();
    if (fromList && m_pWarnList && m_pWarnList->FindAlert(code, stored) == 1) dialog.InitFromRecord(stored);
    else dialog.InitFromCode(code);
    if (dialog.DoModal() != platform::ui::IDOK || !m_pWarnList) return;
    QX_STJUD alert = NewAlertRecord();
    if (dialog.GetAlertRecord(alert) == 1) m_pWarnList->SetAlert(alert);
}
