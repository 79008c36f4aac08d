#pragma once
// Inside the platform layer only: a toolkit dialog shown for the look a
// walk over the windows asked for (SetStandardDialogLookForTests).
class QDialog;

namespace platform::ui {

// False, doing nothing, when no walk asked; otherwise the dialog showed, was
// handed over and was cancelled.
bool ShowForLook(QDialog& dialog);

}  // namespace platform::ui
