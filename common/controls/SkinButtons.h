#pragma once
// A dialog's bitmap buttons as a table: each button's control id and its up
// and pressed pictures. The buttons are bound to the template's items before
// the dialog is made and take their pictures when it opens; the table and the
// buttons have one length, checked when compiled.
#include <array>
#include <cstddef>
#include <cstdint>

#include "common/controls/BitmapButton.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"

struct SkinButtonSpec {
    uint32_t id;
    uint32_t normal;
    uint32_t pressed;
};

// A button that the table also places in the dialog's template, in dialog units.
struct PlacedSkinButton {
    SkinButtonSpec skin;
    const char* text;
    int x, y, width, height;
};

inline const SkinButtonSpec& SkinOf(const SkinButtonSpec& spec) { return spec; }
inline const SkinButtonSpec& SkinOf(const PlacedSkinButton& button) { return button.skin; }

template <class Spec, size_t N>
void BindSkinButtons(platform::ui::Dialog& dialog, std::array<CBitmapButton, N>& buttons, const Spec (&specs)[N]) {
    for (size_t i = 0; i < N; ++i) dialog.BindControl(SkinOf(specs[i]).id, buttons[i]);
}

template <class Spec, size_t N>
void LoadSkinButtons(std::array<CBitmapButton, N>& buttons, const Spec (&specs)[N]) {
    for (size_t i = 0; i < N; ++i) buttons[i].LoadBitmaps(SkinOf(specs[i]).normal, SkinOf(specs[i]).pressed);
}

// The owner-drawn template items of the placed buttons, in the table's order.
template <size_t N>
void AddSkinButtonItems(platform::ui::DialogTemplate& dialog, const PlacedSkinButton (&buttons)[N], uint32_t style) {
    for (const PlacedSkinButton& b : buttons)
        dialog.items.push_back({platform::ui::ControlKind::Button, b.skin.id, b.text, b.x, b.y, b.width, b.height, style});
}

// A button that stands for a choice shows its pressed picture as its face while chosen.
inline void ShowSkinButtonChosen(CBitmapButton& button, const SkinButtonSpec& spec, bool chosen) {
    if (chosen)
        button.LoadBitmaps(spec.pressed, spec.normal);
    else
        button.LoadBitmaps(spec.normal, spec.pressed);
}
