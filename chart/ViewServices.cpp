/*
 * Keeps one shared set of hooks for the page views and supplies a default where a hook is empty:
 * no cycling, shortcut set 2, no log. The other helpers judge a typed character and find the code
 * text in a message. Hooks are read at each call, so one filled later counts at once.
 */
#include "chart/ViewServices.h"

#include "chart/ChartMessages.h"
#include "platform/ui/KeyState.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/Window.h"

using namespace platform::ui;

ChartServices& TheChartServices() {
    static ChartServices services;
    return services;
}

bool AutoCycling() {
    const ChartServices& services = TheChartServices();
    return services.isAutoCycling && services.isAutoCycling();
}

int ShortcutSet() {
    const ChartServices& services = TheChartServices();
    return services.shortcutSet ? services.shortcutSet() : 2;
}

bool StartsKeyboardWizard(uint32_t character, std::string_view keptCharacters) {
    if (character < 0x20 || character == 0x7F) return false;
    if (keptCharacters.find(static_cast<char>(character)) != std::string_view::npos) return false;
    return !platform::ui::IsKeyHeld(platform::ui::VK_CONTROL);
}

const char* ChangeCodeText(const Message* message, WParam wParam, LParam lParam) {
    const char* payloadCode = message && message->payload ? message->payload.As<const char>() : nullptr;
    // lParam serves for borrowed text and also when the message is null or has no payload.
    return wParam == kChangeCodeBorrowed || !payloadCode ? reinterpret_cast<const char*>(lParam) : payloadCode;
}

void WritePaceTrail(const char* text) {
    if (text && TheChartServices().writePaceLog) TheChartServices().writePaceLog(text);
}
