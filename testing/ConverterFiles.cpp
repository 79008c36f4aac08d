/*
 * Builds the records and journal entries of the converter's code files, writes the journal
 * scrambled, and reads the codes back from a stored file. Entries are written as their raw bytes,
 * so the struct's layout is the file's layout before scrambling.
 */
#include "testing/ConverterFiles.h"

#include <cstring>

#include "common/TextTrim.h"
#include "feed/ConverterFileScramble.h"
#include "platform/Files.h"
#include "platform/Paths.h"

CODE_FILE_RECORD CodeFileRecord(std::string_view code, std::string_view details) {
    CODE_FILE_RECORD record{};
    // Blanks fill only the first 6 bytes, and a longer code is cut to them; details left unfilled
    // stay zero.
    std::memset(record.code, ' ', 6);
    // An empty view may hold no pointer at all, which memcpy must not be given.
    if (!code.empty()) std::memcpy(record.code, code.data(), std::min<size_t>(code.size(), 6));
    if (!details.empty()) std::memcpy(record.details, details.data(), std::min(details.size(), sizeof record.details));
    return record;
}

CODE_JOURNAL_ENTRY JournalEntry(std::string_view exchange, char operation, const CODE_FILE_RECORD& record) {
    CODE_JOURNAL_ENTRY entry{};
    std::memset(entry.exchange, ' ', sizeof entry.exchange);
    std::memcpy(entry.exchange, exchange.data(), std::min(exchange.size(), sizeof entry.exchange));
    entry.operation = operation;
    entry.record = record;
    return entry;
}

bool WriteCodeFileJournal(const std::vector<CODE_JOURNAL_ENTRY>& entries, uint8_t seed) {
    const std::string_view plain(reinterpret_cast<const char*>(entries.data()), entries.size() * sizeof(CODE_JOURNAL_ENTRY));
    return platform::WriteWholeFile(platform::InstallPath("TEMPDAT.BAK").string(), ScrambleConverterFile(plain, seed));
}

std::vector<std::string> CodeFileCodes(std::string_view exchange) {
    std::vector<std::string> codes;
    for (const CODE_FILE_RECORD& record : ReadExchangeCodeFile(exchange)) {
        // The length is capped at 6, so a code that fills all six needs no zero after it.
        codes.emplace_back(TrimRight({record.code, strnlen(record.code, 6)}));
    }
    return codes;
}
