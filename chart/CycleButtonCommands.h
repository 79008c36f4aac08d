#pragma once
// The commands the compact chart's cycle buttons send, in their row's order.
#include "platform/ui/CommandSpans.h"

platform::ui::CommandSpans CycleButtonCommands();
