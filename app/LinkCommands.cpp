#include "app/LinkCommands.h"

#include <charconv>
#include <cstdio>

#include "common/AccountNameCipher.h"
#include "common/LogWriters.h"
#include "news/NewsWebShow.h"
#include "platform/IniFile.h"
#include "platform/ui/ShellOpen.h"

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr int kCheckDigits = 4;

bool IsAsciiAlnum(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsBlank(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::string UrlEncode(std::string_view text) {
    std::string encoded;
    for (const char each : text) {
        const auto c = static_cast<unsigned char>(each);
        if (IsAsciiAlnum(c)) {
            encoded.push_back(each);
        } else if (IsBlank(c)) {
            encoded.push_back('+');
        } else {
            encoded.push_back('%');
            encoded.push_back(kHexDigits[c >> 4]);
            encoded.push_back(kHexDigits[c & 0xF]);
        }
    }
    return encoded;
}

std::string AnalogTradeCheckCode(std::string_view cipherHex, int seed) {
    long long x = seed & 0xFF;
    long long s = 0;
    long long o = 0;
    for (size_t i = 0; i < cipherHex.size(); ++i) {
        const auto c = static_cast<unsigned char>(cipherHex[i]);
        switch (i % 3) {
        case 0: x ^= c; break;
        case 1: s += c; break;
        default: o |= c; break;
        }
    }
    char text[32];
    std::snprintf(text, sizeof text, "%04lld", o + x * s);
    const std::string code = text;
    return code.size() > kCheckDigits ? code.substr(code.size() - kCheckDigits) : code;
}

std::string FillAnalogTradeAddress(std::string_view addressTemplate, std::string_view account,
                                   std::string_view checkCode) {
    std::string address(addressTemplate);
    size_t at = 0;
    for (const std::string& value : {UrlEncode(account), std::string(checkCode)}) {
        at = address.find("%s", at);
        if (at == std::string::npos) break;
        address.replace(at, 2, value);
        at += value.size();
    }
    return address;
}

std::string WebAddressOfLine(std::string_view fileText, int index) {
    if (index < 0) return {};
    size_t start = 0;
    for (int line = 0; start <= fileText.size(); ++line) {
        size_t end = fileText.find('\n', start);
        if (end == std::string_view::npos) end = fileText.size();
        if (line == index) {
            std::string_view text = fileText.substr(start, end - start);
            if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
            const size_t slash = text.find('/');
            return std::string(slash == std::string_view::npos ? text : text.substr(slash + 1));
        }
        if (end == fileText.size()) break;
        start = end + 1;
    }
    return {};
}

bool OpenText(std::string_view address) {
    if (address.empty()) return false;
    if (!IsWebAddress(address)) {
        // NOTE: a link opens web pages only; a program or file named in a
        // settings file is never started.
        WriteLogString("链接不是网址, 不打开");
        return false;
    }
    return platform::ui::ShellOpenAddress(address);
}

std::optional<int> AnalogTradeSeed() {
    const std::string text = platform::ProfileGetString(kLinkKeyFile, kLinkKeySection, kSeedName, "", 16);
    int seed = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || seed < 0 || seed > 255)
        return std::nullopt;
    return seed;
}
