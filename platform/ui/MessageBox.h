#pragma once
// The plain message box, a dialog of ours with template id 0: the text, the
// caption and the buttons of the type (MB_OK, MB_OKCANCEL, MB_YESNO). It
// returns the pressed button's id; Esc and the close box give IDCANCEL. From
// another thread it runs on the user-interface thread and waits there.
#include <cstdint>
#include <string_view>

#include "platform/ui/Messages.h"

namespace platform::ui {

class Window;

inline constexpr uint32_t kMessageBoxTemplateId = 0;
inline constexpr uint32_t kMessageBoxTextId = 0xFFFF;

int ShowMessageBox(std::string_view text, std::string_view caption, uint32_t type = MB_OK, Window* owner = nullptr);

// The system's warning sound, for input a field refuses; the count of them
// so far is what a test can tell a beep by.
void MessageBeep();
int MessageBeepCount();

}  // namespace platform::ui
