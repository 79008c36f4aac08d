/*
 * Works out the open and close of the session a quote belongs to, in calendar seconds. Minutes
 * read from the sessions text are laid on the server's date, moved for daylight saving, carried
 * over midnight, and stepped back when the quote is earlier than the open. The order counts, since
 * later steps use the open that earlier ones left. The night-exchange reader is independent of
 * this.
 */
#include "market/TradingSession.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "common/TextTrim.h"
#include "platform/Files.h"

namespace {

constexpr int64_t kSecondsPerHour = 3600;

// atoi needs a terminated string, hence the copy. Text without a leading number gives 0.
int LeadingNumber(std::string_view text) { return std::atoi(std::string(text).c_str()); }

// "hh:mm" as minutes of the day; a text without ":" is hours only.
int MinuteOfDay(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) return LeadingNumber(text) * 60;
    return LeadingNumber(text.substr(0, colon)) * 60 + LeadingNumber(text.substr(colon + 1));
}

// Month times 100 plus day, so keys compare in calendar order: "03-10" gives 310. -1 marks a text
// that is too short or has no dash.
int MonthDayKey(std::string_view monthDay) {
    if (monthDay.size() < 4) return -1;
    const size_t dash = monthDay.find('-');
    if (dash == std::string_view::npos) return -1;
    return LeadingNumber(monthDay.substr(0, dash)) * 100 + LeadingNumber(monthDay.substr(dash + 1));
}

}  // namespace

bool ParseSessionBounds(std::string_view sessions, int& openMinute, int& closeMinute) {
    const size_t firstDash = sessions.find('-');
    if (firstDash == std::string_view::npos) return false;
    const std::string_view openText = sessions.substr(0, firstDash);
    if (openText.find(':') == std::string_view::npos) return false;
    openMinute = MinuteOfDay(openText);
    // The last dash skips the breaks between sessions: "09:00-11:30|13:30-15:00" gives 540 and
    // 900.
    closeMinute = MinuteOfDay(sessions.substr(sessions.rfind('-') + 1));
    return true;
}

bool IsInDaylightWindow(std::string_view start, std::string_view end, int month, int day) {
    const int from = MonthDayKey(start);
    const int to = MonthDayKey(end);
    if (from < 0 || to < 0) return false;
    const int key = month * 100 + day;
    // A window from 1004 to 404 takes the second form: 1231 and 101 are inside, 701 is not.
    return from <= to ? (key >= from && key <= to) : (key >= from || key <= to);
}

bool FindSessionOpenClose(const SessionRules& rules, int64_t quoteTime, const WallFields& serverNow,
                          int64_t& open, int64_t& close) {
    int openMinute = 0;
    int closeMinute = 0;
    if (!ParseSessionBounds(rules.sessions, openMinute, closeMinute)) return false;
    if (serverNow.weekday == 0) return false;

    const int64_t today = WallSeconds(serverNow.year, serverNow.month, serverNow.day);
    open = today + int64_t{openMinute} * 60;
    close = today + int64_t{closeMinute} * 60;
    if (rules.zoneLetter != 'Z' && IsInDaylightWindow(rules.dstStart, rules.dstEnd, serverNow.month, serverNow.day)) {
        open -= kSecondsPerHour;
        close -= kSecondsPerHour;
    }
    // Compares the unshifted minutes, while the Friday test uses the open after the daylight
    // shift. Equal times count as over midnight.
    const bool overMidnight = openMinute >= closeMinute;
    const bool opensOnFriday = ToWallFields(open).weekday == 5;
    if (overMidnight) close += (opensOnFriday ? 3 : 1) * kSecondsPerDay;

    if (quoteTime < open) {
        open -= kSecondsPerDay;
        close -= kSecondsPerDay;
        if (serverNow.weekday == 1) {
            // Monday before the open: the session before is Friday's.
            open -= 2 * kSecondsPerDay;
            close -= (overMidnight ? 2 : 1) * kSecondsPerDay;
        }
    }
    return true;
}

std::map<int, std::string> ReadNightExchangeFile(const std::string& path) {
    std::map<int, std::string> exchanges;
    const std::optional<std::string> text = platform::ReadWholeFile(path);
    if (!text) return exchanges;
    size_t begin = 0;
    while (begin < text->size()) {
        size_t end = text->find('\n', begin);
        if (end == std::string::npos) end = text->size();
        std::string line = text->substr(begin, end - begin);
        // After a last line without a newline this passes the end of the text, which stops the
        // loop.
        begin = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == ';') continue;
        const size_t comma = line.find(',');
        const int exchange = comma == std::string::npos ? 0 : std::atoi(line.substr(0, comma).c_str());
        const std::string from = comma == std::string::npos ? line : line.substr(comma + 1);
        exchanges.emplace(exchange, std::string(TrimRight(from, " \t\r")));
    }
    return exchanges;
}
