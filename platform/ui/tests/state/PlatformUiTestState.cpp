// The toolkit's own idea of the keys and buttons held: a test whose press
// closed its window leaves Ctrl or the button held for the next test's keys.
#include "cmake/TestProcessState.h"
#include "platform/ui/TestSupport.h"

namespace {

const teststate::Custom keysAndButtons([] { return [] { platform::ui::LetGoOfKeysAndButtons(); }; });

}  // namespace
