// The list box's rows: texts, item data and their DeleteItem ends through
// single and whole-list changes, sorted places, and which selection changes
// tell the parent.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QListView>
#include <functional>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/ListBox.h"
#include "platform/ui/Messaging.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

// The id the list is created with; the parent uses it to pick out this list's codes.
constexpr uint32_t kListId = 7;
// A list box's own row height, where none is set.
constexpr int kMeasured = 16;

// Records the rows leaving it, as (index, item data).
class RecordingList : public ListBox {
public:
    using Window::Widget;
    // Replaces the list's own hook, so tests see the order of the calls as well as the data handed
    // over.
    void DeleteItem(int index, uintptr_t itemData) override { deleted.emplace_back(index, itemData); }
    std::vector<std::pair<int, uintptr_t>> deleted;
};

class Parent : public Window {
public:
    // Notes the code and still passes the command on, so default handling is not cut short.
    bool OnCommand(uint32_t id, uint32_t code) override {
        if (id == kListId) codes.push_back(code);
        return Window::OnCommand(id, code);
    }
    std::vector<uint32_t> codes;
};

// A change to a list's rows, and the texts and item data it leaves and the
// rows it deletes, as (index, item data).
struct RowChange {
    const char* name;
    // A plain function pointer: the changes can capture nothing and must work on the list they are
    // given.
    void (*change)(RecordingList&);
    std::vector<std::string> texts;
    std::vector<uintptr_t> data;
    std::vector<std::pair<int, uintptr_t>> deleted;
};

class ListBoxRows : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_TRUE(parent.Create(nullptr, Rect::FromSize(0, 0, 300, 300), WS_OVERLAPPEDWINDOW));
    }
    void TearDown() override { parent.Destroy(); }
    // Adds the case's style to the common ones. ASSERT leaves only this helper when creation
    // fails, not the test that called it.
    void Make(RecordingList& list, uint32_t style) {
        ASSERT_TRUE(list.Create(&parent, Rect::FromSize(0, 0, 200, 200), WS_CHILD | WS_VISIBLE | style, kListId));
    }
    static std::vector<std::string> Texts(const ListBox& list) {
        std::vector<std::string> texts;
        for (int i = 0; i < list.GetCount(); ++i) texts.push_back(list.GetText(i));
        return texts;
    }
    static std::vector<uintptr_t> Data(const ListBox& list) {
        std::vector<uintptr_t> data;
        for (int i = 0; i < list.GetCount(); ++i) data.push_back(list.GetItemData(i));
        return data;
    }
    // Applies the change and compares all three results. It does not clear the record first, so
    // the list must come with no deletions noted.
    static void Check(RecordingList& list, const RowChange& c) {
        c.change(list);
        EXPECT_EQ(Texts(list), c.texts);
        EXPECT_EQ(Data(list), c.data);
        EXPECT_EQ(list.deleted, c.deleted);
    }
    // What a click on a row does: the view's current row moves.
    static void UserPicks(RecordingList& list, int row) {
        auto* view = qobject_cast<QListView*>(list.Widget());
        ASSERT_NE(view, nullptr);
        view->setCurrentIndex(view->model()->index(row, 0));
    }

    Parent parent;
};

}  // namespace

TEST_F(ListBoxRows, EveryRowLeavesThroughDeleteItemWithItsData) {
    // Out-of-range calls return LB_ERR and leave rows and record alone: with three rows, 3 is too
    // far to delete and 4 too far to insert. Whole-list changes hand over the old rows from last
    // to first, so each index is still valid when it is reported. A refill does this for the old
    // rows and not for its new ones.
    const RowChange cases[] = {
        {"one row deleted", [](RecordingList& l) { l.DeleteString(1); }, {"a", "c"}, {10, 30}, {{1, 20}}},
        {"a row out of range", [](RecordingList& l) { EXPECT_EQ(l.DeleteString(3), LB_ERR); }, {"a", "b", "c"},
         {10, 20, 30}, {}},
        {"reset: last to first", [](RecordingList& l) { l.ResetContent(); }, {}, {}, {{2, 30}, {1, 20}, {0, 10}}},
        {"filled at once", [](RecordingList& l) { l.ResetContent({{"x", 7}, {"y", 8}}); }, {"x", "y"}, {7, 8},
         {{2, 30}, {1, 20}, {0, 10}}},
        {"inserted before the first", [](RecordingList& l) { l.SetItemData(l.InsertString(0, "z"), 5); },
         {"z", "a", "b", "c"}, {5, 10, 20, 30}, {}},
        {"inserted past the end", [](RecordingList& l) { EXPECT_EQ(l.InsertString(4, "z"), LB_ERR); },
         {"a", "b", "c"}, {10, 20, 30}, {}},
    };
    for (const RowChange& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingList list;
        Make(list, LBS_OWNERDRAWFIXED | LBS_HASSTRINGS);
        // The data follows from the letter: a gives 10, b 20 and c 30, so a mix-up of rows shows
        // in the numbers.
        for (const char* text : {"a", "b", "c"}) list.SetItemData(list.AddString(text), static_cast<uintptr_t>(text[0] - 'a' + 1) * 10);
        Check(list, c);
        // Drops what the change itself deleted, so the last check counts only the rows that leave
        // with the window.
        list.deleted.clear();
        const size_t left = static_cast<size_t>(list.GetCount());
        list.Destroy();
        // One call is expected for each remaining row, for example four after "z" was inserted and
        // none after a reset.
        EXPECT_EQ(list.deleted.size(), left) << "the window's end takes the rest";
    }
}

TEST_F(ListBoxRows, ASortedListPlacesRowsAlikeOneByOneAndAllAtOnce) {
    struct Case {
        std::vector<std::string> added;
        std::vector<std::string> shown;
    };
    // For b, A, a, B the letters compare equal without case, so A stays before a and b before B in
    // the order given.
    const Case cases[] = {
        {{"c", "a", "b"}, {"a", "b", "c"}},
        {{"b", "A", "a", "B"}, {"A", "a", "b", "B"}},  // case ignored; equal ones in their order
        {{"", "x", ""}, {"", "", "x"}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        RecordingList oneByOne;
        RecordingList atOnce;
        Make(oneByOne, LBS_SORT | LBS_HASSTRINGS);
        Make(atOnce, LBS_SORT | LBS_HASSTRINGS);
        std::vector<ListBoxRow> rows;
        for (size_t i = 0; i < c.added.size(); ++i) {
            // The data is the row's place in the given order, counted from 1. It identifies a row
            // even when two texts are alike.
            oneByOne.SetItemData(oneByOne.AddString(c.added[i]), i + 1);
            rows.push_back({c.added[i], i + 1});
        }
        atOnce.ResetContent(rows);
        EXPECT_EQ(Texts(oneByOne), c.shown);
        EXPECT_EQ(Texts(atOnce), c.shown);
        // Equal data shows that both ways put equal texts in the same order, which comparing the
        // texts alone cannot tell for the two empty strings.
        EXPECT_EQ(Data(atOnce), Data(oneByOne)) << "each row's data goes with its text";
        // Looks each row's text up again by its data: data 3 must stand beside the third text
        // given.
        for (int i = 0; i < atOnce.GetCount(); ++i)
            EXPECT_EQ(atOnce.GetText(i), c.added[atOnce.GetItemData(i) - 1]);
        oneByOne.Destroy();
        atOnce.Destroy();
    }
}

// A set height is its row's: it moves with the row as rows come and go
// before it, and a refill's rows have none.
TEST_F(ListBoxRows, ASetHeightStaysWithItsRowUntilARefill) {
    struct Case {
        const char* name;
        void (*change)(RecordingList&);
        std::vector<int> heights;
    };
    // Each case starts with row 1 set to 40. Inserting a row at 0 moves the 40 to row 2, deleting
    // row 0 moves it to row 0, and deleting row 1 takes it away without passing it to the row that
    // follows.
    const Case cases[] = {
        {"set only", [](RecordingList&) {}, {kMeasured, 40, kMeasured}},
        {"a row inserted before it", [](RecordingList& l) { l.InsertString(0, "z"); },
         {kMeasured, kMeasured, 40, kMeasured}},
        {"a row added after it", [](RecordingList& l) { l.AddString("d"); }, {kMeasured, 40, kMeasured, kMeasured}},
        {"the row before it deleted", [](RecordingList& l) { l.DeleteString(0); }, {40, kMeasured}},
        {"the row itself deleted", [](RecordingList& l) { l.DeleteString(1); }, {kMeasured, kMeasured}},
        {"refilled", [](RecordingList& l) { l.ResetContent({{"x", 1}, {"y", 2}, {"z", 3}}); },
         {kMeasured, kMeasured, kMeasured}},
        {"a second set", [](RecordingList& l) { l.SetItemHeight(2, 25); }, {kMeasured, 40, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingList list;
        // The style for rows of differing heights, so that each row can be given its own.
        Make(list, LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS);
        for (const char* text : {"a", "b", "c"}) list.AddString(text);
        // Success is 0 here, and a row that does not exist gives LB_ERR without touching the
        // others.
        ASSERT_EQ(list.SetItemHeight(1, 40), 0);
        EXPECT_EQ(list.SetItemHeight(3, 40), LB_ERR);
        c.change(list);
        std::vector<int> heights;
        for (int i = 0; i < list.GetCount(); ++i) heights.push_back(list.GetItemHeight(i));
        EXPECT_EQ(heights, c.heights);
        list.Destroy();
    }
}

TEST_F(ListBoxRows, OnlyTheUsersSelectionTellsTheParent) {
    RecordingList list;
    Make(list, LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS);
    struct Step {
        const char* name;
        void (*act)(RecordingList&);
        int selected;
        bool notifies;
    };
    // The steps share one list, and each builds on the rows and selection left by the one before,
    // so their order cannot be changed freely. After "a" is deleted the rows are b, c, d and b is
    // selected at 0. An index out of range clears the selection, as does a refill, and neither is
    // told to the parent.
    const Step steps[] = {
        {"filled", [](RecordingList& l) { l.ResetContent({{"a", 1}, {"b", 2}, {"c", 3}}); }, LB_ERR, false},
        {"the program selects", [](RecordingList& l) { l.SetCurSel(2); }, 2, false},
        {"the user picks", [](RecordingList& l) { UserPicks(l, 0); }, 0, true},
        {"a row added", [](RecordingList& l) { l.AddString("d"); }, 0, false},
        // The row after it takes the selection, untold.
        {"the selected row deleted", [](RecordingList& l) { l.DeleteString(0); }, 0, false},
        {"the user picks again", [](RecordingList& l) { UserPicks(l, 1); }, 1, true},
        {"out of range clears", [](RecordingList& l) { EXPECT_EQ(l.SetCurSel(9), LB_ERR); }, LB_ERR, false},
        {"the user picks once more", [](RecordingList& l) { UserPicks(l, 2); }, 2, true},
        {"refilled", [](RecordingList& l) { l.ResetContent({{"e", 5}}); }, LB_ERR, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Cleared before each step, so only that step's notifications are compared.
        parent.codes.clear();
        step.act(list);
        EXPECT_EQ(list.GetCurSel(), step.selected);
        // Exactly one code is expected for a user's pick; a second one for the same change would
        // fail.
        EXPECT_EQ(parent.codes, step.notifies ? std::vector<uint32_t>{LBN_SELCHANGE} : std::vector<uint32_t>{});
    }
    list.Destroy();
}

namespace {

// Notes the presses and moves its own handlers see, and lets some through.
class PointedList : public ListBox {
public:
    // Not passed on, so a move has no further effect on the list.
    void OnMouseMove(uint32_t, Point point) override { seen.push_back({"move", point}); }
    // Noted first and then passed on, because the default handler is what selects the row.
    void OnLButtonDown(uint32_t flags, Point point) override {
        seen.push_back({"down", point});
        ListBox::OnLButtonDown(flags, point);
    }
    // Gives rows in the variable style a known height, which the test uses to find them.
    int MeasureItem(int) override { return 30; }
    struct Seen {
        std::string what;
        Point at;
        // Lets whole vectors of entries be compared, text and point together.
        friend bool operator==(const Seen&, const Seen&) = default;
    };
    std::vector<Seen> seen;
};

}  // namespace

TEST_F(ListBoxRows, AMultiColumnListRunsItsRowsDownAColumnThenIntoTheNextOfTheSetWidth) {
    RecordingList list;
    ASSERT_TRUE(list.Create(&parent, Rect::FromSize(0, 0, 200, 100),
                            WS_CHILD | WS_VISIBLE | LBS_MULTICOLUMN | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, kListId));
    // Twelve rows are more than a column of this 100-pixel-high list holds, so they must run on
    // into a second one.
    for (int i = 0; i < 12; ++i) list.AddString(std::to_string(i));
    list.SetColumnWidth(35);
    ProcessPendingEvents();
    const Rect first = list.GetItemRect(0);
    EXPECT_EQ(first.Width(), 35);
    EXPECT_EQ(list.GetItemRect(1).left, first.left) << "the second row under the first";
    // Finds the first row that no longer shares row 0's left edge. How many rows fit a column is
    // left open, as it depends on the row height.
    int second = -1;
    for (int i = 1; i < list.GetCount() && second < 0; ++i)
        if (list.GetItemRect(i).left != first.left) second = i;
    // Also fails at -1, where no second column was found.
    ASSERT_GT(second, 1) << "a full column goes on in the next";
    // The new column begins one set width to the right and back at the top of the first.
    EXPECT_EQ(list.GetItemRect(second).left, first.left + 35);
    EXPECT_EQ(list.GetItemRect(second).top, first.top);
    list.Destroy();
}

TEST_F(ListBoxRows, ARowsPlaceAndThePointerOverTheRowsReachTheListOnlyOnceItAsks) {
    PointedList list;
    ASSERT_TRUE(list.Create(&parent, Rect::FromSize(10, 20, 200, 200),
                            WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS, kListId));
    for (const char* text : {"a", "b", "c"}) list.AddString(text);
    // Row rectangles are in the list's own coordinates, measured from its top left corner.
    const Rect second = list.GetItemRect(1);
    EXPECT_EQ(second.Height(), 30);
    EXPECT_EQ(second.top, list.GetItemRect(0).bottom);
    // Three rows end at index 2, so row 3 has an empty rectangle.
    EXPECT_TRUE(list.GetItemRect(3).IsEmpty()) << "no such row";
    EXPECT_EQ(list.ItemFromPoint(Point{second.left + 5, second.top + 1}), 1);

    // The same spot in two systems. The list lies at 10, 20 in the parent, and that offset is
    // added for the parent's point and left out of the list's.
    const Point onParent{10 + second.left + 5, 20 + second.top + 10};
    const Point onList{second.left + 5, second.top + 10};
    // Sent through the parent so that the pointer lands on whatever widget covers that spot, here
    // the rows inside the list.
    SendPointer(parent, WM_MOUSEMOVE, onParent);
    EXPECT_TRUE(list.seen.empty()) << "the rows keep the pointer to themselves";

    // From here on, pointer events over the rows go to the list's own handlers, in the list's
    // coordinates.
    list.HandleRowMouse();
    SendPointer(parent, WM_MOUSEMOVE, onParent);
    SendPointer(parent, WM_LBUTTONDOWN, onParent);
    SendPointer(parent, WM_LBUTTONUP, onParent);
    // The release is missing because this class has no handler that notes it.
    EXPECT_EQ(list.seen, (std::vector<PointedList::Seen>{{"move", onList}, {"down", onList}}));
    EXPECT_EQ(list.GetCurSel(), 1) << "the press left to the default selects the row";
    EXPECT_EQ(parent.codes, std::vector<uint32_t>{LBN_SELCHANGE});
    list.Destroy();
}

TEST_F(ListBoxRows, AMultipleSelectionListTurnsClickedRowsOverAndKeepsItsCaretApart) {
    RecordingList list;
    Make(list, LBS_NOTIFY | LBS_MULTIPLESEL | LBS_HASSTRINGS);
    list.ResetContent({{"a", 1}, {"b", 2}, {"c", 3}});
    // Reads the selected rows in index order, whatever order they were clicked in.
    const auto selected = [&list] {
        std::vector<int> rows;
        for (int i = 0; i < list.GetCount(); ++i)
            if (list.GetSel(i)) rows.push_back(i);
        return rows;
    };
    // Presses and releases in the middle of the row, well away from its neighbours.
    const auto click = [&list](int row) {
        const Rect place = list.GetItemRect(row);
        const Point at{place.left + place.Width() / 2, place.top + place.Height() / 2};
        SendPointer(list, WM_LBUTTONDOWN, at);
        SendPointer(list, WM_LBUTTONUP, at);
    };
    struct Step {
        const char* name;
        std::function<void()> act;
        std::vector<int> selected;
        int caret;
        bool notifies;
    };
    // The steps run in order on one list. Clicking 0, 2 and 0 again leaves just row 2 selected,
    // yet the caret is at 0, where the last click was. SetSel with -1 means all rows and leaves
    // the caret alone, SetCaretIndex leaves the selection alone, and SetCurSel replaces the
    // selection and moves the caret.
    const Step steps[] = {
        {"a click", [&] { click(0); }, {0}, 0, true},
        {"a second click elsewhere", [&] { click(2); }, {0, 2}, 2, true},
        {"a click on a selected row", [&] { click(0); }, {2}, 0, true},
        {"the program selects every row", [&] { list.SetSel(-1, true); }, {0, 1, 2}, 0, false},
        {"the program clears one", [&] { list.SetSel(1, false); }, {0, 2}, 0, false},
        {"the caret moved alone", [&] { list.SetCaretIndex(1); }, {0, 2}, 1, false},
        {"the current selection set", [&] { list.SetCurSel(2); }, {2}, 2, false},
        {"every row cleared", [&] { list.SetSel(-1, false); }, {}, 2, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        parent.codes.clear();
        step.act();
        EXPECT_EQ(selected(), step.selected);
        EXPECT_EQ(list.GetSelCount(), static_cast<int>(step.selected.size()));
        EXPECT_EQ(list.GetCaretIndex(), step.caret);
        // In this style the current selection is the caret's row, even when that row is not
        // selected.
        EXPECT_EQ(list.GetCurSel(), step.caret);
        // Asks whether the parent was told at all, not how often.
        EXPECT_EQ(!parent.codes.empty(), step.notifies);
    }
    list.Destroy();
}

namespace {

// A source of `count` rows "r0", "r1", ... that counts the texts it makes.
ListBoxRowSource CountingSource(int count, int& made) {
    // The returned function refers to the caller's counter, so the counter has to live as long as
    // the list may still read rows.
    return ListBoxRowSource{count, [&made](int index) {
                                ++made;
                                return "r" + std::to_string(index);
                            }};
}

}  // namespace

TEST_F(ListBoxRows, ASourcesRowsAreMadeAsTheyAreReadAndOnlyThoseWithDataLeaveThroughDeleteItem) {
    RecordingList list;
    Make(list, LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS);
    // Starts with rows the list holds itself, to show that changing over to a source hands these
    // over like any refill.
    list.ResetContent({{"a", 10}, {"b", 20}});
    int made = 0;
    list.ResetContent(CountingSource(1000, made));
    EXPECT_EQ(list.deleted, (std::vector<std::pair<int, uintptr_t>>{{1, 20}, {0, 10}})) << "the old rows leave";
    EXPECT_EQ(made, 0) << "a refill makes no row";
    ASSERT_EQ(list.GetCount(), 1000);
    EXPECT_TRUE(list.RowsFromSource());
    EXPECT_EQ(list.GetText(999), "r999");
    // Reading one text makes that row alone, and the 999 before it stay unmade.
    EXPECT_EQ(made, 1);
    auto* view = qobject_cast<QListView*>(list.Widget());
    ASSERT_NE(view, nullptr);
    // Reads the text through the view's model, the path that painting takes, and not through the
    // list's own methods.
    EXPECT_EQ(view->model()->data(view->model()->index(7, 0)).toString().toStdString(), "r7") << "what the view shows";
    // The whole text is compared but case is ignored, so "R12" finds "r12".
    EXPECT_EQ(list.FindStringExact("R12"), 12);
    // Past the last row an empty text is returned, and the source is not relied on for an index it
    // does not have.
    EXPECT_EQ(list.GetText(1000), "");

    EXPECT_EQ(list.GetItemData(5), 0u) << "no data until set";
    // Data can be set on single rows without making the others. These two are the only ones of the
    // thousand that a refill will report.
    list.SetItemData(5, 55);
    list.SetItemData(700, 77);
    EXPECT_EQ(list.GetItemData(5), 55u);
    EXPECT_EQ(list.SetCurSel(700), 700);
    EXPECT_EQ(list.GetCurSel(), 700);
    list.deleted.clear();
    list.ResetContent(CountingSource(2, made));
    // Last to first again, but only through the rows with data: 700, then 5. Calling DeleteItem
    // for all 1000 would defeat rows that are made on demand.
    EXPECT_EQ(list.deleted, (std::vector<std::pair<int, uintptr_t>>{{700, 77}, {5, 55}}));
    EXPECT_EQ(list.GetItemData(0), 0u) << "a refill's rows have none";
    list.deleted.clear();
    list.Destroy();
    EXPECT_TRUE(list.deleted.empty()) << "no row has data";
}

// A row inserted among a source's rows or deleted from them: the rows become
// the list's own, as they were shown, with the data set on them.
TEST_F(ListBoxRows, ARowInsertedOrDeletedAmongASourcesRowsKeepsTheOthersTextsAndData) {
    // Row 1 of r0, r1, r2 carries 11, and the number moves with its text: inserting at 0 puts it
    // at row 2. Deleting one row by hand reports it even with no data, as (0, 0), unlike a refill
    // of a source's rows.
    const RowChange cases[] = {
        {"inserted first", [](RecordingList& l) { l.InsertString(0, "x"); }, {"x", "r0", "r1", "r2"}, {0, 0, 11, 0}, {}},
        {"added", [](RecordingList& l) { l.AddString("x"); }, {"r0", "r1", "r2", "x"}, {0, 11, 0, 0}, {}},
        {"the row with data deleted", [](RecordingList& l) { l.DeleteString(1); }, {"r0", "r2"}, {0, 0}, {{1, 11}}},
        {"a row without deleted", [](RecordingList& l) { l.DeleteString(0); }, {"r1", "r2"}, {11, 0}, {{0, 0}}},
    };
    for (const RowChange& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingList list;
        Make(list, LBS_OWNERDRAWFIXED | LBS_HASSTRINGS);
        int made = 0;
        list.ResetContent(CountingSource(3, made));
        list.SetItemData(1, 11);
        Check(list, c);
        // After either kind of change the source is no longer asked, so later reads use the texts
        // the list has stored.
        EXPECT_FALSE(list.RowsFromSource());
        list.Destroy();
    }
}

TEST_F(ListBoxRows, ASortedListMakesASourcesRowsAtOnceInTheirSortedPlaces) {
    RecordingList list;
    Make(list, LBS_SORT | LBS_HASSTRINGS);
    const std::vector<std::string> given = {"c", "A", "b", "a"};
    // The function refers to the vector above, which stays alive until the list is done.
    list.ResetContent(ListBoxRowSource{4, [&given](int index) { return given[static_cast<size_t>(index)]; }});
    // Sorting needs all the texts at once, so nothing is left to be made on demand.
    EXPECT_FALSE(list.RowsFromSource());
    // A and a count as equal and keep their given order, A at index 1 before a at index 3.
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"A", "a", "b", "c"}));
    list.Destroy();
}

namespace {

// Rows of variable heights that all measure 30 where none is set.
class AlikeList : public RecordingList {
public:
    // Differs from the height a list box gives its rows by itself, so the 30s below can only come
    // from here.
    int MeasureItem(int) override { return 30; }

protected:
    // Tells the list that one measurement holds for all rows without a height of their own.
    bool MeasuresRowsAlike() const override { return true; }
};

}  // namespace

// A list whose rows measure alike is laid out as one of variable heights:
// a row given its own height takes it until the next refill.
TEST_F(ListBoxRows, RowsMeasuredAlikeTakeTheirOwnHeightOnlyOnceOneIsSet) {
    AlikeList list;
    Make(list, LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS);
    int made = 0;
    // Takes the heights from the laid-out rectangles and not from GetItemHeight, so the layout
    // itself is checked.
    const auto heights = [&list] {
        std::vector<int> tops;
        for (int i = 0; i < list.GetCount(); ++i) tops.push_back(list.GetItemRect(i).Height());
        return tops;
    };
    struct Step {
        const char* name;
        std::function<void()> act;
        std::vector<int> heights;
    };
    // Each step goes on from the last. Setting row 1 to 45 leaves its neighbours at 30, and the
    // refill that follows forgets the 45, so the next set height stands alone on row 2.
    const Step steps[] = {
        {"a source's rows", [&] { list.ResetContent(CountingSource(4, made)); }, {30, 30, 30, 30}},
        {"one row set", [&] { list.SetItemHeight(1, 45); }, {30, 45, 30, 30}},
        {"refilled", [&] { list.ResetContent({{"a", 1}, {"b", 2}, {"c", 3}}); }, {30, 30, 30}},
        {"set again", [&] { list.SetItemHeight(2, 12); }, {30, 30, 12}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(heights(), step.heights);
        // From the first row's top to the last row's bottom must equal the sum of the heights, for
        // example 30 + 45 + 30 + 30 = 135. A gap or overlap between rows would change it even with
        // each single height right.
        EXPECT_EQ(list.GetItemRect(list.GetCount() - 1).bottom - list.GetItemRect(0).top,
                  std::accumulate(step.heights.begin(), step.heights.end(), 0))
            << "each row under the one before";
    }
    list.Destroy();
}
