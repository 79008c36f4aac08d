// The shell's process-wide flag and lists the tests change.
#include "app/LinkPageLists.h"
#include "app/RunOtherExe.h"
#include "app/ShutdownFlags.h"
#include "cmake/TestProcessState.h"

namespace {

const teststate::Kept kept{ClosingFlag,   timHtmlList,    qxCusTptList, qxForTptList,
                           qxFutTptList,  qxGoldTptList, qxStockTptList, qxTradeList,
                           g_strLastConfirmedProgram};

}  // namespace
