// The web-fed panels' process-wide settings the tests change.
#include "cmake/TestProcessState.h"
#include "webpanels/CommunityService.h"

namespace {

const teststate::Kept kept{g_strInterFace};

}  // namespace
