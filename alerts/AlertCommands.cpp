/*
 * Owns the alert list window on behalf of the frame and leads the frame's alert actions to it.
 * CreateList makes the window and DestroyList ends it; outside that span the price alert command
 * has no effect and a quick alert's result is dropped. A quick alert runs its own dialog and
 * passes the finished record to the list.
 */
#include "alerts/AlertCommands.h"

#include "alerts/DlgWarnlist.h"
#include "alerts/DlgWarnone.h"
#include "alerts/DlgWarnset.h"
#include "chart/ViewServices.h"
#include "platform/IniFile.h"

CAlertCommands::CAlertCommands(std::function<void(const std::string& code)> addWatchedCode)
    : m_addWatchedCode(std::move(addWatchedCode)) {}

// Defined here because deleting the list needs the complete CDlgWarnlist type, which the header
// only declares.
CAlertCommands::~CAlertCommands() = default;

void CAlertCommands::CreateList(platform::ui::Window& owner) {
    m_pWarnList = std::make_unique<CDlgWarnlist>();
    CDlgWarnlist& list = *m_pWarnList;
    // NOTE: the sound is a setting; the shipped one is the install folder's.
    list.m_strSoundFile = platform::ProfileGetString("setup.ini", "WARN", "SoundFile", "SOUND\\alert.wav", 260);
    // The callbacks are set before CreateModeless, since the list loads its file while the window
    // is initialised and subscribes each alert it keeps through this one.
    list.m_addWatchedCode = [this](const std::string& code) { m_addWatchedCode(code); };
    list.m_runSetup = [](CDlgWarnlist& alerts, const std::string& code) {
        CDlgWarnset dialog(&alerts);
        dialog.m_pAlertList = &alerts;
        if (!code.empty()) dialog.m_CodeList.push_back(code);
        return dialog.DoModal() == platform::ui::IDOK;
    };
    list.SetOwner(&owner);
    list.CreateModeless();
}

void CAlertCommands::DestroyList() {
    if (!m_pWarnList) return;
    // The window's destruction saves the alerts.
    m_pWarnList->Destroy();
    m_pWarnList.reset();
}

void CAlertCommands::RegisterCommands(platform::ui::CommandTable& table) {
    table.Add({{{ID_PRICE_ALERT, ID_PRICE_ALERT}},
               [this](uint32_t, uint32_t) {
                   OnPriceAlert();
                   return true;
               },
               nullptr, "alerts"});
}

platform::ui::WindowHandle CAlertCommands::ListHandle() const {
    return m_pWarnList ? m_pWarnList->Handle() : platform::ui::WindowHandle{};
}

void CAlertCommands::OnPriceAlert() {
    WritePaceTrail("CMainFrame设置预警商品");
    if (m_pWarnList) m_pWarnList->Show(true);
}

void CAlertCommands::OnQuickAlert(const std::string& code, bool fromList) {
    CDlgwarnone dialog;
    QX_STJUD stored = NewAlertRecord();
    // A stored alert fills the dialog only if the call came from a quote list and the lookup
    // succeeds; otherwise the dialog starts from the code alone.
    if (fromList && m_pWarnList && m_pWarnList->FindAlert(code, stored) == 1) dialog.InitFromRecord(stored);
    else dialog.InitFromCode(code);
    if (dialog.DoModal() != platform::ui::IDOK || !m_pWarnList) return;
    QX_STJUD alert = NewAlertRecord();
    if (dialog.GetAlertRecord(alert) == 1) m_pWarnList->SetAlert(alert);
}
