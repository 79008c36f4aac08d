// The edits and statics of their own: colours, the plain-typing edit and
// the intraday chart's paging.
#include <gtest/gtest.h>

#include "common/controls/EditEx.h"
#include "common/controls/MyEdit.h"
#include "common/controls/SrcollBar_Today.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

TEST(SrcollBarToday, APageMovesByOneBarLessThanTheSpanAndStopsAtTheEnds) {
    struct Case {
        bool left;
        VisibleBars before;
        int count;
        bool moved;
        VisibleBars after;
    };
    // A span of 10 bars pages by 9, so one bar stays in view: {30, 40} goes left to {21, 31}. Near
    // an end the move is cut and the span kept: {5, 15} would reach {-4, 6} and becomes {0, 10},
    // {85, 95} would reach {94, 104} and becomes {90, 100}. `last` may equal the count.
    const Case cases[] = {
        {true, {5, 15}, 100, true, {0, 10}},     {true, {0, 10}, 100, false, {0, 10}},
        {true, {30, 40}, 100, true, {21, 31}},   {false, {0, 10}, 100, true, {9, 19}},
        {false, {90, 100}, 100, false, {90, 100}}, {false, {85, 95}, 100, true, {90, 100}},
    };
    for (const Case& c : cases) {
        VisibleBars bars = c.before;
        // The range is changed in place and the result tells whether it moved. Paging left needs
        // no count, because its limit is bar 0.
        const bool moved = c.left ? CSrcollBar_Today::PageLeft(bars) : CSrcollBar_Today::PageRight(bars, c.count);
        EXPECT_EQ(moved, c.moved) << c.before.first;
        EXPECT_EQ(bars.first, c.after.first) << c.before.first;
        EXPECT_EQ(bars.last, c.after.last) << c.before.first;
    }
}

namespace {
class EditControls : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_TRUE(owner.Create(nullptr, Rect::FromSize(0, 0, 300, 200), WS_OVERLAPPEDWINDOW));
    }
    // The controls are locals of the test bodies, so they are gone before the owner is destroyed
    // here.
    void TearDown() override { owner.Destroy(); }
    // Creates the control and reads the middle of its 120 x 24 area, which shows plain background
    // because no text was set. The id also picks the place, 1 at y = 40 and 2 at y = 70, so the
    // controls do not overlap.
    template <typename Control>
    ColorRef Corner(Control& control, int id) {
        EXPECT_TRUE(control.Create(&owner, Rect::FromSize(10, 10 + 30 * id, 120, 24), WS_CHILD | WS_VISIBLE, id));
        return RenderClientArea(control).GetPixel(60, 12);
    }
    Window owner;
};
}  // namespace

TEST_F(EditControls, EachEditShowsItsOwnBackground) {
    CRetrievalEdit keyword;
    EXPECT_EQ(Corner(keyword, 1), CRetrievalEdit::kBack);
    CMyEdit coloured;
    // This colour is set before the window exists and the next one after, so both orders are
    // covered.
    coloured.SetBackColor(Rgb(0, 0, 128));
    EXPECT_EQ(Corner(coloured, 2), Rgb(0, 0, 128));
    coloured.SetBackColor(Rgb(0, 96, 0));
    EXPECT_EQ(RenderClientArea(coloured).GetPixel(60, 12), Rgb(0, 96, 0)) << "the next repaint uses the new colour";
    CReadOnlyEdit readOnly;
    // The result is dropped: the call is here to create the window with its own colour before
    // another one is set.
    Corner(readOnly, 3);
    readOnly.SetBackColor(Rgb(128, 0, 0));
    EXPECT_EQ(RenderClientArea(readOnly).GetPixel(60, 12), Rgb(128, 0, 0));
    CMystatic label;
    Corner(label, 4);
    label.SetBackColor(Rgb(0, 128, 128));
    EXPECT_EQ(RenderClientArea(label).GetPixel(60, 12), Rgb(0, 128, 128));
}

TEST_F(EditControls, ThePlainTypingEditTurnsTheInputMethodOffWhileFocusedAndBackAfter) {
    CEditEx edit;
    ASSERT_TRUE(edit.Create(&owner, Rect::FromSize(10, 10, 120, 24), WS_CHILD | WS_VISIBLE, 1));
    // Turned on explicitly, so the check does not depend on the state a new edit starts with.
    // Leaving the focus has to bring back this saved state.
    edit.SetInputMethodEnabled(true);
    edit.SendMessage(WM_SETFOCUS);
    EXPECT_FALSE(edit.IsInputMethodEnabled());
    edit.SendMessage(WM_KILLFOCUS);
    EXPECT_TRUE(edit.IsInputMethodEnabled());
    // Already plain: focusing saves nothing and leaving changes nothing.
    edit.SetInputMethodEnabled(false);
    edit.SendMessage(WM_SETFOCUS);
    edit.SendMessage(WM_KILLFOCUS);
    // An edit that simply turned the input method on when it lost the focus would pass the first
    // half and fail here.
    EXPECT_FALSE(edit.IsInputMethodEnabled());
}
