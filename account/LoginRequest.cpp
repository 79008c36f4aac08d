/*
 * Builds the texts a login sends and turns what comes back into words or numbers for the dialog.
 * The functions keep no state between calls: the time comes in as a parameter where it matters,
 * and the identity and merge functions ask the ini files on each call. CheckAccountAndLogin uses
 * the service password first, then LoginThread the stored identity, the request and the result
 * text.
 */
#include "account/LoginRequest.h"

#include <cmath>
#include <cstdio>
#include <random>

#include "account/AccountService.h"
#include "account/HttpSession.h"
#include "feed/AgentRequests.h"
#include "platform/IniFile.h"
#include "platform/Text.h"
#include "common/PercentEncode.h"

namespace {

constexpr size_t kUserInfoBuffer = 256;
constexpr size_t kDigestedPasswordLimit = 63;
constexpr size_t kMergeAddressLimit = 1023;
constexpr int64_t kSecondsPerDay = 86400;

// The C library generator's sequence for one seed, without its shared state.
int SeededRandom(unsigned seed) {
    // Each call takes the first number of its own generator, so the result depends on the seed
    // alone. The mask gives 0 to 32767, which keeps the callers' remainders from going negative.
    std::minstd_rand generator(seed == 0 ? 1 : seed);
    return static_cast<int>(generator() & 0x7FFF);
}

}  // namespace

std::optional<std::string> BuildServicePassword(const std::string& password, const platform::LocalTime& now,
                                                int64_t nowSeconds) {
    if (password.size() > kServicePasswordLimit) return std::nullopt;
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02d%02d", now.minute, now.second);
    std::string text;
    // At minute 5, second 9 the digits are 0509, and adding 17 to each character gives AFAJ.
    for (int i = 0; i < 4; ++i) text.push_back(static_cast<char>(digits[i] + kServicePasswordTimeShift));
    for (size_t i = 0; i < password.size(); ++i) {
        const auto base = static_cast<unsigned>(nowSeconds);
        text.push_back(static_cast<char>('a' + SeededRandom(base + static_cast<unsigned>(i)) % 26));
        text.push_back(password[i]);
        // The remainder by 9 gives 0 to 8. Each password byte adds three characters, so 100 bytes
        // end as 4 + 300 = 304.
        text.push_back(static_cast<char>('0' + SeededRandom(base + static_cast<unsigned>(i) + 10) % 9));
    }
    return text;
}

std::optional<std::string> MatchStoredIdentity(const std::string& account) {
    for (const char* key : {"phone", "email", "loginName"}) {
        const std::string stored = platform::ProfileGetString("setup.ini", "USER_INFO", key, "", kUserInfoBuffer);
        // Empty keys are skipped, so an empty account matches nothing.
        if (!stored.empty() && platform::EqualsIgnoreCase(stored, account)) return platform::GbkToUpper(stored);
    }
    return std::nullopt;
}

void FillLoginRequest(CLoginAgentReq& request, const std::string& user, const std::string& password,
                      const std::string& machineId) {
    request.m_strUserName = user;
    request.m_strClientTag = "cllt";
    request.m_strPasswordDigest = PasswordDigest(password.substr(0, kDigestedPasswordLimit));
    request.m_strLoginKind = "1";
    request.m_strMachineId = machineId;
}

std::string LoginResultText(int result) {
    static const char* const kTexts[30] = {
        "用户还没到开通时间", "系统连接超时!", "连接服务器出错",   "系统连接超时!",       "系统连接超时!",
        "系统连接超时!",     "系统连接超时!", "系统连接超时!",    "系统连接超时!",       "系统连接超时!",
        "系统连接超时!",     "系统连接超时!", "系统连接超时!",    "参数不对",            "用户登入代理失败",
        "用户认证失败",      "代理不认识该客户", "用户认证失败",  "用户认证失败",        "无法连接",
        "系统连接超时!",     "达到最大用户连接数!", "达到系统最大连接数!", "版本不匹配",   "用户到期",
        "密码错误",          "该用户名不存在", "系统连接超时!",   "系统连接超时!",       "用户已经存在",
    };
    // Results -32 to -3 map to entries 0 to 29; -7 gives entry 25, the wrong-password text. A
    // value outside that range, such as -2, reads as a timeout.
    const int index = result + 32;
    if (index < 0 || index >= 30) return "系统连接超时!";
    return kTexts[index];
}

std::optional<int> DaysUntilEndDate(const std::string& endDate, int64_t nowMs) {
    int year = 0;
    int month = 0;
    int day = 0;
    if (endDate.empty() || std::sscanf(endDate.substr(0, 20).c_str(), "%d-%d-%d", &year, &month, &day) != 3)
        return std::nullopt;
    platform::LocalTime midnight;
    midnight.year = year;
    midnight.month = month;
    midnight.day = day;
    const int64_t endSeconds = platform::FromLocal(midnight);
    if (endSeconds < 0) return std::nullopt;
    const double days = static_cast<double>(endSeconds * 1000 - nowMs) / (kSecondsPerDay * 1000.0);
    // Half a second of slack before cutting to whole days: 0.4 seconds short of three days still
    // counts as 3, while 36 hours count as 1.
    const double halfSecond = 0.5 / kSecondsPerDay;
    return static_cast<int>(std::trunc(days + (days < 0 ? -halfSecond : halfSecond)));
}

std::string BuildMergeAddress(const std::string& account, int64_t nowSeconds) {
    auto setting = [](const char* section, const char* key) {
        return platform::ProfileGetString("server.ini", section, key, "", 512);
    };
    const std::string server = setting("PASSWD SERVER", "Mergeserver");
    if (server.empty()) return {};
    std::string callback = setting("MINIADV", "URL");
    if (callback.empty()) callback = setting("PASSWD SERVER", "MergeCallback");
    const std::string timeText = std::to_string(nowSeconds);
    // The signature covers the key followed by the time, and the address carries the same
    // timeText, so both must come from one value.
    const std::string signature = GetMD5String(setting("PASSWD SERVER", "MergeSignKey") + timeText);
    std::string address = server + "?appid=" + setting("PASSWD SERVER", "MergeAppId") + "&" + "secret=" + signature +
                          "&timestamp=" + timeText + "&data%5busername%5d=" + PercentEncode(account) +
                          "&data%5bcallbackUrl%5d=" + PercentEncode(callback);
    // The callback stands last, so a cut shortens it first.
    return address.substr(0, kMergeAddressLimit);
}
