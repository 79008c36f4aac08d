/*
 * Turns menu commands into web pages to open. A command id is matched against small tables that
 * lead to a menu.ini setting, a line of a link file or an entry of the trading-program list, and
 * the address found goes through OpenText, which checks it before the desktop sees it. The
 * simulated-trading link is first filled with the account name and a check code. The same tables
 * drive registration, dispatch and the menu items, so an id range is changed in one place.
 */
#include "app/LinkCommands.h"

#include <charconv>
#include <cstdio>

#include "account/LoginState.h"
#include "app/LinkPageLists.h"
#include "common/AccountNameCipher.h"
#include "common/controls/PromptMessage.h"
#include "platform/Files.h"
#include "platform/ui/CommandState.h"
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
        // The unsigned value is needed for bytes of 0x80 and above: as a negative char, the shift
        // below would give an index outside the digit table. The byte 0x2F becomes "%2F".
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

// The characters of the hex text are used as they are, not the bytes they spell. With "4A1" and
// seed 5, x is 5 ^ 52 = 49, s is 65 and o is 49, so the code is 49 + 49 * 65 = 3234. An empty text
// gives "0000", and a longer result such as 12345 keeps "2345".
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
        // The search goes on behind the inserted value, so inserted text is never taken for the
        // next placeholder.
        at += value.size();
    }
    return address;
}

// Only the first slash separates name and address, so "Name/x/y" gives "x/y" and later slashes
// survive. A line without a slash counts as an address as a whole. Line ends may be a line feed
// alone or with a carriage return.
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
    // The whole text must be one number in range: "12x" leaves characters over, "256" is too
    // large, and "+5" is not accepted by from_chars. A missing setting gives no seed instead of 0,
    // which is itself a valid seed.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || seed < 0 || seed > 255)
        return std::nullopt;
    return seed;
}

using namespace platform::ui;

namespace {

// NOTE: our choice of the provider's trading site, opened while menu.ini
// names none.
constexpr const char* kBuiltInTradeAddress = "https://trade.deva.example/";
constexpr size_t kHtmlTradeValueLimit = 260;

// One command with the menu.ini key that holds its address and the prompt shown when that address
// comes back empty.
struct MenuLink {
    uint32_t id;
    const char* key;
    const char* missing;
};
constexpr MenuLink kMenuLinks[] = {
    {33365, "TrueTrade", "没有设置网上交易网址"},
    {33334, "BbsUrl", "没有设置BBS网址"},
};

struct LineFileLinks {
    uint32_t first;
    const char* file;
};
// Each file owns ten ids in a row, 13328 to 13337 and 13312 to 13321, where the offset from the
// first is the line index. More entries would need a wider range that still meets no other
// command.
constexpr LineFileLinks kLineFiles[] = {{13328, "ietrade.ini"}, {13312, "addedsev.ini"}};
constexpr uint32_t kLineFileEntries = 10;

struct TradeRange {
    uint32_t first;
    int firstIndex;
};
// Two separate id ranges share one list: 33598 to 33607 stand for entries 0 to 9, and 33643 to
// 33652 for entries 10 to 19. So 33645 opens entry 12.
constexpr TradeRange kTradeRanges[] = {{33598, 0}, {33643, 10}};
constexpr uint32_t kTradeRangeSize = 10;

std::string HtmlTradeValue(const char* key, const char* fallback) {
    return platform::ProfileGetString("menu.ini", "HTML TRADE", key, fallback, kHtmlTradeValueLimit);
}

// The link carries the account name itself, URL-encoded; its cipher text serves only to compute
// the check code.
void OpenAnalogTrade() {
    const std::string addressTemplate = HtmlTradeValue("AnalogTrade", kBuiltInTradeAddress);
    if (addressTemplate.empty()) {
        PromptMessage("没有设置模拟交易网址");
        return;
    }
    const std::string account = g_LoginIdentity.ReconnectInputs().userName;
    const platform::Result<std::string> cipher = EncryptAccountName(account);
    const std::optional<int> seed = AnalogTradeSeed();
    // NOTE: without the site's link key and seed no valid link can be made;
    // nothing is opened, and neither value is ever logged.
    if (!cipher || !seed) {
        WriteLogString("模拟交易链接: 链接密钥或校验种子没有设置, 或账号名太长");
        return;
    }
    OpenText(FillAnalogTradeAddress(addressTemplate, account, AnalogTradeCheckCode(*cipher, *seed)));
}

}  // namespace

void CLinkCommands::RegisterCommands(CommandTable& table) {
    CommandSpans ids;
    AddCommandRows(ids, kMenuLinks, [](const MenuLink& link) { return link.id; });
    AddCommand(ids, ID_ANALOG_TRADE);
    for (const LineFileLinks& lines : kLineFiles) AddCommandRun(ids, lines.first, kLineFileEntries);
    for (const TradeRange& range : kTradeRanges) AddCommandRun(ids, range.first, kTradeRangeSize);
    // The handlers capture this object, so it must outlive their use by the table.
    table.Add({std::move(ids), [this](uint32_t id, uint32_t) { return RunLinkCommand(id); },
               [this](CommandState& state) { return UpdateLinkCommand(state); }, "links"});
}

// True means that the id belongs to this class, not that a page opened: a refused address or a
// caught exception returns true as well. Exceptions derived from std::exception are logged here
// and do not reach the caller.
bool CLinkCommands::RunLinkCommand(uint32_t id) {
    try {
        for (const MenuLink& link : kMenuLinks)
            if (link.id == id) {
                const std::string address = HtmlTradeValue(link.key, kBuiltInTradeAddress);
                if (address.empty())
                    PromptMessage(link.missing);
                else
                    OpenText(address);
                return true;
            }
        if (id == ID_ANALOG_TRADE) {
            OpenAnalogTrade();
            return true;
        }
        for (const LineFileLinks& lines : kLineFiles)
            if (id >= lines.first && id < lines.first + kLineFileEntries) {
                // The file is read at each click, so an edited address works at once. A file that
                // cannot be read counts as empty, which leads to an empty address that OpenText
                // declines without a log line.
                const std::string text = platform::ReadWholeFile(lines.file).value_or("");
                OpenText(WebAddressOfLine(text, static_cast<int>(id - lines.first)));
                return true;
            }
        for (const TradeRange& range : kTradeRanges)
            if (id >= range.first && id < range.first + kTradeRangeSize) {
                OpenTradeMenu(range.firstIndex + static_cast<int>(id - range.first));
                return true;
            }
    } catch (const std::exception& error) {
        WriteDroppedError("CMainFrame::RunLinkCommand", error);
        return true;
    }
    return false;
}

bool CLinkCommands::UpdateLinkCommand(CommandState& state) const {
    if (state.id != ID_ANALOG_TRADE) return false;
    // The fallback is empty here, so the item is enabled only by an address set in menu.ini, not
    // by the built-in one.
    state.Enable(!HtmlTradeValue("AnalogTrade", "").empty());
    return true;
}

void CLinkCommands::OpenTradeMenu(int index) {
    // The id ranges cover twenty entries whatever the list's length, so an index past its end is
    // ignored here.
    if (index < 0 || static_cast<size_t>(index) >= qxTradeList.size()) return;
    if (!qxTradeList[static_cast<size_t>(index)].url.empty()) OpenText(qxTradeList[static_cast<size_t>(index)].url);
}

namespace {

// The name part of each line of a "name/address" line file, at most `limit`.
std::vector<std::string> LineNames(std::string_view fileText, uint32_t limit) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start < fileText.size() && names.size() < limit) {
        size_t end = fileText.find('\n', start);
        if (end == std::string_view::npos) end = fileText.size();
        std::string_view line = fileText.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const size_t slash = line.find('/');
        names.emplace_back(slash == std::string_view::npos ? std::string_view() : line.substr(0, slash));
        start = end + 1;
    }
    return names;
}

}  // namespace

// Ids are built as RunLinkCommand takes them apart: the third line of addedsev.ini gets 13312 + 2
// = 13314 and is read back as index 2. Trading programs come first, then the files in table order.
// An entry with no name shows its file's name so that the item is not blank.
std::vector<platform::ui::MenuItem> LinkMenuItems() {
    std::vector<platform::ui::MenuItem> items;
    for (const TradeRange& range : kTradeRanges)
        for (uint32_t n = 0; n < kTradeRangeSize; ++n)
            if (const size_t index = static_cast<size_t>(range.firstIndex) + n; index < qxTradeList.size())
                items.push_back(platform::ui::MenuItem::Command(range.first + n, qxTradeList[index].name));
    for (const LineFileLinks& lines : kLineFiles) {
        const std::vector<std::string> names =
            LineNames(platform::ReadWholeFile(lines.file).value_or(""), kLineFileEntries);
        for (size_t n = 0; n < names.size(); ++n)
            items.push_back(platform::ui::MenuItem::Command(lines.first + static_cast<uint32_t>(n),
                                                            names[n].empty() ? lines.file : names[n]));
    }
    return items;
}
