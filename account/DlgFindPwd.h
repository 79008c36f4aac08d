#pragma once
// The password recovery (template 1112): a new password set with an SMS
// verification code sent to the account's phone number. A caller tests
// ResetSucceeded, not only IDOK: the cancel button ends with IDOK too.
#include <cstdint>
#include <string>

#include "account/AccountDialog.h"

class CDlgFindPwd : public CAccountDialog {
public:
    static constexpr uint32_t kTemplateId = 1112;
    static constexpr uint32_t kPhoneEdit = 1258;
    static constexpr uint32_t kConfirmationEdit = 1490;
    static constexpr uint32_t kVerifyCodeEdit = 1491;
    static constexpr uint32_t kResetButton = 1499;
    static constexpr uint32_t kNewPasswordEdit = 1500;
    static constexpr uint32_t kCancelButton = 1501;
    static constexpr uint32_t kCloseButton = 1526;
    static constexpr uint32_t kTitle = 1535;
    static constexpr uint32_t kMessageLine = 1538;

    explicit CDlgFindPwd(platform::ui::Window* parent = nullptr);
    static platform::ui::DialogTemplate FindPwdTemplate();

    // Empties the texts and the success flag before a new showing.
    void ClearFields();
    void OnSendCode();
    void OnReset();

    std::string Phone;
    std::string NewPassword;
    std::string Confirmation;  // the hidden confirmation box; not used
    std::string VerifyCode;
    int ResetSucceeded = 0;

protected:
    void ExchangeData(bool save) override;
    bool OnInitDialog() override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    void OnOK() override;

private:
    platform::ui::StaticControl m_Title;
    CBitmapButton m_ResetButton;
    CBitmapButton m_CancelButton;
    CBitmapButton m_CloseButton;
};
