#pragma once
// The rules for a page name the user types, which becomes a file name.
#include <string>
#include <string_view>

inline constexpr size_t kMostPageNameBytes = 8;

// True when every character is a letter, a digit, '_', '-' or a GBK
// character: nothing that reaches into another folder or means more to the
// file system than a name.
bool IsPlainPageName(std::string_view name);

// The tab text of a page's display name: padded to four bytes, a 1-byte
// name as "  %s " and a 2- or 3-byte one as " %s " (`renamed`: " %s").
std::string PaddedTabText(const std::string& name, bool renamed);
