#pragma once
// A person's click on a dialog's button.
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
