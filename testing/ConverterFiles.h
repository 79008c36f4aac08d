#pragma once
// The writer of the converter's own files, as an earlier run or a test peer
// leaves them: the code-file journal TEMPDAT.BAK and the exchanges' code
// files, in the converter's scrambled form.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "feed/CodeFileJournal.h"

// A code-file record: the code blank-padded to 6 and the details text.
CODE_FILE_RECORD CodeFileRecord(std::string_view code, std::string_view details = {});
CODE_JOURNAL_ENTRY JournalEntry(std::string_view exchange, char operation, const CODE_FILE_RECORD& record);

// Writes <install>TEMPDAT.BAK with the entries, scrambled with `seed`.
bool WriteCodeFileJournal(const std::vector<CODE_JOURNAL_ENTRY>& entries, uint8_t seed = 0x5A);
// The codes of a stored code file, in file order, trailing blanks removed.
std::vector<std::string> CodeFileCodes(std::string_view exchange);
