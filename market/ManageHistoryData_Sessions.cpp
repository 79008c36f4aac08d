#include <cstdio>
#include <cstring>
#include <string>

#include "market/CodeText.h"
#include "market/ManageHistoryData.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace {

// "9:00" becomes "09:00", so that times compare as texts.
std::string PadHour(std::string time) {
    return time.size() > 1 && time[1] == ':' ? "0" + time : time;
}

// True when `time` lies in the break from `end` to `begin`.
bool IsInBreak(const std::string& end, const std::string& begin, const std::string& time) {
    if (end < begin) return end < time && time < begin;
    if (end == begin) return false;
    return (end < time && time <= "23:59") || ("00:00" <= time && time < begin);
}

}  // namespace

void CManageHistoryData::InitDST() {
    const auto text = platform::ReadWholeFile(platform::InstallPath("CODE\\DST.TXT").string());
    if (!text) return;
    m_DaylightWindows.clear();
    size_t start = 0;
    while (start < text->size()) {
        size_t end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        std::string line = text->substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) break;
        if (line[0] == ';' || line.find(',') != 1) continue;
        m_DaylightWindows.emplace(line[0], line.substr(2));
    }
}

std::string CManageHistoryData::GetDSTWindow(char zoneLetter) const {
    if (zoneLetter == 0 || m_DaylightWindows.empty()) return {};
    const auto found = m_DaylightWindows.find(zoneLetter);
    return found == m_DaylightWindows.end() ? std::string() : found->second;
}

int CManageHistoryData::IsOutsideSessionBreak(std::string_view code, const void* timeRecord) const {
    if (!timeRecord) return 0;
    std::string sessions;
    {
        std::shared_lock lock(m_codeTablesLock);
        const tagALL_CODE_INFO* info = FindCodeInfoUnlocked(code.substr(0, kCodeLength));
        if (!info || !info->m_pDetail) return 0;
        sessions = FieldText(info->m_pDetail->sessions, sizeof info->m_pDetail->sessions);
    }
    const auto* bytes = static_cast<const uint8_t*>(timeRecord);
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d", bytes[4], bytes[5]);

    size_t bar = sessions.find('|');
    if (bar == std::string::npos || bar == 0) return 1;
    for (; bar != std::string::npos; bar = sessions.find('|', bar + 1)) {
        const size_t dash = sessions.find('-', bar < 7 ? 0 : bar - 7);
        const std::string end = dash < bar ? sessions.substr(dash + 1, bar - dash - 1) : std::string();
        const size_t nextDash = sessions.find('-', bar + 1);
        const std::string begin = nextDash == std::string::npos ? std::string() : sessions.substr(bar + 1, nextDash - bar - 1);
        if (IsInBreak(PadHour(end), PadHour(begin), time)) return 0;
    }
    return 1;
}
