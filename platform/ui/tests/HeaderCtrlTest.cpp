// The column header: its items and their order, their places, sizing by a
// divider, the click notifications and the layout it takes.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/HeaderCtrl.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

// Sets just the width and text; the item's other fields keep their defaults.
HeaderItem Item(int width, const char* text) {
    HeaderItem item;
    item.width = width;
    item.text = text;
    return item;
}

class Header : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_TRUE(owner.Create(nullptr, Rect::FromSize(0, 0, 300, 100), WS_OVERLAPPEDWINDOW));
        ASSERT_TRUE(header.Create(&owner, Rect::FromSize(0, 0, 300, 24), WS_CHILD | WS_VISIBLE, 9));
        // Inserting at the current count appends. Three items of 50 fill 0 to 150, leaving the
        // other half of the header empty for the hit test past the last item.
        for (const char* text : {"代码", "名称", "最新"}) header.InsertItem(header.GetItemCount(), Item(50, text));
    }
    // Ends the owner's window while the header object still exists.
    void TearDown() override { owner.Destroy(); }
    NotificationRecorder owner;
    HeaderCtrl header;
};

}  // namespace

TEST_F(Header, ItemsSitSideBySideInTheirDisplayOrder) {
    EXPECT_EQ(header.GetItemRect(1), (Rect{50, 0, 100, 24}));
    // The array maps places to item indexes: item 2 is shown first, then 0, then 1. Item 1
    // therefore moves from 50 to 100, though its index stays the same.
    ASSERT_TRUE(header.SetOrderArray({2, 0, 1}));
    EXPECT_EQ(header.OrderToIndex(0), 2);
    EXPECT_EQ(header.GetItemRect(2), (Rect{0, 0, 50, 24}));
    EXPECT_EQ(header.GetItemRect(1), (Rect{100, 0, 150, 24}));
    EXPECT_EQ(header.HitTest(Point{10, 5}), 2);
    EXPECT_EQ(header.HitTest(Point{200, 5}), -1) << "past the last item";
    EXPECT_FALSE(header.SetOrderArray({0, 0, 1})) << "not every item once";
    EXPECT_FALSE(header.SetOrderArray({0, 1}));

    EXPECT_EQ(header.InsertItem(0, Item(30, "涨跌")), 0);
    // Before the insertion the order was still {2, 0, 1}, so the refused arrays changed nothing.
    // Each old index gains one, giving {3, 1, 2}, and the new item 0 is shown last.
    EXPECT_EQ(header.GetOrderArray(), (std::vector<int>{3, 1, 2, 0})) << "the old items' indexes move up";
    EXPECT_TRUE(header.DeleteItem(3));
    // Removing index 3, the highest, takes it out of the order and leaves the other indexes as
    // they were.
    EXPECT_EQ(header.GetOrderArray(), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(header.GetItem(2)->text, "名称");
    EXPECT_FALSE(header.DeleteItem(3));
    EXPECT_FALSE(header.GetItem(-1));
}

TEST_F(Header, ADividerDraggedSizesTheItemLeftOfItNeverBelowZero) {
    // One pixel left of the edge at 100 still grabs the divider, which belongs to item 1 (50 to
    // 100).
    header.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(99, 5));
    header.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(130, 5));
    // The edge goes to the pointer itself: 130 - 50 = 80, not the 81 that the distance moved would
    // give.
    EXPECT_EQ(header.GetItem(1)->width, 80);
    EXPECT_EQ(header.GetItemRect(2).left, 130) << "the next item moves with it";
    header.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(10, 5));
    // Here 10 - 50 would be -40, so the width stops at 0.
    EXPECT_EQ(header.GetItem(1)->width, 0);
    header.SendMessage(WM_LBUTTONUP, 0, MakeLParam(10, 5));
    // The moves are not notified as clicks; the release alone reports the end of sizing, with the
    // item sized.
    EXPECT_EQ(owner.codes, std::vector<uint32_t>{HDN_ENDTRACK});
    EXPECT_EQ(header.NotifiedItem(), 1);
}

TEST_F(Header, AClickAndADoubleClickAreNotifiedWithTheirItem) {
    for (const uint32_t message : {WM_LBUTTONDOWN, WM_LBUTTONUP}) SendPointer(header, message, Point{120, 10});
    EXPECT_EQ(owner.codes, std::vector<uint32_t>{HDN_ITEMCLICK});
    EXPECT_EQ(header.NotifiedItem(), 2);
    owner.codes.clear();
    // The release that follows the double click must not count as a second click, so four messages
    // give two codes.
    for (const uint32_t message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
        SendPointer(header, message, Point{20, 10});
    EXPECT_EQ(owner.codes, (std::vector<uint32_t>{HDN_ITEMCLICK, HDN_ITEMDBLCLICK}));
    EXPECT_EQ(header.NotifiedItem(), 0);
    owner.codes.clear();
    header.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(20, 5));
    // Pressed on item 0 (0 to 50) and released at 70, over item 1. Both points keep well away from
    // a divider, so this is no sizing either.
    header.SendMessage(WM_LBUTTONUP, 0, MakeLParam(70, 5));
    EXPECT_TRUE(owner.codes.empty()) << "released over another item";
}

TEST_F(Header, TheLayoutTakesTheTopOfTheArea) {
    Font font = header.GetFont();
    font.height = -12;
    header.SetFont(font);
    Rect area{0, 10, 200, 300};
    // Layout returns the header's place and also shrinks the area passed in: 20 pixels go to the
    // header, so the area's top moves from 10 to 30 and its bottom stays.
    const Rect place = header.Layout(area);
    EXPECT_EQ(place, (Rect{0, 10, 200, 30}));
    EXPECT_EQ(area, (Rect{0, 30, 200, 300}));
}
