#pragma once
// A window's id. Ids are never reused during a run, so a message sent or
// posted to a window that is gone finds nothing and is dropped; a 32-bit
// record that holds a window keeps this id.
#include <cstdint>

namespace platform::ui {

struct WindowHandle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(WindowHandle, WindowHandle) = default;
};

}  // namespace platform::ui
