// The process-wide palettes the colour schemes fill.
#include "cmake/TestProcessState.h"
#include "pages/SharedPalettes.h"

namespace {

const teststate::Kept kept{SharedListPalette(), KelmPalette()};

}  // namespace
