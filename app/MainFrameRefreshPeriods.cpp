/*
 * Reads whole-number settings from dtime.ini by plain text search and fills the views' refresh
 * periods with them. The file is read anew for each value, and 0 stands for a missing file,
 * section or key as well as for a stored 0.
 */
#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include "app/ViewRefreshPeriods.h"
#include "platform/Files.h"

namespace {

constexpr size_t kValueLimit = 99;
constexpr RefreshPeriodView kReadAtStart[] = {RefreshPeriodView::News, RefreshPeriodView::Chart,
                                              RefreshPeriodView::Intraday, RefreshPeriodView::QuoteList,
                                              RefreshPeriodView::RealTime};

}  // namespace

int ReadTimeFromDtime(std::string_view section, std::string_view key) {
    const std::optional<std::string> file = platform::ReadWholeFile("dtime.ini");
    if (!file) return 0;
    const std::string header = "[" + std::string(section) + "]";
    const size_t at = file->find(header);
    if (at == std::string::npos) return 0;
    // NOTE: the key line must follow the section line directly; the key is
    // compared, so a line in between reads as 0 rather than as another number.
    const std::string keyLine = "\r\n" + std::string(key) + "=";
    // Only the first occurrence of the header is tried. With "[A]\r\nTime=30\r\n", section A and
    // key Time, the compare starts just after the bracket and the value is 30.
    const size_t keyAt = at + header.size();
    if (file->compare(keyAt, keyLine.size(), keyLine) != 0) return 0;
    const size_t start = keyAt + keyLine.size();
    const size_t end = file->find('\r', start);
    // A value on a last line with no carriage return reads as 0.
    if (end == std::string::npos) return 0;
    const std::string value = file->substr(start, std::min(end - start, kValueLimit));
    int number = 0;
    // Leading digits are enough, so "30s" gives 30; a leading space or a number too large for int
    // gives 0.
    if (std::from_chars(value.data(), value.data() + value.size(), number).ec != std::errc{}) return 0;
    return number;
}

void ReadViewRefreshPeriods() {
    for (RefreshPeriodView view : kReadAtStart)
        ViewRefreshPeriod(view) = ReadTimeFromDtime(RefreshPeriodSection(view), "Time");
}
