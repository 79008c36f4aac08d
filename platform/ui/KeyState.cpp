/*
 * Asks Qt for the modifiers when called and for the mouse buttons as it last saw them; the test
 * flag can add Ctrl but not hide it, and other key codes read as not held.
 */
#include "platform/ui/KeyState.h"

#include <QGuiApplication>

#include "platform/ui/VirtualKeys.h"

namespace platform::ui {

namespace {

bool g_controlHeldForTests = false;

}  // namespace

bool IsKeyHeld(uint32_t virtualKey) {
    const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
    switch (virtualKey) {
    case VK_CONTROL: return g_controlHeldForTests || (held & Qt::ControlModifier);
    case VK_SHIFT: return held & Qt::ShiftModifier;
    case VK_MENU: return held & Qt::AltModifier;
    case VK_LBUTTON: return QGuiApplication::mouseButtons() & Qt::LeftButton;
    default: return false;
    }
}

void HoldControlForTests(bool held) { g_controlHeldForTests = held; }

}  // namespace platform::ui
