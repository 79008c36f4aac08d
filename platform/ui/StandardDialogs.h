#pragma once
// The platform's own colour, font and file dialogs, modal over the owner.
// Each gives nullopt when the user cancels it. Tests answer them instead of
// a person through the answer below, so that no test waits.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/LookFaults.h"
#include "platform/ui/Bitmap.h"

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

namespace platform::ui {

class Window;

enum class StandardDialogKind { Color, Font, OpenFile, SaveFile };

// What a dialog is asked to show.
struct StandardDialogRequest {
    StandardDialogKind kind = StandardDialogKind::Color;
    ColorRef color = 0;
    Font font;
    std::string title;      // GBK
    std::string folder;     // the file dialogs' first folder
    std::string extension;  // the file dialogs' one kind of file, without the dot
};

// What the user chose; nullopt for cancel. A file is a program path.
struct StandardDialogChoice {
    ColorRef color = 0;
    Font font;
    std::string path;
};

using StandardDialogAnswer = std::function<std::optional<StandardDialogChoice>(const StandardDialogRequest&)>;
void SetStandardDialogAnswerForTests(StandardDialogAnswer answer);

// A standard dialog as it showed, for a walk over the windows: set, each
// dialog shows for real, is handed over, and is cancelled.
struct ShownStandardDialog {
    std::string title;  // GBK
    Bitmap picture;
    std::vector<LookFault> faults;
};
using StandardDialogLook = std::function<void(const ShownStandardDialog&)>;
void SetStandardDialogLookForTests(StandardDialogLook look);

std::optional<ColorRef> ChooseColor(ColorRef initial, Window* owner);
std::optional<Font> ChooseFont(const Font& initial, Window* owner);
std::optional<std::string> ChooseFileToOpen(std::string_view title, std::string_view folder,
                                            std::string_view extension, Window* owner);
std::optional<std::string> ChooseFileToSave(std::string_view title, std::string_view folder,
                                            std::string_view extension, Window* owner);

}  // namespace platform::ui
