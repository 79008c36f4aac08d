/*
 * Checks the lookup from a key message and the held modifiers to a command id, using a table of
 * cases that both do and do not give a command. The function is called directly, so no window or
 * message loop is needed.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "app/MainAccelerators.h"
#include "platform/ui/Messages.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

TEST(MainAccelerators, EachKeyWithExactlyItsModifiersGivesItsCommand) {
    struct Case {
        uint32_t message;
        uint32_t key;
        KeyModifiers held;
        uint32_t command;
    };
    const KeyModifiers none{};
    // The fields are control, alt and shift, in that order.
    const KeyModifiers ctrl{true, false, false};
    const KeyModifiers alt{false, true, false};
    const KeyModifiers ctrlShift{true, false, true};
    // An expected 0 means no command. Two keys may share one command, as Ctrl+R and F11 do with
    // 33119, while F10 gives 33689 alone and 33688 with Ctrl.
    const Case cases[] = {
        {WM_KEYDOWN, 'N', ctrl, 57600},      {WM_KEYDOWN, 'O', ctrl, 57601},     {WM_KEYDOWN, 'S', ctrl, 32885},
        {WM_KEYDOWN, 'P', ctrl, 57607},      {WM_KEYDOWN, 'C', ctrl, 32868},     {WM_KEYDOWN, 'V', ctrl, 32870},
        {WM_KEYDOWN, 'F', ctrl, 33199},      {WM_KEYDOWN, 'R', ctrl, 33119},     {WM_KEYDOWN, 'Z', ctrl, 33189},
        {WM_KEYDOWN, VK_F1, none, 33181},    {WM_KEYDOWN, VK_F10, none, 33689},  {WM_KEYDOWN, VK_F10, ctrl, 33688},
        {WM_KEYDOWN, VK_F11, none, 33119},   {WM_CHAR, '+', alt, 33204},         {WM_CHAR, '-', alt, 33205},
        {WM_CHAR, '[', none, 33191},         {WM_CHAR, ']', none, 33192},
        // Not accelerators: a letter alone or with other modifiers, the
        // characters without Alt, the letters as typed characters, key-ups.
        {WM_KEYDOWN, 'N', none, 0},          {WM_KEYDOWN, 'N', ctrlShift, 0},    {WM_KEYDOWN, 'N', {true, true, false}, 0},
        {WM_KEYDOWN, VK_F1, ctrl, 0},        {WM_CHAR, '+', none, 0},            {WM_CHAR, '[', alt, 0},
        {WM_CHAR, 'N', ctrl, 0},             {WM_KEYUP, 'N', ctrl, 0},           {WM_KEYDOWN, '[', none, 0},
    };
    // A failed case doesn't stop the loop. Shift is not printed, so Ctrl+N and Ctrl+Shift+N differ
    // in the output only by the expected command.
    for (const Case& c : cases)
        EXPECT_EQ(MainAcceleratorCommand(c.message, c.key, c.held), c.command)
            << std::hex << c.message << " " << c.key << " ctrl " << c.held.control << " alt " << c.held.alt;
}
