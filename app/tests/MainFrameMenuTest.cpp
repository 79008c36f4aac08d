/*
 * Checks what a newly made main frame looks like: its menu, the arrows on its tool bars and its
 * least size. Each test makes a frame and reads the finished windows without picking a command.
 * Menu items are looked up by position, so moving an entry breaks these checks even if its command
 * stays the same.
 */
#include <gtest/gtest.h>

#include "FrameFixture.h"
#include "app/MainMenu.h"

using namespace platform::ui;

TEST_F(MainFrameTest, CreationGivesTheFrameMenu952AboveItsBars) {
    MakeFrame();
    const Menu& menu = frame->MenuBarWindow().GetMenu();
    ASSERT_EQ(menu.ItemCount(), 9);
    // Positions 0 to 3 are compared here, 4 and 5 further down; the last three count only towards
    // the nine.
    const char* titles[] = {"行情", "资讯", "关联交易", "帮助"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(menu.ItemText(i), titles[i]);
    ASSERT_NE(menu.SubMenu(2), nullptr);
    EXPECT_EQ(menu.SubMenu(2)->ItemId(1), ID_RUN_ORDER_PROGRAM);
    EXPECT_EQ(menu.SubMenu(3)->ItemId(0), ID_HOTKEY_HELP);
    // The page settings: cycling, the nine schemes, the colour and font dialogs.
    EXPECT_EQ(menu.ItemText(4), "页面");
    ASSERT_NE(menu.SubMenu(4), nullptr);
    EXPECT_EQ(menu.SubMenu(4)->ItemId(0), ID_AUTO_CYCLE_ITEM);
    ASSERT_NE(menu.SubMenu(4)->SubMenu(1), nullptr);
    EXPECT_EQ(menu.SubMenu(4)->SubMenu(1)->ItemCount(), 9);
    EXPECT_EQ(menu.SubMenu(4)->ItemId(2), ID_COLOR_SETTINGS_ITEM);
    EXPECT_EQ(menu.SubMenu(4)->ItemId(4), ID_TITLE_SETTINGS_ITEM);
    EXPECT_EQ(menu.SubMenu(4)->ItemText(4), "抬头设置");
    EXPECT_EQ(menu.SubMenu(3)->ItemId(1), ID_APP_ABOUT_ITEM);
    // The system settings, the shortcut sets among them.
    EXPECT_EQ(menu.ItemText(5), "系统设置");
    ASSERT_NE(menu.SubMenu(5), nullptr);
    EXPECT_EQ(menu.SubMenu(5)->ItemId(0), ID_COMMUNICATION_ITEM);
    EXPECT_EQ(menu.SubMenu(5)->ItemId(1), ID_COMMUNICATION_QUALITY_ITEM);
    ASSERT_NE(menu.SubMenu(5)->SubMenu(5), nullptr);
    EXPECT_EQ(menu.SubMenu(5)->SubMenu(5)->ItemId(1), ID_SHORTCUT_SET_30_ITEM);
    // The button bar starts below the menu bar, not under it.
    const int menuHeight = frame->MenuBarWindow().ClientRect().Height();
    EXPECT_GT(menuHeight, 0);
    // The tops are compared as a difference, so the frame's place on the screen does not matter: a
    // menu bar 20 high with its top at 100 puts the button bar at 120.
    EXPECT_EQ(frame->ButtonBar().WindowRect().top - frame->MenuBarWindow().WindowRect().top, menuHeight);
    EXPECT_EQ(frame->Switches().SavesCustomPages(), 1);
}

TEST_F(MainFrameTest, SystemAndAnalysisBarsGetTheirDropDownArrows) {
    MakeFrame();
    struct Case {
        // Held by reference, so the frame's own bars are asked.
        CSkinToolBar& bar;
        uint32_t id;
        bool dropDown;
    } cases[] = {{frame->ToolBars().SystemBar(), 33595, true},  {frame->ToolBars().SystemBar(), 33687, true},
                 {frame->ToolBars().SystemBar(), 33657, false}, {frame->ToolBars().AnalysisBar(), 33612, true},
                 {frame->ToolBars().AnalysisBar(), 33613, true}, {frame->ToolBars().AnalysisBar(), 33614, true},
                 {frame->ToolBars().AnalysisBar(), 32931, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.bar.IsButtonDropDown(c.id), c.dropDown);
    }
}

TEST_F(MainFrameTest, TheFrameIsNeverMadeSmallerThan980By680) {
    MakeFrame();
    struct Case {
        // Each side is raised by itself: 1200 by 600 keeps its width and only grows to 680 in
        // height, while 1100 by 800 passes unchanged.
        Size asked, given;
    } cases[] = {{{500, 400}, {980, 680}}, {{1200, 600}, {1200, 680}}, {{1100, 800}, {1100, 800}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked.width);
        frame->Move(Rect::FromSize(0, 0, c.asked.width, c.asked.height));
        const Rect placed = frame->WindowRect();
        EXPECT_EQ(placed.Width(), c.given.width);
        EXPECT_EQ(placed.Height(), c.given.height);
    }
}
