#pragma once
// The main window's accelerators (table 128, used with the main menu):
// letters and function keys are virtual keys with their modifiers; '+',
// '-', '[' and ']' are typed characters.
#include <cstdint>
#include <span>

struct KeyModifiers {
    bool control = false;
    bool alt = false;
    bool shift = false;
};

// The command of a key-down or character message, 0 when it has none.
uint32_t MainAcceleratorCommand(uint32_t messageNumber, uint32_t keyOrCharacter, KeyModifiers held);
// One entry of the table: a virtual key with its modifiers, or a typed character.
struct MainAccelerator {
    uint32_t key;
    bool character;
    bool control;
    bool alt;
    uint32_t command;
};
std::span<const MainAccelerator> MainAccelerators();
