/*
 * Replays a journal of inserts, deletes and replacements onto the code files of the exchanges.
 * ReplayCodeFileJournal loads an exchange's records, passes its entries to ApplyJournalEntry and
 * writes the file back when the exchange changes or the journal ends. The files and the journal
 * are stored scrambled. Records have to stay sorted in the order of CompareCodes, because entries
 * are placed by binary search.
 */
#include "feed/CodeFileJournal.h"

#include <algorithm>
#include <cstring>

#include "common/FieldText.h"
#include "common/TextTrim.h"
#include "feed/ConverterFileScramble.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace {

constexpr char kJournalFile[] = "TEMPDAT.BAK";

// A NUL counts as a blank, so a code padded with NULs equals the same code padded with blanks.
char Folded(char c) {
    if (c == '\0') return ' ';
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Codes compared over 6 characters without regard to case.
int CompareCodes(const CODE_FILE_RECORD& a, const CODE_FILE_RECORD& b) {
    for (int i = 0; i < 6; ++i) {
        const char x = Folded(a.code[i]), y = Folded(b.code[i]);
        // Compared as unsigned, so bytes above 0x7F sort after the letters whether or not char is
        // signed.
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
    }
    return 0;
}

std::string TrimmedExchange(std::string_view exchange) {
    return std::string(FixedFieldText(exchange, kTrimBlanks));
}

// Copies whole records out of the raw bytes and drops an incomplete one at the end: 250 bytes of
// 100-byte records would give two. Record must be a plain type that memcpy can fill.
template <typename Record>
std::vector<Record> RecordsOf(const std::string& plain) {
    std::vector<Record> records(plain.size() / sizeof(Record));
    if (!records.empty()) std::memcpy(records.data(), plain.data(), records.size() * sizeof(Record));
    return records;
}

}  // namespace

// "SZ" gives "SZCODE.DAT". Anything but one to four ASCII letters or digits gives an empty path,
// which callers treat as a refusal.
std::string ExchangeCodeFilePath(std::string_view exchange) {
    const std::string name = TrimmedExchange(exchange);
    if (name.empty() || name.size() > 4) return {};
    for (const char c : name)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return {};
    return name + "CODE.DAT";
}

std::vector<CODE_FILE_RECORD> ReadExchangeCodeFile(std::string_view exchange) {
    const std::string path = ExchangeCodeFilePath(exchange);
    if (path.empty()) return {};
    const auto stored = platform::ReadWholeFile(platform::InstallPath(path).string());
    // A missing file reads as an empty list, so inserts for a new exchange start from nothing and
    // the write creates its file.
    if (!stored) return {};
    return RecordsOf<CODE_FILE_RECORD>(UnscrambleConverterFile(*stored));
}

bool WriteExchangeCodeFile(std::string_view exchange, const std::vector<CODE_FILE_RECORD>& records) {
    const std::string path = ExchangeCodeFilePath(exchange);
    if (path.empty()) return false;
    const std::string_view plain(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(CODE_FILE_RECORD));
    return platform::WriteWholeFile(platform::InstallPath(path).string(),
                                    ScrambleConverterFile(plain, NewConverterFileSeed()));
}

bool ApplyJournalEntry(std::vector<CODE_FILE_RECORD>& records, char operation, const CODE_FILE_RECORD& record) {
    // Finds the first record not below the given code: the match itself, or the place where an
    // insert keeps the order.
    const auto at = std::lower_bound(records.begin(), records.end(), record,
                                     [](const CODE_FILE_RECORD& a, const CODE_FILE_RECORD& b) { return CompareCodes(a, b) < 0; });
    const bool present = at != records.end() && CompareCodes(*at, record) == 0;
    switch (operation) {
    case kJournalDelete:
        if (!present) return false;
        records.erase(at);
        return true;
    case kJournalInsert:
        // An insert never overwrites; a code already present is turned down, as is one beyond the
        // record limit.
        if (present || records.size() >= static_cast<size_t>(kMaxCodeFileRecords)) return false;
        records.insert(at, record);
        return true;
    case kJournalReplace:
        if (!present) return false;
        *at = record;
        return true;
    default:
        return false;
    }
}

bool ReplayCodeFileJournal() {
    const std::string journalPath = platform::InstallPath(kJournalFile).string();
    const auto stored = platform::ReadWholeFile(journalPath);
    // Without a journal there is nothing to replay, which counts as success.
    if (!stored) return true;
    bool allWritten = true;
    std::string exchange;
    std::vector<CODE_FILE_RECORD> records;
    bool loaded = false;
    auto writeCurrent = [&] {
        if (loaded && !WriteExchangeCodeFile(exchange, records)) allWritten = false;
    };
    for (const CODE_JOURNAL_ENTRY& entry : RecordsOf<CODE_JOURNAL_ENTRY>(UnscrambleConverterFile(*stored))) {
        const std::string entryExchange = TrimmedExchange({entry.exchange, sizeof entry.exchange});
        // An entry with an unusable exchange is passed over and does not count as a failed write.
        if (ExchangeCodeFilePath(entryExchange).empty()) continue;
        if (!loaded || entryExchange != exchange) {
            // The finished exchange must be written before its name and records are replaced
            // below. Entries in the order A, A, B, A load A twice, the second time with the first
            // changes in it.
            writeCurrent();
            exchange = entryExchange;
            records = ReadExchangeCodeFile(exchange);
            loaded = true;
        }
        // A refused entry does not stop the replay or keep the journal.
        ApplyJournalEntry(records, entry.operation, entry.record);
    }
    // No later entry triggers the write of the last exchange, so it is done here.
    writeCurrent();
    // The journal stays if any write failed. On the next replay, inserts whose code is already
    // there and deletes whose code is gone are turned down.
    if (allWritten) platform::RemoveFile(journalPath);
    return allWritten;
}
