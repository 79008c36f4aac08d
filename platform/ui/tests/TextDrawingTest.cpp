/*
 * Draws text into bitmaps in memory and checks where the pixels land. The usual path is to select
 * a font into a DeviceContext over a white canvas, draw, take the InkBox of the result and compare
 * it with a rectangle worked out from the text's extent. Other tests measure with DT_CALCRECT and
 * draw nothing, look up which installed family serves a face, or compare whole images with what
 * QPainter draws. Ink means whatever differs from the white canvas, so a filled background counts
 * as ink too.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>

#include "platform/ui/BitmapImage.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/FontMapping.h"
#include "platform/ui/QtText.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

constexpr ColorRef kWhite = Rgb(255, 255, 255);
constexpr ColorRef kBlack = Rgb(0, 0, 0);

// The smallest rectangle holding every pixel that is not `background`.
Rect InkBox(const Bitmap& bitmap, ColorRef background = kWhite) {
    // Starts inside out, so the first ink pixel sets all four sides. On a 200 by 80 canvas a pixel
    // at (3, 4) turns {200, 80, 0, 0} into {3, 4, 4, 5}; right and bottom lie one past the last
    // pixel, hence the + 1.
    Rect box{bitmap.Width(), bitmap.Height(), 0, 0};
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            if (bitmap.GetPixel(x, y) != background)
                box = Rect{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                           std::max(box.bottom, y + 1)};
    // Without ink the inverted start value is still there, and a plain zero rectangle is returned
    // in its place.
    return box.IsEmpty() ? Rect{} : box;
}

// An empty inner rectangle is refused, so a text that drew nothing cannot pass as lying inside.
// Touching sides are allowed.
bool Inside(const Rect& inner, const Rect& outer) {
    return !inner.IsEmpty() && inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

class TextDrawing : public ::testing::Test {
protected:
    void SetUp() override { EnsureTestApplication(); }
    // A negative height asks for the height of the characters without the internal leading, a
    // positive one for the height of the whole cell.
    static Font Arial(int height) { return Font{height, 0, FW_NORMAL, false, false, false, "Arial"}; }
};

}  // namespace

TEST_F(TextDrawing, DrawTextPutsTheTextWhereItsFormatSaysInsideTheBox) {
    const Rect box{10, 10, 190, 70};
    struct Case {
        uint32_t format;
        const char* where;
    };
    const Case cases[] = {
        {DT_SINGLELINE | DT_LEFT | DT_TOP, "top left"},
        {DT_SINGLELINE | DT_CENTER | DT_VCENTER, "centre"},
        {DT_SINGLELINE | DT_RIGHT | DT_BOTTOM, "bottom right"},
        {DT_SINGLELINE | DT_CENTER | DT_RIGHT | DT_VCENTER, "centre (centre wins over right)"},
    };
    for (const Case& c : cases) {
        // A fresh canvas for each case keeps the ink of the one before out of the box.
        Bitmap canvas(200, 80, kWhite);
        DeviceContext dc(canvas);
        dc.SelectFont(Arial(-16));
        dc.SetBkMode(TRANSPARENT);
        const Size text = dc.GetTextExtent("8888");
        // Works out the corner the text's cell should have. A text 36 by 18 in this box of 180 by
        // 60, centred both ways, starts at x = 10 + 72 = 82 and y = 10 + 21 = 31. DT_CENTER is
        // asked before DT_RIGHT because it wins when both are set, as in the last case.
        int x = box.left, y = box.top;
        if (c.format & DT_CENTER) {
            x = box.left + (box.Width() - text.width) / 2;
        } else if (c.format & DT_RIGHT) {
            x = box.right - text.width;
        }
        if (c.format & DT_VCENTER) {
            y = box.top + (box.Height() - text.height) / 2;
        } else if (c.format & DT_BOTTOM) {
            y = box.bottom - text.height;
        }
        int result = dc.DrawText("8888", box, c.format);
        SCOPED_TRACE(c.where);
        // Glyphs do not fill their cell, so the ink has to lie within the cell but need not match
        // it.
        EXPECT_TRUE(Inside(InkBox(canvas), Rect::FromSize(x, y, text.width, text.height)));
        // For centred or bottom text the result counts from the top of the box to the bottom of
        // the text. With a height of 18, centring gives 31 - 10 + 18 = 39 and DT_BOTTOM gives 52 -
        // 10 + 18 = 60, the whole box; top text gives just 18.
        EXPECT_EQ(result, (c.format & (DT_VCENTER | DT_BOTTOM)) ? y - box.top + text.height : text.height);
    }
}

TEST_F(TextDrawing, DrawTextClipsToItsBoxUnlessToldNotTo) {
    for (uint32_t noClip : {0u, DT_NOCLIP}) {
        Bitmap canvas(200, 40, kWhite);
        DeviceContext dc(canvas);
        dc.SelectFont(Arial(-16));
        // The text is much wider than the box's 30 pixels, so it is either cut at x = 40 or seen
        // to run past it.
        dc.DrawText("a long line of text", Rect{10, 5, 40, 35}, DT_SINGLELINE | noClip);
        Rect ink = InkBox(canvas);
        if (noClip) {
            EXPECT_GT(ink.right, 40);
        } else {
            EXPECT_LE(ink.right, 40);
        }
    }
}

TEST_F(TextDrawing, CalcRectMeasuresWithoutDrawing) {
    Bitmap canvas(200, 80, kWhite);
    DeviceContext dc(canvas);
    dc.SelectFont(Arial(-16));
    // Goes in 295 wide and without height. The call keeps the left and top sides and moves the
    // other two to the size of the text, so the right side comes back in from 300.
    Rect rect{5, 5, 300, 5};
    int height = dc.DrawText("Ab 12", rect, DT_SINGLELINE | DT_CALCRECT);
    const Size extent = dc.GetTextExtent("Ab 12");
    EXPECT_EQ(rect, (Rect{5, 5, 5 + extent.width, 5 + extent.height}));
    EXPECT_EQ(height, extent.height);
    EXPECT_TRUE(InkBox(canvas).IsEmpty());
}

TEST_F(TextDrawing, WordBreakWrapsAtBlanksAndLineBreaksStartNewLines) {
    Bitmap canvas(200, 120, kWhite);
    DeviceContext dc(canvas);
    dc.SelectFont(Arial(-16));
    const int line = dc.GetTextMetrics().height;
    const int oneWord = dc.GetTextExtent("wwww").width;
    // Four spare pixels are too few for a blank and a second word, so the second word has to wrap.
    // The height of 0 does not limit the measured result.
    Rect narrow{0, 0, oneWord + 4, 0};
    EXPECT_EQ(dc.DrawText("wwww wwww", narrow, DT_WORDBREAK | DT_CALCRECT), 2 * line);
    Rect wide{0, 0, 200, 0};
    EXPECT_EQ(dc.DrawText("wwww wwww", wide, DT_WORDBREAK | DT_CALCRECT), line);
    // Without DT_WORDBREAK the width plays no part, so it does not matter that the call before has
    // changed `wide`. The pair \r\n counts as one break, which makes three lines here and not
    // four.
    EXPECT_EQ(dc.DrawText("one\r\ntwo\nthree", wide, DT_CALCRECT), 3 * line);
    // DT_SINGLELINE keeps a line break from starting a new line.
    EXPECT_EQ(dc.DrawText("one\r\ntwo", wide, DT_SINGLELINE | DT_CALCRECT), line);
    // Chinese text breaks between any two characters.
    const int twoChinese = dc.GetTextExtent("行情").width;
    // Two spare pixels are less than a third character needs, so the four characters fall into two
    // lines of two.
    Rect chinese{0, 0, twoChinese + 2, 0};
    EXPECT_EQ(dc.DrawText("行情行情", chinese, DT_WORDBREAK | DT_CALCRECT), 2 * line);
}

// A text to wrap that fits its width is one line as wide as the text; one
// a pixel wider than the width, or with a line break, is more, and a
// prefix still marks its character.
TEST_F(TextDrawing, AWrappedTextThatFitsItsWidthIsOneLineOfItsOwnWidth) {
    Bitmap canvas(200, 80, kWhite);
    DeviceContext dc(canvas);
    dc.SelectFont(Arial(-16));
    const auto width = [&dc](const char* text) { return dc.GetTextExtent(text).width; };
    const int text = width("行情 ab");
    struct Case {
        const char* text;
        int width;
        uint32_t format;
        int lines;
        int measured;  // the widest line's width
    };
    // The width of the whole text is the boundary: exactly that width still gives one line, one
    // pixel less gives two. After the break the widest line is "行情" alone, as the blank at the
    // break is not counted. A prefix ampersand adds no width unless DT_NOPREFIX makes it an
    // ordinary character.
    const Case cases[] = {
        {"行情 ab", text + 10, 0, 1, text},
        {"行情 ab", text, 0, 1, text},
        {"行情 ab", text - 1, 0, 2, width("行情")},
        {"行情\r\nab", text + 10, 0, 2, width("行情")},
        {"&ab", text, 0, 1, width("ab")},
        {"&ab", text, DT_NOPREFIX, 1, width("&ab")},
    };
    const int line = dc.GetTextMetrics().height;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + std::string(" in ") + std::to_string(c.width));
        for (int round = 0; round < 2; ++round) {  // measured, then measured again
            // The call writes its result into the rectangle, so the second round needs a new one
            // with the full width again.
            Rect rect{0, 0, c.width, 0};
            EXPECT_EQ(dc.DrawText(c.text, rect, DT_WORDBREAK | DT_CALCRECT | c.format), c.lines * line);
            EXPECT_EQ(rect, (Rect{0, 0, c.measured, c.lines * line}));
        }
    }
    // Neither a nor b reaches below the baseline, so ink lower than the ascent can only come from
    // the underline of the marked character.
    dc.DrawText("&ab", Rect{0, 0, text, line * 2}, DT_WORDBREAK);
    const Rect ink = InkBox(canvas);
    EXPECT_GT(ink.bottom, dc.GetTextMetrics().ascent) << "the marked character is underlined";
}

TEST_F(TextDrawing, AnAmpersandMarksTheNextCharacterUnlessPrefixesAreOff) {
    Bitmap canvas(200, 40, kWhite);
    DeviceContext dc(canvas);
    dc.SelectFont(Arial(-16));
    // Measures through DrawText because GetTextExtent takes an ampersand as an ordinary character.
    // So "a&&b" measured here must be as wide as the extent of "a&b", the doubled ampersand
    // standing for one.
    auto width = [&](const char* text, uint32_t format) {
        Rect rect{0, 0, 200, 0};
        dc.DrawText(text, rect, format | DT_SINGLELINE | DT_CALCRECT);
        return rect.Width();
    };
    EXPECT_EQ(width("&File", 0), dc.GetTextExtent("File").width);
    EXPECT_EQ(width("a&&b", 0), dc.GetTextExtent("a&b").width);
    EXPECT_EQ(width("a&b", DT_NOPREFIX), dc.GetTextExtent("a&b").width);
}

TEST_F(TextDrawing, TextOutPlacesItsReferencePointByTheAlignment) {
    struct Case {
        uint32_t align;
        const char* where;
    };
    const Case cases[] = {{TA_LEFT | TA_TOP, "left top"},
                          {TA_RIGHT | TA_BOTTOM, "right bottom"},
                          {TA_CENTER | TA_BASELINE, "centre baseline"}};
    for (const Case& c : cases) {
        Bitmap canvas(200, 80, kWhite);
        DeviceContext dc(canvas);
        dc.SelectFont(Arial(-20));
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextAlign(c.align);
        const Size text = dc.GetTextExtent("88");
        const TextMetrics metrics = dc.GetTextMetrics();
        dc.TextOut(100, 40, "88");
        int left = 100, top = 40;
        // TA_CENTER (6) contains the bit of TA_RIGHT (2), and TA_BASELINE (24) that of TA_BOTTOM
        // (8). The whole mask is therefore compared, and the wider value is asked first; a plain &
        // would take right-aligned text for centred.
        if ((c.align & TA_CENTER) == TA_CENTER) {
            left = 100 - text.width / 2;
        } else if (c.align & TA_RIGHT) {
            left = 100 - text.width;
        }
        if ((c.align & TA_BASELINE) == TA_BASELINE) {
            // The cell begins one ascent above the baseline, which is what lies at y = 40 here.
            top = 40 - metrics.ascent;
        } else if (c.align & TA_BOTTOM) {
            top = 40 - text.height;
        }
        SCOPED_TRACE(c.where);
        EXPECT_TRUE(Inside(InkBox(canvas), Rect::FromSize(left, top, text.width, text.height)));
        if ((c.align & TA_BASELINE) == TA_BASELINE) {
            EXPECT_LE(InkBox(canvas).bottom, 40) << "digits stand on the baseline";
        }
    }
}

// The line turns counterclockwise about the reference point: at 270 degrees
// it runs downwards, the characters' tops to the right, so the text takes a
// tall narrow box left of the point; an opaque cell turns with it.
TEST_F(TextDrawing, TextOutTurnsItsLineByTheEscapementAboutTheReferencePoint) {
    constexpr int x = 100, y = 100;
    for (const int mode : {TRANSPARENT, OPAQUE}) {
        // Measuring needs a context but no room to draw, so one pixel is enough.
        Bitmap probe(1, 1, kWhite);
        DeviceContext measuring(probe);
        measuring.SelectFont(Arial(-16));
        const Size text = measuring.GetTextExtent("8888");
        const int w = text.width, h = text.height;
        struct Case {
            int escapement;
            Rect box;
        };
        // Angles are in tenths of a degree. For a cell of 36 by 18 at (100, 100), 0 gives {100,
        // 100, 136, 118}. 900 runs upwards and gives {100, 64, 118, 100}, 1800 gives {64, 82, 100,
        // 100}, and 2700 gives {82, 100, 100, 136}. Width and height change places at the quarter
        // turns.
        const Case cases[] = {
            {0, Rect::FromSize(x, y, w, h)},
            {900, Rect::FromSize(x, y - w, h, w)},
            {1800, Rect::FromSize(x - w, y - h, w, h)},
            {2700, Rect::FromSize(x - h, y, h, w)},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.escapement) + (mode == OPAQUE ? " opaque" : " transparent"));
            Bitmap canvas(200, 200, kWhite);
            DeviceContext dc(canvas);
            Font font = Arial(-16);
            font.escapement = c.escapement;
            // The orientation follows the escapement, so the characters turn together with their
            // line.
            font.orientation = c.escapement;
            dc.SelectFont(font);
            dc.SetBkMode(mode);
            dc.SetBkColor(Rgb(0, 0, 255));
            dc.TextOut(x, y, "8888");
            const Rect ink = InkBox(canvas);
            // In opaque mode the blue background fills the whole cell, so the ink shows the cell's
            // exact place. Transparent text shows its glyphs alone, which can only be checked to
            // lie inside.
            if (mode == OPAQUE)
                EXPECT_EQ(ink, c.box);
            else
                EXPECT_TRUE(Inside(ink, c.box));
            EXPECT_EQ(ink.Height() > ink.Width(), c.escapement % 1800 != 0) << "a quarter turn stands the line up";
            dc.SelectFont(Arial(-16));
            EXPECT_EQ(dc.GetTextExtent("8888"), text) << "the extent is measured along the line";
        }
    }
}

// "一" is a flat stroke: it stays flat only where its own turn cancels its
// line's, or where a vertical face stands it up in a downward line.
TEST_F(TextDrawing, ACharacterTurnsByTheOrientationAndAVerticalFaceStandsDoubleByteCharactersUp) {
    struct Case {
        const char* face;
        int escapement;
        int orientation;
        bool flat;
    };
    // At 2700/2700 the stroke turns with its line and stands up; with orientation 0 it stays flat
    // in the same downward line. The @ face adds a quarter turn of its own, so it stands the
    // stroke up in a level line and lays it flat again at 2700.
    const Case cases[] = {
        {"宋体", 2700, 2700, false}, {"@宋体", 2700, 2700, true}, {"宋体", 2700, 0, true},
        {"@宋体", 0, 0, false},      {"宋体", 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.escapement) + "/" + std::to_string(c.orientation));
        Bitmap canvas(80, 80, kWhite);
        DeviceContext dc(canvas);
        Font font{-20, 0, FW_NORMAL, false, false, false, c.face};
        font.escapement = c.escapement;
        font.orientation = c.orientation;
        dc.SelectFont(font);
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(40, 30, "一");
        const Rect ink = InkBox(canvas);
        ASSERT_FALSE(ink.IsEmpty());
        // Both ratios are checked so that a stroke about as wide as it is high fails whichever way
        // it should lie: it must be more than twice as long as it is thick.
        EXPECT_EQ(ink.Width() > 2 * ink.Height(), c.flat) << ink.Width() << "x" << ink.Height();
        EXPECT_EQ(ink.Height() > 2 * ink.Width(), !c.flat) << ink.Width() << "x" << ink.Height();
    }
    EXPECT_EQ(InstalledFamily("@Arial"), InstalledFamily("Arial")) << "the vertical form keeps its face's family";
}

TEST_F(TextDrawing, OpaqueTextFillsItsCellWithTheBackgroundColourAndTransparentTextDoesNot) {
    for (int mode : {OPAQUE, TRANSPARENT}) {
        Bitmap canvas(100, 40, kWhite);
        DeviceContext dc(canvas);
        dc.SelectFont(Arial(-16));
        dc.SetBkMode(mode);
        dc.SetBkColor(Rgb(0, 0, 255));
        dc.SetTextColor(Rgb(255, 255, 0));
        dc.TextOut(10, 10, "i");
        const Size cell = dc.GetTextExtent("i");
        // The corner of the cell is clear of the letter i, so this pixel shows the background:
        // blue when opaque, still white when transparent.
        EXPECT_EQ(canvas.GetPixel(10, 10) == Rgb(0, 0, 255), mode == OPAQUE);
        // This is the first pixel to the right of the cell, where the background must have
        // stopped.
        EXPECT_EQ(canvas.GetPixel(10 + cell.width, 10), kWhite);
    }
}

TEST_F(TextDrawing, ChineseCharactersAreSquareCellsOfTheFontsHeight) {
    Bitmap canvas(10, 10, kWhite);
    DeviceContext dc(canvas);
    dc.SelectFont(Font{-14, 0, FW_NORMAL, false, false, false, "宋体"});
    const Size one = dc.GetTextExtent("文");
    EXPECT_EQ(dc.GetTextExtent("文字").width, 2 * one.width);
    // With a height of -14 a Chinese character should be 14 pixels wide; one pixel is left for the
    // installed font's rounding.
    EXPECT_NEAR(one.width, 14, 1);
    EXPECT_EQ(dc.GetTextExtent("").width, 0);
}

TEST_F(TextDrawing, FontHeightsFollowTheLogicalFontRule) {
    Bitmap canvas(10, 10, kWhite);
    DeviceContext dc(canvas);
    dc.SelectFont(Arial(20));
    EXPECT_NEAR(dc.GetTextMetrics().height, 20, 1) << "a positive height is the cell height";
    dc.SelectFont(Arial(-20));
    EXPECT_GT(dc.GetTextMetrics().height, 20) << "a negative height leaves out the internal leading";
    // Sizes are in tenths of a point and come out as negative pixel heights at 96 dots per inch,
    // rounded to the nearest: 9 points are 9 * 96 / 72 = 12 pixels, 8 points are 10.67 and become
    // 11, and 10 points are 13.33 and become 13.
    EXPECT_EQ(Font::FromPoints("宋体", 90).height, -12);
    EXPECT_EQ(Font::FromPoints("宋体", 80).height, -11);
    EXPECT_EQ(Font::FromPoints("Arial", 100).height, -13);
}

TEST_F(TextDrawing, TheProgramsFacesMapToInstalledFontsOfTheSameKind) {
    struct Case {
        const char* face;
        const char* family;
    };
    // The lower-case rows show that a face is found whatever its case, and the last row that an
    // unknown face gets the same family as 宋体. The families named here must be installed on the
    // machine that runs the test.
    const Case cases[] = {
        {"宋体", "WenQuanYi Zen Hei"},          {"黑体", "WenQuanYi Zen Hei"},
        {"微软雅黑", "WenQuanYi Zen Hei"},      {"Arial", "Liberation Sans"},
        {"arial", "Liberation Sans"},           {"System", "Liberation Sans"},
        {"system", "Liberation Sans"},          {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},     {"no such face", "WenQuanYi Zen Hei"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InstalledFamily(c.face), c.family) << c.face;
        // The family is really there: Qt does not fall back to another one.
        Font font{-12, 0, FW_NORMAL, false, false, false, c.face};
        EXPECT_EQ(QFontInfo(ToQFont(font)).family().toStdString(), c.family) << c.face;
    }
}

// Texts are laid out once per font and thread and drawn again from that: what
// lands on the pixels must stay what the painter itself draws, in whichever
// context, font order or place the text comes back.
TEST_F(TextDrawing, ATextDrawnAgainFromItsLayoutGivesThePaintersOwnPixels) {
    // The first font comes back after another one, so a round also covers returning to a font
    // whose texts have been drawn before.
    const Font fonts[] = {Arial(-14), Font{-16, 0, FW_BOLD, false, false, false, "宋体"}, Arial(-14)};
    const char* const texts[] = {"3296.75", "上证指数", "黄金 -1.81%", "MA(5,10)", "a\tb"};
    // Draws through the DeviceContext, the way under test, and hands back the canvas.
    auto painted = [](const Font& font, std::string_view gbk, int x, int y) {
        Bitmap canvas(160, 40, kWhite);
        DeviceContext dc(canvas);
        dc.SelectFont(font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(Rgb(200, 30, 30));
        dc.TextOut(x, y, gbk);
        return canvas;
    };
    // Draws the same text with QPainter directly, as the measure for `painted`. Canvas size,
    // colour and font must be the same in both, or the images differ for reasons that have nothing
    // to do with the layout.
    auto painters = [](const Font& font, std::string_view gbk, int x, int y) {
        Bitmap canvas(160, 40, kWhite);
        QPainter painter(&ImageOf(canvas));
        const QFont qtFont = ToQFont(font);
        painter.setFont(qtFont);
        painter.setPen(QColor(200, 30, 30));
        // QPainter places text by its baseline while TextOut here takes the top of the cell, so
        // the ascent is added to y.
        painter.drawText(QPoint(x, y + QFontMetrics(qtFont).ascent()), ToQString(gbk));
        return canvas;
    };
    for (const char* text : texts)
        for (int round = 0; round < 2; ++round)
            for (const Font& font : fonts) {
                SCOPED_TRACE(std::string(text) + " in " + font.face + (round ? ", again" : ""));
                // The second round draws at (10, 8) after (3, 5), so a text laid out earlier is
                // needed at a new place.
                const int x = 3 + round * 7, y = 5 + round * 3;
                EXPECT_TRUE(ImageOf(painted(font, text, x, y)) == ImageOf(painters(font, text, x, y)));
            }
}
