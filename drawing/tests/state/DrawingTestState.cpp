// The drawn objects' process-wide flag: an object hit by a test's last press
// would keep the next test's right press from reaching its chart.
#include "cmake/TestProcessState.h"
#include "drawing/GraphTool.h"

namespace {

const teststate::Kept kept{g_bGraphHit};

}  // namespace
