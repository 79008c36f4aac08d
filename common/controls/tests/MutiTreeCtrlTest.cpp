// Check marks that flow down to the descendants and up through the ancestors.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "common/controls/MutiTreeCtrl.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {

// news: { stocks: {a, b}, futures: {c, d} }, every item with an empty check box.
class MutiTreeCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_TRUE(owner.Create(nullptr, Rect::FromSize(0, 0, 300, 300), WS_OVERLAPPEDWINDOW));
        ASSERT_TRUE(tree.Create(&owner, Rect::FromSize(0, 0, 200, 200), WS_CHILD | WS_VISIBLE, 9));
        items["news"] = tree.InsertItem("news");
        items["stocks"] = tree.InsertItem("stocks", items["news"]);
        items["futures"] = tree.InsertItem("futures", items["news"]);
        for (const char* leaf : {"a", "b"}) items[leaf] = tree.InsertItem(leaf, items["stocks"]);
        for (const char* leaf : {"c", "d"}) items[leaf] = tree.InsertItem(leaf, items["futures"]);
        for (auto& [name, item] : items) tree.SetStateImage(item, CMutiTreeCtrl::kEmpty);
    }
    void TearDown() override { owner.Destroy(); }
    // The states in a fixed order: news stocks a b futures c d.
    std::string States() {
        // One digit for each item: 0 no check box, 1 empty, 2 partly checked below, 3 checked. The
        // single character holds only while the states stay below 10.
        std::string states;
        for (const char* name : {"news", "stocks", "a", "b", "futures", "c", "d"})
            states += static_cast<char>('0' + tree.GetStateImage(items[name]));
        return states;
    }

    Window owner;
    CMutiTreeCtrl tree;
    std::map<std::string, TreeItem> items;
};

}  // namespace

TEST_F(MutiTreeCtrlTest, ChangesFlowDownAndUpAsEachStepSays) {
    // The steps build on one another: each starts from the marks the previous one left, so their
    // order matters.
    struct Step {
        const char* item;
        int state;
        bool searchDown;
        const char* after;  // news stocks a b futures c d
    };
    // Emptying "c" in a fully checked tree gives 2333213: "c" is 1, "futures" and "news" fall to 2
    // because "d" is still checked, and the "stocks" branch keeps its 3s. Checking "a" and then
    // "b" takes "stocks" from 2 to 3, while "news" stays at 2 until "futures" is checked too. With
    // `searchDown` false the change still climbs to the ancestors.
    const Step steps[] = {
        {"news", CMutiTreeCtrl::kChecked, true, "3333333"},
        {"c", CMutiTreeCtrl::kEmpty, true, "2333213"},
        {"c", CMutiTreeCtrl::kChecked, true, "3333333"},
        {"news", CMutiTreeCtrl::kEmpty, true, "1111111"},
        {"a", CMutiTreeCtrl::kChecked, false, "2231111"},
        {"b", CMutiTreeCtrl::kChecked, false, "2333111"},
        {"futures", CMutiTreeCtrl::kChecked, true, "3333333"},
    };
    for (const Step& step : steps) {
        tree.SetCheckState(items[step.item], step.state, step.searchDown);
        EXPECT_EQ(States(), step.after) << step.item << " " << step.state;
    }
}

TEST_F(MutiTreeCtrlTest, TheSpaceBarTogglesTheCaretItemAndOnlyOneWithACheckBox) {
    tree.SelectItem(items["stocks"]);
    tree.SendMessage(WM_KEYDOWN, VK_SPACE);
    // The key acts like a full check: "a" and "b" follow "stocks", and "news" becomes partly
    // checked since "futures" is empty.
    EXPECT_EQ(States(), "2333111");
    tree.SendMessage(WM_KEYDOWN, VK_SPACE);
    EXPECT_EQ(States(), "1111111") << "checked becomes empty";
    tree.SetStateImage(items["d"], CMutiTreeCtrl::kNoCheckBox);
    tree.SelectItem(items["d"]);
    tree.SendMessage(WM_KEYDOWN, VK_SPACE);
    // The 0 of "d" is the change made by SetStateImage above; the key itself altered neither "d"
    // nor its ancestors.
    EXPECT_EQ(States(), "1111110");
}

TEST_F(MutiTreeCtrlTest, AClickOnACheckBoxTogglesItOnceAndAClickOnTheTextOnlySelects) {
    // The window is shown and its events are handled before any point of the row is tested or
    // clicked.
    owner.Show(ShowCommand::Show);
    ProcessPendingEvents();
    // The first point along the row of "news" that lies on its check box.
    Point box{-1, 8};
    // Tries x from 0 to 99 at one height and ends at the first hit. The 2 added there moves the
    // click off the box's border; an x still at -1 means no box was found, which the assertion
    // below catches.
    for (int x = 0; x < 100 && box.x < 0; ++x) {
        bool onBox = false;
        if (tree.HitTest(Point{x, box.y}, &onBox) == items["news"] && onBox) box.x = x + 2;
    }
    ASSERT_GE(box.x, 0) << "the row shows a check box";
    SendPointer(tree, WM_LBUTTONDOWN, box);
    SendPointer(tree, WM_LBUTTONUP, box);
    // Toggling on the press and again on the release would bring back 1111111, so this also proves
    // that one click counts once.
    EXPECT_EQ(States(), "3333333") << "the click checked the tree's top and all below it";
    // 40 pixels further right is past the check box and on the item's text.
    SendPointer(tree, WM_LBUTTONDOWN, Point{box.x + 40, box.y});
    SendPointer(tree, WM_LBUTTONUP, Point{box.x + 40, box.y});
    EXPECT_EQ(States(), "3333333") << "a click on the text leaves the marks";
    EXPECT_EQ(tree.GetSelectedItem(), items["news"]);
}
