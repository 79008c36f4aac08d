// The linked-code grid: its cell arithmetic, its items from the goods
// tables' text, the codes its clicks send, its tip, selection and scrolling.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chart/ChartMessages.h"
#include "feed/HongKongGoods.h"
#include "feed/HongKongRecords.h"
#include "feed/ConverterUtilities.h"
#include "hkscreen/KelmMessages.h"
#include "hkscreen/KelmPageColors.h"
#include "hkscreen/SubKelmView7.h"
#include "hkscreen/tests/HKTestWorld.h"
#include "market/DrawViewInfo.h"
#include "pages/Tree.h"
#include "pages/SharedPalettes.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Payload.h"
#include "platform/ui/ScrollCodes.h"
#include "platform/ui/WindowStyles.h"

using namespace platform::ui;

// Checks a scrolling grid of linked security codes, first as plain arithmetic on KelmGridLayout
// and then as a live pane inside a small window tree. In the fixture, Bind gives the pane a node
// and the text of its linked codes, CellPoint turns an item number into a client point, a pointer
// message goes there, and Delivered collects what reached the owner window. The colour and caption
// tests compare rendered bitmaps instead. A test that clicks or reads the layout after giving a
// new list paints first; Bind does this itself.
TEST(KelmGridLayout, ColumnsFollowTheRowsThatFitAndScrollWhenTheyDoNot) {
    struct Case {
        Size client;
        int items;
        int rows, visible, needed, contentWidth;
        bool setsScroll;
        Size scroll;
    };
    const Size sample{38, 12};  // cells of 40 by 12
    // Ten items in three rows need 10 / 3 rounded up, so 4 columns or 4 * 40 = 160 pixels, while a
    // width of 120 shows 120 / 40 = 3. Where the columns fit, the scroll width is 159, one less
    // than the client's 160. Without a row or an item no column is needed and the content keeps
    // the client width.
    const Case cases[] = {
        {{120, 55}, 10, 3, 3, 4, 160, true, {160, 55}},  // ten items in three rows need four columns
        {{160, 55}, 10, 3, 4, 4, 160, true, {159, 55}},  // four fit: no scrolling
        {{160, 55}, 9, 3, 4, 3, 160, true, {159, 55}},
        {{120, 30}, 10, 0, 3, 0, 120, false, {}},        // too low for one row
        {{120, 55}, 0, 3, 3, 0, 120, false, {}},         // no items
    };
    for (const Case& c : cases) {
        const KelmGridLayout layout = KelmGridLayout::Compute(c.client, sample, c.items);
        EXPECT_EQ(layout.rows, c.rows) << c.client.width << "x" << c.client.height << " " << c.items;
        EXPECT_EQ(layout.visibleColumns, c.visible) << c.client.width << "x" << c.client.height << " " << c.items;
        EXPECT_EQ(layout.columnsNeeded, c.needed) << c.client.width << "x" << c.client.height << " " << c.items;
        EXPECT_EQ(layout.contentWidth, c.contentWidth) << c.client.width << "x" << c.client.height << " " << c.items;
        EXPECT_EQ(layout.setsScrollSize, c.setsScroll) << c.client.width << "x" << c.client.height << " " << c.items;
        // The scroll size is compared only where the layout sets one; the last two cases leave it
        // open.
        if (c.setsScroll) EXPECT_EQ(layout.scrollSize, c.scroll) << c.client.width << "x" << c.client.height;
    }
}

// Items run down a column before the next one starts, so with three rows (41,17) is column 1, row
// 0, item 3. Rows cover y 16 to 51: 16 itself still misses, as does x 0, and 52 is below the last
// row. (121,17) lies past the client width but hits item 9, because columns out of view count too;
// one row lower would be item 10, which ten items do not have.
TEST(KelmGridLayout, APointHitsTheItemOfItsColumnAndRowBelowTheCaption) {
    const KelmGridLayout layout = KelmGridLayout::Compute(Size{120, 55}, Size{38, 12}, 10);
    struct Case {
        Point point;
        int index;
    };
    const Case cases[] = {{{1, 17}, 0},  {{39, 27}, 0}, {{1, 29}, 1},   {{41, 17}, 3},  {{81, 40}, 8},
                          {{1, 16}, -1}, {{0, 20}, -1}, {{1, 52}, -1},  {{121, 29}, -1}, {{121, 17}, 9}};
    for (const Case& c : cases)
        EXPECT_EQ(layout.HitTest(c.point, 10), c.index) << c.point.x << "," << c.point.y;
    // Item 4 is column 1, row 1: left 1 * 40, top 16 for the caption plus 1 * 12.
    EXPECT_EQ(layout.CellRect(4), (Rect{40, 28, 80, 40}));
}

namespace {

// The code is held as a string of its own, so a record stays readable after the message and its
// payload are gone.
struct Received {
    uint32_t number;
    WParam wParam;
    std::string code;
};

// The screen the grid sits in and reports to.
class GridScreen : public Window, public KelmScreenMark {
public:
    std::vector<Received> received;

protected:
    // Records the two code messages and passes the others on to Window. The code text comes from
    // the current message's payload, not from lParam; a message without a payload is recorded with
    // an empty code.
    LResult OnMessage(uint32_t number, WParam wParam, LParam lParam) override {
        if (number != WM_CHANGE_CODE && number != WM_KELM_CODE_SELECTED) return Window::OnMessage(number, wParam, lParam);
        const Message* message = CurrentMessage();
        const char* code = message && message->payload ? message->payload.As<const char>() : nullptr;
        received.push_back({number, wParam, code ? std::string(code) : std::string()});
        return 1;
    }
};

class LinkedGrid : public HKTestWorld {
protected:
    // The screen must exist before the pane, which is created as its child, and the node needs its
    // draw view info before Bind writes the code into it.
    void SetUp() override {
        HKTestWorld::SetUp();
        ASSERT_TRUE(screen.Create(nullptr, Rect{0, 0, 300, 200}, WS_POPUP));
        ASSERT_TRUE(pane.Create(&screen, Rect{0, 0, 120, 120}));
        node.SetDrawViewInfo(std::make_unique<CDrawViewInfo>());
        node.DrawViewInfo()->m_strCode = "00005";
        Bind("00005");
    }
    void TearDown() override {
        screen.Destroy();
        HKTestWorld::TearDown();
    }
    // What the screen does on a code change: bind, then the linked items.
    void Bind(const char* code) {
        node.DrawViewInfo()->m_strCode = code;
        pane.SetTreeNode(&node, &screen);
        int count = 0;
        // The caller owns the returned text and gives it back with ConverFree. It is freed right
        // after SetCodeList, so the pane must hold its items as copies.
        char* text = TheHongKongGoods().GetLinkedSecurities(code, &count);
        pane.SetCodeList(text, count);
        ConverFree(text);
        Paint();
    }
    Bitmap Paint() {
        pane.Invalidate(false);
        return RenderClientArea(pane);
    }
    // CellRect counts from the start of the content, so the scroll position is taken off to get a
    // client point. The 3 pixels inward keep the point clear of the cell's edges, where a hit can
    // miss.
    Point CellPoint(int index) const {
        const Rect cell = pane.Layout().CellRect(index);
        return Point{cell.left + 3 - pane.ScrollPosition(), cell.top + 3};
    }
    // Pending events run first, so that posted messages have arrived. Each call returns only what
    // came since the last one; the clear is needed because a moved-from vector has no guaranteed
    // content.
    std::vector<Received> Delivered() {
        ProcessPendingEvents();
        std::vector<Received> out = std::move(screen.received);
        screen.received.clear();
        return out;
    }

    GridScreen screen;
    CSubKelmView7 pane;
    CTree node;
};

}  // namespace

TEST_F(LinkedGrid, TheItemsAreTheLinkedCodesWithTheirKindLetters) {
    EXPECT_EQ(pane.Items(), (std::vector<std::string>{"12345 C", "23456 P", "66666 M"}));
    EXPECT_EQ(pane.Code(), "00005");
    EXPECT_FALSE(pane.Name().empty());
}

TEST_F(LinkedGrid, TheListTextIsReadItemByItemUpToTheCount) {
    struct Case {
        const char* text;
        int count;
        std::vector<std::string> items;
    };
    // The count is an upper limit: text with fewer items simply ends the list, and a count of 0
    // gives no item whatever the text says.
    const Case cases[] = {
        {"12345 C,23456 P,", 2, {"12345 C", "23456 P"}},
        {"12345 C,23456 P", 2, {"12345 C", "23456 P"}},  // the last item without its comma
        {"12345 C,23456 P,", 1, {"12345 C"}},
        {"12345 C,", 3, {"12345 C"}},
        {"", 2, {}},
        {"12345 C,", 0, {}},
    };
    for (const Case& c : cases) {
        pane.SetTreeNode(&node, &screen);
        pane.SetCodeList(c.text, c.count);
        EXPECT_EQ(pane.Items(), c.items) << c.text << " " << c.count;
    }
    pane.SetCodeList(nullptr, 2);
    EXPECT_TRUE(pane.Items().empty());
}

TEST_F(LinkedGrid, AClickSelectsTheItemAndSendsItsCodeToTheOwner) {
    SendPointer(pane, WM_LBUTTONDOWN, CellPoint(1));
    EXPECT_EQ(pane.SelectedIndex(), 1);
    const std::vector<Received> got = Delivered();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].number, WM_KELM_CODE_SELECTED);
    // The item reads "23456 P"; the kind letter is cut off before the code is sent.
    EXPECT_EQ(got[0].code, "23456");
    // At y 10 the point is inside the 16 pixel caption, so nothing is sent and item 1 stays
    // selected.
    SendPointer(pane, WM_LBUTTONDOWN, Point{3, 10});  // the caption
    EXPECT_TRUE(Delivered().empty());
    EXPECT_EQ(pane.SelectedIndex(), 1);
}

TEST_F(LinkedGrid, ADoubleClickChangesTheScreenToAKnownCodeOnly) {
    SendPointer(pane, WM_LBUTTONDBLCLK, CellPoint(0));
    std::vector<Received> got = Delivered();
    // Exactly one message: the double click alone does not also report a selected code.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].number, WM_CHANGE_CODE);
    EXPECT_EQ(got[0].wParam, 0u);
    EXPECT_EQ(got[0].code, "12345");
    pane.SetTreeNode(&node, &screen);
    pane.SetCodeList("54321 C,", 1);
    Paint();
    SendPointer(pane, WM_LBUTTONDBLCLK, CellPoint(0));
    // Other messages may arrive for the unknown code; only the change of code is ruled out.
    for (const Received& r : Delivered()) EXPECT_NE(r.number, WM_CHANGE_CODE) << r.code;
}

TEST_F(LinkedGrid, TheTipNamesTheItemUnderThePointer) {
    SendPointer(pane, WM_MOUSEMOVE, CellPoint(0));
    EXPECT_EQ(pane.Tip().Text(), "12345 C\r\nHSBC CALL");
    EXPECT_TRUE(pane.Tip().IsVisible());
    // The tip is already showing here, so its text must follow the pointer from one item to the
    // next.
    SendPointer(pane, WM_MOUSEMOVE, CellPoint(2));
    EXPECT_EQ(pane.Tip().Text(), "66666 M\r\nHSBC BULL");
    SendPointer(pane, WM_MOUSEMOVE, Point{3, 5});
    EXPECT_FALSE(pane.Tip().IsVisible());
}

TEST_F(LinkedGrid, TheSelectedItemIsHighlightedAndAfterACodeChangeTheFirstAgain) {
    const ColorRef selected = KelmColour(kelm_palette::kCodeSelectedBack);
    const ColorRef back = KelmColour(kelm_palette::kCodeBack);
    // With equal colours the pixel checks below could not tell a selected cell from a plain one.
    ASSERT_NE(selected, back);
    // Uses the cell's content position as a client position, which holds only while the grid is
    // not scrolled.
    const auto cellColour = [&](const Bitmap& image, int index) {
        const Rect cell = pane.Layout().CellRect(index);
        return image.GetPixel(cell.left + 2, cell.top + 1);
    };
    Bitmap image = Paint();
    EXPECT_EQ(cellColour(image, 0), selected);
    EXPECT_EQ(cellColour(image, 1), back);
    SendPointer(pane, WM_LBUTTONDOWN, CellPoint(2));
    image = Paint();
    EXPECT_EQ(cellColour(image, 0), back);
    EXPECT_EQ(cellColour(image, 2), selected);
    // Binding the same code again is enough to move the selection from item 2 back to 0.
    Bind("00005");
    EXPECT_EQ(pane.SelectedIndex(), 0);
    EXPECT_EQ(cellColour(Paint(), 0), selected);
}

TEST_F(LinkedGrid, ABindingToAnUnknownCodeEmptiesTheGrid) {
    Bind("99999");
    EXPECT_TRUE(pane.Items().empty());
    EXPECT_TRUE(pane.Name().empty());
    const Bitmap image = Paint();
    const ColorRef selected = KelmColour(kelm_palette::kCodeSelectedBack);
    // y 20 runs through the first row, just under the caption, where a highlighted first item
    // would show.
    for (int x = 1; x < 40; ++x) ASSERT_NE(image.GetPixel(x, 20), selected) << x;
}

TEST_F(LinkedGrid, ColumnsBeyondTheWidthScrollAndTheClickHitsTheShiftedItem) {
    std::string text;
    for (int i = 0; i < 40; ++i) text += std::to_string(10000 + i) + " C,";
    pane.SetTreeNode(&node, &screen);
    pane.SetCodeList(text.c_str(), 40);
    Paint();
    const KelmGridLayout& layout = pane.Layout();
    ASSERT_GT(layout.rows, 0);
    ASSERT_LT(layout.visibleColumns, layout.columnsNeeded);
    // The layout sets the scroll range in whole columns, even if the client width is not a
    // multiple of the cell width.
    EXPECT_EQ(pane.ScrollSize().width, layout.columnsNeeded * layout.cellWidth);
    pane.SendMessage(WM_HSCROLL, SB_LINERIGHT);
    EXPECT_EQ(pane.ScrollPosition(), layout.cellWidth);
    // The point over the first visible column now hits the second column's item.
    EXPECT_EQ(pane.HitTest(Point{3, 20}), layout.rows);
    pane.SendMessage(WM_HSCROLL, SB_BOTTOM);
    // The furthest position leaves the last column at the right edge: scroll width less client
    // width.
    EXPECT_EQ(pane.ScrollPosition(), pane.ScrollSize().width - pane.ClientRect().Width());
    pane.SendMessage(WM_HSCROLL, SB_PAGERIGHT);
    EXPECT_EQ(pane.ScrollPosition(), pane.ScrollSize().width - pane.ClientRect().Width()) << "clamped at the end";
    pane.SendMessage(WM_HSCROLL, SB_TOP);
    EXPECT_EQ(pane.ScrollPosition(), 0);
    // A step left from 0 must not go negative.
    pane.SendMessage(WM_HSCROLL, SB_LINELEFT);
    EXPECT_EQ(pane.ScrollPosition(), 0);
}

TEST_F(LinkedGrid, TheCaptionStaysOverTheVisiblePartWhileTheColumnsScroll) {
    // The palette of a dark scheme, put back however the test ends.
    struct KeptPalette {
        // The copy is taken when the object is made, so it has to stand before WriteKelmPalette;
        // afterwards it would save the dark palette. The destructor also runs when an ASSERT
        // leaves the test early.
        KelmPaletteTable table = KelmPalette();
        ~KeptPalette() { KelmPalette() = table; }
    } kept;
    WriteKelmPalette(1);
    std::string text;
    for (int i = 0; i < 40; ++i) text += std::to_string(10000 + i) + " P,";
    pane.SetTreeNode(&node, &screen);
    pane.SetCodeList(text.c_str(), 40);
    const Bitmap before = Paint();
    pane.SendMessage(WM_HSCROLL, SB_PAGERIGHT);
    ASSERT_GT(pane.ScrollPosition(), 0);
    const Bitmap after = Paint();
    const int width = pane.ClientRect().Width();
    int captionText = 0;
    for (int y = 0; y < KelmGridLayout::kCaptionHeight; ++y)
        for (int x = 0; x < width; ++x) {
            ASSERT_EQ(after.GetPixel(x, y), before.GetPixel(x, y)) << x << "," << y;
            // Counts the caption's text pixels, so that two captions without text cannot pass as
            // an unmoved one.
            captionText += before.GetPixel(x, y) == KelmColour(kelm_palette::kCodeCaptionText);
        }
    EXPECT_GT(captionText, 0);
    EXPECT_EQ(before.GetPixel(1, 1), KelmColour(kelm_palette::kCodeCaptionBack));
    // Below the caption the columns moved: the first cell no longer shows item 0.
    bool moved = false;
    // Stops at the first pixel that differs; one is enough to show that the cells moved.
    for (int y = KelmGridLayout::kCaptionHeight; y < 40 && !moved; ++y)
        for (int x = 0; x < width && !moved; ++x) moved = after.GetPixel(x, y) != before.GetPixel(x, y);
    EXPECT_TRUE(moved);
}
