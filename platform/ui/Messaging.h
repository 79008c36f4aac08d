#pragma once
// Messages to windows from any thread. A post to a handle that is no window
// (or stops being one before the message arrives) is dropped and its block
// freed. A send from the user-interface thread calls the window at once; a
// send from another thread waits for the user-interface thread's answer.
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/ui/Messages.h"
#include "platform/ui/Payload.h"
#include "platform/ui/WindowHandle.h"

namespace platform::ui {

bool PostMessage(WindowHandle target, uint32_t number, WParam wParam = 0, LParam lParam = 0, Payload payload = {});
// 0 when the target is no window.
LResult SendMessage(WindowHandle target, uint32_t number, WParam wParam = 0, LParam lParam = 0);
// Empty when the answer did not come within the time-out or the target is no window.
std::optional<LResult> SendMessageTimeout(WindowHandle target, uint32_t number, WParam wParam, LParam lParam,
                                          int64_t timeoutMs);

// Runs `call` on the user-interface thread and waits for it (negative waits
// for ever); false when it did not run in time. On that thread it runs at once.
bool CallOnUiThread(std::function<void()> call, int64_t timeoutMs = -1);
// Queues `call` behind the messages already posted.
void PostToUiThread(std::function<void()> call);
bool IsUiThread();
// Messages and calls queued for the user-interface thread and not yet
// handled or dropped.
int64_t QueuedEventCount();

// Any thread may ask these.
bool IsWindow(WindowHandle handle);
bool IsWindowVisible(WindowHandle handle);

}  // namespace platform::ui
