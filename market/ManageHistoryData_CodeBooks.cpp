/*
 * Reads an exchange's instrument file, decodes its comma lines into records, and serves lookups on
 * the resulting tables. An accepted line feeds three records: one for m_CodeInfos, sorted by code
 * across exchanges, one for the exchange's sortedCodes, and one for its unsortedCodes.
 * ReadCodeInfo builds new records, while ReloadCodeInfo rewrites existing ones in place and adds
 * missing ones. Methods ending in Unlocked expect the caller to hold the code tables lock; their
 * counterparts take it themselves. Snapshot fields are written under m_snapshotGate, which a
 * reload takes inside the tables lock.
 */
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/FieldText.h"
#include "market/CodeText.h"
#include "market/GB_ControlData.h"
#include "market/ManageHistoryData.h"
#include "market/PinyinInitials.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace {

constexpr size_t kInstrumentLineLimit = 1023;
constexpr int kFieldCount = 16;

// The CR LF lines of a text; the text after the last CR LF is not a line.
std::vector<std::string> CrLfLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The code becomes part of a path, so a null, empty or rejected one yields nullopt before any file
// is read. "ABC" reads CODE\ABC.DAT below the install path.
std::optional<std::string> ReadInstrumentFile(const char* exchangeCode) {
    if (!exchangeCode || !*exchangeCode || !IsSafeNamePart(exchangeCode)) return std::nullopt;
    return platform::ReadWholeFile(platform::InstallPath(std::string("CODE\\") + exchangeCode + ".DAT").string());
}

// The 6-character blank-padded form of a code of 1 to 6 characters.
void PadCode(char* field, std::string_view code) {
    // FindExchangeCodeUnlocked compares six raw bytes, so a short code needs its blanks: "AB" is
    // stored as "AB", four blanks and a NUL. Longer codes are cut, and field must hold 7 bytes.
    std::memset(field, ' ', kCodeLength);
    std::memcpy(field, code.data(), code.size() < kCodeLength ? code.size() : kCodeLength);
    field[kCodeLength] = 0;
}

// At most 7 characters are converted, so "12345678" gives 1234567; text without a leading number
// gives 0.
int LeadingNumber(const std::string& field) { return std::atoi(field.substr(0, 7).c_str()); }

// "MMDD" becomes "MM-DD"; at most 5 characters are kept.
void StoreWindowSide(char* field, const std::string& side) {
    // "0310" becomes "03-10". A side of one or two characters gets a trailing dash, "03" giving
    // "03-", and characters past the fourth are cut.
    std::string text = side.size() > 2 ? side.substr(0, 2) + "-" + side.substr(2) : side + "-";
    CopyField(field, 6, text.substr(0, 5));
}

std::string TrimmedExchangeCode(const EXCHANGE_FIELDS& exchange) {
    char code[5] = {};
    std::memcpy(code, exchange.code, 4);
    TrimCode(1, code);
    return code;
}

}  // namespace

// The comma fields of an instrument line: a field counts only when a comma
// follows it; fields beyond 15 are ignored.
struct CManageHistoryData::LineFields {
    // With "A,B,C" only A and B become fields, because C has no comma behind it.
    explicit LineFields(std::string_view line) {
        size_t start = 0;
        for (size_t comma = line.find(','); comma != std::string_view::npos && fields.size() < kFieldCount;
             comma = line.find(',', start)) {
            fields.emplace_back(line.substr(start, comma - start));
            start = comma + 1;
        }
    }
    bool Has(int index) const { return index < static_cast<int>(fields.size()); }
    // Missing and empty fields both read as empty text, so a test of At(...).empty() covers both.
    // Has() is true for a present but empty field, which therefore overwrites its target. The
    // static string keeps the returned reference valid.
    const std::string& At(int index) const {
        static const std::string empty;
        return Has(index) ? fields[index] : empty;
    }
    std::vector<std::string> fields;
};

// Returns 1 when the line is applied and 0 when it is rejected. A rejection for a long code or
// name comes after some fields were stored: the records may then hold the new market and, for a
// long name, the new code and short name. With keepSnapshot nonzero, SetNewInstrumentSnapshot is
// skipped.
int CManageHistoryData::DecodeNewTikData(const char* line, tagALL_CODE_INFO* info, tagCODE_UNSORT_INFO* unsorted,
                                         tagCODE_SORT_INFO* sorted, int keepSnapshot) {
    if (!line || !*line || !info || !info->m_pDetail || !info->m_pSnapshot || !unsorted || !sorted) return 0;
    if (std::strlen(line) > kInstrumentLineLimit) return 0;
    const LineFields fields(line);
    tagCODE_DETAIL_INFO* detail = info->m_pDetail.get();

    // The snapshot's share of the line, written inside the snapshot gate.
    const auto writeSnapshotFields = [&](int usableFields) {
        // usableFields is the count of leading fields that may be copied: 2 after an overlong code
        // lets only the market through, 4 after an overlong name adds the code. The gate is
        // released when the lambda returns; SetNewInstrumentSnapshot and InitStock_QX take it
        // again themselves.
        std::lock_guard lock(m_snapshotGate);
        tagQUOTE_SNAPSHOT* snapshot = info->m_pSnapshot.get();
        snapshot->exchangeId = info->m_cExchangeId;
        if (usableFields > 1 && fields.Has(1)) CopyField(snapshot->market, sizeof snapshot->market, fields.At(1).substr(0, 4));
        if (usableFields > 2 && fields.Has(2)) PadCode(snapshot->code, fields.At(2));
        if (usableFields > 4 && fields.Has(4)) CopyField(snapshot->fullName, sizeof snapshot->fullName, fields.At(4));
        if (usableFields > 5 && !fields.At(5).empty())
            snapshot->decimals = static_cast<uint8_t>(std::atoi(fields.At(5).c_str()));
        PublishSnapshotLocked(*info);
    };

    if (fields.Has(0)) CopyField(detail->market, sizeof detail->market, fields.At(0).substr(0, 4));
    if (fields.Has(2) && fields.At(2).size() > kCodeLength) {
        writeSnapshotFields(2);
        return 0;
    }
    if (fields.Has(2)) {
        PadCode(info->m_szCode, fields.At(2));
        PadCode(unsorted->code, fields.At(2));
        PadCode(sorted->code, fields.At(2));
    }
    if (fields.Has(3)) {
        CopyField(detail->shortName, sizeof detail->shortName, fields.At(3));
        CopyField(info->m_szShortName, sizeof info->m_szShortName, fields.At(3));
    }
    if (fields.Has(4) && fields.At(4).size() > 29) {
        writeSnapshotFields(4);
        return 0;
    }
    if (fields.Has(4)) {
        CopyField(info->m_szName, sizeof info->m_szName, fields.At(4));
        CopyField(unsorted->fullName, sizeof unsorted->fullName, fields.At(4));
        CopyField(sorted->fullName, sizeof sorted->fullName, fields.At(4));
    }
    writeSnapshotFields(kFieldCount);

    // A missing or empty field 6 is replaced by initials made from m_szName, so the name must have
    // been stored above. Either source is cut to 63 characters.
    const std::string initials = fields.At(6).empty() ? MakePinyinInitials(FieldText(info->m_szName, 30), 63)
                                                      : fields.At(6).substr(0, 63);
    CopyField(detail->initials, sizeof detail->initials, initials);
    CopyField(sorted->initials, sizeof sorted->initials, initials);
    if (fields.Has(7)) CopyField(detail->sessions, sizeof detail->sessions, fields.At(7));
    if (fields.Has(8)) CopyField(detail->text8, sizeof detail->text8, fields.At(8));
    if (fields.Has(9)) CopyField(detail->text9, sizeof detail->text9, fields.At(9));
    if (fields.Has(10)) detail->commodityType = LeadingNumber(fields.At(10));
    if (fields.Has(11)) detail->value11 = LeadingNumber(fields.At(11));
    if (fields.Has(12)) CopyField(detail->text12, sizeof detail->text12, fields.At(12));
    if (!fields.At(13).empty()) detail->zoneLetter = fields.At(13)[0];
    // Reads the zone letter, so it must follow field 13; a line without that field uses the letter
    // already in detail.
    ApplyDaylightWindow(detail);
    if (fields.Has(14)) CopyField(detail->text14, sizeof detail->text14, fields.At(14));
    if (fields.Has(15)) detail->value15 = LeadingNumber(fields.At(15));

    // A new instrument gets its starting values here; a reload of a known one passes 1 and keeps
    // the values already in the snapshot. InitStock_QX comes last, as it publishes the finished
    // snapshot with the commodity type from field 10.
    if (!keepSnapshot) SetNewInstrumentSnapshot(info);
    InitStock_QX(info, detail->commodityType);
    return 1;
}

void CManageHistoryData::ApplyDaylightWindow(tagCODE_DETAIL_INFO* detail) const {
    const std::string window = GetDSTWindow(detail->zoneLetter);
    const size_t dash = window.find('-');
    // Accepts only text with something on both sides of the first dash: "0310-1103" gives "03-10"
    // and "11-03". Otherwise both fields are zeroed, so no half or old window remains.
    if (window.empty() || dash == std::string::npos || dash == 0 || dash + 1 == window.size()) {
        std::memset(detail->dstStart, 0, sizeof detail->dstStart);
        std::memset(detail->dstEnd, 0, sizeof detail->dstEnd);
        return;
    }
    StoreWindowSide(detail->dstStart, window.substr(0, dash));
    StoreWindowSide(detail->dstEnd, window.substr(dash + 1));
}

void CManageHistoryData::SetNewInstrumentSnapshot(tagALL_CODE_INFO* info) {
    std::lock_guard lock(m_snapshotGate);
    tagQUOTE_SNAPSHOT* snapshot = info->m_pSnapshot.get();
    snapshot->floatValues[0] = -1.0f;
    snapshot->floatValues[1] = -1.0f;
    snapshot->counters[0] = 0;
    snapshot->counters[1] = 0;
    // Clears the low four bits and keeps the high four: 0x35 becomes 0x30.
    snapshot->flag &= 0xF0;
    snapshot->validMark = kSnapshotValidMark;
    // Only commodity type 4 has its prices set to kNoValuePrice; for other types they stay as the
    // snapshot had them. The type must therefore be decoded before this call.
    if (info->m_pDetail->commodityType == 4) {
        snapshot->latestPrice = snapshot->price2 = snapshot->open = snapshot->high = snapshot->low = kNoValuePrice;
        snapshot->previousClose = snapshot->bid1 = snapshot->ask1 = kNoValuePrice;
        for (int level = 0; level < 4; ++level) {
            snapshot->bids[level] = kNoValuePrice;
            snapshot->asks[level] = kNoValuePrice;
        }
    }
    PublishSnapshotLocked(*info);
}

// Returns 1 once the file was read, however many lines were accepted. A second run on one exchange
// would append the unsorted records again, while the sorted tables keep their first entries.
int CManageHistoryData::ReadCodeInfo(const char* exchangeCode, tagEXCHANGE_SORT_INFO* exchange) {
    if (!exchange) return 0;
    const auto text = ReadInstrumentFile(exchangeCode);
    if (!text) return 0;
    for (const std::string& line : CrLfLines(*text)) {
        if (line.empty() || line[0] == ';') continue;
        auto sorted = std::make_unique<tagCODE_SORT_INFO>();
        std::memset(sorted.get(), 0, sizeof(tagCODE_SORT_INFO));
        sorted->globalIndex = -1;
        auto unsorted = std::make_unique<tagCODE_UNSORT_INFO>();
        std::memset(unsorted.get(), 0, sizeof(tagCODE_UNSORT_INFO));
        auto info = std::make_unique<tagALL_CODE_INFO>();
        if (!info->Init()) continue;
        info->m_cExchangeId = exchange->id;
        // The records are still private to this loop, so decoding runs without the tables lock. A
        // rejected line frees the three of them.
        if (!DecodeNewTikData(line.c_str(), info.get(), unsorted.get(), sorted.get(), 0)) continue;
        {
            // The lock ends with this block because InsertOrder takes it again, and one thread
            // must not lock it twice.
            const auto lock = WriteLockCodeTables();
            exchange->unsortedCodes.push_back(std::move(unsorted));
        }
        InsertOrder(exchange, std::move(sorted), std::move(info));
    }
    return 1;
}

int CManageHistoryData::ReloadCodeInfo(tagEXCHANGE_SORT_INFO* exchange) {
    if (!exchange) return 0;
    const auto text = ReadInstrumentFile(TrimmedExchangeCode(*exchange).c_str());
    if (!text) return 0;

    // Held for the whole loop, because records that readers may see are rewritten in place. The
    // file was read before, so readers do not wait for the disk. Below, use only the Unlocked
    // methods on the tables.
    const auto lock = WriteLockCodeTables();
    size_t dataLine = 0;
    for (const std::string& line : CrLfLines(*text)) {
        if (line.empty()) break;
        if (line[0] == ';') continue;
        const LineFields fields(line);
        const std::string& code = fields.At(2);
        // NOTE: a code longer than 6 characters is not looked up by its first
        // six: its line is rejected and must not touch the instrument that
        // happens to carry that prefix.
        const bool codeFits = code.size() <= kCodeLength;

        tagCODE_SORT_INFO* sorted = codeFits ? FindExchangeCodeUnlocked(exchange, code, nullptr) : nullptr;
        std::unique_ptr<tagCODE_SORT_INFO> newSorted;
        if (!sorted) {
            newSorted = std::make_unique<tagCODE_SORT_INFO>();
            std::memset(newSorted.get(), 0, sizeof(tagCODE_SORT_INFO));
            newSorted->globalIndex = -1;
            sorted = newSorted.get();
        }
        tagCODE_UNSORT_INFO* unsorted = nullptr;
        std::unique_ptr<tagCODE_UNSORT_INFO> newUnsorted;
        // Unsorted records are matched by position among the data lines, not by code: the third
        // data line rewrites unsortedCodes[2], if present, whichever instrument was there.
        if (dataLine < exchange->unsortedCodes.size()) {
            unsorted = exchange->unsortedCodes[dataLine].get();
        } else {
            newUnsorted = std::make_unique<tagCODE_UNSORT_INFO>();
            std::memset(newUnsorted.get(), 0, sizeof(tagCODE_UNSORT_INFO));
            unsorted = newUnsorted.get();
        }
        ++dataLine;
        tagALL_CODE_INFO* info = codeFits && !code.empty() ? FindCodeInfoUnlocked(code) : nullptr;
        std::unique_ptr<tagALL_CODE_INFO> newInfo;
        if (!info) {
            newInfo = std::make_unique<tagALL_CODE_INFO>();
            if (!newInfo->Init()) continue;
            newInfo->m_cExchangeId = exchange->id;
            info = newInfo.get();
        }
        if (!DecodeNewTikData(line.c_str(), info, unsorted, sorted, newInfo ? 0 : 1)) continue;
        // Insertion waits for the decode, which fills in the codes the sorted tables are ordered
        // by. A rejected line has left through continue, and its new records are freed.
        if (newUnsorted) exchange->unsortedCodes.push_back(std::move(newUnsorted));
        if (newSorted) InsertExchangeCodeUnlocked(exchange, std::move(newSorted));
        if (newInfo) InsertCodeInfoUnlocked(std::move(newInfo));
    }
    // Frees unsorted records beyond the data lines seen. Instruments missing from the file stay in
    // sortedCodes and m_CodeInfos.
    if (exchange->unsortedCodes.size() > dataLine) exchange->unsortedCodes.resize(dataLine);
    return 1;
}

// Items look like "X:3,", with the exchange id after the colon; an item without a colon is taken
// as the id itself. Text after the last comma is ignored, so "X:3,Y:7" reloads only 3. The result
// is 1 once a non-empty item was seen, even if its id is unknown.
int CManageHistoryData::ReloadExchanges(std::string_view list) {
    if (list.empty()) return 0;
    // Both flags stay down while the tables change and go up again only after CrossIndexUnlocked
    // has run over the reloaded tables.
    g_bCodeInfoReady = 0;
    g_bCodeBookRead = 0;
    int result = 0;
    size_t start = 0;
    for (size_t comma = list.find(','); comma != std::string_view::npos; comma = list.find(',', start)) {
        const std::string item(list.substr(start, comma - start));
        start = comma + 1;
        if (item.empty()) continue;
        result = 1;
        const size_t colon = item.find(':');
        const std::string idText = colon == std::string::npos ? item : item.substr(colon + 1);
        const auto id = static_cast<uint8_t>(std::atoi(idText.c_str()));
        if (tagEXCHANGE_SORT_INFO* exchange = FindExchange(id)) ReloadCodeInfo(exchange);
    }
    {
        const auto lock = WriteLockCodeTables();
        CrossIndexUnlocked();
    }
    g_bCodeBookRead = 1;
    g_bCodeInfoReady = 1;
    return result;
}

void CManageHistoryData::InsertOrder(tagEXCHANGE_SORT_INFO* exchange, std::unique_ptr<tagCODE_SORT_INFO> entry,
                                     std::unique_ptr<tagALL_CODE_INFO> info) {
    // One lock spans both inserts, so readers holding the shared lock see neither or both.
    const auto lock = WriteLockCodeTables();
    InsertOrderUnlocked(exchange, std::move(entry), std::move(info));
}

void CManageHistoryData::InsertOrderUnlocked(tagEXCHANGE_SORT_INFO* exchange, std::unique_ptr<tagCODE_SORT_INFO> entry,
                                             std::unique_ptr<tagALL_CODE_INFO> info) {
    if (info) InsertCodeInfoUnlocked(std::move(info));
    if (exchange && entry) InsertExchangeCodeUnlocked(exchange, std::move(entry));
}

void CManageHistoryData::InsertCodeInfo(std::unique_ptr<tagALL_CODE_INFO> info) {
    const auto lock = WriteLockCodeTables();
    InsertCodeInfoUnlocked(std::move(info));
}

// A code already present keeps its first instrument; the new one is freed.
void CManageHistoryData::InsertCodeInfoUnlocked(std::unique_ptr<tagALL_CODE_INFO> info) {
    if (!info) return;
    if (m_CodeInfos.empty()) {
        m_CodeInfos.push_back(std::move(info));
        return;
    }
    // position is where the key belongs: adding B to A, C gives 1. Inserting moves only the owning
    // pointers, so instrument addresses stay valid while the indexes behind the slot grow by one.
    int position = 0;
    if (FindCodeUnlocked(std::string_view(info->m_szCode, kCodeLength), &position) >= 0) return;
    m_CodeInfos.insert(m_CodeInfos.begin() + position, std::move(info));
}

void CManageHistoryData::InsertExchangeCode(tagEXCHANGE_SORT_INFO* exchange, std::unique_ptr<tagCODE_SORT_INFO> entry) {
    const auto lock = WriteLockCodeTables();
    InsertExchangeCodeUnlocked(exchange, std::move(entry));
}

void CManageHistoryData::InsertExchangeCodeUnlocked(tagEXCHANGE_SORT_INFO* exchange,
                                                    std::unique_ptr<tagCODE_SORT_INFO> entry) {
    if (!exchange || !entry) return;
    auto& entries = exchange->sortedCodes;
    if (entries.empty()) {
        entries.push_back(std::move(entry));
        return;
    }
    int position = 0;
    if (FindExchangeCodeUnlocked(exchange, CodeKey(std::string_view(entry->code, kCodeLength)), &position)) return;
    entries.insert(entries.begin() + position, std::move(entry));
}

int CManageHistoryData::FindCode(std::string_view code, int* insertPosition) const {
    std::shared_lock lock(m_codeTablesLock);
    return FindCodeUnlocked(code, insertPosition);
}

// Binary search, valid only while m_CodeInfos is ordered by CodeKeyView. insertPosition is set
// only on a miss in a non-empty table: searching E in B, D, F tests D, then F, and ends with low =
// 2, the slot between them.
int CManageHistoryData::FindCodeUnlocked(std::string_view code, int* insertPosition) const {
    if (m_CodeInfos.empty()) return -1;
    const std::string_view key = CodeKeyView(code);
    int low = 0;
    int high = static_cast<int>(m_CodeInfos.size()) - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const int order = CodeKeyView(std::string_view(m_CodeInfos[middle]->m_szCode, kCodeLength)).compare(key);
        if (order == 0) return middle;
        if (order < 0) low = middle + 1;
        else high = middle - 1;
    }
    if (insertPosition) *insertPosition = low;
    return -1;
}

tagEXCHANGE_SORT_INFO* CManageHistoryData::FindExchange(uint8_t id, int* insertPosition) const {
    std::shared_lock lock(m_codeTablesLock);
    return FindExchangeUnlocked(id, insertPosition);
}

// Relies on m_SortedExchanges being in ascending id order. Unlike FindCodeUnlocked, it sets
// insertPosition, to 0, for an empty table too.
tagEXCHANGE_SORT_INFO* CManageHistoryData::FindExchangeUnlocked(uint8_t id, int* insertPosition) const {
    int low = 0;
    int high = static_cast<int>(m_SortedExchanges.size()) - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const uint8_t stored = m_SortedExchanges[middle]->id;
        if (stored == id) return m_SortedExchanges[middle].get();
        if (stored < id) low = middle + 1;
        else high = middle - 1;
    }
    if (insertPosition) *insertPosition = low;
    return nullptr;
}

int CManageHistoryData::GetExchangeIndex(uint8_t id) const {
    std::shared_lock lock(m_codeTablesLock);
    // The result is a position in m_Exchanges, so it fits GetExchangeAt and not
    // GetSortedExchangeAt, whose table has its own order.
    for (size_t i = 0; i < m_Exchanges.size(); ++i)
        if (m_Exchanges[i]->id == id) return static_cast<int>(i);
    return -1;
}

tagCODE_SORT_INFO* CManageHistoryData::FindExchangeCode(const tagEXCHANGE_SORT_INFO* exchange, std::string_view code,
                                                       int* insertPosition) const {
    std::shared_lock lock(m_codeTablesLock);
    return FindExchangeCodeUnlocked(exchange, code, insertPosition);
}

tagCODE_SORT_INFO* CManageHistoryData::FindExchangeCodeUnlocked(const tagEXCHANGE_SORT_INFO* exchange,
                                                               std::string_view code, int* insertPosition) const {
    if (!exchange) return nullptr;
    code = FixedFieldText(code);
    // An overlong code is refused rather than cut, so it cannot match an instrument that shares
    // its first six characters. insertPosition is then left untouched.
    if (code.empty() || code.size() > kCodeLength) return nullptr;
    char key[kCodeFieldSize];
    PadCode(key, code);
    const auto& entries = exchange->sortedCodes;
    int low = 0;
    int high = static_cast<int>(entries.size()) - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const int order = std::memcmp(entries[middle]->code, key, kCodeLength);
        if (order == 0) return entries[middle].get();
        if (order < 0) low = middle + 1;
        else high = middle - 1;
    }
    if (insertPosition) *insertPosition = low;
    return nullptr;
}

tagALL_CODE_INFO* CManageHistoryData::FindCodeInfo(std::string_view code) const {
    std::shared_lock lock(m_codeTablesLock);
    return FindCodeInfoUnlocked(code);
}

tagALL_CODE_INFO* CManageHistoryData::FindCodeInfoUnlocked(std::string_view code) const {
    if (code.empty() || code[0] == 0) return nullptr;
    const int index = FindCodeUnlocked(code, nullptr);
    return index >= 0 ? m_CodeInfos[index].get() : nullptr;
}

tagALL_CODE_INFO* CManageHistoryData::FindCodeWithIndex(std::string_view code, int* index) const {
    std::shared_lock lock(m_codeTablesLock);
    // index receives -1 on a miss. A found position holds only until an insertion into m_CodeInfos
    // shifts it.
    const int found = FindCodeUnlocked(code, nullptr);
    if (index) *index = found;
    return found >= 0 ? m_CodeInfos[found].get() : nullptr;
}

tagALL_CODE_INFO* CManageHistoryData::GetCodeInfoAt(int index) const {
    std::shared_lock lock(m_codeTablesLock);
    if (index < 0 || index >= static_cast<int>(m_CodeInfos.size())) return nullptr;
    return m_CodeInfos[index].get();
}

// commodityType must not be null. It is left untouched for a bad index and becomes -1 for an
// instrument without detail.
tagALL_CODE_INFO* CManageHistoryData::GetCodeInfoAt(int index, int* commodityType) const {
    std::shared_lock lock(m_codeTablesLock);
    if (index < 0 || index >= static_cast<int>(m_CodeInfos.size())) return nullptr;
    tagALL_CODE_INFO* info = m_CodeInfos[index].get();
    *commodityType = info->m_pDetail ? info->m_pDetail->commodityType : -1;
    return info;
}

int CManageHistoryData::GetCodeCount() const {
    std::shared_lock lock(m_codeTablesLock);
    return static_cast<int>(m_CodeInfos.size());
}

tagEXCHANGE_UNSORT_INFO* CManageHistoryData::GetExchangeAt(int index) const {
    std::shared_lock lock(m_codeTablesLock);
    if (index < 0 || index >= static_cast<int>(m_Exchanges.size())) return nullptr;
    return m_Exchanges[index].get();
}

int CManageHistoryData::GetExchangeCount() const {
    std::shared_lock lock(m_codeTablesLock);
    return static_cast<int>(m_Exchanges.size());
}

int CManageHistoryData::GetSortedExchangeCount() const {
    std::shared_lock lock(m_codeTablesLock);
    return static_cast<int>(m_SortedExchanges.size());
}

tagEXCHANGE_SORT_INFO* CManageHistoryData::GetSortedExchangeAt(int index) const {
    std::shared_lock lock(m_codeTablesLock);
    if (index < 0 || index >= static_cast<int>(m_SortedExchanges.size())) return nullptr;
    return m_SortedExchanges[index].get();
}

// Lets a caller keep the tables still over several steps. Meanwhile that thread must not call the
// methods here that lock for themselves: taking a std::shared_mutex it already holds is undefined
// behaviour.
std::shared_lock<std::shared_mutex> CManageHistoryData::ReadLockCodeTables() const {
    return std::shared_lock(m_codeTablesLock);
}

// The index is an instrument's position in m_CodeInfos, not an exchange's. The result is empty for
// a bad index or an unknown exchange.
std::string CManageHistoryData::GetExchangeCodeAt(int index) const {
    std::shared_lock lock(m_codeTablesLock);
    if (index < 0 || index >= static_cast<int>(m_CodeInfos.size())) return {};
    const tagEXCHANGE_SORT_INFO* exchange = FindExchangeUnlocked(m_CodeInfos[index]->m_cExchangeId, nullptr);
    return exchange ? FieldText(exchange->code, sizeof exchange->code) : std::string();
}

std::string CManageHistoryData::GetExchangeCodeOfCode(std::string_view code) const {
    std::shared_lock lock(m_codeTablesLock);
    const tagALL_CODE_INFO* info = FindCodeInfoUnlocked(code);
    if (!info) return {};
    const tagEXCHANGE_SORT_INFO* exchange = FindExchangeUnlocked(info->m_cExchangeId, nullptr);
    return exchange ? FieldText(exchange->code, sizeof exchange->code) : std::string();
}

int CManageHistoryData::GetCommodityType(const tagALL_CODE_INFO* info) const {
    if (!info || !info->m_pDetail) return -1;
    // Needed because ReloadCodeInfo rewrites the detail in place under the write lock.
    std::shared_lock lock(m_codeTablesLock);
    return info->m_pDetail->commodityType;
}

int CManageHistoryData::IsAmountType(std::string_view code) const {
    std::shared_lock lock(m_codeTablesLock);
    const tagALL_CODE_INFO* info = FindCodeInfoUnlocked(code);
    if (!info || !info->m_pDetail) return 0;
    const int type = info->m_pDetail->commodityType;
    return type == 0 || type == 2 ? 1 : 0;
}

void CManageHistoryData::SetCodeActive(std::string_view code, int flag) {
    if (tagALL_CODE_INFO* info = FindCodeInfo(code)) info->m_nActive = flag;
}

int CManageHistoryData::GetCodeActive(std::string_view code) const {
    const tagALL_CODE_INFO* info = FindCodeInfo(code);
    // An unknown code reads as 1, and SetCodeActive has no effect on it.
    return info ? info->m_nActive.load() : 1;
}
