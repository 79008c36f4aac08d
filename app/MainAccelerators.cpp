#include "app/MainAccelerators.h"

#include "app/MainFrame.h"
#include "platform/ui/KeyState.h"
#include "platform/ui/Messages.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {

constexpr MainAccelerator kMainAccelerators[] = {
    {'N', false, true, false, 57600},    {'O', false, true, false, 57601},    {'S', false, true, false, 32885},
    {'P', false, true, false, 57607},    {'C', false, true, false, 32868},    {'V', false, true, false, 32870},
    {'F', false, true, false, 33199},    {'R', false, true, false, 33119},    {'Z', false, true, false, 33189},
    {VK_F1, false, false, false, 33181}, {VK_F10, false, false, false, 33689}, {VK_F10, false, true, false, 33688},
    {VK_F11, false, false, false, 33119}, {'+', true, false, true, 33204},    {'-', true, false, true, 33205},
    {'[', true, false, false, 33191},    {']', true, false, false, 33192},
};

// A command sent by an accelerator, as the notification code says.
constexpr uint32_t kFromAccelerator = 1;

}  // namespace

uint32_t MainAcceleratorCommand(uint32_t messageNumber, uint32_t keyOrCharacter, KeyModifiers held) {
    const bool character = messageNumber == WM_CHAR;
    if (!character && messageNumber != WM_KEYDOWN) return 0;
    for (const MainAccelerator& entry : kMainAccelerators) {
        if (entry.character != character || entry.key != keyOrCharacter || entry.alt != held.alt) continue;
        // NOTE: a virtual-key entry wants exactly its modifiers; a character
        // entry takes the character however it was typed.
        if (!character && (entry.control != held.control || held.shift)) continue;
        return entry.command;
    }
    return 0;
}

std::span<const MainAccelerator> MainAccelerators() { return kMainAccelerators; }

bool CMainFrame::TranslateMainAccelerator(const Message& message) {
    const KeyModifiers held{IsKeyHeld(VK_CONTROL), IsKeyHeld(VK_MENU), IsKeyHeld(VK_SHIFT)};
    const uint32_t command = MainAcceleratorCommand(message.number, static_cast<uint32_t>(message.wParam), held);
    if (command == 0) return false;
    // The active pane's view answers first, then the frame, as for a menu item.
    Window* view = m_PageBook.ActiveView();
    if (!(view && view->RouteCommand(command, kFromAccelerator))) RouteCommand(command, kFromAccelerator);
    return true;
}
