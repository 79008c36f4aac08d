#pragma once
// The notices' and the account windows' owner in the frame: the provider's
// notice the login left (shown without blocking the frame) and its command
// 33105, the notices held until it is up, and the account-service web window
// of the caption's user centre.
#include <string>
#include <vector>

#include "platform/ui/CommandTable.h"
#include "platform/ui/Window.h"

class CAffiche;
class CNewsWebShow;

class CFrameNotices {
public:
    static constexpr uint32_t ID_AFFICHE = 33105;

    explicit CFrameNotices(platform::ui::Window& frame) : m_Frame(frame) {}
    void RegisterCommands(platform::ui::CommandTable& table);
    // Told after what runs now, or after the login's notice while it is awaited.
    void TellPerson(const std::string& text);
    // From now until the login's notice is up (WM_LOGIN_INFO), the page
    // book's notices wait for it, so that they open above it, not under it.
    void HoldForTheLoginNotice() { m_bHoldingNotices = true; }
    // The login's notice shown, then what waited for it told.
    void OnLoginIfe();
    void OnAffiche();
    // Null when none is open (it deletes itself when closed).
    CAffiche* LoginNoticeWindow() const;
    CNewsWebShow* AccountWebWindow() const;
    void OpenUserCentre();
    void CloseAccountWebWindow();

private:
    void TellHeldNotices();

    platform::ui::Window& m_Frame;
    platform::ui::WindowHandle m_hAccountWebWindow;
    platform::ui::WindowHandle m_hLoginNotice;
    bool m_bHoldingNotices = false;
    std::vector<std::string> m_HeldNotices;
};
