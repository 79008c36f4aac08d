/*
 * Hands out the raw widget pointers kept in a window's state; either may be null.
 */
#include "platform/ui/WindowAccess.h"

#include "platform/ui/WindowState.h"

namespace platform::ui {

QWidget* WindowAccess::Client(const Window& window) { return window.state_->widget; }
QWidget* WindowAccess::Outer(const Window& window) { return window.state_->outer; }

}  // namespace platform::ui
