/*
 * Checks what the user typed before a request is made and words the refusals. Each check returns
 * at its first failure, so the order of the tests decides which message appears when several
 * things are wrong. Registration and reset share the password rules and both end with the test of
 * the account service address. The file also words reset replies and looks up the local IPv4
 * address.
 */
#include "account/AccountInputChecks.h"

#include "account/AccountService.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr size_t kPhoneLength = 11;
constexpr size_t kShortestPassword = 6;
constexpr size_t kHostNameBuffer = 260;

bool AllDigits(const std::string& text) {
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Lengths are counted in bytes, as the dialogs' GBK texts are.
const char* PasswordRefusal(const std::string& password, const char* blankRefusal) {
    // A null result means the password passed. Five bytes are too short, 6 to 20 pass, 21 are too
    // long; a two-byte GBK character counts as 2.
    if (password.empty()) return "请设置您的密码";
    if (password.size() < kShortestPassword) return "请输入六位数以上的密码";
    if (password.size() > kLongestPassword) return "密码太长了";
    if (password.find(' ') != std::string::npos) return blankRefusal;
    return nullptr;
}

}  // namespace

const PhoneRefusalTexts kRegisterPhoneTexts{"请输入手机号码。", "手机号码格式不正确。"};
const PhoneRefusalTexts kFindPwdPhoneTexts{"请输入手机号码!", "手机号码格式不正确!"};

std::string PhoneNumberRefusal(const std::string& phone, const PhoneRefusalTexts& texts) {
    if (phone.empty()) return texts.empty;
    if (phone.find(' ') != std::string::npos) return "手机号不能有空格！";
    for (const char c : phone) {
        // The cast is needed because a signed char would make these bytes negative and both
        // comparisons false. A full-width "1" is A3 B1 in GBK: its lead byte A3 gives the
        // full-width refusal before B1 is looked at.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0xB1) return "手机号不能有中文！";
        if (byte >= 0xA1) return "手机号不能有全角符号！";
    }
    if (phone[0] != '1' || phone.size() != kPhoneLength || !AllDigits(phone)) return texts.badFormat;
    return {};
}

std::string RegisterInputRefusal(const RegisterInput& input) {
    if (input.phone.empty()) return kRegisterPhoneTexts.empty;
    // The password is judged before the confirmation, so a mismatch is reported only for a
    // password that is otherwise acceptable.
    if (const char* refusal = PasswordRefusal(input.password, "密码不能有空格！")) return refusal;
    if (input.confirmPassword != input.password) return "输入确认密码和密码不同!";
    if (input.verifyCode.empty()) return "请输入手机获取的验证码!";
    if (input.userServer.empty()) return "webservice接口地址为空！";
    return PlainAddressRefusal(SplitUserServerAddress(input.userServer));
}

std::string ResetInputRefusal(const ResetInput& input) {
    if (input.phone.empty()) return "请填写手机号码";
    if (const char* refusal = PasswordRefusal(input.newPassword, "密码中不能有空格")) return refusal;
    if (input.verifyCode.empty()) return "请输入手机获取的验证码";
    if (input.userServer.empty()) return "webservice接口地址为空！";
    return PlainAddressRefusal(SplitUserServerAddress(input.userServer));
}

std::string ResetResultText(int result) {
    switch (result) {
    case 1: return "失败,Email未验证";
    case 2: return "失败,手机未验证";
    case 3: return "失败,验证码错误";
    case 4: return "失败,验证码超时";
    case 5: return "失败,更新数据失败";
    default: return "未知错误";
    }
}

std::string LocalHostAddress() {
    char name[kHostNameBuffer] = {};
    // One byte less than the buffer is offered, so the zero fill still ends a name that was cut.
    if (::gethostname(name, sizeof name - 1) != 0) return {};
    addrinfo hints{};
    // Asking for IPv4 only is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (::getaddrinfo(name, nullptr, &hints, &found) != 0 || !found) return {};
    // The address is written into this local buffer because the result list is freed before the
    // return.
    char dotted[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr, dotted, sizeof dotted);
    ::freeaddrinfo(found);
    return dotted;
}
