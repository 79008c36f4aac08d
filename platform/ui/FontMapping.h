#pragma once
// Our fonts as Qt fonts (not part of the program's interface).
#include <QFont>

#include "platform/ui/Font.h"

namespace platform::ui {

// Aliased, pixel-sized, with the height rule of the logical font.
QFont ToQFont(const Font& font);

}  // namespace platform::ui
