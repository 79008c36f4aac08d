#pragma once
// A push button drawn from bitmaps by number: up, down and disabled
// pictures. A click sends WM_COMMAND with the button's id to its parent.
#include <cstdint>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Button.h"

class CBitmapButton : public platform::ui::Button {
public:
    // 0 leaves that state with the up picture. False when the up picture is
    // missing (the button then shows its plain face).
    bool LoadBitmaps(uint32_t up, uint32_t down = 0, uint32_t disabled = 0);
    bool HasBitmaps() const { return hasBitmaps_; }

private:
    // The face stretched to the button with the button's caption on it.
    platform::ui::Bitmap Captioned(const platform::ui::Bitmap& face) const;

    bool hasBitmaps_ = false;
};
