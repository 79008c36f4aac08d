/*
 * Checks that a click on a caption button reaches another window as a system command, and that a
 * nick name shifts the buttons without becoming one itself. The fixture nests the buttons in a
 * menu bar inside a host window and gives them the handle of a separate recorder. A click goes in
 * as a mouse message, and the tests read the outcome from the ids the recorder collected.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/CaptionButtons.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

class CommandRecorder : public Window {
public:
    std::vector<uint32_t> commands;

protected:
    void OnSysCommand(uint32_t id, LParam) override { commands.push_back(id); }
};

// The buttons in the corner of a menu bar, their clicks going to a recorder.
class CaptionButtonsTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_TRUE(host.Create(nullptr, Rect{0, 0, 600, 100}, WS_POPUP));
        ASSERT_TRUE(target.Create(nullptr, Rect{0, 0, 10, 10}, WS_POPUP));
        ASSERT_TRUE(bar.CreateBar(host));
        ASSERT_TRUE(buttons.CreateButtons(bar, target.Handle()));
    }
    void ClickAt(Point point) {
        // Coordinates are relative to the buttons' own window. Pending events run before
        // returning, so a command that was posted rather than sent is also recorded by the time a
        // test looks.
        buttons.SendMessage(WM_LBUTTONUP, 0, MakeLParam(point.x, point.y));
        ProcessPendingEvents();
    }

    // Members are destroyed in reverse order: the buttons go before the bar they sit in and before
    // the target whose handle they hold, and the bar goes before its host.
    Window host;
    CommandRecorder target;
    MenuBar bar;
    CCaptionButtons buttons;
};

}  // namespace

TEST_F(CaptionButtonsTest, EachButtonSendsItsSystemCommandToTheTarget) {
    for (uint32_t id : {CCaptionButtons::ID_LOGIN, CCaptionButtons::ID_REGISTER, CCaptionButtons::ID_USER_CENTRE}) {
        SCOPED_TRACE(id);
        // The recorder is shared by all three rounds; without this the second comparison would see
        // two ids.
        target.commands.clear();
        const Rect rect = buttons.ButtonRect(id);
        ASSERT_FALSE(rect.IsEmpty());
        ClickAt(Point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
        EXPECT_EQ(target.commands, std::vector<uint32_t>{id});
    }
}

TEST_F(CaptionButtonsTest, TheNickNameGoesFirstAndAClickOnItSendsNothing) {
    const int loginLeft = buttons.ButtonRect(CCaptionButtons::ID_LOGIN).left;
    const int widthBefore = buttons.ClientRect().Width();
    buttons.SetNickName("张三");
    EXPECT_EQ(buttons.NickName(), "张三");
    // The buttons make room for the name and the corner grows with them.
    EXPECT_GT(buttons.ButtonRect(CCaptionButtons::ID_LOGIN).left, loginLeft);
    // The button rectangles are expected to move at once, but the window's width is read only
    // after pending events have run.
    ProcessPendingEvents();
    EXPECT_EQ(buttons.ClientRect().Width() - widthBefore,
              buttons.ButtonRect(CCaptionButtons::ID_LOGIN).left - loginLeft);
    ClickAt(Point{3, CCaptionButtons::kHeight / 2});
    EXPECT_TRUE(target.commands.empty());
}
