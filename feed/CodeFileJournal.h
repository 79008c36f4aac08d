#pragma once
// The code-file journal TEMPDAT.BAK: changes to the exchanges' code files
// that an earlier run left behind. The converter's start-up replays it into
// <install><exchange>CODE.DAT and deletes it. Both files are in the
// converter's scrambled form; the records are kept in code order.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#pragma pack(push, 1)
struct CODE_FILE_RECORD {
    char code[7];  // 6 characters blank-padded, NUL
    uint8_t details[29];
};
struct CODE_JOURNAL_ENTRY {
    char exchange[4];  // blank-padded
    char operation;    // kJournalDelete, kJournalInsert or kJournalReplace
    CODE_FILE_RECORD record;
};
#pragma pack(pop)
static_assert(sizeof(CODE_FILE_RECORD) == 36);
static_assert(sizeof(CODE_JOURNAL_ENTRY) == 41 && offsetof(CODE_JOURNAL_ENTRY, record) == 5);

constexpr char kJournalDelete = '0';
constexpr char kJournalInsert = '1';
constexpr char kJournalReplace = '2';

// What a code file may hold: the converter's work buffer of 20,000 records.
constexpr int kMaxCodeFileRecords = 20000;

// The program path of an exchange's code file; empty for an exchange text
// that is not 1 to 4 letters or digits (it names a file).
std::string ExchangeCodeFilePath(std::string_view exchange);
// The records of a stored code file; empty when it is missing.
std::vector<CODE_FILE_RECORD> ReadExchangeCodeFile(std::string_view exchange);
bool WriteExchangeCodeFile(std::string_view exchange, const std::vector<CODE_FILE_RECORD>& records);

// One journal operation on the records of one exchange; true when they changed.
bool ApplyJournalEntry(std::vector<CODE_FILE_RECORD>& records, char operation, const CODE_FILE_RECORD& record);

// Replays <install>TEMPDAT.BAK when it is there. The journal is deleted only
// when every code file it touched was written, so that changes a failed
// write would lose are tried again at the next start. False when a code
// file could not be written.
bool ReplayCodeFileJournal();
