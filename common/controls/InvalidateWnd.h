#pragma once
// The busy window: a hidden, zero-size, topmost popup that holds the
// foreground while the main window is locked because the feed cannot be
// converted. Destroying it is one of the program's ways to end.
#include <atomic>
#include <cstdint>
#include <functional>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Window.h"

class CInvalidateWnd : public platform::ui::Window {
public:
    // A feed that falls silent while the frame is locked would leave it
    // locked for ever: the lock ends by itself after this long.
    static constexpr uint32_t kLockTimeoutTimer = 1;
    static constexpr uint32_t kLockTimeoutMs = 10000;

    // closedFlag is set when the window is destroyed (the main frame then
    // skips its exit confirmation); exitCommand is the application's exit
    // command, run when the window goes while the main window still exists.
    CInvalidateWnd(std::atomic<bool>& closedFlag, std::function<void()> exitCommand);

    // Creates the hidden popup; false when it could not be made.
    bool CreateHidden();

    // Shows the window in front and disables the main window; false when it
    // was shown already.
    bool Lock(platform::ui::Window& mainWindow);
    // Hides the window and enables the main window; false when it was hidden.
    bool Unlock(platform::ui::Window& mainWindow);

protected:
    int OnCreate() override;
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnTimer(uint32_t id) override;
    void OnDestroy() override;

private:
    platform::ui::Bitmap m_Bitmap;  // never given a picture
    std::atomic<bool>& closedFlag_;
    std::function<void()> exitCommand_;
};
