#pragma once
// A person's replacing of a box's text: a held click on the box, its text
// erased key by key, the new text typed key by key.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"

inline void RetypeAsPerson(platform::ui::Window& dialog, uint32_t box, const std::string& text) {
    using namespace platform::ui;
    ASSERT_TRUE(ClickPlaceOfAsPerson(dialog, box)) << box;
    const size_t length = dialog.FindChild(box)->Text().size();
    ASSERT_TRUE(PressKeyWhereFocused(VK_END));
    for (size_t i = 0; i < length; ++i) ASSERT_TRUE(PressKeyWhereFocused(VK_BACK));
    TypeAsPerson(text);
}
