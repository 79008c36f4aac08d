#pragma once
// Which action of the shortcut sets a key asks for in a quote list, in
// either set; one table for both.
#include <cstdint>
#include <optional>

#include "chart/ShortcutAction.h"

// nullopt for a key the list leaves to the window's default handling;
// `ShortcutAction::None` for one it takes without an action. `set` is the
// chosen set (2 or 3); with another value every listed key runs nothing.
std::optional<ShortcutAction> QuoteListKeyOf(uint32_t key, int set);
