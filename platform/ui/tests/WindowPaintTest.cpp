/*
 * Checks how invalid areas turn into erase and paint calls on a window's back buffer, and what a
 * drawing context reports about the area it covers. Tests invalidate, resize or change state, then
 * call UpdateWindow, which paints at once if something is invalid. Handlers record counts, clips
 * and flags, while colours are mostly read back from the buffer. The WindowPaint fixture has
 * already painted once, so its tests start from one erase and one paint.
 */
#include <gtest/gtest.h>

#include <QPixmap>
#include <QWidget>

#include "platform/ui/ClientContext.h"
#include "platform/ui/BitmapImage.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/Window.h"

using namespace platform::ui;

namespace {

class PaintWindow : public Window {
public:
    int erases = 0;
    int paints = 0;
    Rect lastClip;
    ColorRef fill = Rgb(10, 20, 30);
    using Window::Widget;

protected:
    bool OnEraseBackground(DeviceContext& dc) override {
        ++erases;
        return Window::OnEraseBackground(dc);
    }
    void OnPaint(DeviceContext& dc) override {
        ++paints;
        lastClip = dc.GetClipBox();
        // Fills just a corner, so pixels further out, such as (20, 20), show what the erase left
        // there.
        dc.FillSolidRect(Rect{0, 0, 4, 4}, fill);
    }
};

// What a paint context says of the window it paints.
class KeepingWindow : public Window {
public:
    bool paintsAWindow = false;
    bool keepsLastPaint = false;
    bool coversAll = false;

protected:
    void OnPaint(DeviceContext& dc) override {
        paintsAWindow = dc.PaintsAWindow();
        keepsLastPaint = dc.KeepsLastPaint();
        coversAll = dc.Covers(Rect{0, 0, 40, 30});
    }
};

class WindowPaint : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_TRUE(window.Create(nullptr, Rect{0, 0, 40, 30}, WS_POPUP));
        window.UpdateWindow();
    }
    PaintWindow window;
};

}  // namespace

TEST_F(WindowPaint, TheFirstPaintErasesThenPaintsTheWholeClientArea) {
    EXPECT_EQ(window.erases, 1);
    EXPECT_EQ(window.paints, 1);
    EXPECT_EQ(window.lastClip, (Rect{0, 0, 40, 30}));
    EXPECT_EQ(window.BackBuffer().GetPixel(0, 0), Rgb(10, 20, 30));
    EXPECT_EQ(window.BackBuffer().GetPixel(20, 20), Rgb(255, 255, 255));
    window.UpdateWindow();
    EXPECT_EQ(window.paints, 1) << "nothing is invalid, so nothing is painted";
}

TEST_F(WindowPaint, APaintWithoutEraseTouchesOnlyTheInvalidPart) {
    window.fill = Rgb(200, 0, 0);
    window.InvalidateRect(Rect{0, 0, 2, 2}, false);
    window.UpdateWindow();
    EXPECT_EQ(window.erases, 1);
    EXPECT_EQ(window.paints, 2);
    EXPECT_EQ(window.lastClip, (Rect{0, 0, 2, 2}));
    EXPECT_EQ(window.BackBuffer().GetPixel(1, 1), Rgb(200, 0, 0));
    // Pixel (3, 3) lies inside the 4x4 fill but outside the 2x2 clip, so it keeps the colour of
    // the first paint.
    EXPECT_EQ(window.BackBuffer().GetPixel(3, 3), Rgb(10, 20, 30)) << "outside the invalid part";
}

TEST_F(WindowPaint, AResizeRepaintsEverythingAtTheNewSize) {
    window.Move(Rect{0, 0, 60, 50});
    window.UpdateWindow();
    EXPECT_EQ(window.BackBuffer().Extent(), (Size{60, 50}));
    // One erase from the fixture and one for the new size: Move makes the whole area invalid,
    // background included, without a call to Invalidate.
    EXPECT_EQ(window.erases, 2);
    EXPECT_EQ(window.lastClip, (Rect{0, 0, 60, 50}));
}

TEST_F(WindowPaint, TheScreenShowsTheWindowsImage) {
    window.Show(ShowCommand::Show);
    QImage shown = window.Widget()->grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(1, 1)), QColor(10, 20, 30));
    EXPECT_EQ(QColor(shown.pixel(30, 20)), QColor(255, 255, 255));
}

TEST_F(WindowPaint, DrawingOutsidePaintWithXorTwiceLeavesTheWindowAsItWas) {
    // The copy has pixels of its own, so later drawing cannot alter the image compared at the end.
    QImage before = ImageOf(window.BackBuffer()).copy();
    for (int pass = 0; pass < 2; ++pass) {
        ClientContext dc(window);
        // Combines the pen with the pixels already there. On the white row, 255 XOR 255 gives 0 in
        // the first pass, and 0 XOR 255 gives 255 in the second, which restores it.
        dc.SetROP2(R2_XORPEN);
        dc.SelectPen(Pen{PS_SOLID, 1, Rgb(255, 255, 255)});
        dc.MoveTo(0, 10);
        dc.LineTo(40, 10);
        if (pass == 0) {
            EXPECT_EQ(dc.GetPixel(5, 10), Rgb(0, 0, 0)) << "white XOR white";
        }
    }
    EXPECT_EQ(window.paints, 1) << "the drawing needs no paint";
    EXPECT_EQ(ImageOf(window.BackBuffer()), before);
}

namespace {

// Paints its corner by its enabled state, as a greyed control does.
class StatePaintWindow : public Window {
protected:
    void OnPaint(DeviceContext& dc) override {
        dc.FillSolidRect(Rect{0, 0, 4, 4}, IsEnabled() ? Rgb(0, 160, 0) : Rgb(128, 128, 128));
    }
};

}  // namespace

TEST(WindowEnable, ChangingTheEnabledStateRepaintsTheWindow) {
    EnsureTestApplication();
    Window parent;
    ASSERT_TRUE(parent.Create(nullptr, Rect{0, 0, 60, 40}, WS_POPUP));
    StatePaintWindow control;
    ASSERT_TRUE(control.Create(&parent, Rect{5, 5, 25, 25}, WS_CHILD | WS_VISIBLE, 1001));
    control.UpdateWindow();
    ASSERT_EQ(control.BackBuffer().GetPixel(1, 1), Rgb(0, 160, 0));
    // The control starts enabled, so false comes first; each round is then a real change. No
    // Invalidate is called, so the repaint has to come from Enable itself.
    for (const bool enable : {false, true}) {
        control.Enable(enable);
        control.UpdateWindow();
        EXPECT_EQ(control.BackBuffer().GetPixel(1, 1), enable ? Rgb(0, 160, 0) : Rgb(128, 128, 128))
            << "after Enable(" << enable << ")";
    }
}

TEST(PaintKeeping, APaintKeepsWhatTheLastOneLeftUnlessSomethingElseTouchedTheWindow) {
    EnsureTestApplication();
    struct Case {
        const char* name;
        void (*between)(KeepingWindow&);  // done between two paints
        bool keeps;
        bool coversAll;
    };
    // The last two values are what the second paint must report. Earlier pixels count as kept
    // unless an erase, outside drawing or a new size came between. The clip misses part of 40x30
    // only in the 5x5 case; at 50x40 it still covers that area.
    const Case cases[] = {
        {"nothing", [](KeepingWindow& w) { w.Invalidate(false); }, true, true},
        {"a part made invalid", [](KeepingWindow& w) { w.InvalidateRect(Rect{0, 0, 5, 5}, false); }, true, false},
        {"an erase", [](KeepingWindow& w) { w.Invalidate(true); }, false, true},
        {"drawing outside a paint",
         [](KeepingWindow& w) {
             { ClientContext dc(w); dc.FillSolidRect(Rect{0, 0, 3, 3}, Rgb(1, 2, 3)); }
             // Drawing through a ClientContext makes nothing invalid, so without this no second
             // paint would run and the flags would be those of the first.
             w.Invalidate(false);
         },
         false, true},
        {"a new size", [](KeepingWindow& w) { w.Move(Rect{0, 0, 50, 40}); }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each case, so no case inherits the paint state of the one before.
        KeepingWindow window;
        ASSERT_TRUE(window.Create(nullptr, Rect{0, 0, 40, 30}, WS_POPUP));
        window.UpdateWindow();
        EXPECT_TRUE(window.paintsAWindow);
        EXPECT_FALSE(window.keepsLastPaint) << "the first paint";
        c.between(window);
        window.UpdateWindow();
        EXPECT_TRUE(window.paintsAWindow);
        EXPECT_EQ(window.keepsLastPaint, c.keeps);
        EXPECT_EQ(window.coversAll, c.coversAll);
    }
    // A context on a plain bitmap has no window and no earlier paint to speak of, so both flags
    // are false, and Covers is bounded by the bitmap's 10x10.
    Bitmap bitmap(10, 10);
    DeviceContext dc(bitmap);
    EXPECT_FALSE(dc.PaintsAWindow());
    EXPECT_FALSE(dc.KeepsLastPaint());
    EXPECT_TRUE(dc.Covers(Rect{0, 0, 10, 10}));
    EXPECT_FALSE(dc.Covers(Rect{0, 0, 11, 10})) << "past the bitmap";
    dc.SelectClipRect(Rect{2, 2, 8, 8});
    EXPECT_TRUE(dc.Covers(Rect{2, 2, 8, 8}));
    // Left edge 1 is inside the bitmap but outside the clip, which starts at 2, so the clip
    // narrows what counts as covered.
    EXPECT_FALSE(dc.Covers(Rect{1, 2, 8, 8}));
}
