/*
 * Keeps per-code caches of ticks and of minute, 30-minute, day and time bars, fills the bar
 * histories from files, and hands the data to callers or back to disk. An entry has a history
 * part, replaced as a block, and a live part (newTicks or currentBar) that is read and cleared
 * separately. LoadHistoryFile and FollowLiveBars create entries; the other methods need an
 * existing one, so OpenSeriesCache fails until one of those two has run. The caches are shared
 * state under m_cacheLock, which FindTikEntry and FindBarEntry do not take: their callers must
 * hold it.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include "common/FieldText.h"
#include "market/CodeText.h"
#include "market/ManageHistoryData.h"
#include "market/SeriesFilePaths.h"
#include "platform/Paths.h"

namespace {

// The cache key: the code up to its NUL, cut to 6 characters. Case and
// blanks count.
std::string CacheKey(std::string_view code) {
    return std::string(FixedFieldText(code).substr(0, kCodeLength));
}

// The pointer returned is to the heap object, not to the vector slot, so it survives growth of the
// vector and ends when the entry is erased. Use it only while m_cacheLock is held.
template <typename Entry>
Entry* FindEntry(std::vector<std::unique_ptr<Entry>>& cache, std::string_view code) {
    if (cache.empty()) return nullptr;
    const std::string key = CacheKey(code);
    for (auto& entry : cache)
        if (std::strncmp(entry->code, key.c_str(), sizeof entry->code) == 0) return entry.get();
    return nullptr;
}

template <typename Entry>
void RemoveEntry(std::vector<std::unique_ptr<Entry>>& cache, const Entry* entry) {
    cache.erase(std::remove_if(cache.begin(), cache.end(), [entry](const auto& held) { return held.get() == entry; }),
                cache.end());
}

template <typename Entry>
Entry* FindOrAddEntry(std::vector<std::unique_ptr<Entry>>& cache, std::string_view code) {
    if (Entry* entry = FindEntry(cache, code)) return entry;
    auto entry = std::make_unique<Entry>();
    // The cut key is what gets stored, so "ABCDEFGH" becomes "ABCDEF" and a later call with either
    // text finds this entry.
    CopyField(entry->code, sizeof entry->code, CacheKey(code));
    cache.push_back(std::move(entry));
    return cache.back().get();
}

}  // namespace

// Returns nullptr for SERIES_TICK, whose entries have another type and live in m_TikCache, and for
// unknown kinds. Check the kind before dereferencing the result.
std::vector<std::unique_ptr<HISTORY_BAR_CACHE>>* CManageHistoryData::BarCache(int kind) {
    switch (kind) {
        case SERIES_MINUTE: return &m_MinuteCache;
        case SERIES_MIN30: return &m_Min30Cache;
        case SERIES_DAY: return &m_DayCache;
        case SERIES_TIME: return &m_TimeCache;
        default: return nullptr;
    }
}

HISTORY_TIK_CACHE* CManageHistoryData::FindTikEntry(std::string_view code) {
    if (code.empty()) return nullptr;
    return FindEntry(m_TikCache, code);
}

HISTORY_BAR_CACHE* CManageHistoryData::FindBarEntry(std::string_view code, int kind) {
    auto* cache = BarCache(kind);
    if (!cache || code.empty()) return nullptr;
    return FindEntry(*cache, code);
}

// Returns 1 once the arguments pass, even when no file could be read: the entry then exists with
// an empty history. Tick history is only cleared here, and SERIES_TIME has no reader, so its bars
// end up empty.
int CManageHistoryData::LoadHistoryFile(std::string_view code, std::string_view market, int kind,
                                        std::string* lastTime, int32_t* markers, std::string* firstTime) {
    if (code.empty() || code[0] == 0 || market.empty() || market[0] == 0) return 0;
    if (kind < SERIES_TICK || kind > SERIES_TIME) return 0;

    // The file is read before the cache lock is taken.
    std::vector<stock> bars;
    const std::string path = SeriesFilePath(kind, market, code);
    if (!path.empty()) {
        const std::string realPath = platform::InstallPath(path).string();
        if (kind == SERIES_MINUTE || kind == SERIES_MIN30) {
            ReadBarFileMapped(realPath, kind == SERIES_MINUTE ? DATATYPE_MIN1 : DATATYPE_MIN30, bars, markers);
            // Only the tail is kept: with kSeriesCapacity + 5 bars read, the first 5 are dropped.
            // Day bars are not cut.
            if (bars.size() > static_cast<size_t>(kSeriesCapacity))
                bars.erase(bars.begin(), bars.end() - kSeriesCapacity);
        } else if (kind == SERIES_DAY) {
            ReadDayFileMapped(realPath, bars, markers);
        }
    }

    std::string first;
    std::string last;
    {
        std::lock_guard lock(m_cacheLock);
        if (kind == SERIES_TICK) {
            FindOrAddEntry(m_TikCache, code)->historyTicks.clear();
        } else {
            HISTORY_BAR_CACHE* entry = FindOrAddEntry(*BarCache(kind), code);
            // Only the history is replaced; currentBar and active keep their values, so a reload
            // does not stop a live entry.
            entry->historyBars = std::move(bars);
            if (!entry->historyBars.empty()) {
                first = BarTimeText(entry->historyBars.front());
                last = BarTimeText(entry->historyBars.back());
            }
        }
    }
    // The outputs become empty strings for ticks or when there are no bars; for SERIES_TIME the
    // caller's strings stay untouched.
    if (kind != SERIES_TIME) {
        if (firstTime) *firstTime = first;
        if (lastTime) *lastTime = last;
    }
    return 1;
}

// Returns 1 for a non-empty code whether or not an entry was found. SERIES_TIME lies above
// SERIES_DAY and is left alone. Unless remove is 1, the emptied entry stays, with its active flag
// unchanged.
int CManageHistoryData::CloseSeriesCache(std::string_view code, std::string_view, int kind, int remove) {
    if (code.empty() || code[0] == 0) return 0;
    std::lock_guard lock(m_cacheLock);
    if (kind == SERIES_TICK) {
        if (HISTORY_TIK_CACHE* entry = FindTikEntry(code)) {
            entry->historyTicks.clear();
            entry->newTicks.clear();
            if (remove == 1) RemoveEntry(m_TikCache, entry);
        }
    } else if (kind >= SERIES_MINUTE && kind <= SERIES_DAY) {
        if (HISTORY_BAR_CACHE* entry = FindBarEntry(code, kind)) {
            entry->historyBars.clear();
            entry->currentBar.clear();
            if (remove == 1) RemoveEntry(*BarCache(kind), entry);
        }
    }
    return 1;
}

int CManageHistoryData::OpenSeriesCache(std::string_view code, int kind) {
    std::lock_guard lock(m_cacheLock);
    if (kind == SERIES_TICK) {
        HISTORY_TIK_CACHE* entry = FindTikEntry(code);
        if (!entry) return 0;
        entry->active = 1;
        return 1;
    }
    HISTORY_BAR_CACHE* entry = FindBarEntry(code, kind);
    if (!entry) return 0;
    // Day entries stay inactive: the live day bar reaches them another way.
    if (kind == SERIES_DAY) return 1;
    // Seeds the live bar with a copy of the last history bar; with no history, currentBar stays as
    // it was. Only the front element is overwritten, which is the one CopySeries reads.
    if (!entry->historyBars.empty()) {
        if (entry->currentBar.empty()) entry->currentBar.push_back(entry->historyBars.back());
        else entry->currentBar.front() = entry->historyBars.back();
    }
    entry->active = 1;
    return 1;
}

// Unlike OpenSeriesCache this needs no loaded entry: it creates a missing one and activates it
// without seeding currentBar. Ticks and day bars are refused.
int CManageHistoryData::FollowLiveBars(std::string_view code, int kind) {
    if (code.empty() || (kind != SERIES_MINUTE && kind != SERIES_MIN30 && kind != SERIES_TIME)) return 0;
    std::lock_guard lock(m_cacheLock);
    FindOrAddEntry(*BarCache(kind), code)->active = 1;
    return 1;
}

// Empties without removing the entry or touching active. For minute and 30-minute bars the live
// bar survives; for day bars it goes with the history.
void CManageHistoryData::ClearSeriesCache(std::string_view code, int kind) {
    std::lock_guard lock(m_cacheLock);
    if (kind == SERIES_TICK) {
        if (HISTORY_TIK_CACHE* entry = FindTikEntry(code)) {
            entry->historyTicks.clear();
            entry->newTicks.clear();
        }
    } else if (kind >= SERIES_MINUTE && kind <= SERIES_DAY) {
        if (HISTORY_BAR_CACHE* entry = FindBarEntry(code, kind)) {
            entry->historyBars.clear();
            if (kind == SERIES_DAY) entry->currentBar.clear();
        }
    }
}

int CManageHistoryData::SaveSeriesCache(std::string_view code, std::string_view, int kind, int32_t* markers) {
    if (kind < SERIES_TICK || kind > SERIES_TIME) return 0;
    // The writers need the instrument's snapshot, so a code outside the code tables cannot be
    // saved. The lookup comes before m_cacheLock, so the tables lock is not taken inside it here.
    const tagALL_CODE_INFO* info = FindCodeInfo(code);
    if (!info) return 0;
    tagQUOTE_SNAPSHOT snapshot;
    if (!CopySnapshot(info, &snapshot)) return 0;

    // The series is copied under the lock and written after it, so that the
    // feed's updates do not wait for the disk.
    std::vector<TIK> ticks;
    std::vector<stock> bars;
    {
        std::lock_guard lock(m_cacheLock);
        if (kind == SERIES_TICK) {
            const HISTORY_TIK_CACHE* entry = FindTikEntry(code);
            if (!entry) return 0;
            ticks = entry->historyTicks;
        } else {
            const HISTORY_BAR_CACHE* entry = FindBarEntry(code, kind);
            if (!entry) return 0;
            bars = entry->historyBars;
        }
    }
    const int held = static_cast<int>(kind == SERIES_TICK ? ticks.size() : bars.size());
    // Limits the file to the last kSeriesCapacity items: 3 above the limit gives firstIndex 3.
    // SERIES_TIME is written from index 0.
    const int firstIndex = kind != SERIES_TIME && held > kSeriesCapacity ? held - kSeriesCapacity : 0;
    const int written = kind == SERIES_TICK ? WriteTikFile(ticks, snapshot, firstIndex, markers)
                                            : WriteSeriesFile(bars, snapshot, kind, firstIndex, markers);
    return written ? 1 : 0;
}

int CManageHistoryData::GetTikTimeRange(std::string_view code, std::string& first, std::string& last) {
    std::lock_guard lock(m_cacheLock);
    const HISTORY_TIK_CACHE* entry = FindTikEntry(code);
    if (!entry || entry->historyTicks.empty()) return 0;
    first = TickTimeText(entry->historyTicks.front());
    last = TickTimeText(entry->historyTicks.back());
    return static_cast<int>(entry->historyTicks.size());
}

int CManageHistoryData::GetBarTimeRange(std::string_view code, std::string& first, std::string& last, int kind) {
    if (kind < SERIES_MINUTE || kind > SERIES_DAY) return 0;
    std::lock_guard lock(m_cacheLock);
    const HISTORY_BAR_CACHE* entry = FindBarEntry(code, kind);
    if (!entry || entry->historyBars.empty()) return 0;
    first = BarTimeText(entry->historyBars.front());
    last = BarTimeText(entry->historyBars.back());
    return static_cast<int>(entry->historyBars.size());
}

std::string CManageHistoryData::GetSeriesTimeText(std::string_view code, int kind, int index) {
    if (index < 0) return {};
    std::lock_guard lock(m_cacheLock);
    if (kind == SERIES_TICK) {
        const HISTORY_TIK_CACHE* entry = FindTikEntry(code);
        if (!entry || index >= static_cast<int>(entry->historyTicks.size())) return {};
        return TickTimeText(entry->historyTicks[index]);
    }
    if (kind > SERIES_DAY) return {};
    const HISTORY_BAR_CACHE* entry = FindBarEntry(code, kind);
    if (!entry || index >= static_cast<int>(entry->historyBars.size())) return {};
    return BarTimeText(entry->historyBars[index]);
}

// Counts the live part, newTicks or currentBar, not the history; a code without an entry counts as
// 0.
int CManageHistoryData::GetSeriesCount(std::string_view code, int kind) {
    std::lock_guard lock(m_cacheLock);
    if (kind == SERIES_TICK) {
        const HISTORY_TIK_CACHE* entry = FindTikEntry(code);
        return entry ? static_cast<int>(entry->newTicks.size()) : 0;
    }
    const HISTORY_BAR_CACHE* entry = FindBarEntry(code, kind);
    return entry ? static_cast<int>(entry->currentBar.size()) : 0;
}

int CManageHistoryData::DrainTikCache(std::string_view code, std::vector<TIK>& out) {
    std::lock_guard lock(m_cacheLock);
    HISTORY_TIK_CACHE* entry = FindTikEntry(code);
    if (!entry || entry->newTicks.empty()) return 0;
    // Copying and clearing share one lock, so a writer that holds m_cacheLock cannot slip in a
    // tick between them that would be lost. Earlier contents of out stay.
    out.insert(out.end(), entry->newTicks.begin(), entry->newTicks.end());
    entry->newTicks.clear();
    return 1;
}

int CManageHistoryData::CopySeries(std::string_view code, int kind, std::vector<stock>& out) {
    if (kind != SERIES_MINUTE && kind != SERIES_MIN30 && kind != SERIES_TIME) return 0;
    std::lock_guard lock(m_cacheLock);
    const HISTORY_BAR_CACHE* entry = FindBarEntry(code, kind);
    if (!entry) return 0;
    // Adds at most the front live bar, and only in state 0. The result is 1 whenever the entry
    // exists, so callers must look at out to learn whether a bar came.
    if (entry->currentBarState == 0 && !entry->currentBar.empty()) out.push_back(entry->currentBar.front());
    return 1;
}

int CManageHistoryData::CopyHistoryBars(std::string_view code, int kind, std::vector<stock>& out) {
    std::lock_guard lock(m_cacheLock);
    HISTORY_BAR_CACHE* entry = FindBarEntry(code, kind);
    if (!entry) return 0;
    // Overwrites out, where CopySeries appends to it.
    out = entry->historyBars;
    return 1;
}

int CManageHistoryData::ReplaceHistoryBars(std::string_view code, int kind, std::vector<stock> bars) {
    std::lock_guard lock(m_cacheLock);
    HISTORY_BAR_CACHE* entry = FindBarEntry(code, kind);
    if (!entry) return 0;
    // Takes the bars as given, with no cut to kSeriesCapacity and no change to currentBar. Without
    // an entry they are dropped and 0 is returned.
    entry->historyBars = std::move(bars);
    return 1;
}
