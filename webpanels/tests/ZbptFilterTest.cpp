// The live report's filter dialog: what the price fields keep, the kinds and
// their sub-choices, the check boxes, and what OK and Cancel hand back.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/TestSupport.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"
#include "webpanels/ZbptFilter.h"

using namespace platform::ui;

// The text is cut at the first character that is neither a digit nor a point, and nothing after it
// is kept: "7 8" becomes "7". The result need not be a number, as "..9" passes unchanged.
TEST(ZbptPriceText, APriceFieldKeepsItsLeadingRunOfDigitsAndPoints) {
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"12a3", "12"}, {"1.25", "1.25"}, {"a12", ""}, {"", ""}, {"3.14x.5", "3.14"}, {"7 8", "7"}, {"..9", "..9"},
    };
    for (const auto& c : cases) EXPECT_EQ(ZbptPriceTextKept(c.typed), c.kept) << c.typed;
}

namespace {

// Holds one dialog built from known fields. Since the dialog is a member, a test can still read
// its fields after the modal loop has ended.
class ZbptFilterTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureTestApplication(); }

    // Runs the dialog; `drive` acts as the person would and names the button pressed.
    int Run(const std::function<int(CZbptFilter&)>& drive) {
        // The answer has to exist before DoModal, which blocks until the dialog ends. A window of
        // another type is cancelled, so that it cannot hold up the test.
        ScopedModalAnswer answer([&](Window& window) {
            auto* dialog = dynamic_cast<CZbptFilter*>(&window);
            return dialog ? drive(*dialog) : IDCANCEL;
        });
        return filter.DoModal();
    }
    // The id must belong to an edit field of the dialog, as the cast's result is used without a
    // check.
    static Edit& EditOf(CZbptFilter& dialog, uint32_t id) { return *dynamic_cast<Edit*>(dialog.Item(id)); }

    // SetUp would come too late for this, because gtest calls it after the fixture's members are
    // built. Members are initialised in the order they are declared, so this must stay above the
    // dialog.
    struct Application {
        Application() { EnsureTestApplication(); }
    } application;  // before the dialog, which measures its font
    platform::ScopedInstallFolder install;
    // Kind 2 with its second choice, no nickname and "0" for both prices; the tests compare
    // against these values.
    ZbptFilterFields start{true, true, 2, 1, "", "0", "0"};
    CZbptFilter filter{nullptr, start};
};

}  // namespace

TEST_F(ZbptFilterTest, TheDialogOpensOnTheFieldsItIsGiven) {
    Run([](CZbptFilter& dialog) {
        EXPECT_EQ(dialog.KindBox().GetCount(), 4);
        EXPECT_EQ(dialog.KindBox().GetCurSel(), 2);
        EXPECT_EQ(dialog.ChoiceBox().GetCount(), 3) << "the profit ranks";
        EXPECT_EQ(dialog.ChoiceBox().GetCurSel(), 1);
        EXPECT_FALSE(dialog.Item(CZbptFilter::IDC_DEAR_NAME)->IsVisible());
        EXPECT_EQ(dynamic_cast<Button*>(dialog.Item(CZbptFilter::IDC_PRICE_CHECK))->GetCheck(), BST_CHECKED);
        EXPECT_EQ(dialog.ItemText(CZbptFilter::IDC_START_PRICE), "0");
        return IDCANCEL;
    });

    // Kind 1 filters by nickname, so the name field takes the place of the choice list.
    ZbptFilterFields byName{false, true, 1, 0, "老王", "", ""};
    CZbptFilter named(nullptr, byName);
    ScopedModalAnswer answer([](Window& window) {
        auto& dialog = dynamic_cast<CZbptFilter&>(window);
        EXPECT_FALSE(dialog.ChoiceBox().IsVisible());
        EXPECT_TRUE(dialog.Item(CZbptFilter::IDC_DEAR_NAME)->IsVisible());
        EXPECT_EQ(dialog.ItemText(CZbptFilter::IDC_DEAR_NAME), "老王");
        return IDCANCEL;
    });
    EXPECT_EQ(named.DoModal(), IDCANCEL);
}

TEST_F(ZbptFilterTest, EachKindShowsItsOwnSubChoicesOrTheNicknameAndAFreshKindStartsAtTheFirst) {
    struct Case {
        int kind;
        int choices;
        bool choiceShown, choiceEnabled, nameShown;
        const char* first;
    };
    // The dialog opens on kind 2 with choice 1, so every step is a real change of kind. Going to 3
    // and back to 2 must give choice 0, not the earlier 1. Kind 0 keeps the choice box visible but
    // empty and disabled.
    const Case cases[] = {
        {3, 5, true, true, false, "10%及以内"},
        {2, 3, true, true, false, "前五名"},
        {0, 0, true, false, false, ""},
        {1, 0, false, false, true, ""},
    };
    Run([&](CZbptFilter& dialog) {
        for (const Case& c : cases) {
            ChooseComboItem(dialog.KindBox(), c.kind);
            EXPECT_EQ(dialog.Fields().kind, c.kind);
            EXPECT_EQ(dialog.Item(CZbptFilter::IDC_DEAR_NAME)->IsVisible(), c.nameShown) << c.kind;
            EXPECT_EQ(dialog.ChoiceBox().IsVisible(), c.choiceShown) << c.kind;
            // Kind 1 hides the choice box, so its contents are not checked.
            if (!c.choiceShown) continue;
            EXPECT_EQ(dialog.ChoiceBox().GetCount(), c.choices) << c.kind;
            EXPECT_EQ(dialog.ChoiceBox().IsEnabled(), c.choiceEnabled) << c.kind;
            EXPECT_EQ(dialog.ChoiceBox().GetLBText(0), c.first) << c.kind;
            if (c.choices) {
                EXPECT_EQ(dialog.ChoiceBox().GetCurSel(), 0) << c.kind;
                EXPECT_EQ(dialog.Fields().choice, 0) << c.kind;
            }
        }
        return IDCANCEL;
    });
}

TEST_F(ZbptFilterTest, OkHandsBackTheChecksTheChoiceTheNicknameAndThePricesAsTyped) {
    const int result = Run([](CZbptFilter& dialog) {
        ChooseComboItem(dialog.KindBox(), 3);
        ChooseComboItem(dialog.ChoiceBox(), 4);
        // The price check starts set, so a single click clears it.
        dynamic_cast<Button*>(dialog.Item(CZbptFilter::IDC_PRICE_CHECK))->Click();
        EXPECT_FALSE(dialog.Fields().priceFilter) << "a click flips the flag";
        Edit& low = EditOf(dialog, CZbptFilter::IDC_START_PRICE);
        Edit& high = EditOf(dialog, CZbptFilter::IDC_END_PRICE);
        low.SetText("12a3");  // pasted at once
        // Removes the initial "0", which would otherwise stay in front of the typed characters.
        high.SetText("");
        // The cut is made at each change of the text. After "1.5" the x is removed at once, and
        // the 9 then joins what is left, giving "1.59"; the same text set in one go would end as
        // "1.5".
        TypeIntoWindow(high, "1.5x9");  // typed: the 9 comes after the cut
        for (Edit* edit : {&low, &high}) {
            // Starting from -1 shows that GetSel really wrote both ends. Equal ends mean a caret
            // without a selection, placed so that typing continues after the kept text.
            int from = -1, to = -1;
            edit->GetSel(from, to);
            const int end = static_cast<int>(edit->Text().size());
            EXPECT_EQ(from, end) << "the caret sits at the cut";
            EXPECT_EQ(to, end);
        }
        EXPECT_EQ(low.Text(), "12");
        EXPECT_EQ(high.Text(), "1.59");
        return IDOK;
    });
    EXPECT_EQ(result, IDOK);
    // Read after the dialog has closed, so these are the values that OK took from the controls.
    // The user filter was not touched and keeps its starting value.
    const ZbptFilterFields& fields = filter.Fields();
    EXPECT_FALSE(fields.priceFilter);
    EXPECT_TRUE(fields.userFilter);
    EXPECT_EQ(fields.kind, 3);
    EXPECT_EQ(fields.choice, 4);
    EXPECT_EQ(fields.startPrice, "12");
    EXPECT_EQ(fields.endPrice, "1.59");
}

TEST_F(ZbptFilterTest, CancelAndTheCloseCrossEndWithoutTakingTheControls) {
    // Picture buttons 0 and 2 both end the dialog as a cancel; button 1 is OK. Each pass needs a
    // new dialog so that the edit made in one cannot reach the other.
    for (size_t button : {size_t{0}, size_t{2}}) {
        CZbptFilter dialog(nullptr, start);
        ScopedModalAnswer answer([button](Window& window) {
            auto& shown = dynamic_cast<CZbptFilter&>(window);
            shown.SetItemText(CZbptFilter::IDC_START_PRICE, "99");
            shown.PictureButton(button).Click();
            // This 0 is not the expected result: IDCANCEL has to come from the clicked button.
            return 0;
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << button;
        EXPECT_EQ(dialog.Fields().startPrice, "0") << button;
    }
}

TEST_F(ZbptFilterTest, TheTopBandPictureShapesTheWindowAndItsButtonsWearTheirPictures) {
    // The fixture has already built the dialog by now, so the pictures can only be picked up
    // later, when it is run. The relative source paths are resolved against the current directory,
    // which must lie beside the shipped install folder.
    std::filesystem::create_directories(install.Path() / "RES");
    std::filesystem::create_directories(install.Path() / "IMAGE" / "DlgBkg");
    for (const char* image : {"5270.bmp", "5271.bmp", "765.bmp", "766.bmp", "762.bmp", "763.bmp"})
        std::filesystem::copy_file(std::filesystem::absolute("../install/RES") / image, install.Path() / "RES" / image);
    std::filesystem::copy_file(std::filesystem::absolute("../install/IMAGE/DlgBkg/frame_top_bg.bmp"),
                               install.Path() / "IMAGE" / "DlgBkg" / "frame_top_bg.bmp");
    const auto band = Bitmap::LoadFile(CZbptFilter::kTopPicture);
    // Stops here if the band cannot be loaded, so that a missing picture is not mistaken for a
    // fault in the window's shape.
    ASSERT_TRUE(band);
    Run([&](CZbptFilter& dialog) {
        dialog.UpdateWindow();
        const Bitmap shown = RenderClientArea(dialog);
        // Both samples are taken in the middle column, away from the cut corners; row 2 lies in
        // the band and row 40 below it.
        EXPECT_EQ(shown.GetPixel(shown.Width() / 2, 40), CZbptFilter::kBackColor) << "below the band";
        EXPECT_NE(shown.GetPixel(shown.Width() / 2, 2), CZbptFilter::kBackColor) << "the band";
        EXPECT_FALSE(dialog.IsInWindowRegion(Point{0, 0})) << "a cut corner";
        EXPECT_TRUE(dialog.IsInWindowRegion(Point{shown.Width() / 2, shown.Height() / 2}));
        for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(dialog.PictureButton(i).HasBitmaps()) << i;
        const Rect client = dialog.ClientRect();
        const Rect ok = dialog.PictureButton(1).WindowRect();
        // The button is placed from the lower right corner of the client area, and its window
        // rectangle is in screen coordinates, so it is converted first. At 60 wide it ends 90
        // short of the right edge.
        EXPECT_EQ(dialog.ScreenToClient(ok.TopLeft()), (Point{client.right - 150, client.bottom - 36}));
        EXPECT_EQ(ok.Width(), 60);
        return IDCANCEL;
    });
}

// The counterpart of the test above: with no picture to take the shape from, the corner point
// belongs to the window.
TEST_F(ZbptFilterTest, WithoutTheBandPictureTheWindowStaysARectangle) {
    Run([](CZbptFilter& dialog) {
        dialog.UpdateWindow();
        RenderClientArea(dialog);
        EXPECT_TRUE(dialog.IsInWindowRegion(Point{0, 0}));
        return IDCANCEL;
    });
}
