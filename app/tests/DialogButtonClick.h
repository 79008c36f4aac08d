#pragma once
// A person's click on a dialog's button, or on a button a window shows.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"

// A person's click on the dialog's button of this id.
inline void ClickButton(const platform::ui::Dialog& dialog, uint32_t id) {
    auto* button = dynamic_cast<platform::ui::Button*>(dialog.Item(id));
    ASSERT_NE(button, nullptr) << id;
    button->Click();
}

// The button of this id among the window's children and theirs; null when
// there is none.
inline platform::ui::Button* ChildButton(const platform::ui::Window& window, uint32_t id) {
    for (platform::ui::Window* child : window.Children()) {
        if (auto* button = dynamic_cast<platform::ui::Button*>(child); button && child->ControlId() == id) return button;
        if (platform::ui::Button* inner = ChildButton(*child, id)) return inner;
    }
    return nullptr;
}

// A person's click on the button of this id the window shows.
inline void ClickShownButton(const platform::ui::Window& window, uint32_t id) {
    platform::ui::Button* button = ChildButton(window, id);
    ASSERT_NE(button, nullptr) << id;
    ASSERT_TRUE(button->IsVisible()) << id;
    button->Click();
}
