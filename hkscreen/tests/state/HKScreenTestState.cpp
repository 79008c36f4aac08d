// The HK palette the panes paint with, which the pane tests colour by role.
#include "cmake/TestProcessState.h"
#include "pages/SharedPalettes.h"

namespace {

const teststate::Kept kept{KelmPalette()};

}  // namespace
