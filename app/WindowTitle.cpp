/*
 * Builds the main window's title from the two settings files and the account's validity date.
 * ComposeWindowTitle joins caption, version text and ExpiryText's result in that order. The caller
 * supplies the current time, and nothing is kept between calls.
 */
#include "app/WindowTitle.h"

#include <cmath>
#include <cstdio>

#include "platform/Clock.h"
#include "platform/IniFile.h"

const char* const kTitleVersionText = "  当前版本3.013.001.20140613 Beta1";
const char* const kVersionText = "3.013.001.20140613 Beta1";

namespace {

constexpr int kExpiryWarningDays = 14;
constexpr int kTitleBuffer = 100;

bool VersionNamesItsOwnTitle(const std::string& version) {
    // "3,x" qualifies, "3," does not. The npos test must come first: npos + 1 wraps to 0 and would
    // pass for text without a comma.
    const size_t comma = version.find(',');
    return comma != std::string::npos && comma + 1 < version.size();
}

}  // namespace

std::string ExpiryText(std::string_view validityDate, int64_t nowSeconds) {
    const std::string date(validityDate.substr(0, 20));
    if (date.empty()) return {};
    int year = 0, month = 0, day = 0;
    if (std::sscanf(date.c_str(), "%d-%d-%d", &year, &month, &day) != 3) return {};
    platform::LocalTime midnight;
    midnight.year = year;
    midnight.month = month;
    midnight.day = day;
    const int64_t target = platform::FromLocal(midnight);
    if (target < 0) return {};
    // A date span in whole days: moved half a second away from zero, then cut.
    double seconds = static_cast<double>(target - nowSeconds);
    seconds += seconds < 0 ? -0.5 : 0.5;
    // Cutting goes towards zero: 13 days 23 hours gives 13, an hour past the date still gives 0,
    // and exactly 14 days gives no text.
    const int daysLeft = static_cast<int>(std::trunc(seconds / 86400.0));
    if (daysLeft >= kExpiryWarningDays) return {};
    char text[64];
    std::snprintf(text, sizeof text, "还有%d天到期", daysLeft);
    return text;
}

std::string ComposeWindowTitle(std::string_view validityDate, int64_t nowSeconds) {
    const std::string expiry = ExpiryText(validityDate, nowSeconds);
    std::string title = platform::ProfileGetString("TextInfo.ini", "CAPTION", "Title", "", kTitleBuffer);
    const std::string version = platform::ProfileGetString("update.ini", "VERSION", "hengchuanver", "", kTitleBuffer);
    if (!VersionNamesItsOwnTitle(version)) title += kTitleVersionText;
    return title + expiry;
}
