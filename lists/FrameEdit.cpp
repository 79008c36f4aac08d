/*
 * Searches the instruments for the text in the box and keeps the matches as parallel rows behind
 * the drop list. A key release other than Escape or Enter empties list and rows, runs
 * SearchIdNumber for number-like text and then SearchCode for the text itself, and lets ShowRows
 * fill the list. SearchCode filters the matches of the search before it or scans the whole store
 * through the index, and both ways add through AddRow. The last matches and their text outlive
 * ClearRows, because the next search decides by them whether it can narrow.
 */
#include "lists/FrameEdit.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>

#include "common/FieldText.h"
#include "lists/CodeSearchIndex.h"
#include "lists/FrameList.h"
#include "market/AllCodeInfo.h"
#include "market/GB_ControlData.h"
#include "market/PinyinInitials.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {

constexpr char kNameFile[] = "nameofid.set";

std::string_view Field(const char* text, size_t size) { return FixedFieldText(text, size); }

std::string_view ShortNameOf(const tagALL_CODE_INFO& info) { return Field(info.m_szShortName, sizeof info.m_szShortName); }
std::string_view FullNameOf(const tagALL_CODE_INFO& info) { return Field(info.m_szName, sizeof info.m_szName); }
std::string_view CodeOf(const tagALL_CODE_INFO& info) { return Field(info.m_szCode, kCodeLength); }
// An instrument without details has empty initials, which no typed text matches.
std::string_view InitialsOf(const tagALL_CODE_INFO& info) {
    return info.m_pDetail ? Field(info.m_pDetail->initials, sizeof info.m_pDetail->initials) : std::string_view();
}

bool Contains(std::string_view text, std::string_view part) { return CCodeSearchIndex::Find(text, part) != std::string_view::npos; }

// The first character's code, as the character reader gives it.
uint16_t FirstCharacter(const std::string& text) {
    std::string padded = text;
    // The two zero bytes give the character reader something to read even when the text is empty
    // or ends in half a character.
    padded.append(2, '\0');
    uint16_t position = 0;
    return GetNextGBChar(padded.c_str(), &position);
}

}  // namespace

std::string CFrameEdit::GetPYIndex(uint16_t code) {
    if (const char letter = PinyinRangeLetter(code)) return std::string(1, letter);
    const auto low = static_cast<unsigned char>(code & 0xFF);
    if (low & 0x80) return {};
    return std::string(1, static_cast<char>(low));
}

std::string CFrameEdit::GetNameInitials(int number) {
    const std::optional<std::string> file = platform::ReadWholeFile(kNameFile);
    if (!file) return {};
    const std::string pattern = std::to_string(number);
    std::string initials;
    size_t from = 0;
    while (true) {
        const size_t found = file->find(pattern, from);
        if (found == std::string::npos) break;
        // The number, its separator, then the name up to a backslash.
        const size_t start = found + 2;
        if (start > file->size()) break;
        const size_t end = file->find('\\', start);
        if (end == std::string::npos) break;
        std::string name = file->substr(start, end - start);
        const size_t length = name.size();
        name.append(2, '\0');
        uint16_t position = 0;
        while (position < length) initials += GetPYIndex(GetNextGBChar(name.c_str(), &position));
        // The search goes on from the start of this name, not from its end, so the number's digits
        // inside the name count as another find.
        from = start;
    }
    return initials;
}

// The length is in bytes and one digit is enough, so "A1" passes as well as "12"; atoi in
// SearchIdNumber then reads "A1" as 0.
bool CFrameEdit::IsIdNumber(std::string_view text) {
    if (text.size() != 2 && text.size() != 4) return false;
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void CFrameEdit::ClearRows() {
    m_RowNames.clear();
    m_RowIndexes.clear();
    m_RowExchanges.clear();
    m_RowCodes.clear();
    m_RowCodeSet.clear();
}

// NOTE: a keystroke matching hundreds of instruments compared each match with
// every row kept so far and read three fields of every record where it lay:
// the kept codes are a set (made again when rows were added past it, as the
// exchange list adds them), and the whole search reads the texts side by
// side in the box's own index.
void CFrameEdit::AddRow(tagALL_CODE_INFO* info, int index, std::vector<tagALL_CODE_INFO*>& results) {
    // Differing sizes are the sign that the public m_RowCodes was changed elsewhere. If the rows
    // hold the same code twice, the sizes never agree and the set is made again on each call.
    if (m_RowCodeSet.size() != m_RowCodes.size()) m_RowCodeSet = std::unordered_set<std::string>(m_RowCodes.begin(), m_RowCodes.end());
    const std::string_view code = CodeOf(*info);
    // A code already in the rows is left out of the results as well, so an instrument found by
    // several passes is kept once, at the place of its first match.
    if (!m_RowCodeSet.emplace(code).second) return;
    m_RowNames.emplace_back(FullNameOf(*info));
    m_RowCodes.emplace_back(code);
    m_RowIndexes.push_back(index);
    m_RowExchanges.push_back(info->m_cExchangeId);
    results.push_back(info);
}

// Rows come in the order of the passes: short names first, then initials, then full names. The
// read lock is held throughout, since each entry's record number is only good for the tables the
// index was just refreshed from.
void CFrameEdit::FullSearch(const std::string& text, std::vector<tagALL_CODE_INFO*>& results) {
    CManageHistoryData& store = TheStore();
    const auto lock = store.ReadLockCodeTables();
    m_Index.RefreshLocked(store);
    const std::span<const std::unique_ptr<tagALL_CODE_INFO>> records = store.CodeInfosLocked();
    const std::vector<CCodeSearchIndex::Entry>& entries = m_Index.Entries();
    const auto add = [&](const CCodeSearchIndex::Entry& entry) {
        AddRow(records[entry.record].get(), static_cast<int>(entry.record), results);
    };
    for (const CCodeSearchIndex::Entry& entry : entries)
        if (Contains(m_Index.ShortName(entry), text)) add(entry);
    const auto first = static_cast<unsigned char>(text[0]);
    if ((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z')) {
        const CCodeSearchIndex::Typed typed(text);
        uint32_t next = 0;
        for (const CCodeSearchIndex::Entry& entry : entries) {
            // The initials' pass ends at the first empty record.
            if (entry.record != next++) break;
            if (m_Index.FindInInitials(entry, typed) != std::string_view::npos) add(entry);
        }
    }
    // Full names are searched only for a text whose first byte is above 0xA0, so typed letters and
    // digits are not looked up in them.
    if (first > 0xA0) {
        for (const CCodeSearchIndex::Entry& entry : entries)
            if (Contains(m_Index.Name(entry), text)) add(entry);
    }
}

// Runs the passes of FullSearch over the last matches alone. The index given to AddRow is here the
// place among those matches, not the place in the store.
void CFrameEdit::NarrowSearch(const std::string& text, std::vector<tagALL_CODE_INFO*>& results) {
    const std::vector<tagALL_CODE_INFO*> previous = m_PreviousResults;
    const int count = static_cast<int>(previous.size());
    for (int i = 0; i < count; ++i)
        if (Contains(platform::GbkToUpper(ShortNameOf(*previous[i])), text)) AddRow(previous[i], i, results);
    if ((FirstCharacter(text) & 0xFF) < 0x80) {
        for (int i = 0; i < count; ++i)
            if (Contains(InitialsOf(*previous[i]), text)) AddRow(previous[i], i, results);
    } else if (static_cast<unsigned char>(text[0]) > 0xA0) {
        for (int i = 0; i < count; ++i)
            if (Contains(FullNameOf(*previous[i]), text)) AddRow(previous[i], i, results);
    }
}

void CFrameEdit::SearchCode(std::string_view typed) {
    // An empty text is found in every string, so going on would match every instrument.
    if (typed.empty()) return;
    std::string text = platform::GbkToUpper(typed);
    const std::string previousHead(platform::GbkPrefix(m_strPrevious, kMatchedBytes));
    // Narrowing is right only if the new matches lie within the old ones. "AB" followed by "ABC"
    // narrows; going back to "AB" does not, as "AB" does not contain "ABC". After a search without
    // matches the whole store is searched again.
    const bool narrow = !m_PreviousResults.empty() && Contains(text, previousHead) && text.size() >= m_strPrevious.size();
    // NOTE: the cut never splits a double-byte character.
    text = std::string(platform::GbkPrefix(text, kMatchedBytes));
    std::vector<tagALL_CODE_INFO*> results;
    if (narrow)
        NarrowSearch(text, results);
    else
        FullSearch(text, results);
    m_PreviousResults = std::move(results);
    // The cut text is stored, so typing on past six bytes still contains it and keeps narrowing.
    m_strPrevious = text;
}

// Takes the initials of the first number in pairs and puts those of the second number after each
// pair. With "ABCD" for the first and "XY" for the second, it searches "ABXY" and then "CDXY". If
// the second number of four characters has no initials, nothing is searched. The text must hold at
// least two characters, which IsIdNumber ensures.
void CFrameEdit::SearchIdNumber(std::string_view text) {
    std::string letters = GetNameInitials(std::atoi(std::string(text.substr(0, 2)).c_str()));
    const std::string more = text.size() == 4 ? GetNameInitials(std::atoi(std::string(text.substr(2, 2)).c_str())) : "";
    do {
        std::string piece = letters.substr(0, 2);
        letters.erase(0, std::min<size_t>(2, letters.size()));
        if (text.size() == 4) piece = more.empty() ? std::string() : piece + more;
        SearchCode(piece);
    } while (!letters.empty());
}

void CFrameEdit::ShowRows() {
    if (!m_pList) return;
    // Only the list is cut to this count; the row vectors keep all matches. Names go in from the
    // first row on, so a list row is also the index ChooseRow uses in m_RowCodes.
    const size_t shown = std::min(m_RowNames.size(), kMostShownRows);
    for (size_t i = 0; i < shown; ++i) m_pList->AddString(m_RowNames[i]);
}

void CFrameEdit::ChooseRow(int row) {
    if (row < 0 || row >= static_cast<int>(m_RowCodes.size())) return;
    if (m_Links.addStock) m_Links.addStock(m_RowCodes[static_cast<size_t>(row)]);
    SetSel(0, -1);
    SetText("");
}

void CFrameEdit::OnKeyUp(uint32_t key, uint32_t repeatCount, uint32_t flags) {
    if (IsCycling()) return;
    if (key == VK_ESCAPE) {
        if (m_Links.isSideBarVisible && m_Links.isSideBarVisible() && m_Links.hideSideBar) m_Links.hideSideBar();
        Edit::OnKeyUp(key, repeatCount, flags);
        return;
    }
    if (key == VK_RETURN) {
        if (!m_pList || m_pList->GetCount() == 0) return;
        const int selected = m_pList->GetCurSel();
        // Without a selection Enter takes the first match.
        ChooseRow(selected < 0 ? 0 : selected);
        Edit::OnKeyUp(key, repeatCount, flags);
        return;
    }
    const std::string text = Text();
    // The list and the rows are emptied together, even for an empty text, so that no list row
    // points at an old code. The last matches stay for narrowing.
    if (m_pList) m_pList->ResetContent();
    ClearRows();
    if (!text.empty()) {
        // Matches of the number shortcut come first; the same text is then searched as typed, and
        // AddRow drops what is already there.
        if (IsIdNumber(text)) SearchIdNumber(text);
        SearchCode(text);
    }
    ShowRows();
    Edit::OnKeyUp(key, repeatCount, flags);
}

bool CFrameEdit::PreTranslateMessage(const Message& message) {
    if (message.number == WM_KEYDOWN) {
        if (IsCycling()) return false;
        if ((message.wParam == VK_UP || message.wParam == VK_DOWN) && m_pList) {
            // The focus moves while the key is still down, so its release goes to the list and
            // does not reach OnKeyUp here, which would empty and refill the list.
            m_pList->SetFocus();
            m_pList->SetCurSel(0);
            return true;
        }
    }
    return Edit::PreTranslateMessage(message);
}
