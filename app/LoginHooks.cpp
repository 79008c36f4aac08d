#include "app/LoginHooks.h"

#include "account/LoginSequence.h"
#include "account/LoginViewLink.h"
#include "app/MainFrame.h"
#include "news/NewsWebShow.h"
#include "platform/ui/Application.h"
#include "platform/ui/Messaging.h"

namespace {
constexpr int kMergeWindowWidth = 800;
constexpr int kMergeWindowHeight = 500;
}  // namespace

platform::ui::WindowHandle OpenMergeWindow(platform::ui::Window& parent, const std::string& address) {
    // NOTE: the window is owned by the login dialog, which keeps it above
    // the dialog; the layer has no topmost of its own for it.
    CNewsWebShow* window = CNewsWebShow::OpenWebPage(&parent, "用户信息合并", address,
                                                     platform::ui::Size{kMergeWindowWidth, kMergeWindowHeight});
    return window ? window->Handle() : platform::ui::WindowHandle{};
}

void ShowNickNameOnFrame(const std::string& account) {
    // The login's worker calls it; the caption belongs to the user-interface thread.
    platform::ui::PostToUiThread([account] {
        if (auto* frame = dynamic_cast<CMainFrame*>(platform::ui::MainWindow())) frame->Caption().ShowNickName(account);
    });
}

void RegisterLoginHooks() {
    CLoginViewLink::SetMergeWindowOpener(OpenMergeWindow);
    CLoginSequence::SetNickNameDisplay(ShowNickNameOnFrame);
}
