#pragma once
// The account name of the simulated-trading link, encrypted with DES under
// the link key that the trading web site also holds.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/Result.h"

// The link key is a setting, never shown or logged: menu.ini [HTML TRADE]
// "AnalogTradeKey", exactly 8 single-byte characters.
inline constexpr const char* kLinkKeyFile = "menu.ini";
inline constexpr const char* kLinkKeySection = "HTML TRADE";
inline constexpr const char* kLinkKeyName = "AnalogTradeKey";

// The link's 128-byte text holds 112 hexadecimal digits: 7 blocks of name.
inline constexpr size_t kMaxAccountNameBytes = 56;

// The cipher bytes of the name (zero-padded to whole blocks) as upper-case
// hexadecimal text, 16 digits per 8 name bytes; empty for an empty name. The
// name ends at its first zero byte. A name longer than kMaxAccountNameBytes,
// or a missing or malformed link key, is refused.
platform::Result<std::string> EncryptAccountName(std::string_view accountName);
