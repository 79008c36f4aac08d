#pragma once
// The trading-panel plug-in's owner in the frame: the open command with its
// rights checks, the bar's toggle button, what the plug-in's code list asks
// of the frame, and the close at the frame's end.
#include <cstdint>

#include "platform/ui/CommandTable.h"
#include "platform/ui/Window.h"

class CFeedSession;
class CNewDlgBar;

class CTradePanel {
public:
    static constexpr uint32_t ID_TRADE_PANEL = 1512;

    CTradePanel(platform::ui::Window& frame, CNewDlgBar& buttonBar, CFeedSession& feed)
        : m_Frame(frame), m_ButtonBar(buttonBar), m_Feed(feed) {}
    void RegisterCommands(platform::ui::CommandTable& table);
    void OnTradePanel();
    void OnToggleTradePanel();
    // The plug-in's links to the frame, set once the frame stands.
    void Link();
    static void Unlink();
    void Close();

private:
    platform::ui::Window& m_Frame;
    CNewDlgBar& m_ButtonBar;
    CFeedSession& m_Feed;
};
