#pragma once
// The web and trade links the page commands open: addresses from menu.ini,
// ietrade.ini, addedsev.ini and the trading-program list, and the
// simulated-trading link built for the logged-in account.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/CommandTable.h"
#include "platform/ui/Menu.h"

// Letters and digits stay, white space becomes "+", every other byte "%XX"
// (a GBK character as two groups).
std::string UrlEncode(std::string_view text);

// The link's four-digit check code of the account name's cipher text: x
// starts at the seed, then by position XOR, add, OR into x, s and o; the
// code is o + x * s, "%04d", of which the last four digits are kept.
std::string AnalogTradeCheckCode(std::string_view cipherHex, int seed);

// The address with its first "%s" the encoded account name and its second
// the check code; a template with fewer is filled as far as it goes.
// NOTE: the template is read from a file, so it is filled by replacing
// text, never used as a format.
std::string FillAnalogTradeAddress(std::string_view addressTemplate, std::string_view account,
                                   std::string_view checkCode);

// The address part of line `index` (from 0) of a "name/address" line file
// text; empty when the file has fewer lines.
std::string WebAddressOfLine(std::string_view fileText, int index);

// The 关联交易 menu's items of the trading-program list and of the two line
// files, one per entry, each under its entry's name.
std::vector<platform::ui::MenuItem> LinkMenuItems();

// Opens a web address (IsWebAddress of news/NewsWebShow.h) with the desktop's browser; anything else (a program
// or file named in a settings file) is refused with a log line.
bool OpenText(std::string_view address);

// The link key and the check code's seed: settings of menu.ini [HTML TRADE],
// agreed with the simulated-trading site ("AnalogTradeSeed", 0 to 255).
inline constexpr const char* kSeedName = "AnalogTradeSeed";
std::optional<int> AnalogTradeSeed();

// The links' owner in the frame: menu.ini's trade and board sites, the
// simulated-trading link (33336), the ietrade.ini and addedsev.ini entries
// and the trading-program list.
class CLinkCommands {
public:
    static constexpr uint32_t ID_ANALOG_TRADE = 33336;
    void RegisterCommands(platform::ui::CommandTable& table);
    bool RunLinkCommand(uint32_t id);
    bool UpdateLinkCommand(platform::ui::CommandState& state) const;
    void OpenTradeMenu(int index);
};
