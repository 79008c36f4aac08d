/*
 * Keeps track of which codes the open views show, by kind of data, and which ones the last rebuild
 * dropped. The view codes are the input; a rebuild derives a current and an old list from them for
 * the quotes and for each group. One lock guards all of it, and readers get copies, so they can
 * walk a list while another thread rebuilds.
 */
#include "feed/CurrentViewOfCode.h"

#include <algorithm>

CCurrentViewOfCode g_CurrentViewOfCode;

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& code) {
    return std::find(list.begin(), list.end(), code) != list.end();
}

bool Contains(const std::vector<SHOWN_CODE>& list, const std::string& code) {
    return std::any_of(list.begin(), list.end(), [&](const SHOWN_CODE& c) { return c.code == code; });
}

template <typename List, typename Same>
void RemoveIf(List& list, Same same) {
    list.erase(std::remove_if(list.begin(), list.end(), same), list.end());
}

}  // namespace

// Types 11 and 17, among others, belong to no group; the result is then false and `group` stays
// unset. The quote type is handled by the rebuild before it asks here.
bool ShownGroupOf(int dataType, ShownGroup* group) {
    if (dataType == 0) *group = ShownGroup::Tick;
    else if ((dataType >= 1 && dataType <= 5) || dataType == 18 || dataType == 21) *group = ShownGroup::Minute;
    else if ((dataType >= 6 && dataType <= 10) || dataType == 19 || dataType == 22) *group = ShownGroup::Min30;
    else if (dataType >= 12 && dataType <= 16) *group = ShownGroup::Day;
    else if (dataType == 20) *group = ShownGroup::Time;
    else if (dataType == 30) *group = ShownGroup::Kind30;
    else return false;
    return true;
}

std::vector<VIEW_CODE> CCurrentViewOfCode::ViewCodes() const {
    platform::SectionLock lock(m_cs);
    return m_ViewCodes;
}

void CCurrentViewOfCode::SetViewCodes(std::vector<VIEW_CODE> viewCodes) {
    platform::SectionLock lock(m_cs);
    m_ViewCodes = std::move(viewCodes);
    // An empty set is stored, but the shown lists stay as they are until Rebuild or Clear is
    // called. The lock is already held, hence the inner function.
    if (!m_ViewCodes.empty()) RebuildLocked();
}

void CCurrentViewOfCode::Rebuild() {
    platform::SectionLock lock(m_cs);
    RebuildLocked();
}

// The caller must hold m_cs. The old lists start as everything shown so far and lose each code
// that is still wanted: with A and B shown and views now asking for B and C, the current list
// becomes B, C and the old one A.
void CCurrentViewOfCode::RebuildLocked() {
    m_OldQuoteCodes = std::move(m_QuoteCodes);
    // A moved-from vector has no specified content, so it is cleared before it is filled again.
    m_QuoteCodes.clear();
    for (GroupLists& lists : m_Groups) {
        lists.old = std::move(lists.current);
        lists.current.clear();
    }
    for (const VIEW_CODE& viewCode : m_ViewCodes) {
        const std::string& code = viewCode.code;
        for (int dataType : viewCode.dataTypes) {
            if (dataType == kQuoteDataType) {
                if (!Contains(m_QuoteCodes, code)) m_QuoteCodes.push_back(code);
                RemoveIf(m_OldQuoteCodes, [&](const std::string& c) { return c == code; });
                continue;
            }
            ShownGroup group;
            if (!ShownGroupOf(dataType, &group)) continue;
            GroupLists& lists = Lists(group);
            // The first view that asks for a code in a group wins; a second one adds no entry, and
            // its view and window are not recorded.
            if (!Contains(lists.current, code)) lists.current.push_back({code, viewCode.view, viewCode.window});
            RemoveIf(lists.old, [&](const SHOWN_CODE& c) { return c.code == code; });
        }
    }
}

int CCurrentViewOfCode::AddQuoteCode(const std::string& code) {
    platform::SectionLock lock(m_cs);
    if (Contains(m_QuoteCodes, code)) return 0;
    // The code is not added to the view codes, so the next rebuild moves it to the old list unless
    // a view asks for it.
    m_QuoteCodes.push_back(code);
    return 1;
}

int CCurrentViewOfCode::HasQuoteCode(const std::string& code) const {
    platform::SectionLock lock(m_cs);
    return Contains(m_QuoteCodes, code) ? 1 : 0;
}

int CCurrentViewOfCode::HasCode(ShownGroup group, const std::string& code) const {
    platform::SectionLock lock(m_cs);
    return Contains(Lists(group).current, code) ? 1 : 0;
}

int CCurrentViewOfCode::HasTikCode(const std::string& code) const { return HasCode(ShownGroup::Tick, code); }
int CCurrentViewOfCode::HasMinCode(const std::string& code) const { return HasCode(ShownGroup::Minute, code); }
int CCurrentViewOfCode::HasMin30Code(const std::string& code) const { return HasCode(ShownGroup::Min30, code); }
int CCurrentViewOfCode::HasDayCode(const std::string& code) const { return HasCode(ShownGroup::Day, code); }

void CCurrentViewOfCode::Clear() {
    // The view codes are kept, so a later Rebuild fills the lists again from them.
    platform::SectionLock lock(m_cs);
    m_QuoteCodes.clear();
    m_OldQuoteCodes.clear();
    // NOTE: the data type 30 lists live until the object goes, as they always did.
    for (ShownGroup group : {ShownGroup::Tick, ShownGroup::Minute, ShownGroup::Min30, ShownGroup::Day, ShownGroup::Time}) {
        Lists(group).current.clear();
        Lists(group).old.clear();
    }
}

std::vector<std::string> CCurrentViewOfCode::QuoteCodes() const {
    platform::SectionLock lock(m_cs);
    return m_QuoteCodes;
}

std::vector<std::string> CCurrentViewOfCode::OldQuoteCodes() const {
    platform::SectionLock lock(m_cs);
    return m_OldQuoteCodes;
}

std::vector<SHOWN_CODE> CCurrentViewOfCode::Codes(ShownGroup group) const {
    platform::SectionLock lock(m_cs);
    return Lists(group).current;
}

std::vector<SHOWN_CODE> CCurrentViewOfCode::OldCodes(ShownGroup group) const {
    platform::SectionLock lock(m_cs);
    // Holds what the latest rebuild dropped; the next rebuild replaces it, so a caller that needs
    // these codes must read them in between.
    return Lists(group).old;
}
