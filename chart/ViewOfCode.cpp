#include "chart/ViewOfCode.h"

#include <algorithm>

#include "market/GB_ControlData.h"

void CViewOfCode::RemoveAll() {
    platform::SectionLock lock(m_cs);
    m_codes.clear();
}

int CViewOfCode::AddCode(const VIEW_CODE& entry) {
    if (!FindCodeInfo(entry.code)) return 0;
    platform::SectionLock lock(m_cs);
    const bool held = std::any_of(m_codes.begin(), m_codes.end(),
                                  [&](const VIEW_CODE& code) { return code.code == entry.code; });
    if (held) return 0;
    m_codes.push_back(entry);
    return 1;
}

bool CViewOfCode::HoldsCode(const std::string& code) const {
    platform::SectionLock lock(m_cs);
    return std::any_of(m_codes.begin(), m_codes.end(), [&](const VIEW_CODE& entry) { return entry.code == code; });
}

std::vector<VIEW_CODE> CViewOfCode::Codes() const {
    platform::SectionLock lock(m_cs);
    return m_codes;
}
