// A person's changes to the bars and the side bar are what the closing
// terminal writes to its profile, not the start's values.
#include <gtest/gtest.h>

#include "GuestTerminalFixture.h"
#include "platform/IniFile.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

class FrameClosing : public GuestTerminalTest, public ::testing::WithParamInterface<const char*> {
protected:
    void Exit() {
        SetModalAnswerForTests([](Window&) { return IDOK; });
        app->OnAppExit();
        app->ExitInstance();
        app.reset();
    }
    static std::string Value(const char* key) { return platform::AppProfileGetString("deva", key, "<missing>"); }
    static const char* OneOrZero(bool on) { return on ? "1" : "0"; }
};

// The item of the "查看" menu picked once before the exit.
TEST_P(FrameClosing, TheBarsAndTheSideBarAreWrittenAsThePersonLeftThem) {
    StartApp();
    ProcessPendingEvents();
    const bool systemBefore = frame->ToolBars().SystemBar().IsShown(), sideBefore = frame->SideBar().IsShown();
    ASSERT_TRUE(ChooseMenuBarItem(frame->MenuBarWindow(), "查看", GetParam()));
    ProcessPendingEvents();
    const bool system = frame->ToolBars().SystemBar().IsShown(), side = frame->SideBar().IsShown();
    ASSERT_TRUE(system != systemBefore || side != sideBefore) << "the item changed nothing";
    Exit();
    EXPECT_EQ(Value("system bar"), OneOrZero(system));
    EXPECT_EQ(Value("function bar"), "1");
    EXPECT_EQ(Value("select stock"), OneOrZero(side));
}

INSTANTIATE_TEST_SUITE_P(ViewItems, FrameClosing, ::testing::Values("系统工具栏", "边  栏"));
