// The owner-drawn list boxes, each row drawn into an image and read back by
// pixels; the rows' records and their lifetime.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/controls/FreeList1.h"
#include "common/controls/IconListBox.h"
#include "common/controls/ListBoxST.h"
#include "common/controls/MyListBox.h"
#include "platform/Files.h"
#include "platform/TestSupport.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

// A window for the lists, in an install folder of the test's own.
class OwnerDrawnLists : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_TRUE(owner.Create(nullptr, Rect::FromSize(0, 0, 300, 300), WS_OVERLAPPEDWINDOW));
    }
    void TearDown() override { owner.Destroy(); }
    // The style is left to the caller, since the lists differ in fixed or variable row height and
    // in whether they hold strings.
    template <typename List>
    void Make(List& list, uint32_t style) {
        ASSERT_TRUE(list.Create(&owner, Rect::FromSize(0, 0, 200, 200), WS_CHILD | WS_VISIBLE | style, 5));
    }
    // The row drawn alone, on grey.
    template <typename List>
    static Bitmap Row(List& list, int index, uint32_t action, uint32_t state, int width, int height) {
        // The tests read this grey as "not painted": a pixel that still has it was left alone by
        // DrawItem.
        Bitmap row(width, height, Rgb(128, 128, 128));
        DeviceContext dc(row);
        DrawItemInfo item;
        item.itemID = index;
        item.itemAction = action;
        item.itemState = state;
        item.rcItem = Rect{0, 0, width, height};
        // Index -1 stands for the focus of an empty list; there is no row to ask for data, so 0 is
        // given.
        item.itemData = index >= 0 ? list.GetItemData(index) : 0;
        list.DrawItem(dc, item);
        return row;
    }
    // Looks for at least one pixel of exactly this colour; blended pixels at the edge of a letter
    // do not count. The area's right and bottom are exclusive.
    static bool Holds(const Bitmap& image, ColorRef color, const Rect& area) {
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (image.GetPixel(x, y) == color) return true;
        return false;
    }

    // Declared before the window, so the folder outlives it.
    platform::ScopedInstallFolder install;
    Window owner;
};

}  // namespace

TEST_F(OwnerDrawnLists, TheMatchListWrapsLongTextInItsDarkRowAndTurnsTheSelectedTextRed) {
    CListBoxST list;
    Make(list, LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS);
    EXPECT_EQ(list.InsertString(-1, "短"), 0);
    EXPECT_EQ(list.InsertString(-1, "一个很长很长很长很长很长很长很长的名字"), 1);
    EXPECT_EQ(list.GetItemHeight(0), CListBoxST::kItemHeight);
    const Bitmap plain = Row(list, 0, ODA_DRAWENTIRE, 0, 120, 33);
    // Near the top right corner, away from the short text, so this can be nothing but the row's
    // fill.
    EXPECT_EQ(plain.GetPixel(118, 1), CListBoxST::kRowColor) << "the whole row is filled";
    EXPECT_TRUE(Holds(plain, CListBoxST::kTextColor, Rect{0, 0, 60, 33}));
    const Bitmap selected = Row(list, 0, ODA_DRAWENTIRE, ODS_SELECTED, 120, 33);
    EXPECT_TRUE(Holds(selected, CListBoxST::kSelectedTextColor, Rect{0, 0, 60, 33}));
    // A selected row must hold no pixel in the normal text colour, so the red replaces it and is
    // not drawn over it.
    EXPECT_FALSE(Holds(selected, CListBoxST::kTextColor, Rect{0, 0, 60, 33}));
    // The long name takes two lines, so its text reaches nearer the row's top than the short one's.
    const auto firstTextRow = [](const Bitmap& image) {
        // Gives the image's height when no text is found, which is larger than any row, so a
        // wrapped name that was not drawn fails the comparison.
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x)
                if (image.GetPixel(x, y) == CListBoxST::kTextColor) return y;
        return image.Height();
    };
    // Both rows are drawn at the same size, so a difference in where the text begins comes from
    // the text alone.
    const Bitmap wrapped = Row(list, 1, ODA_DRAWENTIRE, 0, 120, 60);
    const Bitmap single = Row(list, 0, ODA_DRAWENTIRE, 0, 120, 60);
    EXPECT_LT(firstTextRow(wrapped), firstTextRow(single));
    EXPECT_TRUE(Holds(wrapped, CListBoxST::kTextColor, Rect{0, 32, 120, 60})) << "the second line";
}

TEST_F(OwnerDrawnLists, TheMatchListKeepsARecordPerRowAndFreesThemAll) {
    CListBoxST list;
    Make(list, LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS);
    int payload = 0;
    list.AddString("a");
    list.AddString("b", 3);
    EXPECT_EQ(list.SetItemDataPtr(1, &payload), 0);
    EXPECT_EQ(list.GetItemDataPtr(1), &payload);
    EXPECT_EQ(list.GetItemDataPtr(0), nullptr);
    // A row that does not exist gives LB_ERR as a pointer, not null, because null is what an
    // existing row without a pointer gives. A caller that tests for null alone would take -1 for
    // an address.
    EXPECT_EQ(list.GetItemDataPtr(7), reinterpret_cast<void*>(static_cast<intptr_t>(LB_ERR)));
    EXPECT_EQ(list.SetItemDataPtr(7, &payload), -1);
    EXPECT_EQ(list.Record(1)->nImage, 3);
    EXPECT_EQ(list.Record(0)->nImage, -1) << "inserted without image";
    EXPECT_FALSE(list.SetRowSelect(3));
    // Neither of the failed calls, for rows 7 and 3, has added a record.
    EXPECT_EQ(list.RecordCount(), 2u);
    list.DeleteString(0);
    EXPECT_EQ(list.RecordCount(), 1u);
    list.ResetContent();
    EXPECT_EQ(list.RecordCount(), 0u);
    list.AddString("c");
    // Destroys the window but not the list object, which is why its record count can still be
    // asked.
    list.Destroy();
    EXPECT_EQ(list.RecordCount(), 0u) << "the window's end frees the rest";
}

// A refill's rows take the old rows' records: each new row has a record of
// its own with its pointer and nothing of the old row's fields.
TEST_F(OwnerDrawnLists, ARefillGivesEveryRowAFreshRecordOfItsOwn) {
    struct Case {
        const char* name;
        int before;
        int after;
    };
    // The counts cover each way a refill can go: from 5 to 2 rows three records are left over and
    // must go, from 2 to 6 four are missing and must be made.
    for (const Case& c : {Case{"fewer rows", 5, 2}, Case{"as many rows", 3, 3}, Case{"more rows", 2, 6},
                          Case{"from none", 0, 3}, Case{"to none", 3, 0}}) {
        CListBoxST list;
        Make(list, LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS);
        std::vector<int> payloads(8);
        // Old rows all point to payload 0 and new row i to payload i + 1, so a pointer left from
        // before cannot pass for a new one. The highest index used is 6, within the 8 payloads.
        const auto pointer = [&](int i) { return reinterpret_cast<uintptr_t>(&payloads[static_cast<size_t>(i)]); };
        std::vector<ListBoxRow> rows;
        for (int i = 0; i < c.before; ++i) rows.push_back({"old", pointer(0)});
        list.ResetContent(rows);
        // Marks the old records, so that one taken over without being cleared shows up as a flag
        // in a new row.
        for (int i = 0; i < c.before; ++i) list.SetItemFlags(i, CListBoxST::kFlagDisabled);
        rows.clear();
        for (int i = 0; i < c.after; ++i) rows.push_back({"new" + std::to_string(i), pointer(i + 1)});
        list.ResetContent(rows);
        ASSERT_EQ(list.GetCount(), c.after) << c.name;
        EXPECT_EQ(list.RecordCount(), static_cast<size_t>(c.after)) << c.name;
        std::vector<const CListBoxST::STRUCT_LBDATA*> seen;
        for (int i = 0; i < c.after; ++i) {
            const CListBoxST::STRUCT_LBDATA* record = list.Record(i);
            ASSERT_NE(record, nullptr) << c.name << ", row " << i;
            EXPECT_EQ(record->pData, &payloads[i + 1]) << c.name << ", row " << i;
            EXPECT_EQ(record->dwFlags, 0u) << c.name << ", row " << i;
            EXPECT_EQ(record->nImage, -1) << c.name << ", row " << i;
            EXPECT_EQ(list.GetText(i), "new" + std::to_string(i)) << c.name;
            // Looks for the record among those of the earlier rows: two rows must not share one.
            EXPECT_EQ(std::count(seen.begin(), seen.end(), record), 0) << c.name << ", row " << i;
            seen.push_back(record);
        }
        list.Destroy();
        EXPECT_EQ(list.RecordCount(), 0u) << c.name;
    }
}

// A source's rows show its texts and give its pointers; a row gets a record
// only when one of its fields is set, and keeps its pointer in it.
TEST_F(OwnerDrawnLists, TheMatchListsSourceRowsGiveTheSourcesPointersUntilARecordIsSet) {
    CListBoxST list;
    Make(list, LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS);
    // Gives the list two rows with records, so the count of 0 below proves they were freed.
    list.ResetContent({{"old", 0}, {"old", 0}});
    std::vector<int> payloads(4);
    int asked = 0;
    // A source is a row count, a function for the texts and one for the pointers; `asked` counts
    // the calls of the last.
    list.ResetContent(CListBoxST::RowSource{
        3, [](int index) { return "s" + std::to_string(index); },
        [&](int index) -> void* {
            ++asked;
            return &payloads[static_cast<size_t>(index)];
        }});
    EXPECT_EQ(list.RecordCount(), 0u) << "the old rows' records are freed and the new rows make none";
    // Setting the source asks for no pointer; that waits until a row's pointer is wanted.
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(list.GetItemDataPtr(1), &payloads[1]);
    // Reading a pointer goes to the source and leaves no record behind.
    EXPECT_EQ(list.Record(1), nullptr);
    EXPECT_EQ(list.GetItemDataPtr(3), reinterpret_cast<void*>(static_cast<intptr_t>(LB_ERR)));

    const Bitmap row = Row(list, 2, ODA_DRAWENTIRE, ODS_SELECTED, 120, 33);
    EXPECT_EQ(row.GetPixel(118, 1), CListBoxST::kRowColor) << "a source's row is drawn";
    EXPECT_TRUE(Holds(row, CListBoxST::kSelectedTextColor, Rect{0, 0, 60, 33}));

    // Setting a field creates the row's record. It has to take over the source's pointer at that
    // moment, because from then on the record is what answers for the row.
    EXPECT_EQ(list.SetItemFlags(2, CListBoxST::kFlagDisabled), 0);
    ASSERT_NE(list.Record(2), nullptr);
    EXPECT_EQ(list.Record(2)->pData, &payloads[2]) << "the record starts from the source's pointer";
    EXPECT_EQ(list.Record(2)->nImage, -1);
    EXPECT_EQ(list.Record(2)->dwFlags, CListBoxST::kFlagDisabled);
    // A null that was set counts as a value: row 0 now has a record, and its null hides the
    // source's pointer.
    EXPECT_EQ(list.SetItemDataPtr(0, nullptr), 0);
    EXPECT_EQ(list.GetItemDataPtr(0), nullptr);
    EXPECT_EQ(list.RecordCount(), 2u);

    // A row inserted: every row keeps its pointer in a record of its own.
    EXPECT_EQ(list.InsertString(0, "new"), 0);
    // An insertion shifts the rows, so an index no longer matches the source's. All four rows
    // therefore get records: the new one with null, old row 0 with the null set above, and old
    // rows 1 and 2 with payloads 1 and 2.
    EXPECT_EQ(list.RecordCount(), 4u);
    const std::vector<void*> pointers = {list.GetItemDataPtr(0), list.GetItemDataPtr(1), list.GetItemDataPtr(2),
                                         list.GetItemDataPtr(3)};
    EXPECT_EQ(pointers, (std::vector<void*>{nullptr, nullptr, &payloads[1], &payloads[2]}));
    EXPECT_EQ(list.GetText(2), "s1");
    // The flag was set on row 2 and has moved with its row to index 3.
    EXPECT_EQ(list.Record(3)->dwFlags, CListBoxST::kFlagDisabled);

    list.ResetContent(CListBoxST::RowSource{2, [](int) { return std::string("t"); }, nullptr});
    EXPECT_EQ(list.RecordCount(), 0u);
    EXPECT_EQ(list.GetItemDataPtr(1), nullptr) << "a source without pointers";
    list.Destroy();
    EXPECT_EQ(list.RecordCount(), 0u);
}

TEST_F(OwnerDrawnLists, TheCheckListShowsEachRecordsPictureAndFramesTheFocusedRowInRed) {
    platform::CreateFolders("IMAGE");
    ASSERT_TRUE(Bitmap(14, 14, Rgb(0, 200, 0)).SaveFile("IMAGE\\Sel_14x14.bmp"));
    ASSERT_TRUE(Bitmap(14, 14, Rgb(200, 0, 0)).SaveFile("IMAGE\\Nosel_14x14.bmp"));
    CFreeList1 list;
    Make(list, LBS_OWNERDRAWVARIABLE | LBS_MULTIPLESEL);
    FREE_LIST_ITEM checked{"黄金", 1};
    FREE_LIST_ITEM unchecked{"白银", 0};
    list.AddItem(&checked);
    list.AddItem(&unchecked);
    struct Case {
        int row;
        uint32_t state;
        ColorRef square;
        ColorRef frame;
    };
    // Row 0 is checked and has no focus, so it shows the green picture and a white frame; row 1 is
    // the reverse in both.
    const Case cases[] = {
        {0, 0, Rgb(0, 200, 0), Rgb(255, 255, 255)},
        {1, ODS_FOCUS, Rgb(200, 0, 0), CFreeList1::kFocusFrame},
    };
    for (const Case& c : cases) {
        const Bitmap row = Row(list, c.row, ODA_DRAWENTIRE, c.state, 120, 20);
        // The square: 2 pixels into the 1-pixel-shrunk row, centred in its 18 pixels.
        EXPECT_EQ(row.GetPixel(3 + 7, 1 + 2 + 7), c.square) << c.row;
        EXPECT_EQ(row.GetPixel(0, 10), c.frame) << c.row;
        EXPECT_EQ(row.GetPixel(119, 0), c.frame) << c.row;
    }
    // The picture was drawn before its file is removed, so the next draw shows whether the list
    // goes back to the file.
    std::filesystem::remove(install.Path() / "IMAGE" / "Sel_14x14.bmp");
    const Bitmap missing = Row(list, 0, ODA_DRAWENTIRE, 0, 120, 20);
    // The grey shows that the inside of the row is not filled either; just the picture would have
    // covered it.
    EXPECT_EQ(missing.GetPixel(10, 10), Rgb(128, 128, 128)) << "a missing picture leaves the square undrawn";
    EXPECT_EQ(list.MeasureItem(0), 20);
}

TEST_F(OwnerDrawnLists, TheWhiteListFramesTheSelectedRowInTealAndAnUnselectedOneInWhite) {
    CMyListBox list;
    Make(list, LBS_OWNERDRAWVARIABLE);
    MY_LIST_ITEM element{7, "背景"};
    list.AddItem(&element);
    struct Case {
        uint32_t action;
        uint32_t state;
        ColorRef frame;
        ColorRef inside;
    };
    // ODA_SELECT without ODS_SELECTED is a row that has just lost the selection: its white frame
    // covers the teal one. ODA_FOCUS alone paints nothing, so both samples stay grey.
    const Case cases[] = {
        {ODA_DRAWENTIRE, ODS_SELECTED, CMyListBox::kSelectedFrame, Rgb(255, 255, 255)},
        {ODA_SELECT, 0, Rgb(255, 255, 255), Rgb(255, 255, 255)},
        {ODA_FOCUS, 0, Rgb(128, 128, 128), Rgb(128, 128, 128)},
    };
    for (const Case& c : cases) {
        const Bitmap row = Row(list, 0, c.action, c.state, 100, 20);
        EXPECT_EQ(row.GetPixel(0, 10), c.frame) << c.action;
        // x = 90 is right of the short text, so it shows the fill.
        EXPECT_EQ(row.GetPixel(90, 10), c.inside) << c.action;
    }
    EXPECT_TRUE(Holds(Row(list, 0, ODA_DRAWENTIRE, 0, 100, 20), CMyListBox::kTextColor, Rect{2, 2, 60, 20}));
}

TEST_F(OwnerDrawnLists, TheIconListShiftsTextAndFillBySixteenPixelsOnlyWithAnImageList) {
    CIconListBox list;
    Make(list, LBS_OWNERDRAWFIXED | LBS_HASSTRINGS);
    EXPECT_EQ(list.AddItem("首页", 0), 0);
    EXPECT_EQ(list.InsertString(-1, "行情"), 1);
    // A row added without an image holds -1 as its data; the signed cast is needed to compare it,
    // since item data is unsigned.
    EXPECT_EQ(static_cast<intptr_t>(list.GetItemData(1)), -1);
    const ColorRef highlight = GetSysColor(COLOR_HIGHLIGHT);
    const Bitmap flat = Row(list, 0, ODA_DRAWENTIRE, ODS_SELECTED, 100, 16);
    EXPECT_EQ(flat.GetPixel(1, 1), highlight) << "without images the fill starts at the left edge";
    const std::vector<Bitmap> images{Bitmap(16, 16, Rgb(0, 0, 255))};
    list.SetImageList(&images);
    // The image covers x 0 to 15, so x = 1 samples the image and x = 17 the highlight that now
    // starts at 16.
    const Bitmap withImage = Row(list, 0, ODA_DRAWENTIRE, ODS_SELECTED, 100, 16);
    EXPECT_EQ(withImage.GetPixel(1, 1), Rgb(0, 0, 255)) << "the image at the row's left edge";
    EXPECT_EQ(withImage.GetPixel(17, 1), highlight);
    // Row 1 has no image, yet its fill is shifted too once the list has images, so the texts of
    // all rows line up.
    const Bitmap noImage = Row(list, 1, ODA_DRAWENTIRE, ODS_SELECTED, 100, 16);
    EXPECT_EQ(noImage.GetPixel(1, 1), Rgb(128, 128, 128)) << "a row without image leaves its place";
    const Bitmap empty = Row(list, -1, ODA_FOCUS, 0, 100, 16);
    EXPECT_EQ(empty.GetPixel(0, 0), GetSysColor(COLOR_WINDOWTEXT)) << "an empty list draws its focus only";
}
