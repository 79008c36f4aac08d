#pragma once
// The frame's command families that keep their tables in their own files
// add the ids of those tables here (each beside its table).
#include "platform/ui/CommandSpans.h"

void AddPageEditCommandSpans(platform::ui::CommandSpans& spans);
void AddPaneSwitchCommandSpans(platform::ui::CommandSpans& spans);
void AddSavePageCommandSpans(platform::ui::CommandSpans& spans);
