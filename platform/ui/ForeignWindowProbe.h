#pragma once
// For end-to-end tests of a loaded library's windows: what a person reads in
// and does to the named controls of a top-level window known by its native
// id, and to the menus and message boxes it opens. User-interface thread
// only. Texts are GBK.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/LookFaults.h"
#include "platform/ui/Bitmap.h"

#include "platform/ui/ForeignWindow.h"

namespace platform::ui {

// The visible top-level window that holds a control of that name, 0 when none does.
ForeignWindowId ForeignWindowHolding(const std::string& name);
// The text a control shows (a combo box: its chosen item), or empty.
std::string ForeignControlText(ForeignWindowId window, const std::string& name);
// Types into a text input; false when there is no such input.
bool TypeIntoForeignControl(ForeignWindowId window, const std::string& name, const std::string& text);
// Presses a button; false when there is no such enabled button.
bool ClickForeignControl(ForeignWindowId window, const std::string& name);
// The rows of a list or the items of a combo box, -1 when there is none.
int ForeignItemCount(ForeignWindowId window, const std::string& name);
// A list cell's text by column, or empty.
std::string ForeignCellText(ForeignWindowId window, const std::string& name, int row, int column);
// Selects a list row, clicks it, or right-clicks it (which opens the row's menu).
bool SelectForeignRow(ForeignWindowId window, const std::string& name, int row);
bool ClickForeignRow(ForeignWindowId window, const std::string& name, int row);
bool RightClickForeignRow(ForeignWindowId window, const std::string& name, int row);
// Chooses the item of the open menu whose name is `item`; false without one.
bool ChooseForeignMenuItem(const std::string& item);
// The visible top-level windows the program's own layer did not make.
std::vector<ForeignWindowId> VisibleForeignWindows();
std::string ForeignWindowTitle(ForeignWindowId window);
// What the window shows now, and what looks unfinished in it (platform/ui/LookProbe.h).
Bitmap RenderForeignWindow(ForeignWindowId window);
std::vector<LookFault> ProbeForeignLook(ForeignWindowId window);
// Closes the window as its title bar's close does; false when there is none.
bool CloseForeignWindow(ForeignWindowId window);
// Whether the window is the toolkit's message box (AnswerForeignMessageBox answers it).
bool IsForeignMessageBox(ForeignWindowId window);
// Answers the message box up at the moment (yes or no where it asks, else
// its OK) and gives its text; empty when none is up.
std::string AnswerForeignMessageBox(bool yes = true);

}  // namespace platform::ui
