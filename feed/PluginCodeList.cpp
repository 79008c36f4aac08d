/*
 * Keeps a shared list of instrument codes under one lock, handing out a copy instead of a
 * reference so that callers can loop without holding it.
 */
#include "feed/PluginCodeList.h"

#include <algorithm>

#include "common/TextTrim.h"

CPluginCodeList PluginCodeList;

namespace {

}  // namespace

void CPluginCodeList::Clear() {
    platform::SectionLock lock(m_cs);
    m_Codes.clear();
}

void CPluginCodeList::Add(const std::string& code) {
    platform::SectionLock lock(m_cs);
    m_Codes.push_back(code);
}

bool CPluginCodeList::Contains(std::string_view code) const {
    platform::SectionLock lock(m_cs);
    // Both sides lose trailing blanks, so a stored "600000" matches a padded "600000 ".
    const std::string_view wanted = TrimRight(code);
    return std::any_of(m_Codes.begin(), m_Codes.end(), [&](const std::string& c) { return TrimRight(c) == wanted; });
}

bool CPluginCodeList::Empty() const {
    platform::SectionLock lock(m_cs);
    return m_Codes.empty();
}

std::vector<std::string> CPluginCodeList::Codes() const {
    platform::SectionLock lock(m_cs);
    return m_Codes;
}

// Compares whole text, unlike Contains: "600000" and "600000 " count as two codes.
void CPluginCodeList::MergeInto(std::vector<std::string>& codes) const {
    platform::SectionLock lock(m_cs);
    for (const std::string& code : m_Codes)
        if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
}
