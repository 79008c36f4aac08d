#pragma once
// The self-select value of setup.ini: a run of codes, each followed by ','.
#include <string>
#include <string_view>
#include <vector>

// The value the self-select page writes for its code list: its first six
// codes, trailing blanks removed, each followed by ','.
std::string SelfSelectValue(const std::vector<std::string>& codes);
// The value after "加入自选" of `item` (a code followed by ','): appended,
// or in front with the last code dropped once six are held; unchanged when
// the value already starts with it or holds it right after a ','.
std::string AddToSelfSelect(std::string value, std::string_view item);
// Adds `item` to the self-select value of setup.ini as AddToSelfSelect
// does and writes it under both of its keys.
void AddToSelfSelectList(std::string_view item);
// The codes of a self-select value: every piece a comma ends, empty pieces
// included; the text after the last comma is not taken.
std::vector<std::string> CustomCodesOf(std::string_view value);
// The self-selected code list loaded anew from setup.ini [TQSTOCK]
// "CustomCode" into `codes` (emptied first); [CUSTOM_CODES] "Codes" is
// emptied and "CustomCode" written back as read. Returns the count.
int LoadCustomCodes(std::vector<std::string>& codes);
