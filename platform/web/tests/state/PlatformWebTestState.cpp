// The web engine's threads run until its application goes. Left to the exit,
// they ran on while the libraries' statics were torn down under them and the
// program crashed after its last test now and then; the application is
// destroyed at the test program's end instead, as the terminal's main does,
// and the engine stops with it.
#include "cmake/TestProcessState.h"
#include "platform/ui/TestSupport.h"

namespace {

const teststate::AtProgramEnd engineStops([] { platform::ui::EndTestApplication(); });

}  // namespace
