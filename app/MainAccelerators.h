#pragma once
// The main window's accelerators (table 128, used with the main menu):
// letters and function keys are virtual keys with their modifiers; '+',
// '-', '[' and ']' are typed characters.
#include <cstdint>

struct KeyModifiers {
    bool control = false;
    bool alt = false;
    bool shift = false;
};

// The command of a key-down or character message, 0 when it has none.
uint32_t MainAcceleratorCommand(uint32_t messageNumber, uint32_t keyOrCharacter, KeyModifiers held);
