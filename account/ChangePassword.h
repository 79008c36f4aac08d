#pragma once
// The password-change dialog (template 321): the user name, the old
// password and the new one typed twice. Confirming checks the input and has
// the password-change service make the change on a worker; the dialog stays
// open until the service has answered, and closes with OK on a change.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "common/controls/BitmapButton.h"
#include "platform/ui/Dialog.h"

class CChangePassword : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 321;
    static constexpr uint32_t kUserEdit = 1258;
    static constexpr uint32_t kOldPasswordEdit = 1062;
    static constexpr uint32_t kNewPasswordEdit = 1064;
    static constexpr uint32_t kConfirmationEdit = 1016;
    static constexpr int kLongestPassword = 15;

    explicit CChangePassword(platform::ui::Window* parent = nullptr);
    ~CChangePassword() override;
    static platform::ui::DialogTemplate ChangeTemplate();

    // While the service's answer is awaited.
    bool IsSending() const { return m_Cancel != nullptr; }

    std::string m_strUser;
    std::string m_strOldPassword;
    std::string m_strNewPassword;
    std::string m_strConfirmation;

protected:
    bool OnInitDialog() override;
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnOK() override;

private:
    void ExchangeData(bool save);
    void OnServiceAnswer(int result);

    CBitmapButton m_OkButton;
    CBitmapButton m_CancelButton;
    // While a change is sent; set by the dialog's end, which stops the
    // request and drops its answer.
    std::shared_ptr<std::atomic<bool>> m_Cancel;
};

// The refusal of the typed passwords, or empty when they may be sent.
std::string PasswordChangeRefusal(const std::string& newPassword, const std::string& confirmation,
                                  const std::string& oldPassword);
// What the dialog says after the service's answer.
std::string PasswordChangeResultText(int result);
