#pragma once
// What a menu item, tool bar button or status pane asks its window before it
// is shown: whether the command is enabled, checked, and which text it shows.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::ui {

struct CommandState {
    uint32_t id = 0;
    bool enabled = true;
    bool checked = false;
    std::optional<std::string> text;  // GBK
    bool handled = false;

    void Enable(bool on) {
        enabled = on;
        handled = true;
    }
    void SetCheck(bool on) {
        checked = on;
        handled = true;
    }
    void SetText(std::string_view gbk) {
        text = std::string(gbk);
        handled = true;
    }
};

}  // namespace platform::ui
