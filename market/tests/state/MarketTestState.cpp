// The quote store's process-wide flags and limits the tests change.
#include "cmake/TestProcessState.h"
#include "market/GB_ControlData.h"
#include "market/HistoryRecordLimits.h"
#include "market/ManageHistoryData.h"

namespace {

const teststate::Kept kept{g_bCodeInfoReady, g_bCodeBookRead, HistoryRequestVersion, g_HistoryRecordLimits[0],
                           g_HistoryRecordLimits[1], g_HistoryRecordLimits[2], g_HistoryRecordLimits[3]};

}  // namespace
