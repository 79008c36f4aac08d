#pragma once
// A dialog template as a table in code: the dialog's caption, size and font
// and its controls with their ids, in dialog units of that font.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/WindowStyles.h"

namespace platform::ui {

enum class ControlKind { Button, Edit, Static, ComboBox, ListBox, Progress };

struct DialogItem {
    ControlKind kind = ControlKind::Static;
    uint32_t id = 0;
    std::string text;  // GBK
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    uint32_t style = WS_CHILD | WS_VISIBLE;
};

struct DialogTemplate {
    uint32_t id = 0;
    std::string caption;  // GBK
    int width = 0;        // client size in dialog units
    int height = 0;
    uint32_t style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
    std::string fontFace = "宋体";
    int fontPoints = 9;
    std::vector<DialogItem> items;
};

}  // namespace platform::ui
