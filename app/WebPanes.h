#pragma once
// The frame's web pages inside the terminal: the web panes of its pages and
// the calls a page's script makes into the terminal.
#include <string>

#include "pages/PageViews.h"
#include "platform/ui/Geometry.h"

namespace platform::ui {
class Window;
}
class CMainFrame;
class CTree;

// A web pane for `node`, not yet bound: once bound, the only pane of a page
// of the web section shows the section's address, any other its entry of
// the web-page list.
MadePaneView MakeWebPageView(CMainFrame& frame, CTree& node, CTree& root, platform::ui::Window* parent,
                             const platform::ui::Rect& rect);

// Sets the page views' maker of web panes and the charts' maker of news
// strips; before the start's pages open, so that a saved web pane among
// them shows its page.
void LinkWebPanes(CMainFrame& frame);
// Gives the pages of the configured service addresses the terminal's calls:
// each closes the frame's web window and opens the registration or the
// login dialog, or brings forward the one a call opened before.
void InstallExternalCalls();
// True for an http or https address on a host (and port, when one is set)
// named by a setting of server.ini or menu.ini.
bool IsConfiguredServiceAddress(const std::string& address);
