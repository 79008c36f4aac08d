// The person's input the end-to-end tests give: held clicks on a modal
// dialog's buttons found by caption or id, keys typed to the focus, and a
// pick through a context menu's submenus, a double click, a size typed into
// the font chooser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/Messages.h"
#include "platform/ui/StandardDialogs.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/Window.h"

using namespace platform::ui;

namespace {

// The first two are controls of the name dialog, the last two items in the submenu of the menu
// window.
constexpr uint32_t kNameEdit = 1001;
constexpr uint32_t kGreyButton = 1002;
constexpr uint32_t kPicked = 42;
constexpr uint32_t kGreyItem = 43;

DialogTemplate NameTemplate() {
    DialogTemplate t;
    t.id = 872;
    t.caption = "名称";
    t.width = 160;
    t.height = 70;
    // The grey button is there to be refused. The buttons with IDOK and IDCANCEL are the ones that
    // end the dialog.
    t.items = {
        {ControlKind::Edit, kNameEdit, "", 8, 8, 100, 12, WS_CHILD | WS_VISIBLE | WS_TABSTOP},
        {ControlKind::Button, kGreyButton, "灰色", 8, 30, 40, 14, WS_CHILD | WS_VISIBLE | WS_DISABLED},
        {ControlKind::Button, IDOK, "确定", 40, 50, 40, 14, WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON},
        {ControlKind::Button, IDCANCEL, "取消", 90, 50, 40, 14, WS_CHILD | WS_VISIBLE},
    };
    return t;
}

// Keeps the typed name on OK.
class NameDialog : public Dialog {
public:
    NameDialog() : Dialog(NameTemplate()) {}
    std::string name;

protected:
    void OnOK() override {
        // The text is read before the base handler ends the dialog, so the name is already filled
        // in when DoModal returns.
        name = ItemText(kNameEdit);
        Dialog::OnOK();
    }
};

// Shows its menu on a right click and records the commands it is sent.
class MenuWindow : public Window {
public:
    std::vector<uint32_t> commands;

protected:
    void OnRButtonUp(uint32_t, Point point) override {
        // The submenu is finished, its grey item included, before it is appended to the outer
        // menu.
        Menu inner;
        inner.AppendItem(kPicked, "项目");
        inner.AppendItem(kGreyItem, "灰项");
        inner.EnableItem(kGreyItem, false);
        Menu menu;
        menu.AppendItem(7, "顶层");
        menu.AppendPopup("子菜单", inner);
        // The click arrives in client coordinates but the menu is placed on the screen, hence the
        // conversion. Passing this window as the owner is what brings the chosen id to OnCommand
        // below.
        TrackPopupMenu(menu, ClientToScreen(point), *this);
    }
    bool OnCommand(uint32_t id, uint32_t) override {
        // Ids are kept in the order they come, from the context menu and from a menu bar alike, so
        // a test can also see that nothing was sent.
        commands.push_back(id);
        return true;
    }
};

// Counts the double clicks it is given.
class DoubleClickWindow : public Window {
public:
    int doubleClicks = 0;

protected:
    void OnLButtonDblClk(uint32_t, Point) override { ++doubleClicks; }
};

}  // namespace

TEST(PersonsInput, ADoubleClickIsOneDoubleClickAndTwoHeldClicksAreNone) {
    EnsureTestApplication();
    DoubleClickWindow window;
    ASSERT_TRUE(window.Create(nullptr, Rect{0, 0, 100, 80}, WS_POPUP | WS_VISIBLE));
    // Both clicks fall on the same point, so only the time between them can keep them from being a
    // double click.
    ClickAsPerson(window, Point{30, 30});
    ClickAsPerson(window, Point{30, 30});
    EXPECT_EQ(window.doubleClicks, 0) << "a person's two clicks a while apart";
    DoubleClickAsPerson(window, Point{30, 30});
    EXPECT_EQ(window.doubleClicks, 1);
    window.Destroy();
}

TEST(PersonsInput, TheSizeTypedIntoTheFontChooserIsTheChosenFontsHeight) {
    EnsureTestApplication();
    Font initial;
    // A negative height is the height of the characters in pixels. The size typed later must
    // replace this one: 15 points * 96 / 72 = 20 pixels, which gives -20.
    initial.height = -12;
    initial.face = "Arial";
    // Set up before ChooseFont, which does not return until its dialog is closed; the watch does
    // the typing and the click in the meantime.
    const WindowWatch watch = WhenFontDialogShows("15");
    const std::optional<Font> chosen = ChooseFont(initial, nullptr);
    EXPECT_TRUE(watch.Acted());
    ASSERT_TRUE(chosen.has_value()) << "the held click on OK took the font";
    EXPECT_EQ(chosen->height, -20) << "15 points at 96 dots an inch";
}

TEST(PersonsInput, AModalDialogTakesTypedKeysAndAHeldClickOnItsButtonByCaption) {
    EnsureTestApplication();
    NameDialog dialog;
    bool greyRefused = false;
    // The callback runs while DoModal is still waiting below, so it has to be registered first and
    // must end by closing the dialog.
    const WindowWatch watch = WhenShown<NameDialog>([&](NameDialog& shown) {
        // Typed keys go to whatever has the focus, so the edit is clicked first.
        ASSERT_TRUE(ClickPlaceOfAsPerson(shown, kNameEdit));
        TypeAsPerson("ab1");
        // Tried before OK, while the dialog is still open. Both tries must fail: the first button
        // is found by its id but disabled, the second caption belongs to no button.
        greyRefused = !ClickButtonAsPerson(shown, kGreyButton) && !ClickButtonAsPerson(shown, "没有");
        EXPECT_TRUE(ClickButtonAsPerson(shown, "确定"));
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(watch.Acted());
    EXPECT_EQ(dialog.name, "ab1");
    EXPECT_TRUE(greyRefused) << "a grey or missing button is not pressed";
}

TEST(PersonsInput, AContextMenuPickFollowsTheTextsThroughASubmenu) {
    EnsureTestApplication();
    struct Case {
        // The texts to follow from the outer menu inwards; the last one has to be an item that
        // sends a command.
        std::vector<std::string> texts;
        bool picked;
        std::vector<uint32_t> commands;
    };
    // The last row stops at the submenu's own title, which opens a menu but sends nothing, so it
    // counts as not picked.
    const std::vector<Case> cases{
        {{"子菜单", "项目"}, true, {kPicked}},
        {{"顶层"}, true, {7}},
        {{"子菜单", "灰项"}, false, {}},
        {{"没有"}, false, {}},
        {{"子菜单"}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.back());
        // A new window for each row starts with no commands, so those compared below come from
        // this pick alone.
        MenuWindow window;
        ASSERT_TRUE(window.Create(nullptr, Rect{0, 0, 200, 150}, WS_POPUP | WS_VISIBLE));
        EXPECT_EQ(ChooseFromContextMenu(window, Point{50, 40}, c.texts), c.picked);
        // Checked apart from the result above, since a refused pick must also send no command.
        EXPECT_EQ(window.commands, c.commands);
        window.Destroy();
    }
}

// The menu bar from the keyboard: Alt alone chooses its first menu, → the
// next, ↓ opens it below its title, Esc closes it; an item is then chosen
// by the arrows and Enter.
TEST(PersonsInput, AltAloneAndTheArrowsOpenTheMenuBarsMenusAndEnterChoosesAnItem) {
    EnsureTestApplication();
    MenuWindow window;
    ASSERT_TRUE(window.Create(nullptr, Rect{0, 0, 300, 200}, WS_POPUP | WS_VISIBLE));
    MenuBar bar;
    ASSERT_TRUE(bar.CreateBar(window));
    // The wanted item is the first of the second menu, and each command has its own id, so a pick
    // from the wrong menu or line would show.
    bar.SetMenu(Menu({MenuItem::Popup("行情", {MenuItem::Command(7, "顶层")}),
                      MenuItem::Popup("资讯", {MenuItem::Command(kPicked, "项目"), MenuItem::Command(8, "其他")})}));
    ProcessPendingEvents();
    PressAltAlone(window);
    PressKeyOnKeyboard(window, VK_RIGHT);
    PressKeyOnKeyboard(window, VK_DOWN);
    const std::vector<ShownMenu> menus = ShownMenus();
    ASSERT_EQ(menus.size(), 1u) << "the second menu opened";
    // Both values are screen coordinates. A menu under the first title would open near the bar's
    // left edge, so more than 10 pixels to the right means the second.
    EXPECT_GT(menus[0].place.left, bar.ClientToScreen({0, 0}).x + 10) << "under the second title";
    // No arrow is pressed before Enter, so this also needs the first item to be chosen already
    // when a menu is opened from the keyboard.
    PressKeyOnKeyboard(window, VK_RETURN);
    EXPECT_TRUE(ShownMenus().empty());
    EXPECT_EQ(window.commands, std::vector<uint32_t>{kPicked});
    // The second round starts over from the first menu, not from the one used last.
    PressAltAlone(window);
    PressKeyOnKeyboard(window, VK_DOWN);
    EXPECT_EQ(ShownMenus().size(), 1u) << "the first menu";
    PressKeyOnKeyboard(window, VK_ESCAPE);
    PressKeyOnKeyboard(window, VK_ESCAPE);
    // Looked at only after both presses, so the test does not settle which of them closed the
    // menu.
    EXPECT_TRUE(ShownMenus().empty());
    // The bar goes before the window it was created in.
    bar.Destroy();
    window.Destroy();
}
