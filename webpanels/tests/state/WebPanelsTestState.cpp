// The web-fed panels' process-wide settings the tests change, the login's
// server list and proxy among them.
#include "account/LoginSettings.h"
#include "chart/ChartSettings.h"
#include "cmake/TestProcessState.h"
#include "webpanels/CommunityService.h"

namespace {

const teststate::Kept kept{g_strInterFace, LoginSettings, g_nSkinType};

}  // namespace
