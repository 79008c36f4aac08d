#pragma once
// The client side of the account web service and the login-code page: form
// POSTs whose replies are a `string` element (the account service) or quoted
// key/value text. Every call blocks until the reply is read or the request
// failed; nothing is kept between calls.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct ServiceAddress {
    std::string scheme = "http";
    std::string host;
    int port = 80;
    std::string path;

    std::string Url(std::string_view requestPath) const;
};

// server.ini [PASSWD SERVER] Userserver: an "https://" address goes over
// TLS (port 443 unless named); of any other the first seven characters (the
// "http://") are skipped. The host ends at the first '/', a ':' in it names
// the port (80 otherwise).
ServiceAddress SplitUserServerAddress(const std::string& configured);
// server.ini [PASSWD SERVER] Clltserver: what follows the first "//"; the
// port is 443 unless named. False when there is no "//".
bool SplitLoginCodeAddress(const std::string& configured, ServiceAddress& address);

// What a request to the account's services carries. NOTE: a password (or
// the login code that stands for one) crosses only over TLS or the loopback;
// a request without one (a code sent to a phone, a count, the guest's
// shared password) goes to the address as configured.
enum class Carries { NoSecret, Password };

// Empty when a request carrying a password may go to the address: over TLS,
// or in plain HTTP on the loopback only (the demo and test peers). Else the
// refusal the user is shown, naming the address and the server.ini
// [PASSWD SERVER] setting that holds it.
std::string PlainAddressRefusal(const ServiceAddress& address, std::string_view setting = "Userserver");
// The refusal of server.ini [PASSWD SERVER] Userserver, or empty.
std::string UserServerRefusal();

// The text of a reply's one element: the closing tag and everything up to
// the last '>' before it are removed.
std::string ElementText(const std::string& reply);
// The quoted value that follows the quoted key; false when the key is absent.
bool KeyTextValue(std::string_view reply, std::string_view key, std::string& value);
// name=value pairs joined by '&', each value percent-encoded.
std::string FormBody(const std::vector<std::pair<std::string, std::string>>& fields);

// Posts to Userserver/method; the element text, or "-1" when the status is
// not 200 or the request failed.
std::string PostUserServer(const std::string& method, const std::string& body, Carries carries = Carries::Password);

// -1 no usable reply; the isSuccess value when it is not 1 (0: refused,
// `code` tells why); 2 accepted and the name is the reply's loginName, email
// or phone; 1 accepted otherwise. Writes setup.ini [USER_INFO].
int GetHCNUserInfoByLoginNameAndPwd(const std::string& loginName, const std::string& loginPwd, std::string& code,
                                    std::string& usercenterid, Carries carries = Carries::Password);

// The account's login code; empty on any failure. Never logged.
std::string UsercenterIdGetLoginCode(const std::string& usercenterid);

// server.ini [PASSWD SERVER] Userserver, as the dialogs test it before a call.
std::string UserServerAddress();

// A reply's element text as a whole number; -1 when it is anything else
// (an error page, an empty or cut reply).
int ReplyNumber(const std::string& text);

// 0 nothing sent, 1 sent by e-mail, 2 sent by SMS; -1 when the request failed.
int SendCaptcha(const std::string& email, const std::string& phone);
// 1 the phone number is registered, 0 (or any other digit) it is not, -1 no
// reply text; a failed request gives 0 (from the "-1").
int VerifyPhoneExist(const std::string& phone);
// REGISTER_RESULT: 4 registered, 0 to 6 the refusals; -1 on failure. The
// nickname goes out as UTF-8.
int RegisterHCNAccountNew(const std::string& username, const std::string& password, const std::string& email,
                          const std::string& phone, const std::string& code, const std::string& ip,
                          std::string nickname);
// RESET_PASSWORD_RESULT: 0 reset, 1 to 5 the refusals; -1 on failure.
int ResetPasswordByEmailOrPhone(const std::string& emailorphone, const std::string& password, const std::string& code);
// How many verification SMS went to the phone today (server.ini [PASSWD
// SERVER] MsgCount). True on status 200; another status sets count to 0; a
// request that got no answer leaves it unchanged.
bool GetMsgCountByPhoneToday(const std::string& phone, int& count);
// The text of a REGISTER_RESULT value; empty for -1 and unknown values.
std::string GetRegisterResultText(int value);
// In place, GBK to UTF-8.
void GBKToUTF8(std::string& text);

// MD5 of the text's bytes as 32 lower-case hex digits.
std::string GetMD5String(const std::string& text);
