#pragma once
// The pane commands the file-fed panel views share: maximise and restore
// within the page, back to the quote list, the scroll-bar switches and F10.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/ui/CommandSpans.h"

namespace platform::ui {
struct CommandState;
}
class CBlankView;
class CTree;

struct PanelPane {
    CBlankView& view;
    std::string className;  // opens the view's lines of the user-action log
    uint32_t maxButtonCommand;
    std::function<void()> toggleHorzBar;
    std::function<void()> toggleVertBar;
    std::function<bool()> horzBarShown;
    std::function<bool()> vertBarShown;
    // The log's word for a restore after the class name.
    std::string restoreTrail = "缩小窗口";
};

// Turns the pane of `node` into a quote list in place, the page kept in its
// history first; false when the page could not be changed.
bool ReturnPaneToQuoteList(CTree& node);
// Restores a maximised page, or maximises a page whose root has a child.
void TogglePanelMaximize(const PanelPane& pane);
// True when the command is one of the pane's.
bool OnPanelPaneCommand(const PanelPane& pane, uint32_t id);
// Adds the ids OnPanelPaneCommand carries out for a pane whose maximise
// button sends `maxButtonCommand`.
void AddPanelPaneCommands(platform::ui::CommandSpans& spans, uint32_t maxButtonCommand);
bool OnUpdatePanelPaneCommand(const PanelPane& pane, platform::ui::CommandState& state);
