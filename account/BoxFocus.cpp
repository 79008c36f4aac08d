/*
 * Calls SetFocus only after both focus and mouse state allow it.
 */
#include "account/BoxFocus.h"

#include "platform/ui/KeyState.h"
#include "platform/ui/VirtualKeys.h"

void TakeFocusBackUnlessHeld(platform::ui::Window& box) {
    if (!box.HasFocus() && !platform::ui::IsKeyHeld(VK_LBUTTON)) box.SetFocus();
}
