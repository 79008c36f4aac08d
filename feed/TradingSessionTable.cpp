/*
 * Turns the marked lines of the setup text into fixed-size entries and looks them up by market
 * code. The text is cut to its limit and upper-cased, then each marked line is split at blanks
 * into a code and its periods. LoadFromText builds the new list without the lock and installs it
 * under the lock, so a reader gets the old table or the new one, not a mixture. Readers receive
 * copies, which a later load does not change.
 */
#include "feed/TradingSessionTable.h"

#include <cstring>
#include <string>

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace {

constexpr std::string_view kSessionMark = "SET TIME:";
constexpr size_t kPeriodWordLength = 11;  // "HH:MM-HH:MM"
// A line of at most 5 words holds at most 4 periods, one per session slot.
constexpr size_t kMaxWords = 5;

std::vector<std::string_view> BlankSeparatedWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < line.size()) {
        const size_t end = std::min(line.find(' ', at), line.size());
        // Skips the empty stretch between two neighbouring blanks, so repeated blanks do not
        // produce empty words.
        if (end > at) words.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

// The caller makes sure that two characters exist at `at`; ParsePeriod does so by checking the
// length first.
bool TwoDigits(std::string_view text, size_t at, uint8_t* value) {
    const char high = text[at], low = text[at + 1];
    if (high < '0' || high > '9' || low < '0' || low > '9') return false;
    *value = static_cast<uint8_t>((high - '0') * 10 + (low - '0'));
    return true;
}

struct Period {
    uint8_t openHour, openMinute, closeHour, closeMinute;
};

bool ParsePeriod(std::string_view word, Period* period) {
    // In "09:30-11:30" the separators stand at 2, 5 and 8, and the numbers begin at 0, 3, 6 and 9.
    if (word.size() != kPeriodWordLength || word[2] != ':' || word[5] != '-' || word[8] != ':') return false;
    return TwoDigits(word, 0, &period->openHour) && TwoDigits(word, 3, &period->openMinute) &&
           TwoDigits(word, 6, &period->closeHour) && TwoDigits(word, 9, &period->closeMinute);
}

// False when the line breaks the rules, which ends the table.
bool ParseSessionLine(std::string_view line, TRADING_SESSION_ENTRY* entry) {
    const std::vector<std::string_view> words = BlankSeparatedWords(line);
    if (words.size() < 2 || words.size() > kMaxWords || words[0].size() > 4) return false;
    std::memset(entry, 0, sizeof *entry);
    // Only four of the five bytes are blanked, so the zero from the line above ends the code.
    std::memset(entry->market, ' ', 4);
    std::memcpy(entry->market, words[0].data(), words[0].size());
    for (size_t i = 1; i < words.size(); ++i) {
        Period period;
        // A malformed period is passed over without using a slot; the rest of the line still
        // counts.
        if (!ParsePeriod(words[i], &period)) continue;
        // A period that opens when it closes is kept in its place but not counted,
        // so the next period takes that place.
        const int slot = entry->sessionCount;
        entry->openHour[slot] = period.openHour;
        entry->openMinute[slot] = period.openMinute;
        entry->closeHour[slot] = period.closeHour;
        entry->closeMinute[slot] = period.closeMinute;
        // For 09:30-11:30, 13:00-13:00, 14:00-15:00 the second fills slot 1 uncounted, the third
        // overwrites it, and the count ends at 2.
        if (period.openHour != period.closeHour || period.openMinute != period.closeMinute) ++entry->sessionCount;
    }
    return true;
}

std::string PaddedMarket(std::string_view market) {
    std::string padded(market.substr(0, 4));
    padded.resize(4, ' ');
    return padded;
}

}  // namespace

void CTradingSessionTable::Load() {
    const auto text = platform::ReadWholeFile(platform::InstallPath("setup.INI").string());
    LoadFromText(text ? std::string_view(*text) : std::string_view());
}

void CTradingSessionTable::LoadFromText(std::string_view setupText) {
    const std::string upper = platform::GbkToUpper(setupText.substr(0, kMaxSetupBytes));
    std::vector<TRADING_SESSION_ENTRY> entries;
    size_t at = upper.find(kSessionMark);
    while (at != std::string::npos && entries.size() < kMaxEntries) {
        const size_t start = at + kSessionMark.size();
        // The line ends at its CR LF; a bare LF ends it as well.
        const size_t end = std::min(upper.find_first_of("\r\n", start), upper.size());
        TRADING_SESSION_ENTRY entry;
        if (!ParseSessionLine(std::string_view(upper).substr(start, end - start), &entry)) break;
        entries.push_back(entry);
        // The search goes on behind this line, so a second mark within the same line starts no
        // entry of its own.
        at = upper.find(kSessionMark, end);
    }
    std::lock_guard lock(m_lock);
    m_entries = std::move(entries);
}

std::vector<TRADING_SESSION_ENTRY> CTradingSessionTable::Entries() const {
    std::lock_guard lock(m_lock);
    return m_entries;
}

std::optional<TRADING_SESSION_ENTRY> CTradingSessionTable::Find(std::string_view market) const {
    // Loaded codes are upper-case and the comparison is exact, so the caller passes the code in
    // upper case. If a market is listed twice, the first entry wins.
    const std::string wanted = PaddedMarket(market);
    std::lock_guard lock(m_lock);
    for (const TRADING_SESSION_ENTRY& entry : m_entries)
        if (std::memcmp(entry.market, wanted.data(), 4) == 0) return entry;
    return std::nullopt;
}

CTradingSessionTable& ConverterSessionTable() {
    static CTradingSessionTable table;
    return table;
}
