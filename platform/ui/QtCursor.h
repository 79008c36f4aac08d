#pragma once
// The program's cursor shapes as Qt's.
#include <Qt>

#include "platform/ui/Window.h"

namespace platform::ui {

Qt::CursorShape QtCursorShape(CursorShape shape);

}  // namespace platform::ui
