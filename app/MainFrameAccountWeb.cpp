/*
 * Opens the user centre page in a web window and remembers that window only by its handle, so each
 * later use looks the window up again instead of trusting a kept pointer.
 */
#include "account/LoginState.h"
#include "app/MainFrame.h"
#include "app/UserCentre.h"
#include "news/NewsWebShow.h"

using namespace platform::ui;

namespace {
constexpr int kUserCentreWidth = 700;
constexpr int kUserCentreHeight = 600;
}  // namespace

CNewsWebShow* CMainFrame::AccountWebWindow() const {
    // The window deletes itself when it is closed; the handle says whether it still lives.
    return dynamic_cast<CNewsWebShow*>(Window::FromHandle(m_hAccountWebWindow));
}

void CMainFrame::OpenUserCentre() {
    const std::string address = UserCentreAddress(AccountWebHost(), g_LoginIdentity.UserCenterId());
    if (address.empty()) return;
    CNewsWebShow* window =
        CNewsWebShow::OpenWebPage(this, "用户中心", address, Size{kUserCentreWidth, kUserCentreHeight});
    // When no window comes back, the handle of an earlier one stays in place.
    if (window) m_hAccountWebWindow = window->Handle();
}

void CMainFrame::CloseAccountWebWindow() {
    if (CNewsWebShow* window = AccountWebWindow()) window->Destroy();
    m_hAccountWebWindow = {};
}
