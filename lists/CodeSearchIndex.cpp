/*
 * Copies the search texts of each instrument into one buffer and notes for each where they start
 * and how long they are. The version kept from the last run lets an unchanged store return at
 * once.
 */
#include "lists/CodeSearchIndex.h"

#include <cstring>

#include "common/FieldText.h"
#include "market/AllCodeInfo.h"
#include "market/ManageHistoryData.h"
#include "platform/Text.h"

void CCodeSearchIndex::RefreshLocked(const CManageHistoryData& store) {
    if (store.CodeTablesVersionLocked() == m_Version) return;
    m_Version = store.CodeTablesVersionLocked();
    m_Text.clear();
    m_Entries.clear();
    uint32_t place = 0;
    for (const std::unique_ptr<tagALL_CODE_INFO>& record : store.CodeInfosLocked()) {
        const tagALL_CODE_INFO* info = record.get();
        if (!info) {
            // An empty slot is counted too, so that Entry::record stays an index into the store's
            // records: with slot 1 empty, the entries carry 0, 2, 3.
            ++place;
            continue;
        }
        const std::string_view code = FixedFieldText(info->m_szCode, kCodeLength);
        const std::string_view name = FixedFieldText(info->m_szName);
        const std::string_view shortName = FixedFieldText(info->m_szShortName);
        const std::string_view initials = info->m_pDetail ? FixedFieldText(info->m_pDetail->initials) : std::string_view();
        Entry entry;
        entry.offset = static_cast<uint32_t>(m_Text.size());
        entry.record = place++;
        entry.codeLength = static_cast<uint8_t>(code.size());
        entry.nameLength = static_cast<uint8_t>(name.size());
        entry.shortNameLength = static_cast<uint8_t>(shortName.size());
        entry.initialsLength = static_cast<uint8_t>(initials.size());
        // For an all-blank name find_last_not_of gives npos, and npos + 1 wraps to 0, which leaves
        // an empty text.
        const std::string_view trimmed = shortName.substr(0, shortName.find_last_not_of(' ') + 1);
        entry.euroAlias = platform::EqualsIgnoreCase(trimmed, "XEU");
        const std::string upperCode = platform::GbkToUpper(code.substr(0, code.find_last_not_of(' ') + 1));
        entry.upperCodeLength = static_cast<uint8_t>(upperCode.size());
        const std::string upperShortName = platform::GbkToUpper(shortName);
        entry.shortNameBits = entry.euroAlias ? ~uint64_t{0} : ByteBits(upperShortName);
        entry.codeBits = ByteBits(upperCode);
        entry.initialsBits = ByteBits(initials);
        // The accessors add up lengths in this order: with lengths 5, 8 and 6 the initials start
        // at 5 + 8 + 2 * 6 = 25.
        m_Text.append(code).append(name).append(shortName).append(upperShortName).append(initials);
        m_Text.append(upperCode);
        m_Entries.push_back(entry);
    }
}
