#include "app/LoginHooks.h"

#include "account/LoginViewLink.h"
#include "news/NewsWebShow.h"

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

void RegisterLoginHooks() { CLoginViewLink::SetMergeWindowOpener(OpenMergeWindow); }
