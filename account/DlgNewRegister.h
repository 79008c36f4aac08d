#pragma once
// The registration dialog (template 1091): a new account by mobile phone
// number, with an SMS verification code, a password typed twice and a
// nickname. The phone number becomes the account name. After DoModal the
// caller reads RegisterResult, FindHintKind, Phone and Password.
#include <cstdint>
#include <string>

#include "account/AccountDialog.h"
#include "common/controls/BitComboBox.h"
#include "platform/ui/ComboBox.h"

class CDlgNewRegister : public CAccountDialog {
public:
    static constexpr uint32_t kTemplateId = 1091;
    static constexpr uint32_t kRegisterButton = 3;
    static constexpr uint32_t kCloseButton = 4;
    static constexpr uint32_t kPhoneEdit = 1258;
    static constexpr uint32_t kPasswordEdit = 1227;
    static constexpr uint32_t kConfirmPasswordEdit = 1490;
    static constexpr uint32_t kVerifyCodeEdit = 1491;
    static constexpr uint32_t kAccountTypeCombo = 1494;
    static constexpr uint32_t kNicknameEdit = 1495;
    static constexpr uint32_t kSpareEdit = 1499;
    static constexpr uint32_t kTitle = 1534;
    static constexpr uint32_t kMessageLine = 1537;
    static constexpr uint32_t kLoginLink = 1539;

    // What DoModal leaves in RegisterResult.
    enum { kNothingDone = 0, kRegistered = 1, kPhoneAlreadyRegistered = 2 };

    explicit CDlgNewRegister(platform::ui::Window* parent = nullptr);
    static platform::ui::DialogTemplate RegisterTemplate();

    // The send-code and register buttons.
    void OnSendCode();
    void OnRegister();

    std::string Phone;
    std::string Password;
    std::string ConfirmPassword;
    std::string VerifyCode;
    std::string Nickname;
    int RegisterResult = kNothingDone;
    int FindHintKind = 0;

protected:
    void ExchangeData(bool save) override;
    bool OnInitDialog() override;
    void OnLButtonDown(uint32_t flags, platform::ui::Point point) override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    void OnOK() override;

private:
    void OnLoginLink();

    CBitComboBox m_AccountType;
    platform::ui::StaticControl m_Title;
    platform::ui::StaticControl m_LoginLink;
    CBitmapButton m_RegisterButton;
    CBitmapButton m_CloseButton;
};
