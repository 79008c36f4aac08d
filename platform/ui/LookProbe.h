#pragma once
// Looks at a shown window the way a person does, for what the toolkit draws
// itself: a control's caption wider or taller than the control, a label's
// text over another label or a button, a text of the toolkit's own widgets
// (a standard dialog's, a calendar's) in English. The texts the program
// draws itself are checked as they are drawn (platform/LookFaults.h).
#include <vector>

#include "platform/LookFaults.h"

class QWidget;

namespace platform::ui {

class Window;

std::vector<LookFault> ProbeLook(const Window& window);
std::vector<LookFault> ProbeLook(QWidget& topLevel);

}  // namespace platform::ui
