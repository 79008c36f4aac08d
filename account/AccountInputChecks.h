#pragma once
// The input checks of the registration and password-recovery dialogs: each
// gives the refusal to show in the dialog's message line, or an empty text
// when the input passes. Texts are GBK.
#include <cstddef>
#include <string>

// The two dialogs word the empty and malformed phone number differently.
struct PhoneRefusalTexts {
    const char* empty;
    const char* badFormat;
};
extern const PhoneRefusalTexts kRegisterPhoneTexts;
extern const PhoneRefusalTexts kFindPwdPhoneTexts;

// The longest password registration and recovery accept, in bytes.
inline constexpr size_t kLongestPassword = 20;

// Empty, a blank, a Chinese character or a full-width sign (by the GBK lead
// byte, first one found), then "1" + ten digits.
std::string PhoneNumberRefusal(const std::string& phone, const PhoneRefusalTexts& texts);

struct RegisterInput {
    std::string phone;
    std::string password;
    std::string confirmPassword;
    std::string verifyCode;
    std::string userServer;
};
std::string RegisterInputRefusal(const RegisterInput& input);

struct ResetInput {
    std::string phone;
    std::string newPassword;
    std::string verifyCode;
    std::string userServer;
};
std::string ResetInputRefusal(const ResetInput& input);

// The refusal text of a password-reset reply other than 0.
std::string ResetResultText(int result);

// The first IPv4 address of the local host name, dotted; empty when there is none.
std::string LocalHostAddress();
