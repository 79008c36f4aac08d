// The skinned list header: the skin strip under its titles, dividers and
// frame, the check boxes, images and right-edge bitmaps of its columns, and
// a double click taken as a second press.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "common/controls/XHeaderCtrl.h"
#include "platform/Files.h"
#include "platform/TestSupport.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Messages.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

// The skin and ink colours are distinct, so a pixel can be assigned to the strip or to a title by
// exact comparison.
constexpr ColorRef kSkin = Rgb(40, 60, 90);
constexpr ColorRef kInk = Rgb(255, 255, 0);
constexpr int kHeight = 26;

// Image 0 as the default means a plain column: without an image list it draws no check box, while
// 1 and 2 do.
HeaderItem Column(int width, const char* text, uint32_t format = HDF_LEFT | HDF_STRING, int image = 0) {
    HeaderItem item;
    item.width = width;
    item.text = text;
    item.format = format;
    item.image = image;
    return item;
}

int Count(const Bitmap& image, const Rect& area, ColorRef color) {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) count += image.GetPixel(x, y) == color;
    return count;
}

// Leftmost and rightmost columns holding the colour inside the area.
std::optional<std::pair<int, int>> Span(const Bitmap& image, const Rect& area, ColorRef color) {
    // Tests one-pixel-wide slices from left to right. Both ends of the result are inclusive,
    // unlike a Rect's right: ink in columns 6 to 9 gives {6, 9}. Empty means no ink.
    std::optional<std::pair<int, int>> span;
    for (int x = area.left; x < area.right; ++x)
        if (Count(image, Rect{x, area.top, x + 1, area.bottom}, color) > 0) {
            if (!span) span = std::pair{x, x};
            span->second = x;
        }
    return span;
}

class XHeaderCtrl : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        platform::CreateFolders("IMAGE");
        // One pixel wide, so the strip covers the header only if it is stretched across.
        ASSERT_TRUE(Bitmap(1, kHeight, kSkin).SaveFile(CXHeaderCtrl::kSkinPicture));
        ASSERT_TRUE(owner.Create(nullptr, Rect::FromSize(0, 0, 240, 80), WS_OVERLAPPEDWINDOW));
        ASSERT_TRUE(header.Create(&owner, Rect::FromSize(0, 0, 200, kHeight), WS_CHILD | WS_VISIBLE, 5));
        header.m_rgbText = kInk;
    }
    void TearDown() override { owner.Destroy(); }
    // Replaces all columns, so a test can call it again for each case. Deleting index 0 until none
    // is left avoids stepping over items that move down.
    void Columns(const std::vector<HeaderItem>& items) {
        while (header.GetItemCount() > 0) header.DeleteItem(0);
        for (const HeaderItem& item : items) header.InsertItem(header.GetItemCount(), item);
    }
    // Repaints first, because tests change the header's public fields, or the skin file, without
    // telling the window.
    Bitmap Shown() {
        header.Invalidate();
        header.UpdateWindow();
        return header.BackBuffer();
    }
    platform::ScopedInstallFolder install;
    NotificationRecorder owner;
    CXHeaderCtrl header;
};

}  // namespace

TEST_F(XHeaderCtrl, TheSkinLiesUnderTheTitlesWithDividersBetweenColumnsAndAFrameRoundThem) {
    Columns({Column(60, "代码"), Column(60, "名称", HDF_CENTER | HDF_STRING),
             Column(50, "最新", HDF_RIGHT | HDF_STRING)});
    const Bitmap shown = Shown();
    EXPECT_EQ(shown.GetPixel(190, 13), kSkin) << "the strip stretched past the columns";
    // The widths add up to 60 + 60 + 50 = 170, so the frame ends at x = 169, and the header's
    // remaining 30 pixels show the bare skin.
    EXPECT_EQ(shown.GetPixel(0, 0), header.m_rgbHighlight) << "the frame's top left";
    EXPECT_EQ(shown.GetPixel(169, 13), header.m_rgb3DShadow) << "the frame's right, at the columns' total";
    EXPECT_EQ(shown.GetPixel(100, kHeight - 1), header.m_rgb3DShadow) << "the frame's bottom";
    for (const int right : {60, 120}) {
        SCOPED_TRACE(right);
        // A divider is two pixels wide: shadow in the last pixel of one column and highlight in
        // the first pixel of the next, so 59 and 60 for the first.
        EXPECT_EQ(shown.GetPixel(right - 1, 13), header.m_rgb3DShadow);
        EXPECT_EQ(shown.GetPixel(right, 13), header.m_rgbHighlight);
        EXPECT_EQ(shown.GetPixel(right, 1), kSkin) << "the divider starts two pixels down";
        EXPECT_EQ(shown.GetPixel(right, kHeight - 2), kSkin) << "and ends two pixels up";
    }
    EXPECT_EQ(shown.GetPixel(170, 13), kSkin) << "no divider after the last column";

    const auto left = Span(shown, Rect{0, 1, 60, kHeight - 1}, kInk);
    const auto centre = Span(shown, Rect{61, 1, 119, kHeight - 1}, kInk);
    const auto right = Span(shown, Rect{121, 1, 169, kHeight - 1}, kInk);
    ASSERT_TRUE(left && centre && right) << "every title in the text colour";
    // The spacing is 6 pixels. Left-aligned ink starts near 6, the second column's middle is 60 +
    // 30 = 90, and right-aligned ink ends near 170 - 6 - 1 = 163. The slack allows for glyphs that
    // do not fill their cells.
    EXPECT_LE(std::abs(left->first - 6), 1) << "left, inside the spacing";
    EXPECT_LE(std::abs((centre->first + centre->second) / 2 - 90), 2) << "centred";
    EXPECT_LE(std::abs(right->second - 163), 1) << "right, inside the spacing";

    // The first column itself asks for HDF_LEFT, so its title moves only if the header's format
    // overrides it: the ink then ends near 60 - 6 - 1 = 53.
    header.m_nFormat = static_cast<int>(DT_RIGHT);
    const auto overridden = Span(Shown(), Rect{0, 1, 60, kHeight - 1}, kInk);
    ASSERT_TRUE(overridden);
    EXPECT_LE(std::abs(overridden->second - 53), 1) << "the header's own alignment wins";
}

TEST_F(XHeaderCtrl, NoColumnsWidthDrawsNoFrameAndAMissingSkinLeavesOnlyTheFace) {
    Columns({Column(0, "代码"), Column(0, "名称")});
    EXPECT_EQ(Shown().GetPixel(0, 0), kSkin) << "zero total width: no frame";

    // The columns have width again, so the lack of titles and frame below can only come from the
    // missing skin.
    Columns({Column(60, "代码"), Column(60, "名称")});
    // The header has already painted with this picture, so the check below holds only if the
    // removal is noticed at the next paint.
    std::filesystem::remove(platform::ResolvePath(CXHeaderCtrl::kSkinPicture));
    const Bitmap bare = Shown();
    EXPECT_EQ(Count(bare, Rect{0, 0, 200, kHeight}, header.m_rgbFace), 200 * kHeight)
        << "no texts, dividers or frame";
}

TEST_F(XHeaderCtrl, AnImageIndexWithoutImagesDrawsACheckBoxAndWithImagesTheImage) {
    // The box sits at the column's left after the spacing, centred down.
    const Rect box = Rect::FromSize(6, 13 - 6, CXHeaderCtrl::kCheckBoxSize, CXHeaderCtrl::kCheckBoxSize);
    struct Case {
        int image;
        bool framed;
        int strokes;  // pixels of the check mark
    };
    // Image 2 is a checked box, 1 an empty one and 0 none. The mark has 21 pixels: seven columns,
    // from 3 to 9 inside the box, each with a stroke of three.
    const Case cases[] = {{2, true, 21}, {1, true, 0}, {0, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        Columns({Column(80, "", HDF_LEFT | HDF_STRING, c.image), Column(60, "名称")});
        const Bitmap shown = Shown();
        // Compares the outcome of the colour test with the flag, so the same line also demands
        // that no frame is there for image 0.
        EXPECT_EQ(shown.GetPixel(box.left, box.top) == CXHeaderCtrl::kCheckFrame, c.framed);
        EXPECT_EQ(shown.GetPixel(box.right - 1, box.bottom - 1) == CXHeaderCtrl::kCheckFrame, c.framed);
        EXPECT_EQ(shown.GetPixel(box.left + 1, box.top + 1) == GetSysColor(COLOR_WINDOW), c.framed);
        EXPECT_EQ(Count(shown, box, CXHeaderCtrl::kCheckMark), c.strokes);
        if (c.strokes) {
            EXPECT_EQ(shown.GetPixel(box.left + 9, box.top + 3), CXHeaderCtrl::kCheckMark) << "the first stroke";
            EXPECT_EQ(shown.GetPixel(box.left + 9, box.top + 6), Rgb(255, 255, 255)) << "three pixels long";
            EXPECT_EQ(shown.GetPixel(box.left + 5, box.top + 7), CXHeaderCtrl::kCheckMark) << "the tick's foot";
            EXPECT_EQ(shown.GetPixel(box.left + 5, box.top + 10), Rgb(255, 255, 255));
            EXPECT_EQ(shown.GetPixel(box.left + 3, box.top + 5), CXHeaderCtrl::kCheckMark) << "the last stroke";
        }
    }

    // The header is given the vector's address, and GetImageList returns that same pointer, so the
    // vector has to stay alive while the header paints from it.
    const std::vector<Bitmap> images = {Bitmap(10, 10, Rgb(0, 0, 255)), Bitmap(10, 10, Rgb(255, 0, 0))};
    header.SetImageList(&images);
    EXPECT_EQ(header.m_sizeImage, (Size{10, 10})) << "the first image's size";
    EXPECT_EQ(header.GetImageList(), &images) << "and the platform's own handling";
    // Index 1 drew an empty check box above; now that there is an image list, it selects the
    // second image, the red one.
    Columns({Column(80, "名称", HDF_LEFT | HDF_STRING, 1)});
    const Bitmap shown = Shown();
    // A 10-high image centred in 26 rows starts at 13 - 5 = 8.
    EXPECT_EQ(shown.GetPixel(6, 13 - 5), Rgb(255, 0, 0)) << "image 1 at the left, centred down";
    EXPECT_EQ(Count(shown, Rect{0, 0, 80, kHeight}, CXHeaderCtrl::kCheckFrame), 0) << "no check box";
    const auto text = Span(shown, Rect{0, 1, 79, kHeight - 1}, kInk);
    ASSERT_TRUE(text);
    EXPECT_GE(text->first, 6 + 10 + 6) << "the title starts past the image and the spacing";
}

TEST_F(XHeaderCtrl, ABitmapGoesAtTheRightEdgeOnlyWhenItFitsAndAnOwnerDrawnColumnShowsTheSkin) {
    constexpr ColorRef kGreen = Rgb(0, 200, 0);
    HeaderItem fits = Column(60, "名称", HDF_RIGHT | HDF_STRING | HDF_BITMAP);
    fits.bitmap = Bitmap(8, 8, kGreen);
    // The bitmap's 30 pixels are fewer than the column's 40, but more than the 40 - 2 * 6 = 28
    // left between the spacings.
    HeaderItem tooWide = Column(40, "最新", HDF_RIGHT | HDF_STRING | HDF_BITMAP);
    tooWide.bitmap = Bitmap(30, 8, kGreen);
    Columns({fits, tooWide, Column(50, "代码", HDF_OWNERDRAW | HDF_STRING)});
    const Bitmap shown = Shown();
    // The right edge less the spacing and the bitmap's width gives 60 - 6 - 8 = 46, and eight
    // unscaled columns end at 53.
    EXPECT_EQ(Span(shown, Rect{0, 0, 60, kHeight}, kGreen), (std::pair{46, 53})) << "unscaled, inside the spacing";
    EXPECT_EQ(shown.GetPixel(50, 13 - 4), kGreen) << "centred down";
    const auto text = Span(shown, Rect{0, 1, 59, kHeight - 1}, kInk);
    ASSERT_TRUE(text);
    EXPECT_LE(text->second, 46 - 6) << "the title ends left of the bitmap";
    EXPECT_EQ(Count(shown, Rect{60, 0, 100, kHeight}, kGreen), 0) << "a bitmap wider than its column is left out";
    // The searched area leaves out the dividers on both sides and the frame's rows, so it holds
    // just the place where a title would be.
    EXPECT_EQ(Count(shown, Rect{101, 1, 149, kHeight - 1}, kInk), 0) << "the owner-drawn column has no title";
}

TEST_F(XHeaderCtrl, ATooLongTitleEndsInAnEllipsis) {
    const char* title = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    Columns({Column(50, title)});
    const Bitmap shown = Shown();
    // Draws the title as the header is expected to, with its font and colour on the skin. The
    // rectangle is the 50-wide column less 6 on each side, so 6 to 44.
    const auto render = [&](uint32_t format) {
        Bitmap expected(200, kHeight, kSkin);
        DeviceContext dc(expected);
        dc.SelectFont(header.GetFont());
        dc.SetTextColor(kInk);
        dc.SetBkMode(TRANSPARENT);
        dc.DrawText(title, Rect{6, 0, 44, kHeight}, format);
        return expected;
    };
    const Bitmap ellipsis = render(DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    const Bitmap clipped = render(DT_SINGLELINE | DT_VCENTER);
    // If clipping and an ellipsis gave the same extent in this font, the comparison below could
    // not tell which one the header used, so the test stops here.
    ASSERT_NE(Span(ellipsis, Rect{0, 1, 50, kHeight - 1}, kInk), Span(clipped, Rect{0, 1, 50, kHeight - 1}, kInk))
        << "the two renderings tell apart";
    EXPECT_EQ(Span(shown, Rect{0, 1, 49, kHeight - 1}, kInk), Span(ellipsis, Rect{0, 1, 49, kHeight - 1}, kInk));
    // Only ink against no ink is compared, over the area inside the frame and left of x = 49, so
    // frame and divider pixels play no part.
    for (int x = 0; x < 49; ++x)
        for (int y = 1; y < kHeight - 1; ++y)
            ASSERT_EQ(shown.GetPixel(x, y) == kInk, ellipsis.GetPixel(x, y) == kInk) << x << "," << y;
}

TEST_F(XHeaderCtrl, ADoubleClickIsASecondPressAndSoASecondClick) {
    Columns({Column(60, "代码"), Column(60, "名称")});
    // The platform reports a double click as down, up, double click, up; the third message has to
    // act as a press for the last release to complete a second click. x = 80 lies in the second
    // column, 60 to 119, hence item 1.
    for (const uint32_t message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
        SendPointer(header, message, Point{80, 10});
    EXPECT_EQ(owner.codes, (std::vector<uint32_t>{HDN_ITEMCLICK, HDN_ITEMCLICK}));
    EXPECT_EQ(header.NotifiedItem(), 1);
}

TEST_F(XHeaderCtrl, AStaticBorderWidensTheLayoutByTwoBorders) {
    Columns({Column(60, "代码")});
    for (const bool border : {false, true}) {
        SCOPED_TRACE(border);
        header.m_bStaticBorder = border;
        // Made afresh for each case because Layout changes its argument, moving the top down to
        // where the header ends.
        Rect area{0, 0, 150, 100};
        const Rect place = header.Layout(area);
        // With the border, the header is 150 + 2 wide, one pixel for each of the two borders; its
        // top does not move.
        EXPECT_EQ(place.right, border ? 152 : 150);
        EXPECT_EQ(place.top, 0);
        EXPECT_EQ(area.top, place.bottom) << "the list keeps what is below";
    }
}
