#pragma once
// The region and bank names of a forex quote's two-letter source code, as
// the quote lists show them beside bank quotes.

// Room for the longest name: a three-character region, a two-character bank
// and the NUL.
constexpr int kRegionBankNameSize = 11;

// Writes the region name of the first letter followed by the bank name of the
// second into `out` (at least kRegionBankNameSize bytes). A letter outside
// the tables gives one blank in its place; a null source gives two blanks.
void GetRegionBankName(const char* source, char* out);
