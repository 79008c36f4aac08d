/*
 * Holds the main window disabled while a popup stays in front, using the popup's own visibility as
 * the locked state, so a repeated Lock or Unlock returns false. A timer started by Lock ends the
 * lock through OnTimer. Destroying the popup raises the stop flags, enables the main window again
 * and runs the exit command.
 */
#include "common/controls/InvalidateWnd.h"

#include "common/StopFlag.h"
#include "platform/ui/Application.h"
#include "platform/ui/DeviceContext.h"

using namespace platform::ui;

CInvalidateWnd::CInvalidateWnd(std::atomic<bool>& closedFlag, std::function<void()> exitCommand)
    : closedFlag_(closedFlag), exitCommand_(std::move(exitCommand)) {}

bool CInvalidateWnd::CreateHidden() {
    if (!Create(nullptr, Rect{0, 0, 0, 0}, WS_POPUP, 0, WS_EX_TOPMOST)) return false;
    Show(ShowCommand::Hide);
    return Exists();
}

bool CInvalidateWnd::Lock(Window& mainWindow) {
    if (IsVisible()) return false;
    Show(ShowCommand::Show);
    SetForegroundWindow();
    SetFocus();
    mainWindow.Enable(false);
    SetTimer(kLockTimeoutTimer, kLockTimeoutMs);
    return true;
}

bool CInvalidateWnd::Unlock(Window& mainWindow) {
    // The timer is stopped before the visibility test, so it goes even when the window is already
    // hidden.
    KillTimer(kLockTimeoutTimer);
    if (!IsVisible()) return false;
    Show(ShowCommand::Hide);
    mainWindow.Enable(true);
    return true;
}

int CInvalidateWnd::OnCreate() { return 0; }

bool CInvalidateWnd::OnEraseBackground(DeviceContext&) { return true; }

void CInvalidateWnd::OnPaint(DeviceContext& dc) {
    if (!m_Bitmap.IsNull()) dc.BitBlt(0, 0, m_Bitmap.Width(), m_Bitmap.Height(), m_Bitmap, 0, 0, SRCCOPY);
}

void CInvalidateWnd::OnTimer(uint32_t id) {
    if (id != kLockTimeoutTimer) return;
    KillTimer(kLockTimeoutTimer);
    if (Window* mainWindow = MainWindow()) Unlock(*mainWindow);
}

void CInvalidateWnd::OnDestroy() {
    Window::OnDestroy();
    // Both flags are set before the exit command, which may already look at them.
    g_bStopThreads = true;
    closedFlag_ = true;
    m_Bitmap = Bitmap();
    if (Window* mainWindow = MainWindow()) {
        mainWindow->Enable(true);
        if (exitCommand_) exitCommand_();
    }
}
