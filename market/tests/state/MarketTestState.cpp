// The quote store's process-wide flags and limits the tests change.
#include "cmake/TestProcessState.h"
#include "market/ChartLinks.h"
#include "market/GB_ControlData.h"
#include "market/HistoryRecordLimits.h"
#include "market/ManageHistoryData.h"
#include "market/NewsTitleStore.h"

namespace {

const teststate::Kept kept{g_bCodeInfoReady, g_bCodeBookRead, HistoryRequestVersion, g_HistoryRecordLimits[0],
                           g_HistoryRecordLimits[1], g_HistoryRecordLimits[2], g_HistoryRecordLimits[3],
                           g_serverOffsetSeconds, g_option180};

// What a test's start-up, downloads and trades put in the process-wide store
// (snapshots, series caches, news titles) would reach the next test's charts.
const teststate::Custom store([] { return [] { TheStore().Clear(); }; });
const teststate::Custom historyTitles([] {
    CNewsTitleStore& titles = HistoryTitleStore();
    return [capacity = titles.Capacity(), kept = titles.CopyTitles(0, titles.TitleCount()),
            filled = titles.FilledCount()] {
        CNewsTitleStore& now = HistoryTitleStore();
        now.SetCapacity(capacity);
        now.StoreTitles(kept.data(), static_cast<int>(kept.size()));
        now.SetFilledCount(filled);
    };
});

}  // namespace
