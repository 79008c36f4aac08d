/*
 * Checks the warning box and the two calls that open it, PromptMessage and PromptChoice, with no
 * user at the screen. A modal hook gets the box as it opens, records its look in `seen`, counts it
 * in `boxes` and passes it to the test's `answer`, whose return value is the button to press.
 * Sizes are measured inside the hook, while the box exists, and compared once the call is back.
 * Layout tests save their pictures to a temporary install folder before they open the box. Two
 * tests call from a worker thread, which needs the user-interface thread to process events before
 * its box can show.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "common/controls/DlgWarn1.h"
#include "common/controls/PromptMessage.h"
#include "platform/Files.h"
#include "platform/TestSupport.h"
#include "platform/ui/Messaging.h"
#include "platform/ui/StaticControl.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/StaticControl.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {

// What a box looked like when the test's hook answered it.
struct SeenBox {
    // The texts are copies, because the expectations run after the box has closed.
    std::string caption;
    std::string shown;
    bool cancelVisible = false;
    bool okVisible = false;
    // The -1 means no box has been recorded yet; the tests expect 0 or 1, so a hook that did not
    // run cannot pass for a style.
    int buttonStyle = -1;
};

// Every test answers the boxes through the modal hook with `answer`.
class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        SetModalAnswerForTests([this](Window& window) {
            // A window of another type is cancelled without being counted, so `boxes` and `seen`
            // speak of CDlgWarn1 alone.
            auto* box = dynamic_cast<CDlgWarn1*>(&window);
            if (!box) return IDCANCEL;
            ++boxes;
            // Recorded before `answer` runs, since an answer may close the box itself and its
            // buttons could then no longer be asked.
            seen = SeenBox{box->Text(), box->m_strShown, box->m_btnCancel.IsVisible(), box->m_btnOK.IsVisible(),
                           box->m_nButtonStyle};
            return answer(*box);
        });
    }
    // The hook captured `this`, so it must be removed before the fixture is destroyed.
    void TearDown() override { SetModalAnswerForTests(nullptr); }

    // A member of the fixture, so it is made anew for each test and pictures saved by one test are
    // missing in the next.
    platform::ScopedInstallFolder folder;
    // The id of the button to press; 0 when the answer closed the box itself.
    std::function<int(CDlgWarn1&)> answer = [](CDlgWarn1&) { return IDOK; };
    SeenBox seen;
    int boxes = 0;
};

// Finds the box by its caption and presses the key there. It returns 0 on success, because the key
// itself has to close the box. If the press fails, the expectation records it and IDCANCEL closes
// the box, so the test fails instead of waiting on an open box.
int PressKey(CDlgWarn1& box, uint32_t key) {
    const bool pressed = PressKeyInWindowTitled(box.Text(), key);
    EXPECT_TRUE(pressed);
    return pressed ? 0 : IDCANCEL;
}

}  // namespace

TEST_F(MessageBoxTest, PromptMessageShowsOnlyTheOkButtonUnderTheDefaultCaption) {
    PromptMessage("文件不存在");
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(seen.caption, "警告");
    EXPECT_EQ(seen.shown, "文件不存在");
    EXPECT_TRUE(seen.okVisible);
    EXPECT_FALSE(seen.cancelVisible);
}

TEST_F(MessageBoxTest, ANonEmptyCaptionReplacesTheDefault) {
    PromptMessage("text", "提示");
    EXPECT_EQ(seen.caption, "提示");
}

TEST_F(MessageBoxTest, PromptChoiceGivesTheResultOfEachWayOfClosing) {
    // Each `close` either returns the id of a button to press or closes the box by itself and
    // returns 0; `expected` is what PromptChoice must then return to its caller.
    struct Case {
        const char* name;
        std::function<int(CDlgWarn1&)> close;
        int expected;
    } cases[] = {
        {"left button", [](CDlgWarn1&) { return IDOK; }, IDOK},
        {"right button", [](CDlgWarn1&) { return IDCANCEL; }, IDCANCEL},
        {"close box",
         [](CDlgWarn1& box) {
             // The close command is sent, not posted, so it has been handled by the time 0 is
             // returned.
             box.SendMessage(WM_SYSCOMMAND, SC_CLOSE);
             return 0;
         },
         IDCANCEL},
        {"Esc", [](CDlgWarn1& box) { return PressKey(box, VK_ESCAPE); }, IDCANCEL},
        {"Enter", [](CDlgWarn1& box) { return PressKey(box, VK_RETURN); }, IDOK},
    };
    for (const Case& c : cases) {
        // All the cases share the expectations below, so the trace is what tells in a failure
        // which way of closing was tried.
        SCOPED_TRACE(c.name);
        answer = c.close;
        EXPECT_EQ(PromptChoice("继续吗?", "", 0), c.expected);
        EXPECT_TRUE(seen.cancelVisible);
    }
}

TEST_F(MessageBoxTest, ButtonStyleChoosesThePictures) {
    PromptChoice("q", "", 0);
    EXPECT_EQ(seen.buttonStyle, 0);
    PromptChoice("q", "", 1);
    EXPECT_EQ(seen.buttonStyle, 1);
}

TEST_F(MessageBoxTest, AWorkerThreadWaitsForTheAnswerOfTheUserInterfaceThread) {
    int result = 0;
    bool done = false;
    std::thread worker([&] {
        result = PromptChoice("from a worker");
        done = true;
    });
    // Events must be processed before the join. Joining first would block the thread that has to
    // show the box, which is the situation the next test sets up on purpose.
    EXPECT_TRUE(ProcessEventsUntil([&] { return done; }));
    worker.join();
    // The worker gets the id that the fixture's default `answer` gave on the user-interface
    // thread.
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(seen.shown, "from a worker");
}

// A worker whose box the user-interface thread cannot show (it is waiting
// for that worker) goes on with IDCANCEL; the box comes up afterwards.
TEST_F(MessageBoxTest, AWorkerGivesUpWaitingForABusyUserInterfaceThread) {
    int result = 0;
    std::thread worker([&] { result = PromptChoice("while the interface waits for me"); });
    // This join returns only if the worker's wait ends by itself, since this thread handles no
    // events here. Once joined, `result` can be read without a race.
    worker.join();  // the user-interface thread shows nothing meanwhile
    EXPECT_EQ(result, IDCANCEL);
    // The request outlives the worker that made it. Its answer comes too late to matter: `result`
    // was settled before the box appeared.
    EXPECT_TRUE(ProcessEventsUntil([&] { return boxes == 1; }));
    EXPECT_EQ(seen.shown, "while the interface waits for me") << "the box still comes up";
}

TEST_F(MessageBoxTest, WithoutItsImagesTheBoxStillShowsAndWorks) {
    // The install folder of the test has no IMAGE folder at all.
    EXPECT_EQ(PromptChoice("no skin"), IDOK);
    EXPECT_EQ(boxes, 1);
}

TEST(MessageBoxPaintTest, BodyPictureIsDrawnOnlyOverABottomBarThatLoaded) {
    EnsureTestApplication();
    platform::ScopedInstallFolder folder;
    platform::CreateFolders("IMAGE\\DlgBkg");
    // The body picture is there in both cases; the bar's file is the one thing that changes, so a
    // different top left pixel is due to the bar.
    Bitmap(200, 100, Rgb(255, 0, 0)).SaveFile("IMAGE\\DlgBkg\\Save_BG.bmp");
    struct Case {
        bool withBar;
        ColorRef topLeft;
    } cases[] = {{false, Rgb(236, 238, 242)}, {true, Rgb(255, 0, 0)}};
    // The case without the bar has to come first, because the bar's file stays in the folder once
    // it has been saved.
    for (const Case& c : cases) {
        if (c.withBar) Bitmap(10, 38, Rgb(0, 0, 255)).SaveFile("IMAGE\\DlgBkg\\bottom_bar_bg.bmp");
        // CLR_INVALID matches none of the expected colours, so both checks fail if the hook does
        // not run.
        ColorRef topLeft = CLR_INVALID, bottom = CLR_INVALID;
        // Lives for one pass of the loop, as it refers to the locals of that pass.
        ScopedModalAnswer answer([&](Window& window) {
            // Forces the paint now; otherwise the back buffer could be read before the box had
            // drawn itself.
            window.UpdateWindow();
            topLeft = window.BackBuffer().GetPixel(2, 2);
            bottom = window.BackBuffer().GetPixel(2, window.ClientRect().bottom - 2);
            return IDOK;
        });
        PromptMessage("paint");
        EXPECT_EQ(topLeft, c.topLeft);
        // Without the bar the bottom shows the same plain colour as the top left, so neither
        // picture was drawn.
        EXPECT_EQ(bottom, c.withBar ? Rgb(0, 0, 255) : Rgb(236, 238, 242));
    }
}

TEST_F(MessageBoxTest, ALongMessageMakesTheBoxTallerAndKeepsTheButtonsAtTheBottom) {
    int shortHeight = 0, longHeight = 0, textBottom = 0, okTop = 0;
    // One answer serves both boxes and tells them apart by length in bytes: the short message is a
    // single character, 3 bytes in UTF-8, while the long one has well over 120.
    answer = [&](CDlgWarn1& box) {
        (box.m_strMessage.size() < 10 ? shortHeight : longHeight) = box.ClientRect().Height();
        // This and `okTop` are overwritten by each box, so after both calls they describe the long
        // one and may be compared with `longHeight`.
        textBottom = box.ShownTextRect().bottom;
        // WindowRect is in screen coordinates; taking off the screen position of the client origin
        // gives a value comparable with ShownTextRect.
        okTop = box.m_btnOK.WindowRect().top - box.ClientToScreen(Point{0, 0}).y;
        return IDOK;
    };
    PromptMessage("短");
    PromptMessage(std::string(40, 'x') + " " + std::string(40, 'y') + " " + std::string(40, 'z') + " 网络连接已经中断,请检查");
    EXPECT_GT(longHeight, shortHeight);
    // The button's top keeps a distance of 30 from the bottom edge of the client area, however
    // tall the box has grown.
    EXPECT_EQ(okTop, longHeight - 30);
    EXPECT_LE(textBottom, okTop);
}

// Chinese text has no spaces to break at: the box still grows to every line
// its message control wraps the text to, and the buttons stay below them.
TEST_F(MessageBoxTest, ALongChineseMessageShowsItsLastLineAboveTheButtons) {
    platform::CreateFolders("IMAGE\\DlgBkg");
    Bitmap(240, 100, Rgb(236, 238, 242)).SaveFile("IMAGE\\DlgBkg\\Save_BG.bmp");
    Bitmap(240, CDlgWarn1::kBottomBarHeight, Rgb(40, 44, 52)).SaveFile("IMAGE\\DlgBkg\\bottom_bar_bg.bmp");
    for (const char* message : {"输入数据应介于4114.26和4010.00之间,请重新输入",
                                "历史数据服务器无响应,请检查网络连接是否正常,稍后再试一次或者更换服务器地址"}) {
        SCOPED_TRACE(message);
        int needed = 0, okTop = 0;
        Rect text;
        answer = [&](CDlgWarn1& box) {
            text = box.ShownTextRect();
            auto* shown = dynamic_cast<StaticControl*>(box.Item(CDlgWarn1::kShownTextId));
            // The control measures its own text at the width it was really given, so the test
            // assumes nothing about the font. The -1 means the control was not found.
            needed = shown ? shown->HeightForWidth(text.Width()) : -1;
            okTop = box.m_btnOK.WindowRect().top - box.ClientToScreen(Point{0, 0}).y;
            return IDOK;
        };
        PromptMessage(message);
        // Stops here when nothing was measured: a `needed` of 0 or -1 would pass the comparison
        // below without proving anything.
        ASSERT_GT(needed, 0);
        EXPECT_LE(needed, text.Height()) << "the wrapped message fits its control";
        EXPECT_LE(text.bottom, okTop);
    }
}

// Whatever the template's font makes of its size, the box is as big as its
// pictures, so the body stands over the bar and the button inside the bar.
TEST_F(MessageBoxTest, TheBoxTakesTheSizeOfItsPicturesAndKeepsTheMessageInsideThem) {
    platform::CreateFolders("IMAGE\\DlgBkg");
    Bitmap(240, 100, Rgb(236, 238, 242)).SaveFile("IMAGE\\DlgBkg\\Save_BG.bmp");
    Bitmap(240, CDlgWarn1::kBottomBarHeight, Rgb(40, 44, 52)).SaveFile("IMAGE\\DlgBkg\\bottom_bar_bg.bmp");
    Rect client, text;
    int okTop = 0;
    answer = [&](CDlgWarn1& box) {
        client = box.ClientRect();
        text = box.ShownTextRect();
        okTop = box.m_btnOK.WindowRect().top - box.ClientToScreen(Point{0, 0}).y;
        return IDOK;
    };
    PromptMessage("导出成功!");
    EXPECT_EQ(client.Width(), 240);
    // The two pictures are stacked, so their heights add up while the width of 240 is shared.
    EXPECT_EQ(client.Height(), 100 + CDlgWarn1::kBottomBarHeight);
    EXPECT_LE(text.right, client.right);
    // The body picture is 100 high, so y = 100 is where the bar starts: the text has to end by
    // there and the button may not begin sooner.
    EXPECT_LE(text.bottom, 100) << "the message stands on the body";
    EXPECT_GE(okTop, 100) << "the button stands in the bar";
}

// A long Chinese message and one with a long path are shown whole: the box
// is as tall as the static wraps the message and as wide as its widest
// unbroken piece, and the message stays above the button.
TEST_F(MessageBoxTest, ALongChineseMessageOrAPathIsShownWholeAsTheStaticWrapsIt) {
    platform::CreateFolders("IMAGE\\DlgBkg");
    Bitmap(240, 100, Rgb(236, 238, 242)).SaveFile("IMAGE\\DlgBkg\\Save_BG.bmp");
    Bitmap(240, CDlgWarn1::kBottomBarHeight, Rgb(40, 44, 52)).SaveFile("IMAGE\\DlgBkg\\bottom_bar_bg.bmp");
    const std::string messages[] = {
        "数据保存失败：最低价不能高于开盘价、收盘价和最高价，请检查修改后的数据再保存，或者取消修改",
        "页面 MAIN.TPT 无法读取(文件已损坏)，已打开原装页面代替；原文件保存为 TPT\\DEFAULT_TPT\\MAIN.TPT.bad",
    };
    for (const std::string& message : messages) {
        SCOPED_TRACE(message);
        // Both start false, so a box without its message control, which the early return below
        // closes, fails the expectations.
        bool wholeHeight = false, wholeWidth = false;
        Rect client, text;
        int okTop = 0;
        answer = [&](CDlgWarn1& box) {
            auto* shown = dynamic_cast<StaticControl*>(box.Item(CDlgWarn1::kShownTextId));
            if (!shown) return IDOK;
            client = box.ClientRect();
            text = box.ShownTextRect();
            // Measured from the message handed to PromptMessage and not from what the control
            // holds, so a text shortened on its way to the control would show up here.
            wholeHeight = shown->TextHeightForWidth(message, text.Width()) <= text.Height();
            // Extra height does not help a piece that cannot be broken, such as the path in the
            // second message; it needs width.
            wholeWidth = shown->WidestUnbrokenWidth(message) <= text.Width();
            okTop = box.m_btnOK.WindowRect().top - box.ClientToScreen(Point{0, 0}).y;
            return IDOK;
        };
        PromptMessage(message);
        EXPECT_TRUE(wholeHeight) << "every line of the message is inside its place";
        EXPECT_TRUE(wholeWidth) << "no piece of the message runs past its place";
        EXPECT_LE(text.right, client.right);
        EXPECT_LE(text.bottom, okTop);
        EXPECT_EQ(okTop, client.bottom - 30);
    }
}
