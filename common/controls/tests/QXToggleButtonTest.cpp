// The two-state button: what a press does to its state and its click, and
// how it paints up and down in the skin's colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "common/controls/QXToggleButton.h"
#include "common/controls/SkinPalette.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

// Four colours that all differ, so an exact comparison tells face, panel, up text and down text
// apart.
constexpr SkinPaletteColors kSkin{Rgb(0, 0, 160), Rgb(255, 0, 0), Rgb(255, 255, 0), Rgb(0, 160, 0)};

// Widens the box to take the pixel in.
void Grow(std::optional<Rect>& box, int x, int y) {
    // The first pixel makes a box of one pixel. Right and bottom are exclusive: pixel (3, 5) gives
    // left 3, top 5, right 4, bottom 6.
    if (!box) box = Rect{x, y, x + 1, y + 1};
    box->left = std::min(box->left, x);
    box->top = std::min(box->top, y);
    box->right = std::max(box->right, x + 1);
    box->bottom = std::max(box->bottom, y + 1);
}

// The box around the pixels of exactly that colour.
std::optional<Rect> InkBox(const Bitmap& image, ColorRef color) {
    // Stays empty when no pixel matches, so callers test the optional itself to learn whether the
    // colour was painted at all.
    std::optional<Rect> box;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (image.GetPixel(x, y) == color) Grow(box, x, y);
    return box;
}

// Counts the bands of neighbouring pixel rows that hold the colour, which for text is its number
// of lines as long as an ink-free row parts them. Ink in rows 5 to 12 and 20 to 27 gives 2.
int InkRows(const Bitmap& image, ColorRef color) {
    int rows = 0;
    bool inRun = false;
    for (int y = 0; y < image.Height(); ++y) {
        bool ink = false;
        for (int x = 0; x < image.Width() && !ink; ++x) ink = image.GetPixel(x, y) == color;
        // Only the step from a bare row to an inked one counts, so the height of a line does not
        // matter.
        if (ink && !inRun) ++rows;
        inRun = ink;
    }
    return rows;
}

class QXToggleButton : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        // SkinPalette() gives access to one shared palette, so the old colours are saved before
        // they are overwritten and put back in TearDown; otherwise the test colours would carry
        // over into later tests.
        saved = SkinPalette();
        SkinPalette() = kSkin;
        ASSERT_TRUE(owner.Create(nullptr, Rect::FromSize(0, 0, 240, 120), WS_OVERLAPPEDWINDOW));
    }
    void TearDown() override {
        owner.Destroy();
        SkinPalette() = saved;
    }
    // Creates the button with control id 77, which the click test expects back in the owner's
    // record. A failed ASSERT here leaves only this helper, not the calling test, though the test
    // is still marked as failed.
    void Make(uint32_t style, Size size, const char* text) {
        ASSERT_TRUE(button.Create(&owner, Rect::FromSize(0, 0, size.width, size.height),
                                  WS_CHILD | WS_VISIBLE | BS_OWNERDRAW | style, 77));
        button.SetText(text);
    }
    // The tests write m_bDown directly, so a full repaint is forced here before the back buffer is
    // read.
    Bitmap Face() {
        button.Invalidate();
        button.UpdateWindow();
        return button.BackBuffer();
    }
    SkinPaletteColors saved;
    NotificationRecorder owner;
    CQXToggleButton button;
};

}  // namespace

TEST_F(QXToggleButton, EveryPressFlipsTheStateAndStillClicks) {
    Make(0, Size{80, 20}, "分时");
    EXPECT_EQ(button.m_bDown, 0) << "up as made";
    SendPointer(button, WM_LBUTTONDOWN, Point{40, 10});
    SendPointer(button, WM_LBUTTONUP, Point{40, 10});
    // Pending events are run before the state and the owner's record are read, so that a
    // notification still in the queue is counted too.
    ProcessPendingEvents();
    EXPECT_NE(button.m_bDown, 0);
    EXPECT_EQ(owner.ids, std::vector<uint32_t>{77});
    EXPECT_EQ(owner.codes, std::vector<uint32_t>{BN_CLICKED});
    SendPointer(button, WM_LBUTTONDOWN, Point{40, 10});
    SendPointer(button, WM_LBUTTONUP, Point{40, 10});
    ProcessPendingEvents();
    EXPECT_EQ(button.m_bDown, 0) << "two presses bring it back";
    // The whole list is compared, so an extra notification would fail as well as a missing one.
    // The outer parentheses keep the macro from splitting the braces at the comma.
    EXPECT_EQ(owner.codes, (std::vector<uint32_t>{BN_CLICKED, BN_CLICKED})) << "each press clicks";
}

TEST_F(QXToggleButton, ADownButtonsPanelRunsPastItsBottomAndItsTextMovesByTheBorder) {
    Make(0, Size{80, 20}, "分时");
    const Bitmap up = Face();
    EXPECT_EQ(up.GetPixel(40, 19), kSkin.buttonFace) << "up: the face to the bottom";
    EXPECT_FALSE(InkBox(up, kSkin.downPanel)) << "up: no panel";
    const std::optional<Rect> upText = InkBox(up, kSkin.upText);
    ASSERT_TRUE(upText) << "the up text colour";

    // The state is set without a press, so this test depends on painting alone; the next Face()
    // call repaints.
    button.m_bDown = 1;
    const Bitmap down = Face();
    // The samples at x = 1 and x = 4 lie on either side of the panel's left edge, and y = 2 lies
    // above its top.
    EXPECT_EQ(down.GetPixel(1, 10), kSkin.buttonFace) << "the face left of the panel";
    EXPECT_EQ(down.GetPixel(40, 2), kSkin.buttonFace) << "the face above the panel";
    EXPECT_EQ(down.GetPixel(4, 10), kSkin.downPanel);
    EXPECT_EQ(down.GetPixel(40, 19), kSkin.downPanel) << "the panel reaches the bottom edge";
    EXPECT_EQ(down.GetPixel(3, 19), kSkin.downPanel) << "square at the bottom: its round corners are below";
    EXPECT_FALSE(InkBox(down, kSkin.upText));
    const std::optional<Rect> downText = InkBox(down, kSkin.downText);
    ASSERT_TRUE(downText) << "the down text colour";
    // Whole boxes are compared, so the text must keep its size as well as move by one pixel each
    // way.
    EXPECT_EQ(*downText, upText->Offset(1, 1)) << "shifted right and down by the border widths";
}

TEST_F(QXToggleButton, TheTextFollowsTheAlignmentBitsAndWrapsOnlyWhenMultiLine) {
    struct Case {
        const char* name;
        uint32_t style;
        int rows;
        // With four pixels taken off each side of the 120-wide face, the text may lie between 4
        // and 120 - 4 = 116.
        int left, right;  // where the ink box lies across the 120-wide face: -1 for "any"
    };
    const Case cases[] = {
        {"left", BS_LEFT, 1, 4, -1},
        {"right", BS_RIGHT, 1, -1, 116},
        {"single line keeps one row", 0, 1, -1, -1},
        {"multi-line wraps", BS_MULTILINE, 2, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The two wrapping cases share one long text, so the difference between one row and two
        // comes from BS_MULTILINE alone. The alignment cases use a short text that leaves room to
        // see which side it is on.
        const bool longText = c.style == 0 || c.style == BS_MULTILINE;
        Make(c.style, Size{120, 60}, longText ? "wrapping words go here" : "ab");
        const Bitmap face = Face();
        EXPECT_EQ(InkRows(face, kSkin.upText), c.rows);
        const std::optional<Rect> ink = InkBox(face, kSkin.upText);
        ASSERT_TRUE(ink);
        EXPECT_GE(ink->left, 4) << "inside the rectangle shrunk by four borders";
        EXPECT_LE(ink->right, 116);
        // Glyph ink need not start exactly at the text's origin, hence two pixels of slack:
        // left-aligned ink must start at 4 to 6, and right-aligned ink must end at 114 to 116.
        if (c.left >= 0) {
            EXPECT_LE(ink->left, c.left + 2);
        }
        if (c.right >= 0) {
            EXPECT_GE(ink->right, c.right - 2);
        }
        // The next case creates the same button object again with another style, so this window
        // has to go first.
        button.Destroy();
    }
}

TEST_F(QXToggleButton, TheFocusFrameRingsTheTextAndMovesWithItWhenDown) {
    Make(0, Size{80, 20}, "分时");
    // Finds the focus frame without knowing its colour: the button is drawn twice with only the
    // item state differing, and the box round the changed pixels is the frame. It is returned with
    // the text's box for the same state.
    const auto frameOf = [&](bool down) {
        button.m_bDown = down;
        DrawItemInfo item;
        item.rcItem = button.ClientRect();
        Bitmap plain(80, 20), focused(80, 20);
        {
            DeviceContext dc(plain);
            button.DrawItem(dc, item);
        }
        item.itemState = ODS_FOCUS;
        {
            DeviceContext dc(focused);
            button.DrawItem(dc, item);
        }
        std::optional<Rect> changed;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 80; ++x)
                if (plain.GetPixel(x, y) != focused.GetPixel(x, y)) Grow(changed, x, y);
        // The text is measured on the drawing without focus, so frame pixels cannot enter its box.
        return std::pair{changed, InkBox(plain, down ? kSkin.downText : kSkin.upText)};
    };
    const auto [upFrame, upText] = frameOf(false);
    ASSERT_TRUE(upFrame && upText);
    // The comparisons are strict, so the frame must clear the text by at least one pixel on all
    // four sides.
    EXPECT_LT(upFrame->left, upText->left);
    EXPECT_LT(upFrame->top, upText->top);
    EXPECT_GT(upFrame->right, upText->right);
    EXPECT_GT(upFrame->bottom, upText->bottom) << "round the text";
    const auto [downFrame, downText] = frameOf(true);
    ASSERT_TRUE(downFrame);
    EXPECT_EQ(*downFrame, upFrame->Offset(1, 1)) << "moved with the text by the border widths";
}

TEST_F(QXToggleButton, ButtonsWithBitmapsKeepTheirCaptionsAndPaintThem) {
    Make(0, Size{80, 20}, "分时图");
    // Black is not one of the skin's colours, so caption ink found below cannot come from these
    // bitmaps. They are also 26 high on a button of 20.
    button.SetBitmaps(Bitmap(60, 26, Rgb(0, 0, 0)), Bitmap(60, 26, Rgb(0, 0, 0)), std::nullopt);
    // The caption was set in Make, before the bitmaps, so this shows that setting bitmaps does not
    // clear it.
    EXPECT_EQ(button.Text(), "分时图");
    EXPECT_TRUE(InkBox(Face(), kSkin.upText)) << "the up caption on the face";
    button.m_bDown = 1;
    EXPECT_TRUE(InkBox(Face(), kSkin.downText)) << "the down caption on the panel";
}
