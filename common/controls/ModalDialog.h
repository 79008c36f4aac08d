#pragma once
// What the program's modal dialogs share: run on the caller's stack until OK
// or Cancel; Enter is OK, Esc and the close box are Cancel.
#include <string>

#include "platform/ui/Window.h"

class CModalDialog : public platform::ui::Window {
public:
    // Creates the dialog with its client area `place` (screen coordinates),
    // shows it and runs it; the result, IDCANCEL when it cannot be made.
    int RunModalAt(const platform::ui::Rect& place, uint32_t style, const std::string& caption);
    void EndDialog(int result);

protected:
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    void OnSysCommand(uint32_t id, platform::ui::LParam lParam) override;
    bool PreTranslateMessage(const platform::ui::Message& message) override;
};

// A dialog's place centred on the screen.
platform::ui::Rect CentredOnScreen(int width, int height);
