// The menu bar and the caption: made with the account buttons, hidden and
// shown by their switches, and placed at the top of the frame.
#include "app/FrameCaption.h"

#include "platform/ui/CommandState.h"
#include "platform/ui/Window.h"

using namespace platform::ui;

bool CFrameCaption::CreateMenuBar(Window& frame, uint32_t menuId) { return m_wndMenuBar.CreateBar(frame, menuId); }

bool CFrameCaption::CreateButtons(WindowHandle target, const std::string& nickName) {
    // The buttons are made inside the menu bar, so CreateMenuBar has to come first; on failure no
    // nickname is set.
    if (!m_wndCaptionButtons.CreateButtons(m_wndMenuBar, target)) return false;
    ShowNickName(nickName);
    return true;
}

void CFrameCaption::OnViewMenuBar() {
    if (m_bMenuBar == 1) {
        m_bMenuBar = 0;
        m_bMenuKept = true;
        m_bMenuShown = false;
        m_wndMenuBar.Show(ShowCommand::Hide);
    } else {
        m_bMenuBar = 1;
        // Never hidden before: the flag changes, nothing comes back.
        if (m_bMenuKept) {
            m_bMenuShown = true;
            m_wndMenuBar.Show(ShowCommand::Show);
        }
    }
    // LayOut reads m_bMenuShown to find the bar's height, so the flag must change before the bars
    // are placed again.
    m_Host.LayOutBars();
}

void CFrameCaption::OnSystemcaption() {
    m_bCaption = m_bCaption == 1 ? 0 : 1;
    m_Host.ShowSystemCaption(m_bCaption == 1);
}

void CFrameCaption::RegisterCommands(platform::ui::CommandTable& table) {
    // The row brings only the check marks; its run handler is null.
    table.Add({{}, nullptr, [this](CommandState& state) { return UpdateCommand(state); }, "caption"});
}

bool CFrameCaption::UpdateCommand(CommandState& state) const {
    switch (state.id) {
    case ID_VIEW_MENU_BAR: state.SetCheck(m_bMenuBar == 1); return true;
    case ID_SYSTEM_CAPTION: state.SetCheck(m_bCaption == 1); return true;
    default: return false;
    }
}

void CFrameCaption::PostMenuBarToggleIfHidden() {
    // The posted command is a toggle: sent while the switch is 1, it would hide the bar instead of
    // bringing it back.
    if (m_bMenuBar == 0) m_Host.PostMenuBarToggle();
}

int CFrameCaption::LayOut(int width) {
    // A hidden or not yet created bar takes height 0 and is not moved. With a width of 1000 and a
    // fitting height of 24, the bar gets 0, 0, 1000, 24 and 24 is returned.
    const int height = m_bMenuShown && m_wndMenuBar.Exists() ? m_wndMenuBar.FittingHeight() : 0;
    if (m_wndMenuBar.Exists() && height > 0) m_wndMenuBar.Move(Rect{0, 0, width, height});
    return height;
}
