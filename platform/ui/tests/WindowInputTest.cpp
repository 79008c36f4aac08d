/*
 * Sends Qt events to a frame and its child view and checks which handlers run, in what order and
 * with what values. InputWindow writes its input handler calls as text into a log, and the tests
 * compare the logs of the two windows. Key and Mouse deliver their events through
 * QApplication::sendEvent, so the handlers have run by the time these helpers return. Further
 * tests cover capture, focus, foreground, closing and the shape of the window.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <new>
#include <string>
#include <vector>

#include "platform/ui/Edit.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/Window.h"

using namespace platform::ui;

namespace {

// Records every input handler call as a line of text.
class InputWindow : public Window {
public:
    std::vector<std::string> log;
    // When false, the key handlers still record the key but then call Default(), which lets it go
    // on to the parent.
    bool takeKeys = true;
    uint32_t translateKey = 0;  // a key this window takes in PreTranslateMessage
    bool refuseClose = false;
    using Window::Widget;

protected:
    void OnKeyDown(uint32_t key, uint32_t, uint32_t flags) override {
        log.push_back("down " + std::to_string(key) + (flags & KF_REPEAT ? " repeat" : ""));
        if (!takeKeys) Default();
    }
    void OnKeyUp(uint32_t key, uint32_t, uint32_t) override {
        log.push_back("up " + std::to_string(key));
        if (!takeKeys) Default();
    }
    void OnChar(uint32_t character, uint32_t, uint32_t) override {
        log.push_back("char " + std::to_string(character));
        if (!takeKeys) Default();
    }
    void OnLButtonDown(uint32_t flags, Point p) override { Record("ldown", flags, p); }
    void OnLButtonUp(uint32_t flags, Point p) override { Record("lup", flags, p); }
    void OnLButtonDblClk(uint32_t flags, Point p) override { Record("ldbl", flags, p); }
    void OnRButtonDown(uint32_t flags, Point p) override { Record("rdown", flags, p); }
    void OnMouseMove(uint32_t flags, Point p) override { Record("move", flags, p); }
    void OnMouseLeave() override { log.push_back("leave"); }
    // Records the question about the cursor, which comes before the mouse message it belongs to.
    // The number logged is that of the mouse message.
    bool OnSetCursor(uint32_t hitTest, uint32_t message) override {
        log.push_back("cursor " + std::to_string(message));
        return false;
    }
    // Takes the one key set in translateKey, and takes its press but not its release. Nothing is
    // logged here, so a key taken this way leaves no trace in either log.
    bool PreTranslateMessage(const Message& message) override {
        return message.number == WM_KEYDOWN && message.wParam == translateKey;
    }
    // Closing is left to Window::OnClose; not calling it is how the window refuses and stays.
    void OnClose() override {
        log.push_back("close");
        if (!refuseClose) Window::OnClose();
    }

private:
    // With the left button held at (5, 6) a press becomes "ldown 1 5,6": the name, the flags as a
    // number, then the point.
    void Record(const char* what, uint32_t flags, Point p) {
        log.push_back(std::string(what) + " " + std::to_string(flags) + " " + std::to_string(p.x) + "," +
                      std::to_string(p.y));
    }
};

class WindowInput : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_TRUE(frame.Create(nullptr, Rect{0, 0, 300, 200}, WS_POPUP | WS_VISIBLE));
        ASSERT_TRUE(view.Create(&frame, Rect{10, 20, 110, 120}, WS_CHILD | WS_VISIBLE, 7));
        // Creating and showing the windows may already call handlers, so the tests start from
        // empty logs.
        frame.log.clear();
        view.log.clear();
    }
    // The cast is not checked, so the target has to be an InputWindow although the parameter
    // admits any Window. With no text given, the event stands for a key that types no character.
    void Key(Window& target, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             const QString& text = {}, bool autoRepeat = false) {
        QKeyEvent event(type, key, modifiers, text, autoRepeat);
        QApplication::sendEvent(static_cast<InputWindow&>(target).Widget(), &event);
    }
    // `button` is the one that caused the event and `buttons` are those held after it. Releasing
    // the left button therefore passes LeftButton and NoButton, and a drag passes NoButton and
    // LeftButton.
    void Mouse(InputWindow& target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* widget = target.Widget();
        QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, buttons, modifiers);
        QApplication::sendEvent(widget, &event);
    }
    InputWindow frame;
    InputWindow view;
};

}  // namespace

TEST_F(WindowInput, KeysArriveAsVirtualKeyCodes) {
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        uint32_t virtualKey;
    };
    // Letters and digits use their upper-case ASCII codes. The same Qt key for 7 gives '7' or
    // VK_NUMPAD0 + 7, depending on the keypad modifier alone.
    const Case cases[] = {
        {Qt::Key_F5, Qt::NoModifier, VK_F5},        {Qt::Key_Escape, Qt::NoModifier, VK_ESCAPE},
        {Qt::Key_PageDown, Qt::NoModifier, VK_NEXT}, {Qt::Key_Left, Qt::NoModifier, VK_LEFT},
        {Qt::Key_A, Qt::NoModifier, 'A'},           {Qt::Key_7, Qt::NoModifier, '7'},
        {Qt::Key_7, Qt::KeypadModifier, VK_NUMPAD0 + 7}, {Qt::Key_Plus, Qt::NoModifier, VK_OEM_PLUS},
        {Qt::Key_Return, Qt::NoModifier, VK_RETURN},
    };
    for (const Case& c : cases) {
        view.log.clear();
        Key(view, QEvent::KeyPress, c.qtKey, c.modifiers);
        // The events carry no text, so no character line may follow the key.
        ASSERT_EQ(view.log.size(), 1u) << c.qtKey;
        EXPECT_EQ(view.log[0], "down " + std::to_string(c.virtualKey)) << c.qtKey;
    }
}

TEST_F(WindowInput, TypedTextArrivesAsGbkCharactersAfterTheKey) {
    Key(view, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a", true);
    // 65 is the code of the A key, whatever the case typed; 97 is the character a. The key comes
    // first, then its character.
    EXPECT_EQ(view.log, (std::vector<std::string>{"down 65 repeat", "char 97"}));
    view.log.clear();
    // An input method commits a Chinese character: two GBK bytes, 0xD6 0xD0 for 中.
    QInputMethodEvent input;
    input.setCommitString(QString::fromUtf16(u"中"));
    QApplication::sendEvent(view.Widget(), &input);
    // In decimal 0xD6 is 214 and 0xD0 is 208. OnChar gets the two bytes one after the other, and
    // there is no key line because a commit is not a key press.
    EXPECT_EQ(view.log, (std::vector<std::string>{"char 214", "char 208"}));
}

TEST_F(WindowInput, AKeyTheChildLeavesGoesToItsParent) {
    view.takeKeys = false;
    Key(view, QEvent::KeyPress, Qt::Key_F8);
    // VK_F8 is 119. The view sees the key first and records it, and the frame then gets the same
    // key with the same code.
    EXPECT_EQ(view.log, std::vector<std::string>{"down 119"});
    EXPECT_EQ(frame.log, std::vector<std::string>{"down 119"});
    view.log.clear();
    frame.log.clear();
    view.takeKeys = true;
    Key(view, QEvent::KeyPress, Qt::Key_F8);
    EXPECT_EQ(view.log, std::vector<std::string>{"down 119"});
    EXPECT_TRUE(frame.log.empty());
}

TEST_F(WindowInput, TheTopLevelWindowCanTakeAKeyBeforeTheChildSeesIt) {
    frame.translateKey = VK_ESCAPE;
    // The press carries its character as well, so the test can tell that taking the key also stops
    // the OnChar that would have followed.
    Key(view, QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, "\x1b");
    EXPECT_TRUE(view.log.empty()) << "neither the key nor its character reaches the child";
    EXPECT_TRUE(frame.log.empty());
    Key(view, QEvent::KeyRelease, Qt::Key_Escape);
    // The frame takes only WM_KEYDOWN, so the release, 27 for VK_ESCAPE, still reaches the view.
    EXPECT_EQ(view.log, std::vector<std::string>{"up 27"});
}

TEST_F(WindowInput, MouseMessagesCarryButtonAndKeyFlagsAndClientPoints) {
    Mouse(view, QEvent::MouseButtonPress, QPoint(5, 6), Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    Mouse(view, QEvent::MouseButtonRelease, QPoint(5, 6), Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);
    Mouse(view, QEvent::MouseButtonDblClick, QPoint(5, 6), Qt::LeftButton, Qt::LeftButton);
    Mouse(view, QEvent::MouseButtonPress, QPoint(9, 1), Qt::RightButton, Qt::RightButton);
    // The flags name what is held at the time of the event. The press gives MK_LBUTTON | MK_SHIFT,
    // 1 + 4 = 5. At the release no button is down any more, so just MK_CONTROL is left.
    EXPECT_EQ(view.log, (std::vector<std::string>{
                            "cursor " + std::to_string(WM_LBUTTONDOWN),
                            "ldown " + std::to_string(MK_LBUTTON | MK_SHIFT) + " 5,6",
                            "cursor " + std::to_string(WM_LBUTTONUP),
                            "lup " + std::to_string(MK_CONTROL) + " 5,6",
                            "cursor " + std::to_string(WM_LBUTTONDBLCLK),
                            "ldbl " + std::to_string(MK_LBUTTON) + " 5,6",
                            "cursor " + std::to_string(WM_RBUTTONDOWN),
                            "rdown " + std::to_string(MK_RBUTTON) + " 9,1",
                        }));
    EXPECT_TRUE(frame.log.empty()) << "mouse messages do not travel to the parent";
}

TEST_F(WindowInput, ACapturingWindowGetsTheMouseInItsOwnCoordinates) {
    view.SetCapture();
    EXPECT_EQ(Window::CaptureWindow(), &view);
    // The event goes to the frame's widget, yet the capture sends it to the view: (50, 60) less
    // the view's corner at (10, 20) is (40, 40). No cursor line is expected while the mouse is
    // captured.
    Mouse(frame, QEvent::MouseMove, QPoint(50, 60), Qt::NoButton, Qt::LeftButton);
    Window::ReleaseCapture();
    // After the release the frame gets its own moves again, in its own coordinates and with the
    // cursor question first.
    Mouse(frame, QEvent::MouseMove, QPoint(51, 61), Qt::NoButton, Qt::NoButton);
    // The view lies at (10, 20) in the frame.
    EXPECT_EQ(view.log, std::vector<std::string>{"move " + std::to_string(MK_LBUTTON) + " 40,40"});
    EXPECT_EQ(frame.log, (std::vector<std::string>{"cursor " + std::to_string(WM_MOUSEMOVE), "move 0 51,61"}));
}

TEST_F(WindowInput, MouseLeaveComesOnceAfterEachRequest) {
    ASSERT_TRUE(view.TrackMouseLeave());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view.Widget(), &leave);
    // The first leave has used up the request, so this one is not reported.
    QApplication::sendEvent(view.Widget(), &leave);
    EXPECT_EQ(view.log, std::vector<std::string>{"leave"});
}

TEST_F(WindowInput, TheCloseBoxAsksTheWindowWhichMayRefuse) {
    frame.refuseClose = true;
    QCloseEvent close;
    QApplication::sendEvent(frame.Widget(), &close);
    EXPECT_EQ(frame.log, std::vector<std::string>{"close"});
    EXPECT_TRUE(frame.Exists());
    frame.refuseClose = false;
    // This time the base class closes the window, and the child goes with its frame.
    QApplication::sendEvent(frame.Widget(), &close);
    EXPECT_FALSE(frame.Exists());
    EXPECT_FALSE(view.Exists());
}

TEST_F(WindowInput, ADisabledWindowSaysSoButItsChildrenKeepTheirOwnState) {
    frame.Enable(false);
    EXPECT_FALSE(frame.IsEnabled());
    // A Qt widget counts as disabled together with its parent, whereas here the view must go on
    // answering with its own state.
    EXPECT_TRUE(view.IsEnabled());
    frame.Enable(true);
    EXPECT_TRUE(frame.IsEnabled());
}

TEST_F(WindowInput, FocusMovesBetweenWindowsAndEachIsTold) {
    // A window type of its own, because InputWindow does not record focus changes.
    struct FocusWindow : Window {
        std::vector<std::string> log;
        void OnSetFocus() override { log.push_back("set"); }
        void OnKillFocus() override { log.push_back("kill"); }
    };
    FocusWindow left, right;
    ASSERT_TRUE(left.Create(&frame, Rect{0, 0, 20, 20}));
    ASSERT_TRUE(right.Create(&frame, Rect{30, 0, 50, 20}));
    frame.Widget()->activateWindow();
    // A widget has the focus only while its top-level window is active, and activation may arrive
    // later through the window system. The test waits for it before moving the focus.
    ASSERT_TRUE(ProcessEventsUntil([&] { return QApplication::activeWindow() == frame.Widget(); }));
    left.SetFocus();
    EXPECT_TRUE(left.HasFocus());
    EXPECT_EQ(Window::FocusedWindow(), &left);
    right.SetFocus();
    EXPECT_EQ(Window::FocusedWindow(), &right);
    // `left` hears of the loss when `right` takes the focus, without being asked to give it up.
    EXPECT_EQ(left.log, (std::vector<std::string>{"set", "kill"}));
    EXPECT_EQ(right.log, std::vector<std::string>{"set"});
}

TEST_F(WindowInput, ForegroundGoesToTheTopLevelWindowOfTheOneAsked) {
    Window other;
    ASSERT_TRUE(other.Create(nullptr, Rect{10, 10, 60, 60}, WS_POPUP | WS_VISIBLE));
    Window child;
    ASSERT_TRUE(child.Create(&other, Rect{0, 0, 20, 20}, WS_CHILD | WS_VISIBLE));
    frame.SetForegroundWindow();
    // The change of foreground may take a while to arrive, so it is waited for before the other
    // window is asked.
    ASSERT_TRUE(ProcessEventsUntil([&] { return frame.IsForegroundWindow(); }));
    EXPECT_FALSE(other.IsForegroundWindow());
    child.SetForegroundWindow();
    ASSERT_TRUE(ProcessEventsUntil([&] { return other.IsForegroundWindow(); }));
    EXPECT_TRUE(child.IsForegroundWindow()) << "a child shares its top-level window's state";
    EXPECT_FALSE(frame.IsForegroundWindow());
}

TEST_F(WindowInput, ARoundedRegionCutsTheCornersOnly) {
    EXPECT_TRUE(frame.IsInWindowRegion(Point{0, 0})) << "an unshaped window is whole";
    view.SetRoundRectRegion(Size{7, 7});  // a child shapes its top-level window
    struct Case {
        Point point;
        bool inside;
    };
    // The frame covers 0 to 299 across and 0 to 199 down, so the first four cases are its
    // outermost corner pixels. Four pixels along an edge from a corner the window is whole again,
    // as it is in the middle.
    for (const Case& c : {Case{{0, 0}, false}, Case{{299, 0}, false}, Case{{0, 199}, false}, Case{{299, 199}, false},
                          Case{{4, 0}, true}, Case{{0, 4}, true}, Case{{150, 100}, true}, Case{{150, 0}, true}}) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        EXPECT_EQ(frame.IsInWindowRegion(c.point), c.inside);
    }
}

TEST_F(WindowInput, AKeyInAnEventObjectTheLastPassedOnKeyUsedIsTranslatedAsAnyOther) {
    // The platform hands key after key in one event object; the release a
    // control took after it was passed on must not make the next key count
    // as passed on too.
    struct TestEdit : Edit {
        using Window::Widget;
    } edit;
    ASSERT_TRUE(edit.Create(&frame, Rect{10, 130, 110, 150}, WS_CHILD | WS_VISIBLE, 8));
    frame.translateKey = 'J';
    // Building both events in this buffer gives them the same address, which two separate objects
    // would not promise. It is aligned for a QKeyEvent, as placement new requires.
    alignas(QKeyEvent) unsigned char storage[sizeof(QKeyEvent)];
    auto* release = new (storage) QKeyEvent(QEvent::KeyRelease, Qt::Key_H, Qt::NoModifier, "h");
    // The frame takes J presses alone, so this release is passed on and the edit handles it.
    QApplication::sendEvent(edit.Widget(), release);
    // An object made by placement new needs its destructor called by hand, and the first event
    // must be gone before the second is built in its place.
    release->~QKeyEvent();
    auto* press = new (storage) QKeyEvent(QEvent::KeyPress, Qt::Key_J, Qt::NoModifier, "j");
    // If events were told apart by address, this press would look like the one already passed on,
    // the frame would not be asked, and the edit would hold "j".
    QApplication::sendEvent(edit.Widget(), press);
    press->~QKeyEvent();
    EXPECT_EQ(edit.Text(), "") << "the frame took J before the edit saw it";
}
