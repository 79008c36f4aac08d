// The category tree's state rules: a click on a state icon, how a choice
// spreads to the children and how the parents follow; the box each state shows.
#include <gtest/gtest.h>

#include "StateBoxLook.h"
#include "news/TreNewsType.h"
#include "platform/ui/Application.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

// A big category with two sub-categories and a big category with none.
class TreNewsTypeTest : public ::testing::Test {
protected:
    // googletest builds a fresh fixture for each test, so no states carry over from one to the
    // next. A failed ASSERT here skips the test body, so a body runs only with both windows made.
    // The owner is made without WS_VISIBLE; the tests that use the pointer or read pixels show it
    // first.
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_TRUE(owner.Create(nullptr, Rect{0, 0, 300, 300}, WS_POPUP));
        ASSERT_TRUE(tree.Create(&owner, Rect{0, 0, 300, 300}, WS_CHILD | WS_VISIBLE, 1359));
        big = tree.InsertItem("财经要闻");
        first = tree.InsertItem("市场综述", big);
        second = tree.InsertItem("要闻精选", big);
        lone = tree.InsertItem("期货市场");
        tree.SetStateImage(big, CTreNewsType::kBigCollapsed);
        tree.SetStateImage(first, CTreNewsType::kNotChosen);
        tree.SetStateImage(second, CTreNewsType::kNotChosen);
        tree.SetStateImage(lone, CTreNewsType::kNotChosen);
    }
    void TearDown() override { owner.Destroy(); }

    // Members are destroyed in reverse order, so the tree object goes before the window object it
    // was made in; TearDown has destroyed the owner's window by then.
    Window owner;
    CTreNewsType tree;
    TreeItem big = nullptr, first = nullptr, second = nullptr, lone = nullptr;
};

// The steps share one tree and nothing is reset between them: each starts from the states the step
// before it left. The third, for instance, starts at 4, 5, 5, and its click on the first child
// must give 4, 3, 5. Moving or dropping a step can change what later ones have to expect.
TEST_F(TreNewsTypeTest, ClicksOnStateIconsSpreadDownAndTheParentFollows) {
    tree.Expand(big, true);
    struct Step {
        const char* what;
        int clicked;  // 0 big, 1 first, 2 second
        int big, first, second;
    } steps[] = {
        {"one sub-category chosen, its sibling not: the parent is chosen", 1, 4, 5, 3},
        {"the last one chosen too", 2, 4, 5, 5},
        {"one given up while its sibling stays chosen", 1, 4, 3, 5},
        {"every one given up under an expanded parent", 2, 2, 3, 3},
        {"the big category chosen chooses its sub-categories", 0, 4, 5, 5},
        {"given up while expanded it shows expanded, its children not chosen", 0, 2, 3, 3},
    };
    const TreeItem items[] = {big, first, second};
    for (const Step& step : steps) {
        tree.ClickStateIcon(items[step.clicked]);
        EXPECT_EQ(tree.GetStateImage(big), step.big) << step.what;
        EXPECT_EQ(tree.GetStateImage(first), step.first) << step.what;
        EXPECT_EQ(tree.GetStateImage(second), step.second) << step.what;
    }
}

// The parent is never expanded here. Only the first child is chosen, so the click leaves no child
// chosen and the parent still stays chosen; under an expanded parent the same end drops it to 2,
// as the fourth step above shows.
TEST_F(TreNewsTypeTest, ACollapsedParentKeepsItsStateWhenEveryChildIsGivenUp) {
    tree.SetStateImage(big, CTreNewsType::kBigChosen);
    tree.SetStateImage(first, CTreNewsType::kSubChosen);
    tree.ClickStateIcon(first);
    EXPECT_EQ(tree.GetStateImage(big), CTreNewsType::kBigChosen);
    // A big category without sub-categories switches between chosen and not.
    tree.ClickStateIcon(lone);
    EXPECT_EQ(tree.GetStateImage(lone), CTreNewsType::kBigChosen);
    tree.ClickStateIcon(lone);
    EXPECT_EQ(tree.GetStateImage(lone), CTreNewsType::kNotChosen);
}

}  // namespace

TEST_F(TreNewsTypeTest, APointerClickOnAStateIconChoosesTheCategory) {
    owner.Show(ShowCommand::Show);
    ProcessPendingEvents();
    // The first point along the row of the lone category that lies on its icon.
    const int y = 26;
    // An x of -1 stands for not found: it keeps the loop going and fails the ASSERT_GE below. A
    // hit is moved 2 pixels on, away from the icon's left edge.
    Point icon{-1, y};
    for (int x = 0; x < 100 && icon.x < 0; ++x) {
        bool onIcon = false;
        if (tree.HitTest(Point{x, y}, &onIcon) == lone && onIcon) icon.x = x + 2;
    }
    ASSERT_GE(icon.x, 0) << "the row shows its state icon";
    SendPointer(tree, WM_LBUTTONDOWN, icon);
    SendPointer(tree, WM_LBUTTONUP, icon);
    EXPECT_EQ(tree.GetStateImage(lone), CTreNewsType::kBigChosen) << "a category without sub-categories: 3 to 4";
}

TEST_F(TreNewsTypeTest, EachStateShowsItsBoxEmptyWhileNotChosenAndTickedWhenChosen) {
    owner.Show(ShowCommand::Show);
    tree.Expand(big, true);
    ProcessPendingEvents();
    struct Case {
        const char* what;
        int item;  // 0 big, 1 sub-category, 2 big without sub-categories
        int state;
        const char* look;
    } cases[] = {
        {"a big category not chosen, collapsed", 0, CTreNewsType::kBigCollapsed, "empty"},
        {"a big category not chosen, expanded", 0, CTreNewsType::kBigExpanded, "empty"},
        {"a big category chosen", 0, CTreNewsType::kBigChosen, "ticked"},
        {"a sub-category not chosen", 1, CTreNewsType::kNotChosen, "empty"},
        {"a sub-category chosen", 1, CTreNewsType::kSubChosen, "ticked"},
        {"a lone big category not chosen", 2, CTreNewsType::kNotChosen, "empty"},
        {"a lone big category chosen", 2, CTreNewsType::kBigChosen, "ticked"},
        {"no state image", 2, 0, "none"},
    };
    const TreeItem items[] = {big, first, lone};
    for (const Case& c : cases) {
        const TreeItem item = items[c.item];
        // The box's place is taken while the item surely has a box, so the case with state 0 can
        // be read at the spot where the box was.
        tree.SetStateImage(item, CTreNewsType::kNotChosen);
        ProcessPendingEvents();
        const Rect box = tree.GetStateIconRect(item);
        // StateBoxLook counts the mark from left + 1 up to, but not including, right - 3. A box 4
        // wide leaves no column between them, so no tick could be found; 5 leaves one.
        ASSERT_GT(box.Width(), 4) << c.what;
        tree.SetStateImage(item, c.state);
        ProcessPendingEvents();
        EXPECT_EQ(StateBoxLook(RenderClientArea(tree), tree, item, box), c.look) << c.what;
    }
}
