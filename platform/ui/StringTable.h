#pragma once
// The program's texts by number, from strings.txt in the install folder:
// "id<TAB>text" lines of GBK text, where \n, \t and \\ stand for a line
// break, a tab and a backslash. The table is read again when the install
// folder changes.
#include <cstdint>
#include <string>

namespace platform::ui {

// Empty when the table has no such string.
std::string LoadResourceString(uint32_t id);
bool HasResourceString(uint32_t id);
// What is wrong with strings.txt, naming it: missing or unreadable, a line
// that is not "id<TAB>text" (blank lines pass), or no string at all. Empty
// when the file is sound.
std::string StringTableFault();
// Forgets the table, for a file written after the first look-up.
void ReloadStringTable();

}  // namespace platform::ui
