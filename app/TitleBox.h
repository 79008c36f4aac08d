#pragma once
// The title box's owner in the frame: command 32869 shows and hides it; its
// window is made, hidden, when the first page opens, and placed on the
// frame's top edge where no button is.
#include <functional>
#include <memory>

#include "app/Biao.h"
#include "platform/ui/CommandTable.h"
#include "platform/ui/Window.h"

class CFrameCaption;
class CNewDlgBar;

class CTitleBox {
public:
    static constexpr uint32_t ID_SHOW_BIAO = 32869;

    // `skin` gives the skin in use, which decides the box's end of the frame.
    CTitleBox(platform::ui::Window& frame, CFrameCaption& caption, CNewDlgBar& buttonBar, std::function<int()> skin)
        : m_Frame(frame), m_Caption(caption), m_ButtonBar(buttonBar), m_skin(std::move(skin)), m_pBiao(std::make_unique<CBiao>()) {}
    void RegisterCommands(platform::ui::CommandTable& table);
    void Create();
    void Place();
    void OnShowBiao();
    // The box gone before the frame's window.
    void Reset() { m_pBiao.reset(); }
    CBiao& Box() { return *m_pBiao; }
    bool IsShown() const { return m_bBiaoShown; }

private:
    platform::ui::Window& m_Frame;
    CFrameCaption& m_Caption;
    CNewDlgBar& m_ButtonBar;
    std::function<int()> m_skin;
    std::unique_ptr<CBiao> m_pBiao;  // Owned; made by the constructor.
    bool m_bBiaoShown = false;
};
