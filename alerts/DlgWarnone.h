#pragma once
// The quick alert "闪电预警" (template 863): one instrument's up and down
// thresholds in one step, from the chart's and the quote lists' menus.
#include <cstdint>
#include <string>

#include "alerts/AlertRecord.h"
#include "common/controls/BitmapButton.h"
#include "platform/ui/Dialog.h"

class CDlgwarnone : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 863;
    enum : uint32_t { IDC_UP = 1441, IDC_DOWN = 1440, IDC_POPUP = 1438, IDC_SOUND = 1439 };

    explicit CDlgwarnone(platform::ui::Window* parent = nullptr);
    static platform::ui::DialogTemplate QuickTemplate();

    // Before the dialog runs: from the instrument's quote, or from its alert.
    void InitFromCode(const std::string& code);
    void InitFromRecord(const QX_STJUD& alert);
    // After OK: 1 and the alert filled when there is something to store.
    int GetAlertRecord(QX_STJUD& alert) const;

    int m_nPopup = 1;
    int m_nSound = 1;
    std::string m_strUp = "0";
    std::string m_strDown = "0";
    std::string m_strCode;
    std::string m_strName;
    std::string m_strMarket;
    CBitmapButton m_btnOK;
    CBitmapButton m_btnCancel;
    bool m_bUpChanged = false;
    bool m_bDownChanged = false;
    QX_STJUD m_Shown = NewAlertRecord();

protected:
    bool OnInitDialog() override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    void OnOK() override;
    void OnPaint(platform::ui::DeviceContext& dc) override;

private:
    void ExchangeValues(bool save);
};

// An instrument's last price as the dialogs show it: with its own decimals.
// `usePreviousBelowOne` shows the previous close when the last price is below 1.
std::string AlertPriceText(const std::string& code, bool usePreviousBelowOne = false);
