#pragma once
// The system colour picker, modal. True with the chosen colour on OK; false,
// the colour as it was, on Cancel. Tests answer it instead of a person.
#include <functional>
#include <optional>

#include "platform/ui/Color.h"

namespace platform::ui {

class Window;

bool ChooseColor(Window* owner, ColorRef& color);

// The answer: a colour for OK, nothing for Cancel; null shows the picker.
void SetColorChoiceForTests(std::function<std::optional<ColorRef>(ColorRef shown)> answer);

}  // namespace platform::ui
