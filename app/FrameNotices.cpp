#include "app/FrameNotices.h"

#include <exception>

#include "account/LoginState.h"
#include "app/Affiche.h"
#include "app/UserCentre.h"
#include "common/LogWriters.h"
#include "common/controls/PromptMessage.h"
#include "news/NewsWebShow.h"
#include "platform/Files.h"
#include "platform/ui/Messaging.h"

using namespace platform::ui;

namespace {
constexpr int kUserCentreWidth = 700;
constexpr int kUserCentreHeight = 600;
}  // namespace

void CFrameNotices::RegisterCommands(CommandTable& table) {
    table.Add({{{ID_AFFICHE, ID_AFFICHE}},
               [this](uint32_t, uint32_t) {
                   OnAffiche();
                   return true;
               },
               nullptr, "notices"});
}

CAffiche* CFrameNotices::LoginNoticeWindow() const {
    return dynamic_cast<CAffiche*>(Window::FromHandle(m_hLoginNotice));
}

void CFrameNotices::TellPerson(const std::string& text) {
    if (m_bHoldingNotices) {
        m_HeldNotices.push_back(text);
        return;
    }
    // NOTE: told once the start or the choice that found it has run, not
    // inside it.
    platform::ui::PostToUiThread([text] { PromptMessage(text); });
}

void CFrameNotices::TellHeldNotices() {
    m_bHoldingNotices = false;
    std::vector<std::string> held;
    held.swap(m_HeldNotices);
    for (const std::string& text : held) TellPerson(text);
}

void CFrameNotices::OnLoginIfe() {
    // Whether the notice opens or not, what waited for it is told after it.
    struct TellAfter {
        CFrameNotices& notices;
        ~TellAfter() { notices.TellHeldNotices(); }
    } tellAfter{*this};
    try {
        if (platform::FileSize("Affiche.ini") <= 0) return;
        auto* notice = new CAffiche;
        notice->SetOwner(&m_Frame);
        if (!notice->CreateModeless()) {
            delete notice;
            return;
        }
        notice->SetLifetime(Window::Lifetime::DeletedWithWindow);
        // Centred over the frame; a top-level move places the outer frame
        // and keeps the client size.
        const Rect frame = m_Frame.WindowRect();
        const Rect outer = notice->WindowRect();
        const Rect client = notice->ClientRect();
        notice->Move(Rect::FromSize(frame.left + (frame.Width() - outer.Width()) / 2,
                                    frame.top + (frame.Height() - outer.Height()) / 2, client.Width(),
                                    client.Height()));
        notice->Show(ShowCommand::Show);
        notice->UpdateWindow();
        // Shown, it is the active window, as a dialog is: Escape closes it
        // without a click first.
        notice->SetForegroundWindow();
        m_hLoginNotice = notice->Handle();
    } catch (const std::exception& error) {
        WriteDroppedError("CFrameNotices::OnLoginIfe", error);
    }
}

void CFrameNotices::OnAffiche() {
    CAffiche notice;
    notice.DoModal();
}

CNewsWebShow* CFrameNotices::AccountWebWindow() const {
    // The window deletes itself when it is closed; the handle says whether it still lives.
    return dynamic_cast<CNewsWebShow*>(Window::FromHandle(m_hAccountWebWindow));
}

void CFrameNotices::OpenUserCentre() {
    const std::string address = UserCentreAddress(AccountWebHost(), g_LoginIdentity.UserCenterId());
    if (address.empty()) return;
    CNewsWebShow* window =
        CNewsWebShow::OpenWebPage(&m_Frame, "用户中心", address, Size{kUserCentreWidth, kUserCentreHeight});
    if (window) m_hAccountWebWindow = window->Handle();
}

void CFrameNotices::CloseAccountWebWindow() {
    if (CNewsWebShow* window = AccountWebWindow()) window->Destroy();
    m_hAccountWebWindow = {};
}
