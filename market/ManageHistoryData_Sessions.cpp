/*
 * Tells whether a trade's time falls outside the breaks between an instrument's sessions, and
 * loads and looks up daylight windows by zone letter. The session text is copied out under the
 * shared table lock and scanned after its release: hour and minute become a padded text, compared
 * with the session end and start on either side of a bar.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "market/CodeFileFormats.h"
#include "market/CodeText.h"
#include "market/ManageHistoryData.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace {

constexpr size_t kSessionsBytes = sizeof(tagCODE_DETAIL_INFO::sessions);

// A session time as it compares: "9:00" reads as "09:00", so that times
// compare as texts. Held in place: the check runs for every trade.
class PaddedTime {
public:
    explicit PaddedTime(std::string_view time) {
        if (time.size() > 1 && time[1] == ':') text_[size_++] = '0';
        time = time.substr(0, sizeof text_ - size_);
        if (!time.empty()) std::memcpy(text_ + size_, time.data(), time.size());
        size_ += time.size();
    }
    // The view points into this object, so it must not outlive it; the temporaries passed to
    // IsInBreak live until that call returns.
    std::string_view View() const { return {text_, size_}; }

private:
    char text_[kSessionsBytes + 1];
    size_t size_ = 0;
};

// True when `time` lies in the break from `end` to `begin`.
bool IsInBreak(std::string_view end, std::string_view begin, std::string_view time) {
    if (end < begin) return end < time && time < begin;
    if (end == begin) return false;
    // The break runs over midnight: from 23:00 to 01:00, both 23:30 and 00:30 lie in it. An empty
    // `begin` after a real `end` also lands here and gives a break up to 23:59.
    return (end < time && time <= std::string_view("23:59")) || (std::string_view("00:00") <= time && time < begin);
}

// "%02d" of a byte, as printf writes it.
size_t PutTwoDigits(char* at, unsigned value) {
    size_t n = 0;
    if (value >= 100) at[n++] = static_cast<char>('0' + value / 100);
    at[n++] = static_cast<char>('0' + value / 10 % 10);
    at[n++] = static_cast<char>('0' + value % 10);
    return n;
}

}  // namespace

void CManageHistoryData::InitDST() {
    const auto text = platform::ReadWholeFile(platform::InstallPath("CODE\\DST.TXT").string());
    if (!text) return;
    m_DaylightWindows = ReadDaylightWindows(*text);
}

std::string CManageHistoryData::GetDSTWindow(char zoneLetter) const {
    if (zoneLetter == 0 || m_DaylightWindows.empty()) return {};
    const auto found = m_DaylightWindows.find(zoneLetter);
    return found == m_DaylightWindows.end() ? std::string() : found->second;
}

// An unknown code or a missing record gives 0, the same answer as a time inside a break.
int CManageHistoryData::IsOutsideSessionBreak(std::string_view code, const void* timeRecord) const {
    if (!timeRecord) return 0;
    char field[kSessionsBytes];
    {
        std::shared_lock lock(m_codeTablesLock);
        const tagALL_CODE_INFO* info = FindCodeInfoUnlocked(code.substr(0, kCodeLength));
        if (!info || !info->m_pDetail) return 0;
        std::memcpy(field, info->m_pDetail->sessions, sizeof field);
    }
    return IsOutsideBreakOf(field, timeRecord);
}

int CManageHistoryData::IsOutsideBreakOf(const char* sessionsField, const void* timeRecord) {
    const std::string_view sessions(sessionsField, strnlen(sessionsField, kSessionsBytes));
    const auto* bytes = static_cast<const uint8_t*>(timeRecord);
    // Two bytes of up to three digits each and the colon take at most seven characters.
    char timeText[8];
    size_t timeLength = PutTwoDigits(timeText, bytes[4]);
    timeText[timeLength++] = ':';
    timeLength += PutTwoDigits(timeText + timeLength, bytes[5]);
    const std::string_view time(timeText, timeLength);

    size_t bar = sessions.find('|');
    if (bar == std::string_view::npos || bar == 0) return 1;
    for (; bar != std::string_view::npos; bar = sessions.find('|', bar + 1)) {
        // In "9:30-11:30|13:00-15:00" the bar is at 10, so the search starts at 3 and finds the
        // dash at 4: the end is "11:30", the next start "13:00", and 12:00 returns 0.
        const size_t dash = sessions.find('-', bar < 7 ? 0 : bar - 7);
        const std::string_view end = dash < bar ? sessions.substr(dash + 1, bar - dash - 1) : std::string_view();
        const size_t nextDash = sessions.find('-', bar + 1);
        const std::string_view begin =
            nextDash == std::string_view::npos ? std::string_view() : sessions.substr(bar + 1, nextDash - bar - 1);
        if (IsInBreak(PaddedTime(end).View(), PaddedTime(begin).View(), time)) return 0;
    }
    return 1;
}
