/*
 * Runs dialogs, message boxes and plain windows in modal and modeless form and checks what they
 * return, show and report. LoginDialog, built from LoginTemplate, serves most of the tests; its
 * bound controls are public, so a test can change them as the program does or reach their Qt
 * widgets to act as the user does. A modal call blocks, so whatever is to end it has to be
 * arranged first: a ScopedModalAnswer in scope, a queued timer, a posted message or an early
 * EndModal. Modeless dialogs return at once, and the tests act on them directly and then destroy
 * them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QListView>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <thread>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Messaging.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

// These ids tie a template item to its bound control, to text lookups and to recorded
// notifications, so they must differ from one another and from IDOK and IDCANCEL, which
// LoginDialog filters out.
constexpr uint32_t kNameEdit = 1001;
constexpr uint32_t kPrompt = 1002;
constexpr uint32_t kApplyButton = 1003;
constexpr uint32_t kChoices = 1004;
constexpr uint32_t kList = 1005;

// Positions and sizes are in dialog units, not pixels, and each item gives left, top, width and
// height. The edit at 8, 20 with size 100 by 12 therefore covers 8, 20 to 108, 32 before
// MapDialogRect scales it.
DialogTemplate LoginTemplate() {
    DialogTemplate t;
    t.id = 871;
    t.caption = "登录";
    t.width = 160;
    t.height = 90;
    // Several styles here carry tests. CBS_SORT orders the combo box while the list box, lacking a
    // sort style, keeps insertion order; LBS_NOTIFY makes the list box report selection changes;
    // BS_DEFPUSHBUTTON makes OK the button that Enter presses.
    t.items = {
        {ControlKind::Static, kPrompt, "请输入用户名", 8, 8, 100, 10},
        {ControlKind::Edit, kNameEdit, "", 8, 20, 100, 12, WS_CHILD | WS_VISIBLE | WS_TABSTOP},
        {ControlKind::Button, kApplyButton, "应用", 110, 20, 40, 14},
        {ControlKind::ComboBox, kChoices, "", 8, 36, 100, 60, WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT},
        {ControlKind::ListBox, kList, "", 8, 50, 100, 20, WS_CHILD | WS_VISIBLE | LBS_NOTIFY},
        {ControlKind::Button, IDOK, "确定", 40, 72, 40, 14, WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON},
        {ControlKind::Button, IDCANCEL, "取消", 90, 72, 40, 14},
    };
    return t;
}

// Controls whose Qt widgets the tests reach, to act as the user does.
class TestEdit : public Edit {
public:
    using Window::Widget;
};
class TestCombo : public ComboBox {
public:
    using Window::Widget;
};
class TestList : public ListBox {
public:
    using Window::Widget;
};

// Takes the name on OK, refuses an empty one with a message box, and records
// the notifications of its controls.
class LoginDialog : public Dialog {
public:
    // Binding comes before the window is created, so that creation attaches these member objects
    // to the template's items. Afterwards Item(kNameEdit) returns the address of name itself.
    LoginDialog() : Dialog(LoginTemplate()) {
        BindControl(kNameEdit, name);
        BindControl(kChoices, choices);
        BindControl(kList, list);
    }
    TestEdit name;
    TestCombo choices;
    TestList list;
    // Stays empty until an OK with a non-empty name gets through, which lets a test tell an
    // accepted run from a refused one.
    std::string acceptedName;
    // Entries read "id:code" in order of arrival; a click on the apply button adds "1003:"
    // followed by the value of BN_CLICKED.
    std::vector<std::string> notifications;

protected:
    // Puts a name in place before the dialog is shown, so a plain OK succeeds with "guest" unless
    // a test changes the text first.
    bool OnInitDialog() override {
        SetItemText(kNameEdit, "guest");
        return Dialog::OnInitDialog();
    }
    void OnOK() override {
        std::string name = ItemText(kNameEdit);
        if (name.empty()) {
            // The box runs its own modal loop inside this call. Returning afterwards without
            // calling the base leaves the dialog open, so its modal run goes on.
            ShowMessageBox("用户名不能为空", "警告");
            return;
        }
        acceptedName = name;
        Dialog::OnOK();
    }
    bool OnCommand(uint32_t id, uint32_t code) override {
        // OK and Cancel are left out of the record but still go to the base, as every other
        // command does; without that call the dialog's own handling would be lost.
        if (id != IDOK && id != IDCANCEL) notifications.push_back(std::to_string(id) + ":" + std::to_string(code));
        return Dialog::OnCommand(id, code);
    }
};

class Dialogs : public ::testing::Test {
protected:
    // Qt needs its application object before the first widget is built.
    void SetUp() override { EnsureTestApplication(); }
};

// Sends a key to the focused control once the dialog's loop runs; ends the
// dialog after a while so that a broken test fails instead of hanging.
void PressKeyInRunningDialog(LoginDialog& dialog, int qtKey) {
    // A zero timer fires once events are processed, so this must be called before DoModal, which
    // does not return until the run is over. The event is handed straight to the name edit's
    // widget, and sendEvent finishes with it before returning, so a local event object is enough.
    QTimer::singleShot(0, [&dialog, qtKey] {
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
        QApplication::sendEvent(dialog.name.Widget(), &press);
    });
    QTimer::singleShot(5000, [&dialog] {
        if (!dialog.IsEnded()) dialog.EndDialog(-99);
    });
}

}  // namespace

TEST_F(Dialogs, TheTestAnswerSeesTheInitialisedDialogAndPressesItsButton) {
    LoginDialog dialog;
    int asked = 0;
    // The answer stands in for the user: it gets the window about to wait for input and returns
    // the id of the button to press. The cast to a reference throws if that window is not a
    // Dialog.
    ScopedModalAnswer answer([&](Window& window) {
        auto& shown = dynamic_cast<Dialog&>(window);
        ++asked;
        EXPECT_EQ(shown.Template().id, 871u);
        EXPECT_EQ(shown.Text(), "登录");
        // Just the static prompt counts as shown text here; the edit's content and the button
        // captions are not part of it.
        EXPECT_EQ(shown.ShownTexts(), "请输入用户名");
        EXPECT_EQ(shown.ItemText(kNameEdit), "guest");
        // Set before the answer returns, because OnOK reads the edit when the returned IDOK is
        // pressed.
        shown.SetItemText(kNameEdit, "张三");
        return IDOK;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(dialog.acceptedName, "张三");
    EXPECT_FALSE(dialog.Exists()) << "the window goes when the modal run ends";
}

TEST_F(Dialogs, ADialogThatRefusesItsOkIsAskedAgainAndItsMessageBoxIsAnsweredToo) {
    LoginDialog dialog;
    std::vector<std::string> seen;
    // One answer serves both windows. The first call empties the name and presses OK, OnOK then
    // opens the message box, and that nested run calls the answer a second time. With the box
    // closed the login dialog is still open, so a third call finds three entries in seen and
    // cancels.
    ScopedModalAnswer answer([&](Window& window) {
        auto& shown = dynamic_cast<Dialog&>(window);
        if (shown.Template().id == kMessageBoxTemplateId) {
            seen.push_back("box " + shown.Text() + " " + shown.ShownTexts());
            return IDOK;
        }
        seen.push_back("login");
        if (seen.size() == 1) {
            shown.SetItemText(kNameEdit, "");
            return IDOK;
        }
        return IDCANCEL;
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(seen, (std::vector<std::string>{"login", "box 警告 用户名不能为空", "login"}));
    EXPECT_TRUE(dialog.acceptedName.empty());
}

TEST_F(Dialogs, AnAnswerThatNeverClosesTheDialogEndsInCancel) {
    LoginDialog dialog;
    int asked = 0;
    ScopedModalAnswer answer([&](Window&) {
        ++asked;
        // The apply button does not close the dialog, so the same question comes back after each
        // press.
        return static_cast<int>(kApplyButton);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Fixes the limit on repeated asking: after ten answers that leave the dialog open, the run
    // gives up with IDCANCEL instead of looping forever.
    EXPECT_EQ(asked, 10);
    // Counts just the apply clicks, since the list may also hold notifications from the other
    // controls. Ten shows that each answer was really pressed.
    EXPECT_EQ(std::count(dialog.notifications.begin(), dialog.notifications.end(),
                         std::to_string(kApplyButton) + ":" + std::to_string(BN_CLICKED)),
              10);
}

TEST_F(Dialogs, EscapeInTheRunningModalLoopCancels) {
    LoginDialog dialog;
    PressKeyInRunningDialog(dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(Dialogs, EnterInTheRunningModalLoopPressesTheDefaultButton) {
    LoginDialog dialog;
    // The edit still holds "guest" from OnInitDialog, so OnOK accepts it; with an empty name Enter
    // would open the message box instead.
    PressKeyInRunningDialog(dialog, Qt::Key_Return);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.acceptedName, "guest");
}

namespace {

// A view whose hook takes every typed key, as a chart's keyboard wizard does.
class KeyGrabbingView : public Window {
public:
    int grabbed = 0;

protected:
    // Returning true claims the message, so a key that reached this hook would be missing from the
    // dialog's field as well as being counted. Other messages pass through.
    bool PreTranslateMessage(const Message& message) override {
        if (message.number != WM_KEYDOWN && message.number != WM_CHAR) return false;
        ++grabbed;
        return true;
    }
};

}  // namespace

TEST_F(Dialogs, KeysTypedIntoADialogReachItsFieldAndNeverItsOwnersHook) {
    KeyGrabbingView view;
    ASSERT_TRUE(view.Create(nullptr, Rect{0, 0, 200, 100}, WS_POPUP | WS_VISIBLE));
    {
        // The inner scope ends the modeless dialog before the modal one starts, so both kinds are
        // tried against the same owner and the same counter.
        LoginDialog modeless;
        modeless.SetOwner(&view);
        ASSERT_TRUE(modeless.CreateModeless());
        TypeIntoWindow(modeless.name, "69");
        // Typing replaces the selected "guest"; without the selection the digits would be added to
        // it.
        EXPECT_EQ(modeless.ItemText(kNameEdit), "69") << "the opened dialog selects its first field";
        modeless.Destroy();
    }
    LoginDialog modal;
    modal.SetOwner(&view);
    std::string typed;
    // Typing has to happen inside the modal run, and the text is copied before EndDialog because
    // the window is gone once DoModal returns.
    QTimer::singleShot(0, [&modal, &typed] {
        TypeIntoWindow(modal.name, "7");
        typed = modal.ItemText(kNameEdit);
        modal.EndDialog(IDOK);
    });
    modal.DoModal();
    EXPECT_EQ(typed, "7");
    EXPECT_EQ(view.grabbed, 0);
    view.Destroy();
}

TEST_F(Dialogs, MessageBoxesShowTheirTypesButtonsAndReturnThePressedOne) {
    struct Case {
        uint32_t type;
        std::vector<std::string> buttons;
        int press;
    };
    // Two of the cases press a button other than the first, so returning the first button
    // regardless would fail.
    const Case cases[] = {
        {MB_OK, {"确定"}, IDOK},
        {MB_OKCANCEL, {"确定", "取消"}, IDCANCEL},
        {MB_YESNO, {"是(&Y)", "否(&N)"}, IDNO},
    };
    for (const Case& c : cases) {
        std::vector<std::string> shownButtons;
        // Built anew for each case, so the answer presses that case's button and is gone before
        // the next one is installed.
        ScopedModalAnswer answer([&](Window& window) {
            auto& box = dynamic_cast<Dialog&>(window);
            EXPECT_EQ(box.Template().id, kMessageBoxTemplateId);
            EXPECT_EQ(box.ShownTexts(), "不能初始化\n没有足够的内存");
            // The ids are probed in this fixed order and absent ones give null, so a case must
            // list its captions in the same order: MB_OKCANCEL yields OK, then Cancel.
            for (int id : {IDOK, IDCANCEL, IDYES, IDNO})
                if (box.Item(id)) shownButtons.push_back(box.ItemText(id));
            return c.press;
        });
        EXPECT_EQ(ShowMessageBox("不能初始化\n没有足够的内存", "deva", c.type), c.press);
        EXPECT_EQ(shownButtons, c.buttons);
    }
}

TEST_F(Dialogs, AMessageBoxFromAWorkerThreadRunsOnTheUserInterfaceThread) {
    // Atomic because one thread writes these while another may read them.
    std::atomic<int> result{0};
    std::atomic<bool> done{false};
    std::atomic<bool> answeredOnUiThread{false};
    ScopedModalAnswer answer([&](Window&) {
        answeredOnUiThread = IsUiThread();
        return IDOK;
    });
    std::thread worker([&] {
        // Blocks the worker until the box is answered. The result is stored before done is set, so
        // whoever sees done also finds the result.
        result = ShowMessageBox("你的帐号在别处登陆", "", MB_OK);
        done = true;
    });
    // This thread has to process events for the box to run here; joining the worker straight away
    // would leave both threads waiting for each other.
    ASSERT_TRUE(ProcessEventsUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_EQ(result.load(), IDOK);
    EXPECT_TRUE(answeredOnUiThread);
}

TEST_F(Dialogs, AModelessDialogShowsAndHidesWhenEnded) {
    LoginDialog dialog;
    ASSERT_TRUE(dialog.CreateModeless());
    EXPECT_TRUE(dialog.IsVisible());
    // Ending a modeless dialog hides it but keeps the window, so Destroy is still needed.
    dialog.EndDialog(IDOK);
    EXPECT_FALSE(dialog.IsVisible());
    EXPECT_TRUE(dialog.Exists());
    dialog.Destroy();
}

TEST_F(Dialogs, TheWindowShowsTheFaceTheDialogsEraseDraws) {
    constexpr ColorRef kFace = Rgb(54, 54, 54);
    constexpr ColorRef kPicture = Rgb(200, 0, 0);
    class Painted : public Dialog {
    public:
        Painted() : Dialog(LoginTemplate()) { SetBackgroundColor(kFace); }

    protected:
        bool OnEraseBackground(DeviceContext& dc) override {
            // The base paints the face first and the red square goes on top; in the other order
            // the face would cover it.
            Window::OnEraseBackground(dc);
            dc.FillSolidRect(Rect{0, 0, 10, 10}, kPicture);
            return true;
        }
    };
    Painted dialog;
    ASSERT_TRUE(dialog.RunModeless([](int) {}));
    const Bitmap shown = RenderClientArea(dialog);
    const Rect client = dialog.ClientRect();
    // The first point lies in the 10 by 10 square, the second two pixels in from the opposite
    // corner, where no control sits.
    EXPECT_EQ(shown.GetPixel(2, 2), kPicture);
    EXPECT_EQ(shown.GetPixel(client.Width() - 2, client.Height() - 2), kFace) << "below and beside the buttons";
    dialog.Destroy();
}

TEST_F(Dialogs, ControlsTellTheDialogWhatTheUserDidButNotWhatTheProgramDid) {
    LoginDialog dialog;
    ASSERT_TRUE(dialog.CreateModeless());
    auto* apply = dynamic_cast<Button*>(dialog.Item(kApplyButton));
    ASSERT_TRUE(apply);
    // Setting up the dialog may already have recorded notifications, such as the one for the
    // initial name.
    dialog.notifications.clear();

    // The program's own changes: only the edit's text change is told.
    dialog.name.SetText("abc");
    dialog.choices.AddString("b");
    dialog.choices.AddString("a");
    dialog.choices.SetCurSel(1);
    dialog.list.AddString("x");
    dialog.list.AddString("y");
    dialog.list.SetCurSel(0);
    EXPECT_EQ(dialog.notifications, std::vector<std::string>{std::to_string(kNameEdit) + ":" + std::to_string(EN_CHANGE)});
    dialog.notifications.clear();

    // The user's: a click, a choice in the combo box, a row in the list.
    apply->Click();
    // Qt emits activated when the user picks an entry, not when code sets the index, so emitting
    // it here plays the user's part.
    emit qobject_cast<QComboBox*>(dialog.choices.Widget())->activated(0);
    auto* view = qobject_cast<QListView*>(dialog.list.Widget());
    // Row 1 differs from the row 0 selected above, so the current row really changes; going
    // through the Qt view instead of SetCurSel makes it the user's choice.
    view->setCurrentIndex(view->model()->index(1, 0));
    EXPECT_EQ(dialog.notifications, (std::vector<std::string>{
                                        std::to_string(kApplyButton) + ":" + std::to_string(BN_CLICKED),
                                        std::to_string(kChoices) + ":" + std::to_string(CBN_SELCHANGE),
                                        std::to_string(kList) + ":" + std::to_string(LBN_SELCHANGE),
                                    }));
    dialog.Destroy();
}

TEST_F(Dialogs, ACheckBoxTogglesWhenClickedAndTellsItsParent) {
    DialogTemplate t;
    t.width = 80;
    t.height = 30;
    t.items = {{ControlKind::Button, 1200, "显示栅格", 4, 4, 60, 10, WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX}};
    struct Options : Dialog {
        using Dialog::Dialog;
        int clicks = 0;
        bool OnCommand(uint32_t id, uint32_t code) override {
            // Adds 1 for a click of this box and 0 for any other command.
            clicks += id == 1200 && code == BN_CLICKED;
            return Dialog::OnCommand(id, code);
        }
    } options(t);
    ASSERT_TRUE(options.CreateModeless());
    auto* box = dynamic_cast<Button*>(options.Item(1200));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->GetCheck(), BST_UNCHECKED);
    box->Click();
    EXPECT_EQ(box->GetCheck(), BST_CHECKED);
    box->SetCheck(BST_UNCHECKED);
    EXPECT_EQ(box->GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(options.clicks, 1) << "setting the check from the program is no click";
    options.Destroy();
}

TEST_F(Dialogs, ListsKeepTheirItemsSortedAndFindThemIgnoringCase) {
    LoginDialog dialog;
    ASSERT_TRUE(dialog.CreateModeless());
    EXPECT_EQ(dialog.choices.AddString("USD"), 0);
    EXPECT_EQ(dialog.choices.AddString("EUR"), 0) << "the combo box sorts";
    EXPECT_EQ(dialog.choices.AddString("GBP"), 1);
    // After the three insertions the order is EUR, GBP, USD, so index 2 is the "USD" that was
    // first added at 0.
    dialog.choices.SetItemData(2, 416);
    EXPECT_EQ(dialog.choices.GetLBText(2), "USD");
    EXPECT_EQ(dialog.choices.GetItemData(2), 416u);
    EXPECT_EQ(dialog.choices.FindStringExact("gbp"), 1);
    EXPECT_EQ(dialog.choices.FindStringExact("JPY"), CB_ERR);
    // With three items index 7 is out of range: the call reports CB_ERR and nothing is selected.
    EXPECT_EQ(dialog.choices.SetCurSel(7), CB_ERR);
    EXPECT_EQ(dialog.choices.GetCurSel(), CB_ERR);

    EXPECT_EQ(dialog.list.AddString("2"), 0);
    EXPECT_EQ(dialog.list.AddString("1"), 1) << "the list box keeps the order given";
    EXPECT_EQ(dialog.list.GetCurSel(), LB_ERR);
    // DeleteString returns how many items remain, here one, and "1" moves up to index 0.
    EXPECT_EQ(dialog.list.DeleteString(0), 1);
    EXPECT_EQ(dialog.list.GetText(0), "1");
    dialog.Destroy();
}

TEST_F(Dialogs, ABoundControlTakesTheTemplatesPlaceIdAndText) {
    LoginDialog dialog;
    ASSERT_TRUE(dialog.CreateModeless());
    EXPECT_EQ(dialog.Item(kNameEdit), &dialog.name);
    EXPECT_EQ(dialog.name.ControlId(), kNameEdit);
    // The edit's template place written as corners: left 8, top 20, right 8 + 100, bottom 20 + 12.
    Rect expected = dialog.MapDialogRect(Rect{8, 20, 108, 32});
    // WindowRect is in screen coordinates, so the screen position of the client area's corner is
    // subtracted to compare within the dialog.
    Rect placed = dialog.name.WindowRect().Offset(-dialog.ClientToScreen(Point{}).x, -dialog.ClientToScreen(Point{}).y);
    EXPECT_EQ(placed, expected);
    EXPECT_GT(expected.Width(), 100) << "a dialog unit is more than a pixel wide";
    dialog.Destroy();
}

namespace {
// A window of the program's own that runs modally and ends on a message.
class PaintedDialog : public Window {
public:
    bool destroyOnMessage = false;

protected:
    // Ends the run in one of two ways: by destroying the window, which gives no result, or by
    // EndModal with the message's wParam as the result.
    LResult OnMessage(uint32_t number, WParam wParam, LParam) override {
        if (number != WM_USER + 5) return 0;
        if (destroyOnMessage)
            Destroy();
        else
            EndModal(*this, static_cast<int>(wParam));
        return 0;
    }
};
}  // namespace

TEST_F(Dialogs, AnyWindowRunsModallyUntilItEndsOrIsDestroyed) {
    for (bool destroy : {false, true}) {
        PaintedDialog window;
        window.destroyOnMessage = destroy;
        ASSERT_TRUE(window.Create(nullptr, Rect{0, 0, 100, 60}, WS_POPUP | WS_VISIBLE));
        // Posting leaves the message queued until RunModal's loop takes it, so the end comes from
        // within the run.
        ASSERT_TRUE(window.PostMessage(WM_USER + 5, 7));
        // The posted 7 comes back through EndModal; a window destroyed during its run counts as
        // cancelled.
        EXPECT_EQ(RunModal(window), destroy ? IDCANCEL : 7);
        EXPECT_FALSE(IsModalRunning(window));
    }
}

TEST_F(Dialogs, AModalRunEndedBeforeItBeganReturnsAtOnce) {
    PaintedDialog window;
    ASSERT_TRUE(window.Create(nullptr, Rect{0, 0, 100, 60}, WS_POPUP));
    // The result is kept for the run still to come. Nothing else here would end that run, so
    // forgetting it would make RunModal wait forever.
    EndModal(window, IDOK);
    EXPECT_EQ(RunModal(window), IDOK);
}
