#pragma once
// The program's string table: texts by number, GBK, from RES\STRINGS.INI in
// the install folder, section [STRINGTABLE], lines "id=text". A text may be
// quoted to keep blanks at its ends; "\n" and "\t" stand for a line break
// and a tab.
#include <cstdint>
#include <string>

namespace platform::ui {

// Empty when the table has no such text.
std::string LoadResourceString(uint32_t id);

}  // namespace platform::ui
