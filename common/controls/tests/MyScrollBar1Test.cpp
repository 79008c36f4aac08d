// The skinned scroll bar: its part geometry and hit tests, the codes it sends
// its owner on a click, a repeat and a thumb drag, and its skin cells drawn.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "common/controls/MyScrollBar1.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/ScrollCodes.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

// Packs a point as mouse messages carry it, y in the high half and x in the low. The mask keeps
// the sign bits of a negative x out of y's half.
LParam At(int x, int y) { return static_cast<LParam>((y << 16) | (x & 0xFFFF)); }

// The owner keeps every scroll message it hears, code and position.
class Owner : public Window {
public:
    std::vector<std::pair<int, int>> heard;

protected:
    // The low half of wParam is the scroll code and the high half the position. The position goes
    // through int16_t so that -1 is heard as -1 and not as 65535. Other messages go to the base
    // class.
    LResult OnMessage(uint32_t number, WParam wParam, LParam lParam) override {
        if (number != WM_VSCROLL && number != WM_HSCROLL) return Window::OnMessage(number, wParam, lParam);
        heard.emplace_back(static_cast<int>(wParam & 0xFFFF), static_cast<int16_t>((wParam >> 16) & 0xFFFF));
        return 0;
    }
};

// A skin whose every cell is one colour: column c, row r is Rgb(c * 20, r * 80, 7).
Bitmap Skin() {
    // Nine columns and three rows of 10-pixel cells. The highest values are 8 * 20 = 160 and 2 *
    // 80 = 160, so each cell keeps a colour of its own that tells which one was drawn.
    Bitmap skin(90, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 90; ++x) skin.SetPixel(x, y, Rgb((x / 10) * 20, (y / 10) * 80, 7));
    return skin;
}

// A vertical bar 10 x 200 with the range 0..109, page 10.
class ScrollBar : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_TRUE(owner.Create(nullptr, Rect{0, 0, 300, 300}, WS_POPUP));
        ASSERT_TRUE(bar.CreateBar(&owner, &owner, true, 117));
        bar.SetBitmap(&skin);
        bar.Move(Rect{0, 0, 10, 200});
        bar.Show(ShowCommand::Show);
        // The last `page` bars of the range are covered by the thumb's page, so the highest
        // position is 109 - 10 + 1 = 100.
        bar.SetScrollInfo(0, 109, 10, 0);
        ProcessPendingEvents();
    }
    void TearDown() override {
        bar.Destroy();
        owner.Destroy();
        ProcessPendingEvents();
    }
    // Handles pending events first, so messages still queued are included, then hands over the
    // list and empties it. Each call thus gives what was heard since the one before.
    std::vector<std::pair<int, int>> Heard() {
        ProcessPendingEvents();
        return std::exchange(owner.heard, {});
    }

    // Declared before the bar, which is given its address, so the skin is destroyed after the bar.
    Bitmap skin = Skin();
    Owner owner;
    CMyScrollBar1 bar;
};

TEST_F(ScrollBar, PartsAlongTheBarByPosition) {
    EXPECT_EQ(bar.CellSize(), 10);
    EXPECT_EQ(bar.WindowRect().Width(), 10) << "the thickness is one cell";
    // inner 180; thumb 10 x 180 / 110 = 16; at position 50 of range 100: offset 82.
    bar.SetScrollPos(50);
    const CMyScrollBar1::Layout layout = bar.ComputeLayout(false);
    EXPECT_EQ(layout.thumbLength, 16);
    // The first arrow takes 10 pixels. The thumb can travel 180 - 16 = 164, and half of that, for
    // position 50 of 100, is 82.
    EXPECT_EQ(layout.thumbStart, 10 + 82);
    struct Case {
        int along;
        CMyScrollBar1::Part part;
    };
    // The cases sit on both sides of each border: the thumb covers 92 to 107, since 92 + 16 = 108
    // is already track, and the second arrow begins at 200 - 10 = 190.
    const Case cases[] = {{-1, CMyScrollBar1::kNoPart}, {0, CMyScrollBar1::kFirstArrow},   {9, CMyScrollBar1::kFirstArrow},
                          {10, CMyScrollBar1::kTrackBefore}, {91, CMyScrollBar1::kTrackBefore}, {92, CMyScrollBar1::kThumb},
                          {107, CMyScrollBar1::kThumb},  {108, CMyScrollBar1::kTrackAfter}, {189, CMyScrollBar1::kTrackAfter},
                          {190, CMyScrollBar1::kSecondArrow}, {199, CMyScrollBar1::kSecondArrow}};
    for (const Case& c : cases) EXPECT_EQ(bar.HitTest(c.along), c.part) << c.along;
}

TEST_F(ScrollBar, AShortBarHasNoThumbAndItsArrowsTakeHalfEach) {
    // Two arrows of 10 leave 5 of the 25 pixels; at a length of 20 nothing is left between them
    // and the border is at 10.
    bar.Move(Rect{0, 0, 10, 25});
    ProcessPendingEvents();
    EXPECT_EQ(bar.ComputeLayout(true).thumbLength, 0) << "an inner length of 5 shows no thumb";
    bar.Move(Rect{0, 0, 10, 20});
    ProcessPendingEvents();
    EXPECT_EQ(bar.HitTest(9), CMyScrollBar1::kFirstArrow);
    EXPECT_EQ(bar.HitTest(10), CMyScrollBar1::kSecondArrow);
}

TEST_F(ScrollBar, AHeldArrowSendsAtOnceThenRepeatsUntilItsEnd) {
    bar.SendMessage(WM_LBUTTONDOWN, 0, At(5, 3));
    EXPECT_EQ(Heard(), (std::vector<std::pair<int, int>>{{SB_LINEUP, 0}}));
    // The bar does not move itself on a line code; its position is the owner's to set. It is put
    // at 20 here because at the minimum the repeat would stop.
    bar.SetScrollPos(20, false);
    // The timer messages are sent by hand, so the test does not wait for real time to pass.
    bar.SendMessage(WM_TIMER, CMyScrollBar1::kDelayTimer, 0);
    bar.SendMessage(WM_TIMER, CMyScrollBar1::kRepeatTimer, 0);
    EXPECT_EQ(Heard().size(), 2u) << "the delay, then the repeat";
    bar.SendMessage(WM_MOUSEMOVE, 0, At(5, 150));
    bar.SendMessage(WM_TIMER, CMyScrollBar1::kRepeatTimer, 0);
    EXPECT_TRUE(Heard().empty()) << "paused while the pointer is off the arrow";
    // The pointer goes back onto the arrow first, so the silence that follows is due to the
    // minimum and not to the pointer.
    bar.SendMessage(WM_MOUSEMOVE, 0, At(5, 3));
    bar.SetScrollPos(0, false);
    bar.SendMessage(WM_TIMER, CMyScrollBar1::kRepeatTimer, 0);
    EXPECT_TRUE(Heard().empty()) << "at the minimum the repeat stops";
    bar.SendMessage(WM_LBUTTONUP, 0, At(5, 3));
    EXPECT_EQ(Heard(), (std::vector<std::pair<int, int>>{{SB_ENDSCROLL, -1}})) << "a vertical bar ends the scroll";
}

TEST_F(ScrollBar, AThumbDragTracksWithinTheRangeAndEndsWithThePosition) {
    bar.SendMessage(WM_LBUTTONDOWN, 0, At(5, 12));  // the thumb at position 0
    // At position 0 the thumb starts at 10, so the press is 2 pixels into it. A drag of 82 out of
    // 164 pixels of travel is half the range, position 50.
    bar.SendMessage(WM_MOUSEMOVE, 0, At(5, 12 + 82));
    EXPECT_EQ(Heard(), (std::vector<std::pair<int, int>>{{SB_THUMBTRACK, 50}}));
    // y = 400 is far beyond the bar's 200 pixels; the drag goes on and the position stops at 109 -
    // 10 + 1 = 100.
    bar.SendMessage(WM_MOUSEMOVE, 0, At(5, 400));
    EXPECT_EQ(Heard(), (std::vector<std::pair<int, int>>{{SB_THUMBTRACK, 100}})) << "never past max - page + 1";
    bar.SendMessage(WM_MOUSEMOVE, 0, At(5, -300));
    EXPECT_EQ(Heard(), (std::vector<std::pair<int, int>>{{SB_THUMBTRACK, 0}})) << "never below the minimum";
    bar.SendMessage(WM_LBUTTONUP, 0, At(5, -300));
    // The final position comes before the end of the scroll, and the owner hears both from the one
    // release.
    EXPECT_EQ(Heard(), (std::vector<std::pair<int, int>>{{SB_THUMBPOSITION, 0}, {SB_ENDSCROLL, 0}}));
    // -1 stands for no drag under way.
    EXPECT_EQ(bar.GetScrollInfo().track, -1);
}

TEST_F(ScrollBar, ItsPartsAreDrawnFromTheirSkinCells) {
    // Puts the thumb at 92 to 107, so that y = 100 below hits the thumb and y = 50 the track.
    bar.SetScrollPos(50);
    const Bitmap image = RenderClientArea(bar);
    EXPECT_EQ(image.GetPixel(5, 5), Rgb(0, 0, 7)) << "the up arrow";
    EXPECT_EQ(image.GetPixel(5, 195), Rgb(20, 0, 7)) << "the down arrow";
    EXPECT_EQ(image.GetPixel(5, 100), Rgb(40, 0, 7)) << "the thumb";
    EXPECT_EQ(image.GetPixel(5, 50), Rgb(60, 0, 7)) << "the track";
    bar.SendMessage(WM_MOUSEMOVE, 0, At(5, 195));
    // The column still names the part and the row its state: column 1 gives red 20, and row 1, the
    // hovered one, green 80.
    EXPECT_EQ(RenderClientArea(bar).GetPixel(5, 195), Rgb(20, 80, 7)) << "a hovered arrow";
    bar.SendMessage(WM_LBUTTONDBLCLK, 0, At(5, 195));
    EXPECT_TRUE(Heard().empty()) << "a double click is ignored";
}

}  // namespace
