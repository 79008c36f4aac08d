#pragma once
// The plain message box, a dialog of ours with template id 0: the text, the
// caption and the buttons of the type (MB_OK, MB_OKCANCEL, MB_YESNO). It
// returns the pressed button's id; Esc and the close box give IDCANCEL. From
// another thread it runs on the user-interface thread and waits there, at
// most kWorkerAnswerWaitMs: past it the caller goes on with IDCANCEL and the
// box stays up for the user.
#include <cstdint>
#include <string_view>

#include "platform/ui/Messages.h"

namespace platform::ui {

class Window;

inline constexpr uint32_t kMessageBoxTemplateId = 0;
inline constexpr uint32_t kMessageBoxTextId = 0xFFFF;
// NOTE: bounded so that a worker never locks with a user-interface thread
// that is waiting for that worker.
inline constexpr int64_t kWorkerAnswerWaitMs = 30 * 1000;

int ShowMessageBox(std::string_view text, std::string_view caption, uint32_t type = MB_OK, Window* owner = nullptr);

// The system's warning sound, for input a field refuses; the count of them
// so far is what a test can tell a beep by.
void MessageBeep();
int MessageBeepCount();

}  // namespace platform::ui
