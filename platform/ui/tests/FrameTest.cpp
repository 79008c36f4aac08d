/*
 * Drives a frame window with its MDI client, two page windows, a tool bar and a status bar, and
 * checks how commands, command states, notifications and layout pass between them. The fixture
 * builds the same window tree before each test and runs the event loop once, so tests start from
 * settled geometry. Commands that reach a window's handler are written to one shared log in the
 * frame, whose order shows the route they took. States travel the other way, from the frame's
 * update handler to buttons and panes. Further tests cover dialog bars, menus and splitters, which
 * are made on top of that tree.
 */
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QToolButton>
#include <QWidget>

#include "platform/Files.h"
#include "platform/TestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/DialogBar.h"
#include "platform/ui/FrameWindow.h"
#include "platform/ui/MdiChildWindow.h"
#include "platform/ui/MdiClient.h"
#include "platform/ui/Menu.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/Splitter.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform;
using namespace platform::ui;

namespace {

// Both the page windows and the frame accept this id, so the name in the log tells which of them
// got it first.
constexpr uint32_t kChildCommand = 32913;
constexpr uint32_t kFrameCommand = 32908;
// The update handler turns this one off. It starts enabled, and changes only when states are next
// updated.
constexpr uint32_t kDisabledCommand = 33065;
// Serves as a string id and as a pane's command id: the pane first shows string 104, "Time", and
// later the text the update handler gives it.
constexpr uint32_t kTimePane = 104;
constexpr uint32_t kDropDownCommand = 33595;

// Records the commands it takes and states the two it has updates for.
class TestFrame : public FrameWindow {
public:
    std::vector<std::string> log;
    // A copy of the last notification, kept so that a test can read it after the sending call has
    // returned.
    ToolBarDropDown lastDropDown;
    std::string clock = "09:30:00";
    using Window::OuterWidget;

protected:
    // Returning false for other ids reports them as not taken. The log entry is the only trace of
    // a command, so its text must match what the tests build with std::to_string.
    bool OnCommand(uint32_t id, uint32_t) override {
        if (id != kChildCommand && id != kFrameCommand && id != kDropDownCommand) return false;
        log.push_back("frame " + std::to_string(id));
        return true;
    }
    // The result is the state's own flag, so an id that matches neither line goes back as it came.
    // Buttons for such ids keep the state they had.
    bool OnUpdateCommand(CommandState& state) override {
        if (state.id == kDisabledCommand) state.Enable(false);
        if (state.id == kTimePane) state.SetText(clock);
        return state.handled;
    }
    LResult OnMessage(uint32_t number, WParam wParam, LParam lParam) override {
        // A notification carries the address of its structure in lParam. It is copied here while
        // the sender still holds it.
        if (number == WM_NOTIFY) {
            lastDropDown = *reinterpret_cast<const ToolBarDropDown*>(lParam);
            return 0;
        }
        return FrameWindow::OnMessage(number, wParam, lParam);
    }
};

class TestChild : public MdiChildWindow {
public:
    // The frame is held by reference for its log, so it has to outlive the child. The fixture
    // declares the frame first for that reason.
    explicit TestChild(std::string name, TestFrame& frame) : name_(std::move(name)), frame_(frame) {}
    // Set to false to make the window decline its command, which then goes on to the frame.
    bool takesChildCommand = true;
    int activations = 0;

protected:
    bool OnCommand(uint32_t id, uint32_t) override {
        if (id != kChildCommand || !takesChildCommand) return false;
        frame_.log.push_back(name_ + " " + std::to_string(id));
        return true;
    }
    void OnMdiActivate(bool active) override {
        // Deactivation calls this too, with false, and is not counted.
        if (active) ++activations;
    }

private:
    std::string name_;
    TestFrame& frame_;
};

// A frame with an MDI client and two page windows, a tool bar and a status
// bar, as the main frame is laid out.
class Frames : public ::testing::Test {
protected:
    // The order matters: strings must be loaded before the status bar looks up its panes, the
    // frame must exist before its bars and client, and the client before the page windows. ASSERT
    // stops the setup at the first step that fails.
    void SetUp() override {
        EnsureTestApplication();
        // One string a line, id and text parted by a tab. Ids 105, 103 and 104 are the ones the
        // panes below ask for.
        ASSERT_TRUE(WriteWholeFile("strings.txt", "105\t欢迎使用\n104\tTime\n103\tz\n"));
        ReloadStringTable();
        ASSERT_TRUE(frame.Create(nullptr, Rect{0, 0, 800, 600}, WS_OVERLAPPEDWINDOW));
        ASSERT_TRUE(mdi.Create(&frame, Rect{0, 0, 10, 10}));
        frame.SetClient(mdi);
        ASSERT_TRUE(tools.Create(&frame, Rect{}, WS_CHILD | WS_VISIBLE, kStandardToolBarId));
        // The 0 is no command but still takes an index: kFrameCommand stands at 2, not 1, while
        // looking up 0 finds nothing.
        tools.SetButtons({kChildCommand, 0, kFrameCommand, kDisabledCommand, kDropDownCommand});
        tools.SetButtonDropDown(kDropDownCommand);
        frame.AddBar(tools, BarSide::Top);
        ASSERT_TRUE(status.CreateBar(frame));
        // Pane indexes follow this list, so kTimePane is pane 2 in the tests below.
        ASSERT_TRUE(status.SetIndicators({105, 103, kTimePane}));
        frame.AddBar(status, BarSide::Bottom);
        ASSERT_TRUE(first.Create(&mdi, Rect{0, 0, 200, 150}));
        ASSERT_TRUE(second.Create(&mdi, Rect{20, 20, 220, 170}));
        frame.Show(ShowCommand::Show);
        // Lets showing and layout finish, since several tests read rectangles straight away.
        ProcessPendingEvents();
    }
    // Members are destroyed in reverse order, so the folder goes last and the page windows go
    // before the client and frame they refer to.
    ScopedInstallFolder folder;
    TestFrame frame;
    MdiClient mdi;
    ToolBar tools;
    StatusBar status;
    TestChild first{"first", frame};
    TestChild second{"second", frame};
};

}  // namespace

TEST_F(Frames, ABarsCommandGoesToTheActivePageWindowFirstThenToTheFrame) {
    mdi.Activate(first);
    EXPECT_EQ(frame.ActiveMdiChild(), &first);
    tools.PressButton(kChildCommand);
    tools.PressButton(kFrameCommand);
    mdi.Activate(second);
    // With the active page declining, the third press must fall through to the frame. The log then
    // reads first, frame, frame, with no entry from the second page.
    second.takesChildCommand = false;
    tools.PressButton(kChildCommand);
    EXPECT_EQ(frame.log, (std::vector<std::string>{"first " + std::to_string(kChildCommand),
                                                   "frame " + std::to_string(kFrameCommand),
                                                   "frame " + std::to_string(kChildCommand)}));
    // At least one is asked for, not exactly one, because creating and showing the windows may
    // activate them as well.
    EXPECT_GE(first.activations, 1);
    EXPECT_GE(second.activations, 1);
}

TEST_F(Frames, MenuBarCommandsTakeTheSameRoute) {
    // The separator counts as an item, so the popup's actions are 0 for the frame's command, 1 for
    // the separator and 2 for the child's.
    frame.SetMenu(Menu({MenuItem::Popup("系统(&S)", {MenuItem::Command(kFrameCommand, "侧栏"), MenuItem::Separator(),
                                                     MenuItem::Command(kChildCommand, "TIK")})}));
    mdi.Activate(first);
    auto* main = qobject_cast<QMainWindow*>(frame.OuterWidget());
    ASSERT_TRUE(main);
    QMenu* system = main->menuBar()->actions().at(0)->menu();
    ASSERT_TRUE(system);
    ASSERT_EQ(system->actions().size(), 3);
    // Triggered in the reverse of their menu order, so the log shows the order of choosing and not
    // that of the items.
    system->actions().at(2)->trigger();
    system->actions().at(0)->trigger();
    EXPECT_EQ(frame.log, (std::vector<std::string>{"first " + std::to_string(kChildCommand),
                                                   "frame " + std::to_string(kFrameCommand)}));
}

TEST_F(Frames, CommandStatesReachButtonsAndPanesOnceTheLoopHasRun) {
    // Before the loop has gone round again, the button is still enabled and the pane still shows
    // its string from the table.
    EXPECT_TRUE(tools.IsButtonEnabled(kDisabledCommand));
    EXPECT_EQ(status.GetPaneText(2), "Time");
    // The message itself means nothing to the frame. It only gives the loop something to handle,
    // after which the states are brought up to date.
    frame.PostMessage(WM_USER + 1);
    ASSERT_TRUE(ProcessEventsUntil([&] { return !tools.IsButtonEnabled(kDisabledCommand); }));
    EXPECT_EQ(status.GetPaneText(2), "09:30:00");
    EXPECT_TRUE(tools.IsButtonEnabled(kFrameCommand)) << "a command nobody states keeps its state";
    frame.clock = "09:30:01";
    // A direct call updates the states at once, with no turn of the loop: the new clock text can
    // be read on the next line.
    frame.UpdateCommandStates();
    EXPECT_EQ(status.GetPaneText(2), "09:30:01");
    tools.PressButton(kDisabledCommand);
    EXPECT_TRUE(frame.log.empty()) << "a disabled button cannot be pressed";
}

TEST_F(Frames, ADropDownArrowNotifiesTheFrameWithTheButton) {
    tools.PressDropDown(kDropDownCommand);
    EXPECT_EQ(frame.lastDropDown.header.code, TBN_DROPDOWN);
    EXPECT_EQ(frame.lastDropDown.header.from, tools.Handle());
    EXPECT_EQ(frame.lastDropDown.commandId, kDropDownCommand);
    Rect button = tools.ButtonRect(kDropDownCommand);
    EXPECT_FALSE(button.IsEmpty());
    // The disabled command stands just before the drop-down one in the button list, so the later
    // button may start no further left than the earlier one ends.
    EXPECT_GE(button.left, tools.ButtonRect(kDisabledCommand).right);
    // Buttons are 0 child, 1 separator, 2 frame. A separator's 0 is not found as a command.
    EXPECT_EQ(tools.CommandToIndex(kFrameCommand), 2);
    EXPECT_EQ(tools.CommandToIndex(0), -1);
}

TEST_F(Frames, StatusPanesTakeTheirStringsWidthsAndLieLeftToRight) {
    EXPECT_EQ(status.GetPaneText(0), "欢迎使用");
    EXPECT_EQ(status.GetPaneWidth(0), status.GetTextWidth("欢迎使用"));
    EXPECT_EQ(status.CommandToIndex(kTimePane), 2);
    // One known id does not save the call: the missing 99999 makes the whole list fail.
    EXPECT_FALSE(status.SetIndicators({105, 99999})) << "a pane whose string is missing";
    // An indicator of 0 makes a pane without a string, which stretches and has no borders. The
    // time pane stays at index 2, as three panes replace three.
    ASSERT_TRUE(status.SetIndicators({0, 105, kTimePane}));
    EXPECT_EQ(status.GetPaneStyle(0), SBPS_STRETCH | SBPS_NOBORDERS);
    // SetPaneWidth returns the width it replaces, here still the measured width of "Time", and
    // leaves the pane 60 wide.
    EXPECT_EQ(status.SetPaneWidth(2, 60), status.GetTextWidth("Time"));
    const Rect bar = status.ClientRect();
    const Rect stretch = status.ItemRect(0), welcome = status.ItemRect(1), time = status.ItemRect(2);
    EXPECT_EQ(stretch.left, 0);
    // Strictly less, because a gap lies between neighbouring panes.
    EXPECT_LT(stretch.right, welcome.left);
    EXPECT_LT(welcome.right, time.left);
    EXPECT_EQ(time.right, bar.right) << "the stretching pane takes what the others leave";
    // A pane's rectangle is wider than its set width by some padding. The padding must be the same
    // for the pane set to 60 and for the one measured from its text.
    EXPECT_EQ(time.Width() - 60, welcome.Width() - status.GetPaneWidth(1));
}

TEST_F(Frames, BarsSitAroundTheClientAndHideWithoutLeavingAGap) {
    const Rect frameClient = frame.ClientRect();
    const Rect statusOnScreen = status.WindowRect();
    // Window rectangles are in screen coordinates and the frame's client rectangle is not, so the
    // client's origin is converted before the two are compared.
    const Point clientOrigin = frame.ClientToScreen(Point{0, 0});
    EXPECT_EQ(statusOnScreen.bottom, clientOrigin.y + frameClient.bottom);
    // The client ends exactly where the status bar begins, with no gap or overlap.
    EXPECT_EQ(mdi.WindowRect().bottom, statusOnScreen.top);
    EXPECT_TRUE(frame.IsBarShown(tools));
    const int clientHeight = mdi.ClientRect().Height();
    frame.ShowBar(status, false);
    // The new layout is read only after the loop has run. The height the hidden bar held must then
    // have gone to the client.
    ProcessPendingEvents();
    EXPECT_FALSE(frame.IsBarShown(status));
    EXPECT_GT(mdi.ClientRect().Height(), clientHeight);
}

TEST_F(Frames, ADialogBarSendsItsButtonsToTheFrameAndFollowsTheirStates) {
    DialogTemplate bar;
    bar.id = 871;
    bar.width = 200;
    bar.height = 16;
    // Each item gives its kind, command id, text, then left, top, width and height within the bar.
    bar.items = {{ControlKind::Button, kFrameCommand, "return", 1, 2, 27, 12},
                 {ControlKind::Button, kDisabledCommand, "Pen", 30, 2, 27, 12}};
    DialogBar buttons(bar);
    // CreateBar also attaches the bar to the frame at the side named, so no AddBar call follows.
    ASSERT_TRUE(buttons.CreateBar(frame, 871, BarSide::Top));
    dynamic_cast<Button*>(buttons.FindChild(kFrameCommand))->Click();
    EXPECT_EQ(frame.log, std::vector<std::string>{"frame " + std::to_string(kFrameCommand)});
    // The update reaches the dialog bar's children by their ids: the one the frame disables is
    // greyed, and the one it says nothing about stays enabled.
    frame.UpdateCommandStates();
    EXPECT_FALSE(buttons.FindChild(kDisabledCommand)->IsEnabled());
    EXPECT_TRUE(buttons.FindChild(kFrameCommand)->IsEnabled());
}

TEST_F(Frames, ThePictureBehindThePageWindowsFillsTheClient) {
    // The picture is only 4 by 4 pixels, so finding its colour in the far corner shows that it
    // covers the whole area and not just its own size.
    mdi.SetBackgroundBitmap(Bitmap(4, 4, Rgb(0, 0, 128)));
    // Both page windows are hidden so that neither can cover the pixel that is read.
    first.Show(ShowCommand::Hide);
    second.Show(ShowCommand::Hide);
    const Rect area = mdi.WindowRect();
    // The point lies 5 pixels in from the lower right corner. It is mapped from the screen to the
    // outer widget, because that is the widget whose image is grabbed.
    const QPoint inside = frame.OuterWidget()->mapFromGlobal(QPoint(area.right - 5, area.bottom - 5));
    EXPECT_EQ(QColor(frame.OuterWidget()->grab().toImage().pixel(inside)), QColor(0, 0, 128));
    // Without a picture the same pixel falls back to the plain grey background.
    mdi.SetBackgroundBitmap(std::nullopt);
    EXPECT_EQ(QColor(frame.OuterWidget()->grab().toImage().pixel(inside)), QColor(171, 171, 171));
}

TEST_F(Frames, APopupMenuPostsTheChosenCommandUnlessOnlyAsked) {
    Menu popup({MenuItem::Command(kChildCommand, "TIK"), MenuItem::Command(kFrameCommand, "侧栏")});
    // Answers in place of a user, so no popup waits for input. Index 1 is the frame's command.
    SetPopupAnswerForTests([](const Menu& menu) { return menu.ItemId(1); });
    // With the last argument true the choice is only returned, and the log stays empty even after
    // the loop has run.
    EXPECT_EQ(TrackPopupMenu(popup, Point{10, 10}, frame, true), kFrameCommand);
    ProcessPendingEvents();
    EXPECT_TRUE(frame.log.empty());
    // Without that argument the choice is returned and also posted, so it reaches the log only
    // once events are processed.
    EXPECT_EQ(TrackPopupMenu(popup, Point{10, 10}, frame), kFrameCommand);
    ProcessPendingEvents();
    EXPECT_EQ(frame.log, std::vector<std::string>{"frame " + std::to_string(kFrameCommand)});
    // The answer function is shared beyond this menu, so it is taken back before other tests run.
    SetPopupAnswerForTests(nullptr);
}

TEST_F(Frames, AMenuKeepsItsItemsAndStatesAcrossCopies) {
    Menu menu({MenuItem::Popup("页面(&F)", {MenuItem::Popup("最近浏览", {MenuItem::Command(1, "a"), MenuItem::Command(2, "b")}),
                                              MenuItem::Command(3, "c")})});
    // A copy by value of the innermost popup. Emptying it must leave the two items in the
    // original.
    Menu recent = *menu.SubMenu(0)->SubMenu(0);
    while (recent.ItemCount()) recent.RemoveItem(0);
    EXPECT_EQ(recent.ItemCount(), 0);
    EXPECT_EQ(menu.SubMenu(0)->SubMenu(0)->ItemCount(), 2) << "the copy's changes stay in the copy";
    // The lookup goes by command id through nested popups: item 2 lies two levels below the menu
    // asked. An id found nowhere, such as 99, gives false.
    EXPECT_TRUE(menu.EnableItem(2, false));
    EXPECT_FALSE(menu.IsItemEnabled(2));
    EXPECT_TRUE(menu.IsItemEnabled(3));
    EXPECT_FALSE(menu.CheckItem(99, true));
}

TEST_F(Frames, ASplitterTakesItsChildrenAsPanesInTheOrderMade) {
    Splitter split(SplitDirection::Stacked);
    ASSERT_TRUE(split.Create(&first, Rect{0, 0, 200, 150}));
    // Creating a window with the splitter as parent is enough to make it a pane. Declared after
    // the splitter, the panes are destroyed before it.
    Window top, bottom;
    ASSERT_TRUE(top.Create(&split, Rect{}));
    ASSERT_TRUE(bottom.Create(&split, Rect{}));
    EXPECT_EQ(split.PaneCount(), 2);
    EXPECT_EQ(split.Pane(0), &top);
    EXPECT_EQ(split.Pane(1), &bottom);
    split.SetPaneSizes({100, 40});
    std::vector<int> sizes = split.PaneSizes();
    ASSERT_EQ(sizes.size(), 2u);
    // Only the proportion is checked, since 100 and 40 need not fill the height of 150 and the
    // splitter may share out the rest.
    EXPECT_GT(sizes[0], sizes[1]);
}

TEST_F(Frames, ATrackedSplitterBarFollowsTheMouseUntilAClickOrEnterAndEscPutsItBack) {
    struct Case {
        const char* what;
        SplitDirection direction;
        uint32_t end;  // the message that ends the tracking
        uint32_t key;
        bool kept;
    };
    const Case cases[] = {
        {"columns, Enter", SplitDirection::SideBySide, WM_KEYDOWN, VK_RETURN, true},
        {"columns, Esc", SplitDirection::SideBySide, WM_KEYDOWN, VK_ESCAPE, false},
        {"rows, a click", SplitDirection::Stacked, WM_LBUTTONDOWN, 0, true},
        {"rows, a right click", SplitDirection::Stacked, WM_RBUTTONDOWN, 0, true},
        {"rows, Esc", SplitDirection::Stacked, WM_KEYDOWN, VK_ESCAPE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Splitter split(c.direction);
        ASSERT_TRUE(split.Create(&first, Rect{0, 0, 200, 150}, WS_CHILD | WS_VISIBLE));
        split.SetBarWidth(4);
        Window one, two;
        ASSERT_TRUE(one.Create(&split, Rect{}, WS_CHILD | WS_VISIBLE));
        ASSERT_TRUE(two.Create(&split, Rect{}, WS_CHILD | WS_VISIBLE));
        first.Show(ShowCommand::Show);
        ProcessPendingEvents();
        const bool sideBySide = c.direction == SplitDirection::SideBySide;
        // The length the panes share once the bar's 4 pixels are taken off: 196 for columns and
        // 146 for rows, which the next line halves into 98 and 98 or 73 and 73.
        const int room = (sideBySide ? 200 : 150) - 4;
        split.SetPaneSizes({room / 2, room - room / 2});
        const std::vector<int> before = split.PaneSizes();
        // Tracking starts without a pressed button and captures the mouse, so later moves go to
        // the splitter wherever the pointer is.
        ASSERT_TRUE(split.BeginBarTracking());
        EXPECT_TRUE(split.IsTrackingBar());
        EXPECT_EQ(Window::CaptureWindow(), &split);
        split.SendMessage(WM_KEYDOWN, 'A', 0);
        EXPECT_TRUE(split.IsTrackingBar()) << "another key goes on tracking";
        // Only the coordinate across the bar counts. With the pointer at 42 and a bar 4 wide, the
        // bar starts at 42 - 2 = 40, which is the first pane's size.
        split.SendMessage(WM_MOUSEMOVE, 0, sideBySide ? MakeLParam(42, 70) : MakeLParam(90, 42));
        EXPECT_EQ(split.PaneSizes(), (std::vector<int>{40, room - 40})) << "the bar's middle under the pointer";
        // Far outside, the first pane would come out at -52. It is held at 1 and the other pane
        // takes the rest.
        split.SendMessage(WM_MOUSEMOVE, 0, MakeLParam(-50, -50));
        EXPECT_EQ(split.PaneSizes(), (std::vector<int>{1, room - 1})) << "a pane keeps a pixel";
        // The bar is brought to 62 - 2 = 60 before the end message, so a kept position differs
        // from both the starting one and the clamped one.
        split.SendMessage(WM_MOUSEMOVE, 0, sideBySide ? MakeLParam(62, 70) : MakeLParam(90, 62));
        split.SendMessage(c.end, c.key, 0);
        EXPECT_FALSE(split.IsTrackingBar());
        EXPECT_EQ(Window::CaptureWindow(), nullptr);
        // Enter and both clicks leave the bar at 60, while Esc restores the sizes read before
        // tracking began.
        const std::vector<int> placed = c.kept ? std::vector<int>{60, room - 60} : before;
        EXPECT_EQ(split.PaneSizes(), placed);
        split.SendMessage(WM_MOUSEMOVE, 0, MakeLParam(100, 100));
        EXPECT_EQ(split.PaneSizes(), placed) << "the bar stays put";
    }
    Splitter lone(SplitDirection::SideBySide);
    ASSERT_TRUE(lone.Create(&first, Rect{0, 0, 200, 150}));
    Window only;
    ASSERT_TRUE(only.Create(&lone, Rect{}));
    // A refused start must not take the mouse either, or input would stay captured with no
    // tracking to end it.
    EXPECT_FALSE(lone.BeginBarTracking()) << "no bar without two panes";
    EXPECT_EQ(Window::CaptureWindow(), nullptr);
}

TEST_F(Frames, AMenuItemInsertedStandsAtItsPositionOrLast) {
    Menu menu({MenuItem::Command(1, "a"), MenuItem::Command(2, "b")});
    // The list goes a b, then a c b, then p a c b with the popup in front. Position 99 is past the
    // end and appends e; -3 is below zero and puts f first.
    menu.InsertItem(1, 3, "c");
    menu.InsertPopup(0, "p", Menu({MenuItem::Command(4, "d")}));
    menu.InsertItem(99, 5, "e");
    menu.InsertItem(-3, 6, "f");
    std::vector<std::string> texts;
    for (int i = 0; i < menu.ItemCount(); ++i) texts.push_back(menu.ItemText(i));
    EXPECT_EQ(texts, (std::vector<std::string>{"f", "p", "a", "c", "b", "e"}));
    // The popup went in at 0 and was pushed to 1 when f was put before it. Its submenu moved along
    // with it.
    ASSERT_NE(menu.SubMenu(1), nullptr);
    EXPECT_EQ(menu.SubMenu(1)->ItemId(0), 4u);
    EXPECT_EQ(menu.ItemId(3), 3u);
}
