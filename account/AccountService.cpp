/*
 * Builds form requests for the account services, sends them and reduces the replies to numbers or
 * short texts. Most account calls go from FormBody through PostUserServer, which strips the reply
 * element, to ReplyNumber. The sign-in call uses PostForm directly because it retries and picks
 * several quoted values out of one reply. The login-code page and the SMS count have address
 * settings of their own. Requests marked as carrying a password pass PlainAddressRefusal before a
 * session is opened. Sign-in also leaves results in setup.ini and may set UserTypeFlag.
 */
#include "account/AccountService.h"

#include <cstdio>
#include <cstdlib>

#include "account/HttpSession.h"
#include "account/LoginState.h"
#include "account/LoginTimeouts.h"
#include "account/ServerAddress.h"
#include "common/LogWriters.h"
#include "common/MD5.h"
#include "common/TextTrim.h"
#include "platform/IniFile.h"
#include "platform/Text.h"
#include "common/PercentEncode.h"

namespace {

constexpr size_t kAddressBuffer = 256;
constexpr size_t kUserInfoBodyLimit = 1000;
constexpr int kUserInfoTries = 3;
constexpr size_t kLoginCodeReplyLimit = 819200;
constexpr char kFormContentType[] = "Content-Type: application/x-www-form-urlencoded";
constexpr char kDefaultMsgCountAddress[] = "http://127.0.0.1:8801/services/";
constexpr char kMsgCountPage[] = "GetMsgCountByPhoneToday.ashx";

// The setting is read for each request, so no address is kept here. Only the MsgCount caller
// passes a fallback.
std::string PasswordServerKey(const char* key, const char* fallback = "") {
    return platform::ProfileGetString("server.ini", "PASSWD SERVER", key, fallback, kAddressBuffer);
}

void SplitHostPort(const std::string& hostPart, ServiceAddress& address, int defaultPort) {
    const size_t colon = hostPart.find(':');
    // Without a colon, substr takes the whole text as host and the default port applies; "h:8080"
    // gives host "h" and port 8080.
    address.host = hostPart.substr(0, colon);
    address.port = colon == std::string::npos ? defaultPort : std::atoi(hostPart.c_str() + colon + 1);
}

// Each request gets a session of its own, built with the values g_LoginTimeouts holds at that
// moment.
CHttpSession ServiceSession(const char* agent) {
    HttpSessionOptions options;
    options.userAgent = agent;
    options.connectTimeoutMs = g_LoginTimeouts.serviceConnectMs;
    options.receiveTimeoutMs = g_LoginTimeouts.serviceReceiveMs;
    return CHttpSession(options);
}

// No request is made to a refused address; the reply says why.
HttpReply PostUnlessRefused(const ServiceAddress& address, const std::string& url, const std::string& body,
                            Carries carries, std::string_view setting) {
    // Only Carries::Password triggers the address test. A caller that sends a secret must
    // therefore pass that value, or the request goes to the address as configured.
    if (std::string refusal = carries == Carries::Password ? PlainAddressRefusal(address, setting) : std::string();
        !refusal.empty()) {
        HttpReply refused;
        refused.error = std::move(refusal);
        return refused;
    }
    return ServiceSession("HttpClient").Post(url, body, {kFormContentType});
}

// The form request of the account service: the body only on status 200.
HttpReply PostForm(const std::string& method, const std::string& body, Carries carries) {
    const ServiceAddress address = SplitUserServerAddress(PasswordServerKey("Userserver"));
    // A slash is put between path and method: path "/a" and method "SendCaptcha" give
    // "/a/SendCaptcha". Userserver is thus written without a final slash, unlike the other two
    // address settings.
    return PostUnlessRefused(address, address.Url(address.path + "/" + method), body, carries, "Userserver");
}

void WriteUserInfo(const char* key, const std::string& value) {
    platform::ProfileWriteString("setup.ini", "USER_INFO", key, value);
}

}  // namespace

std::string ServiceAddress::Url(std::string_view requestPath) const {
    return scheme + "://" + host + ":" + std::to_string(port) + std::string(requestPath);
}

ServiceAddress SplitUserServerAddress(const std::string& configured) {
    static constexpr std::string_view kTls = "https://";
    ServiceAddress address;
    const bool tls = configured.compare(0, kTls.size(), kTls) == 0;
    // Eight characters are skipped for the TLS prefix, seven otherwise, without checking what
    // those seven are. A setting no longer than the skipped part gives an empty host and path.
    const size_t skipped = tls ? kTls.size() : 7;
    if (tls) address.scheme = "https";
    const std::string rest = configured.size() > skipped ? configured.substr(skipped) : std::string();
    const size_t slash = rest.find('/');
    SplitHostPort(rest.substr(0, slash), address, tls ? 443 : 80);
    // The path keeps its leading slash, and is empty when the setting names only a host.
    address.path = slash == std::string::npos ? std::string() : rest.substr(slash);
    return address;
}

bool SplitLoginCodeAddress(const std::string& configured, ServiceAddress& address) {
    // On false the caller's address is left untouched.
    const size_t marker = configured.find("//");
    if (marker == std::string::npos) return false;
    // NOTE: an http address (the local demo service) is reached without TLS
    // on port 80 by default; every other address over TLS.
    const bool plain = configured.compare(0, marker, "http:") == 0;
    address.scheme = plain ? "http" : "https";
    const std::string rest = configured.substr(marker + 2);
    const size_t slash = rest.find('/');
    SplitHostPort(rest.substr(0, slash), address, plain ? 80 : 443);
    address.path = slash == std::string::npos ? std::string() : rest.substr(slash);
    return true;
}

std::string PlainAddressRefusal(const ServiceAddress& address, std::string_view setting) {
    // The scheme is compared exactly; both split functions store it in lower case. Plain HTTP
    // passes only when the host is the loopback.
    if (address.scheme == "https" || IsLoopbackHost(address.host)) return {};
    return "账户服务地址须使用https：" + address.Url(address.path) + "（server.ini [PASSWD SERVER] " +
           std::string(setting) + "）";
}

std::string UserServerRefusal() { return PlainAddressRefusal(SplitUserServerAddress(UserServerAddress())); }

std::string ElementText(const std::string& reply) {
    std::string text = reply;
    const size_t closing = text.rfind('<');
    // Nine characters is the length of "</string>". For <string a="b">2</string> the closing tag
    // goes first, so the last '>' left is that of the opening tag, and erasing up to it leaves
    // "2". A line break after the element survives, which ReplyNumber tolerates.
    if (closing != std::string::npos) text.erase(closing, 9);
    const size_t opening = text.rfind('>');
    if (opening != std::string::npos) text.erase(0, opening + 1);
    return text;
}

bool KeyTextValue(std::string_view reply, std::string_view key, std::string& value) {
    // NOTE: the key is looked for with its quotes, so a value that happens to
    // contain a key's name is never taken for the key.
    const std::string quoted = "\"" + std::string(key) + "\"";
    const size_t at = reply.find(quoted);
    // A key at the very start of the reply is not accepted; in the expected text at least a brace
    // stands before it.
    if (at == std::string_view::npos || at == 0) return false;
    // The search starts after the key's closing quote. In {"code":"3"} the key is at 1, the
    // value's quotes are at 8 and 10, and the one character between them is the result. The value
    // itself must be quoted, and on false `value` is unchanged.
    const size_t open = reply.find('"', at + quoted.size());
    if (open == std::string_view::npos) return false;
    const size_t close = reply.find('"', open + 1);
    if (close == std::string_view::npos) return false;
    value = std::string(reply.substr(open + 1, close - open - 1));
    return true;
}

std::string FormBody(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) body += "&";
        // Only the value is encoded, so the names must be plain text that needs no encoding. The
        // encoding also keeps an '&' or '=' inside a value from splitting the field.
        body += name + "=" + PercentEncode(value);
    }
    return body;
}

std::string PostUserServer(const std::string& method, const std::string& body, Carries carries) {
    WriteDownLoadLog(method + "开始");
    const HttpReply reply = PostForm(method, body, carries);
    if (reply.status != 200) {
        // The log receives the method, a shortened error or the reply text, but not the body,
        // which may hold a password.
        if (reply.status == 0 && !reply.error.empty()) WriteDownLoadLog(reply.error.substr(0, 255));
        // The text "-1" lets callers that use ReplyNumber treat a failed request like any other
        // unusable reply.
        return "-1";
    }
    const std::string text = ElementText(reply.body);
    WriteDownLoadLog(method + "接收:" + text);
    return text;
}

int GetHCNUserInfoByLoginNameAndPwd(const std::string& loginName, const std::string& loginPwd, std::string& code,
                                    std::string& usercenterid, Carries carries) {
    static const std::string kMethod = "GetHCNUserInfoByLoginNameAndPwd";
    const std::string body = FormBody({{"loginName", loginName}, {"loginPwd", loginPwd}});
    // The limit applies to the encoded body, where one escaped byte takes three characters, so a
    // shorter name and password can already exceed it.
    if (body.size() > kUserInfoBodyLimit) return -1;
    std::string reply;
    // Up to three requests are made without a pause, and the first non-empty reply ends the loop.
    // Any status other than 200 leaves the reply empty and so leads to another try; a refusal by
    // the service is text and is not retried.
    for (int attempt = 0; attempt < kUserInfoTries && reply.empty(); ++attempt) {
        WriteDownLoadLog(kMethod + "开始");
        const HttpReply answer = PostForm(kMethod, body, carries);
        if (answer.status == 0 && !answer.error.empty()) WriteDownLoadLog(answer.error.substr(0, 255));
        if (answer.status == 200) reply = platform::Utf8ToGbk(ElementText(answer.body));
        WriteDownLoadLog(kMethod + "接收:" + reply);
    }
    std::string value;
    // The code is taken before isSuccess is judged, so the caller gets it for a refused sign-in as
    // well.
    if (KeyTextValue(reply, "code", value)) code = value;
    if (!KeyTextValue(reply, "isSuccess", value)) return -1;
    WriteUserInfo("isSuccess", value);
    const int success = std::atoi(value.c_str());
    if (success != 1) {
        WriteDownLoadLog(kMethod + "接收:" + std::to_string(success));
        return success;
    }
    std::string names[3];
    const char* keys[3] = {"loginName", "email", "phone"};
    for (int i = 0; i < 3; ++i) {
        // Values are stored one by one, so a reply that lacks a later key returns -1 with the
        // earlier ones already in setup.ini.
        if (!KeyTextValue(reply, keys[i], names[i])) return -1;
        WriteUserInfo(keys[i], names[i]);
    }
    if (!KeyTextValue(reply, "usercenterid", value)) return -1;
    usercenterid = value;
    if (!KeyTextValue(reply, "usertypebh", value)) return -1;
    // The flag is only ever raised here; any other type leaves it as it was.
    if (Trim(value) == "1") UserTypeFlag = 1;
    // Result 2 needs an exact, case-sensitive match between what was typed and one of the three
    // names.
    for (const std::string& name : names)
        if (name == loginName) return 2;
    return 1;
}

std::string UsercenterIdGetLoginCode(const std::string& usercenterid) {
    static const std::string kPage = "UsercenterIdGetLoginCode.ashx";
    WriteDownLoadLog(kPage + "开始");
    ServiceAddress address;
    // A setting without "//" ends the call with an empty code before anything is sent.
    if (!SplitLoginCodeAddress(PasswordServerKey("Clltserver"), address)) return {};
    // The login code stands for a password, so this address must pass the same test, here made
    // directly because the request does not go through PostUnlessRefused.
    if (const std::string refusal = PlainAddressRefusal(address, "Clltserver"); !refusal.empty()) {
        WriteDownLoadLog(refusal);
        return {};
    }
    HttpSessionOptions options;
    options.userAgent = "MYSESSION";
    options.connectTimeoutMs = g_LoginTimeouts.loginCodeMs;
    options.receiveTimeoutMs = g_LoginTimeouts.loginCodeMs;
    const HttpReply reply =
        CHttpSession(options).Post(address.Url(address.path + kPage), FormBody({{"UserCenterId", usercenterid}}),
                                   {"Content-Type: application/x-www-form-urlencoded", "Cllt_application: true",
                                    "Accept: */*"},
                                   kLoginCodeReplyLimit);
    if (reply.status == 0) {
        if (!reply.error.empty()) WriteDownLoadLog(reply.error.substr(0, 500));
        return {};
    }
    if (reply.body.empty()) return {};
    std::string loginCode;
    // The result of the search is not needed: when the key is missing, loginCode stays empty,
    // which is the failure value.
    KeyTextValue(platform::Utf8ToGbk(reply.body), "loginCode", loginCode);
    return loginCode;
}

std::string UserServerAddress() { return PasswordServerKey("Userserver"); }

int ReplyNumber(const std::string& text) {
    // NOTE: only a whole number counts: an error page read as a number would
    // be 0, which for a reset means success.
    const size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return -1;
    const size_t end = text.find_last_not_of(" \t\r\n") + 1;
    // A minus sign is stepped over before the digits are checked. For " -1\r\n" begin is 1, end 3
    // and at 2, so the digit passes and the result is -1; a lone "-" leaves nothing to check and
    // also gives -1.
    size_t at = begin + (text[begin] == '-' ? 1 : 0);
    // At most nine digits are accepted, which keeps atoi within the range of a 32-bit int.
    if (at == end || end - at > 9) return -1;
    for (size_t i = at; i < end; ++i)
        if (text[i] < '0' || text[i] > '9') return -1;
    return std::atoi(text.c_str() + begin);
}

int SendCaptcha(const std::string& email, const std::string& phone) {
    // A count above 0 means a code went out; the dialog starts its countdown on that alone.
    return ReplyNumber(
        PostUserServer("SendCaptcha", FormBody({{"phone", phone}, {"email", email}}), Carries::NoSecret));
}

int VerifyPhoneExist(const std::string& phone) {
    const std::string reply = PostUserServer("VerifyPhoneExist", FormBody({{"phone", phone}}), Carries::NoSecret);
    if (reply.empty()) return -1;
    // Only the first character counts, and the reply is not trimmed, so leading white space would
    // read as 0.
    return reply[0] >= '0' && reply[0] <= '9' ? reply[0] - '0' : 0;
}

int RegisterHCNAccountNew(const std::string& username, const std::string& password, const std::string& email,
                          const std::string& phone, const std::string& code, const std::string& ip,
                          std::string nickname) {
    // The nickname is taken by value because it is converted in place. The conversion must come
    // before FormBody, which encodes the bytes as they are; the other fields go out in the
    // encoding they came in.
    GBKToUTF8(nickname);
    const std::string body = FormBody({{"username", username},
                                       {"password", password},
                                       {"email", email},
                                       {"phone", phone},
                                       {"code", code},
                                       {"ip", ip},
                                       {"source", "0"},
                                       {"nickname", nickname}});
    // With no third argument the request counts as carrying a password, so the address test
    // applies.
    return ReplyNumber(PostUserServer("RegisterHCNAccountNew", body));
}

int ResetPasswordByEmailOrPhone(const std::string& emailorphone, const std::string& password,
                                const std::string& code) {
    const std::string body = FormBody({{"emailorphone", emailorphone}, {"password", password}, {"code", code}});
    return ReplyNumber(PostUserServer("ResetPasswordByEmailOrPhone", body));
}

bool GetMsgCountByPhoneToday(const std::string& phone, int& count) {
    WriteDownLoadLog("SendReq_NumOfMsg开始Phone:" + phone);
    const ServiceAddress address =
        SplitUserServerAddress(PasswordServerKey("MsgCount", kDefaultMsgCountAddress) + kMsgCountPage);
    const HttpReply reply =
        PostUnlessRefused(address, address.Url(address.path), FormBody({{"PhontNumber", phone}}), Carries::NoSecret, "MsgCount");
    if (reply.status == 0) {
        if (!reply.error.empty()) WriteDownLoadLog(reply.error.substr(0, 255));
        return false;
    }
    // A status other than 200 still sets the count to 0, but the false result tells the caller not
    // to rely on it; the dialog then sends no code.
    count = reply.status == 200 ? std::atoi(reply.body.c_str()) : 0;
    char line[160];
    // The phone is cut to 32 bytes and snprintf is bounded by the buffer, so a long input cannot
    // overrun the line.
    std::snprintf(line, sizeof line, "SendReq_NumOfMsg结束Phone:%s,次数：%d", phone.substr(0, 32).c_str(), count);
    WriteDownLoadLog(line);
    return reply.status == 200;
}

std::string GetRegisterResultText(int value) {
    switch (value) {
    case 0: return "失败, 验证码错误";
    case 1: return "失败, Email已被注册";
    case 2: return "失败,手机号已被注册";
    case 3: return "失败,用户名已存在";
    case 4: return "注册成功";
    case 5: return "失败, 未知错误";
    case 6: return "失败, 验证码超时";
    // The empty text lets a caller tell an unknown value, or the -1 of a failed request, from a
    // worded result.
    default: return {};
    }
}

void GBKToUTF8(std::string& text) { text = platform::GbkToUtf8(text); }

std::string GetMD5String(const std::string& text) {
    CMD5 digest;
    digest.AddData(reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    MessageDigestBytes bytes{};
    if (text.empty()) {
        // The digest refuses an empty message; MD5 of nothing is well known.
        return "d41d8cd98f00b204e9800998ecf8427e";
    }
    digest.FinalDigest(bytes);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    // Each byte gives two digits, high half first: 0x1F becomes "1f". Sixteen bytes make the 32
    // characters.
    for (const uint8_t byte : bytes) {
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 0xF]);
    }
    return hex;
}
