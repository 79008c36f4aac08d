#pragma once
// A click on one of the frame's button-bar or toolbar buttons, as a person clicks it.
#include <gtest/gtest.h>

#include <cstdint>

#include "app/MainFrame.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/ToolBar.h"

inline void ClickBarButton(CMainFrame& frame, uint32_t id) {
    using namespace platform::ui;
    Window* button = frame.ButtonBar().ButtonOf(id);
    ASSERT_NE(button, nullptr) << id;
    ASSERT_TRUE(button->IsVisible()) << id;
    button->SendMessage(WM_LBUTTONDOWN, 0, MakeLParam(4, 4));
    button->SendMessage(WM_LBUTTONUP, 0, MakeLParam(4, 4));
    ProcessPendingEvents();
}

// A person's click on a toolbar's button: the bar and the button show and
// the button is enabled.
inline void PressToolBarButton(platform::ui::ToolBar& bar, uint32_t id) {
    using namespace platform::ui;
    ASSERT_TRUE(bar.IsVisible()) << id;
    ASSERT_FALSE(bar.ButtonRect(id).IsEmpty()) << id << " shows";
    ASSERT_TRUE(bar.IsButtonEnabled(id)) << id;
    bar.PressButton(id);
    ProcessPendingEvents();
}

// A click on a button of one of the frame's tool bars; the frame shows
// first, as its bars show only in a shown frame.
inline void PressFrameBarButton(CMainFrame& frame, platform::ui::ToolBar& bar, uint32_t id) {
    if (!frame.IsVisible()) frame.Show(platform::ui::ShowCommand::Show);
    PressToolBarButton(bar, id);
}

inline void PressSystemBarButton(CMainFrame& frame, uint32_t id) {
    PressFrameBarButton(frame, frame.ToolBars().SystemBar(), id);
}
