#include "market/ManageHistoryData.h"

#include <atomic>
#include <cstdlib>
#include <string>

#include "market/CodeFileFormats.h"
#include "market/CodeText.h"
#include "market/StoreLinks.h"
#include "platform/Files.h"
#include "platform/Paths.h"

std::atomic<uint8_t> g_bCodeInfoReady{0};
std::atomic<int32_t> g_bCodeBookRead{0};

namespace {

// The ids of a list of decimal ids each followed by ";". Text after the last
// ";" is not an id, and an empty piece ends the list.
std::vector<uint16_t> ParseAllowedIds(const std::string& list) {
    std::vector<uint16_t> ids;
    size_t start = 0;
    for (size_t end = list.find(';'); end != std::string::npos && end > start; end = list.find(';', start)) {
        ids.push_back(static_cast<uint16_t>(std::strtoul(list.substr(start, end - start).c_str(), nullptr, 10)));
        start = end + 1;
    }
    return ids;
}

bool IsAllowed(const std::vector<uint16_t>& ids, long id) {
    for (uint16_t allowed : ids)
        if (allowed == id) return true;
    return false;
}

}  // namespace

namespace {
// NOTE: one sequence for every store, so that a new store never repeats the
// version a reader saw on the one before it.
uint64_t NextCodeTablesVersion() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

CManageHistoryData::CManageHistoryData() : m_codeTablesVersion(NextCodeTablesVersion()) {}

CManageHistoryData::CodeTablesWriteLock CManageHistoryData::WriteLockCodeTables() {
    // NOTE: the gate first: the feed's writer reads the tables inside it
    // without their lock, and may take their shared lock there.
    CodeTablesWriteLock lock{std::unique_lock(m_snapshotGate), std::unique_lock(m_codeTablesLock)};
    m_codeTablesVersion = NextCodeTablesVersion();
    return lock;
}

// The members free every record they own: instruments with their snapshot,
// cell texts, detail record and tick ring; exchanges with their entries; the
// cache entries; the news titles.
CManageHistoryData::~CManageHistoryData() = default;

void CManageHistoryData::Clear() {
    {
        const CodeTablesWriteLock lock = WriteLockCodeTables();
        m_CodeInfos.clear();
        m_Exchanges.clear();
        m_SortedExchanges.clear();
        m_DaylightWindows.clear();
    }
    {
        std::lock_guard lock(m_cacheLock);
        m_TikCache.clear();
        m_MinuteCache.clear();
        m_Min30Cache.clear();
        m_DayCache.clear();
        m_TimeCache.clear();
    }
    m_NewsTitles.ClearNewsTitles();
}

int CManageHistoryData::InitNewTik() {
    InitDST();
    g_bCodeInfoReady = 0;
    const std::string allowedList = AllowedMarkets();
    if (allowedList.empty()) return -16;
    if (LoadCodeBook(ParseAllowedIds(allowedList)) == 0) return 0;
    g_bCodeBookRead = 1;
    {
        const auto lock = WriteLockCodeTables();
        CrossIndexUnlocked();
    }
    g_bCodeInfoReady = 1;
    return 1;
}

int CManageHistoryData::LoadCodeBook(const std::vector<uint16_t>& allowedIds) {
    auto file = platform::ReadWholeFile(platform::InstallPath("CODE\\CODEBOOK.DAT").string());
    if (!file) return 0;
    for (const CodeBookEntry& line : ReadCodeBookEntries(*file)) {
        if (!IsAllowed(allowedIds, line.market)) continue;
        const auto id = static_cast<uint8_t>(line.id);
        if (id == 0) return 0;

        const std::string& rawCode = line.rawCode;
        const std::string& name = line.name;
        char trimmedCode[5] = {};
        CopyField(trimmedCode, sizeof trimmedCode, rawCode);
        TrimCode(1, trimmedCode);

        auto sorted = std::make_unique<tagEXCHANGE_SORT_INFO>();
        CopyField(sorted->code, sizeof sorted->code, trimmedCode);
        CopyField(sorted->name, sizeof sorted->name, name);
        sorted->id = id;
        sorted->value = 0;

        int position = 0;
        if (FindExchange(id, &position)) continue;

        auto unsorted = std::make_unique<tagEXCHANGE_UNSORT_INFO>();
        CopyField(unsorted->code, sizeof unsorted->code, rawCode);
        CopyField(unsorted->name, sizeof unsorted->name, name);
        unsorted->id = id;
        unsorted->value = 0;
        {
            const auto lock = WriteLockCodeTables();
            m_Exchanges.push_back(std::move(unsorted));
        }

        if (ReadCodeInfo(trimmedCode, sorted.get())) {
            const auto lock = WriteLockCodeTables();
            if (m_SortedExchanges.empty()) m_SortedExchanges.push_back(std::move(sorted));
            else m_SortedExchanges.insert(m_SortedExchanges.begin() + position, std::move(sorted));
        }
    }
    return 1;
}

void CManageHistoryData::CrossIndexUnlocked() {
    for (auto& exchange : m_SortedExchanges)
        for (auto& entry : exchange->sortedCodes) {
            const int index = FindCodeUnlocked(std::string_view(entry->code, kCodeLength), nullptr);
            if (index >= 0) entry->globalIndex = index;
        }
}
