// The common layer's process-wide flags the tests change.
#include "cmake/TestProcessState.h"
#include "common/StopFlag.h"

namespace {

const teststate::Kept kept{g_bStopThreads};

}  // namespace
