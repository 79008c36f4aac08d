/*
 * Keeps a list of entries in the order added, one per code. Each method holds the same lock for
 * its whole access to the list. Readers get copies, so nothing they hold points into the list once
 * the lock is released.
 */
#include "chart/ViewOfCode.h"

#include <algorithm>

#include "market/GB_ControlData.h"

void CViewOfCode::RemoveAll() {
    platform::SectionLock lock(m_cs);
    m_codes.clear();
}

int CViewOfCode::AddCode(const VIEW_CODE& entry) {
    // The store is asked before the lock is taken, so its lookup does not hold up readers.
    if (!FindCodeInfo(entry.code)) return 0;
    platform::SectionLock lock(m_cs);
    // Search and insertion share one lock; otherwise two threads could both add the same code.
    const bool held = std::any_of(m_codes.begin(), m_codes.end(),
                                  [&](const VIEW_CODE& code) { return code.code == entry.code; });
    if (held) return 0;
    VIEW_CODE added = entry;
    // Equal neighbours merge: 1,1,2,1 becomes 1,2,1.
    added.dataTypes.erase(std::unique(added.dataTypes.begin(), added.dataTypes.end()), added.dataTypes.end());
    m_codes.push_back(std::move(added));
    return 1;
}

int CViewOfCode::RemoveCode(const VIEW_CODE& entry) {
    platform::SectionLock lock(m_cs);
    if (m_codes.empty()) return 0;
    const auto held = std::find_if(m_codes.begin(), m_codes.end(),
                                   [&](const VIEW_CODE& code) { return code.code == entry.code; });
    if (held != m_codes.end()) m_codes.erase(held);
    return 1;
}

int CViewOfCode::GetCount() const {
    platform::SectionLock lock(m_cs);
    return static_cast<int>(m_codes.size());
}

VIEW_CODE CViewOfCode::GetFirst() const {
    platform::SectionLock lock(m_cs);
    return m_codes.empty() ? VIEW_CODE{} : m_codes.front();
}

bool CViewOfCode::HoldsCode(const std::string& code) const {
    platform::SectionLock lock(m_cs);
    return std::any_of(m_codes.begin(), m_codes.end(), [&](const VIEW_CODE& entry) { return entry.code == code; });
}

std::vector<VIEW_CODE> CViewOfCode::Codes() const {
    platform::SectionLock lock(m_cs);
    return m_codes;
}
