/*
 * Runs a window as a modal dialog: RunModalAt creates and shows it, waits in the modal loop for
 * the result given to EndDialog, then destroys it. The OK and Cancel commands, the close box,
 * Enter and Esc lead to EndDialog.
 */
#include "common/controls/ModalDialog.h"

#include "platform/ui/ModalLoop.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

Rect CentredOnScreen(int width, int height) {
    const Size screen = ScreenSize();
    // On a screen 1920 wide, a dialog 400 wide starts at (1920 - 400) / 2 = 760.
    return Rect::FromSize((screen.width - width) / 2, (screen.height - height) / 2, width, height);
}

int CModalDialog::RunModalAt(const Rect& place, uint32_t style, const std::string& caption) {
    SetText(caption);
    if (!Create(nullptr, place, style)) return IDCANCEL;
    Show(ShowCommand::ShowNormal);
    SetFocus();
    const int result = RunModal(*this);
    // EndDialog leaves the destroying to this line, after the loop has returned.
    Destroy();
    return result;
}

void CModalDialog::EndDialog(int result) { EndModal(*this, result); }

bool CModalDialog::OnCommand(uint32_t id, uint32_t) {
    if (id != IDOK && id != IDCANCEL) return false;
    EndDialog(static_cast<int>(id));
    return true;
}

void CModalDialog::OnSysCommand(uint32_t id, LParam lParam) {
    if (id == SC_CLOSE) {
        EndDialog(IDCANCEL);
        return;
    }
    Window::OnSysCommand(id, lParam);
}

bool CModalDialog::PreTranslateMessage(const Message& message) {
    if (message.number != WM_KEYDOWN) return false;
    if (message.wParam != VK_RETURN && message.wParam != VK_ESCAPE) return false;
    EndDialog(message.wParam == VK_RETURN ? IDOK : IDCANCEL);
    return true;
}
