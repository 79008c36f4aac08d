#pragma once
// A click on one of the frame's button-bar buttons, as a person clicks it.
#include <gtest/gtest.h>

#include <cstdint>

#include "app/MainFrame.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TestSupport.h"

inline void ClickBarButton(CMainFrame& frame, uint32_t id) {
    using namespace platform::ui;
    Window* button = frame.ButtonBar().ButtonOf(id);
    ASSERT_NE(button, nullptr) << id;
    ASSERT_TRUE(button->IsVisible()) << id;
    button->SendMessage(WM_LBUTTONDOWN, 0, MakeLParam(4, 4));
    button->SendMessage(WM_LBUTTONUP, 0, MakeLParam(4, 4));
    ProcessPendingEvents();
}
