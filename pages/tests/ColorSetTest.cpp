// The colour set's .clr file and its exchange with a page, and the colour
// dialog's categories, entries and ways out, answered in place of a person.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "pages/PageViewType.h"
#include "pages/ColorSet.h"
#include "pages/MyColorDlg.h"
#include "platform/Files.h"
#include "platform/TestSupport.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/StandardDialogs.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

// A set whose every word differs from every other.
ColorSet NumberedSet() {
    ColorSet set;
    // One counter runs through all the blocks, so a word read from the wrong block or the wrong
    // half of an entry shows up as a wrong number.
    int32_t next = 1;
    // The blocks are arrays of different lengths. Taking them as auto& keeps each length, so the
    // loop covers the whole block.
    const auto number = [&next](auto& entries) {
        for (CTitleFormat& entry : entries) {
            entry.m_crColor = next++;
            entry.m_crTitle = next++;
        }
    };
    number(set.A);
    number(set.Q);
    number(set.N);
    number(set.G);
    number(set.S);
    number(set.T);
    return set;
}

// Reads a little-endian word, starting from its highest byte: 01 02 00 00 gives 0x0201, or 513.
// The cast to uint8_t stops a byte of 0x80 or more from being sign-extended into the upper bits.
// All four bytes from offset on must exist.
uint32_t WordAt(const std::string& bytes, size_t offset) {
    uint32_t value = 0;
    for (int b = 3; b >= 0; --b) value = (value << 8) | static_cast<uint8_t>(bytes[offset + static_cast<size_t>(b)]);
    return value;
}

}  // namespace

TEST(ColorSetFile, HoldsEachBlockAtItsOffsetAndReadsBackEveryStoredWord) {
    const ColorSet set = NumberedSet();
    const std::string bytes = ColorSetFile(set);
    ASSERT_EQ(bytes.size(), kColorSetFileSize);
    struct Case {
        size_t offset;
        int32_t expected;
    };
    // The offsets follow from the block sizes. Q starts at 4 with 8 bytes an entry, so entry 69 is
    // at 4 + 69 * 8 = 556. N, G and A store only the title word, 4 bytes each, so G entry 100 is
    // at 580 + 100 * 4 = 980. T has 8 bytes an entry again but with the title first, whereas Q
    // puts the colour first.
    const Case cases[] = {
        {0, set.S[0].m_crColor},     {4, set.Q[0].m_crColor},   {8, set.Q[0].m_crTitle},
        {556, set.Q[69].m_crColor},  {564, set.N[0].m_crTitle}, {576, set.N[3].m_crTitle},
        {580, set.G[0].m_crTitle},   {980, set.G[100].m_crTitle}, {984, set.A[0].m_crTitle},
        {996, set.T[0].m_crTitle},   {1000, set.T[0].m_crColor}, {1048, set.T[6].m_crColor},
    };
    for (const Case& c : cases) EXPECT_EQ(WordAt(bytes, c.offset), static_cast<uint32_t>(c.expected)) << c.offset;

    // What the file stores comes back; the words it does not hold stay.
    ColorSet read;
    ReadColorSetFile(bytes, read);
    // The sets are compared through their file form because some words, such as the m_crColor of N
    // and G, are not stored and so cannot come back.
    EXPECT_EQ(ColorSetFile(read), bytes);
    EXPECT_EQ(read.Q, set.Q);
    EXPECT_EQ(read.T, set.T);
    EXPECT_EQ(read.G[100].m_crTitle, set.G[100].m_crTitle) << "a chart colour no category shows";
    EXPECT_EQ(read.A[2].m_crTitle, set.A[2].m_crTitle) << "a hint no category shows";
}

TEST(ColorSetFile, AShortFileFillsWhatItHoldsAndKeepsTheRest) {
    const std::string bytes = ColorSetFile(NumberedSet());
    ColorSet read;
    // Marker values put in before reading, so that a word the reader leaves alone can be told from
    // one it fills.
    read.T[5].m_crColor = 77;
    read.T[6].m_crTitle = 88;
    ReadColorSetFile(std::string_view(bytes).substr(0, 1042), read);  // half a word past T entry 5's foreground
    // NumberedSet gives the same numbers on every call, so a fresh set can serve as the reference.
    // This word lies at 996 + 5 * 8 = 1036 and is complete. The next one starts at 1040, and the
    // cut at 1042 leaves only two of its bytes, so it is not taken.
    EXPECT_EQ(read.T[5].m_crTitle, NumberedSet().T[5].m_crTitle);
    EXPECT_EQ(read.T[5].m_crColor, 77) << "the first missing word and after keep their colours";
    EXPECT_EQ(read.T[6].m_crTitle, 88);
}

TEST(ColorSetFile, APageHandsOverItsColoursAndTakesTheEditedOnesBack) {
    CPageColors page;
    page.SetColor(7);
    ColorSet set = ColorSetOfPage(page);
    EXPECT_EQ(set.G[0].m_crTitle, 0xFFFFFF) << "page colour 0 as the chart window's first foreground";
    EXPECT_EQ(set.Q[7].m_crTitle, 0x444444);
    // One edit goes to each of three exchanged places, and a fourth to G[8], the first entry past
    // the exchanged range.
    set.G[7].m_crTitle = 0x010203;
    set.S[0].m_crColor = 0x0A0B0C;
    set.N[3].m_crTitle = 0x00AA00;
    set.G[8].m_crTitle = 0x777777;
    ApplyColorSet(set, page);
    EXPECT_EQ(page.m_PageColor[7], 0x010203u);
    EXPECT_EQ(page.m_PageColor[8], 0x32B432u) << "only the first eight page colours are exchanged";
    EXPECT_EQ(page.m_crViewBack, 0x0A0B0Cu);
    EXPECT_EQ(page.m_NewsFormat[3].m_crTitle, 0x00AA00);
}

// Runs the real modal dialog, with a callback acting as the person. The dialog's controls are used
// from inside that callback, and results are checked after DoModal returns.
class ColorDialogTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureTestApplication(); }
    void TearDown() override {
        // Some answers capture a test's locals by reference, so both hooks are cleared before they
        // could be called in a later test.
        SetModalAnswerForTests(nullptr);
        SetStandardDialogAnswerForTests(nullptr);
    }
    // Runs the dialog; `act` does what a person would and names the button.
    void Run(CMyColor_dlg& dialog, std::function<uint32_t(CMyColor_dlg&)> act) {
        // The answer has to be in place before DoModal, which would otherwise wait for input. The
        // number act returns is taken as the button that closes the dialog; a window of another
        // class is cancelled.
        SetModalAnswerForTests([act](Window& window) -> int {
            auto* shown = dynamic_cast<CMyColor_dlg*>(&window);
            return shown ? static_cast<int>(act(*shown)) : IDCANCEL;
        });
        dialog.DoModal();
    }
    // Sends what a control would send its parent: the id in the low word and the notification in
    // the high word. The default of 0 is a button click.
    static void Command(CMyColor_dlg& dialog, uint32_t id, uint32_t notify = 0) {
        dialog.SendMessage(WM_COMMAND, MakeWParam(id, notify), 0);
    }
    // As a fixture member it is made anew for each test, before SetUp, and lasts until after
    // TearDown.
    platform::ScopedInstallFolder install;
};

TEST_F(ColorDialogTest, TheCallersViewTypeChoosesTheFirstCategory) {
    struct Case {
        int viewType;
        int category;
    };
    for (const Case c : {Case{PageViewType::QuoteList, CMyColor_dlg::kQuote}, Case{PageViewType::News, CMyColor_dlg::kNews}, Case{PageViewType::TeletextForm, CMyColor_dlg::kTeleText},
                         Case{6, CMyColor_dlg::kChart}, Case{1, CMyColor_dlg::kChart}}) {
        CMyColor_dlg dialog;
        // Takes a page view type and not a category; the dialog does the mapping. Types 6 and 1
        // both lead to the chart category.
        dialog.m_nInitCategory = c.viewType;
        // No category has this value, so the test fails if the callback never runs.
        int shown = -1;
        int entries = 0;
        Run(dialog, [&](CMyColor_dlg& d) {
            shown = d.CurrentCategory();
            entries = d.m_wndColors.GetCount();
            return CMyColor_dlg::IDC_FINISH;
        });
        EXPECT_EQ(shown, c.category) << c.viewType;
        // Indexed by the category constants, so its order has to match theirs. The 70 is one entry
        // for each quote column.
        const int expected[] = {70, 3, 8, 7};
        EXPECT_EQ(entries, expected[c.category]) << c.viewType;
    }
}

TEST_F(ColorDialogTest, SameBackgroundCopiesTheSelectedColumnAndOnlyTheQuoteWindowOffersIt) {
    CMyColor_dlg dialog;
    dialog.m_Set = NumberedSet();
    dialog.m_nInitCategory = 2;
    // Both values are read before the run, because the dialog edits m_Set in place.
    const int32_t column7Back = dialog.m_Set.Q[7].m_crColor;
    const int32_t column3Fore = dialog.m_Set.Q[3].m_crTitle;
    // Starts as true so that the last check can pass only if the callback ran and found the button
    // disabled.
    bool offeredInNews = true;
    Run(dialog, [&](CMyColor_dlg& d) {
        d.m_wndColors.SetCurSel(7);
        // Setting a list box's selection from code sends its parent no notification, so the change
        // is announced by hand. The category box below needs the same.
        Command(d, CMyColor_dlg::IDC_COLORS, LBN_SELCHANGE);
        Command(d, CMyColor_dlg::IDC_SAME_BACK);
        d.m_wndCategory.SetCurSel(CMyColor_dlg::kNews);
        Command(d, CMyColor_dlg::IDC_CATEGORY, LBN_SELCHANGE);
        offeredInNews = d.Item(CMyColor_dlg::IDC_SAME_BACK)->IsEnabled();
        return CMyColor_dlg::IDC_FINISH;
    });
    EXPECT_EQ(dialog.m_bApply, 1) << "结束 keeps the edits";
    // NumberedSet gave every column a different background, so they can be equal only if the copy
    // reached all of them.
    for (const CTitleFormat& column : dialog.m_Set.Q) EXPECT_EQ(column.m_crColor, column7Back);
    EXPECT_EQ(dialog.m_Set.Q[3].m_crTitle, column3Fore) << "the foregrounds stay";
    EXPECT_FALSE(offeredInNews);
}

TEST_F(ColorDialogTest, ADoubleClickStoresTheChosenColourWhereTheEntryTakesIt) {
    struct Case {
        int category;
        int entry;
        bool back;
        std::function<int32_t(const ColorSet&)> stored;
    };
    // Entries do not map one to one onto a block: news entry 2 is stored in S[0], and chart entry
    // 7 in N[3]. Where an entry has no background, choosing the background button still changes
    // the title word, as for chart entry 3.
    const Case cases[] = {
        {CMyColor_dlg::kQuote, 5, true, [](const ColorSet& s) { return s.Q[5].m_crColor; }},
        {CMyColor_dlg::kQuote, 5, false, [](const ColorSet& s) { return s.Q[5].m_crTitle; }},
        {CMyColor_dlg::kNews, 2, false, [](const ColorSet& s) { return s.S[0].m_crColor; }},
        {CMyColor_dlg::kChart, 7, false, [](const ColorSet& s) { return s.N[3].m_crTitle; }},
        {CMyColor_dlg::kChart, 3, true, [](const ColorSet& s) { return s.G[3].m_crTitle; }},
        {CMyColor_dlg::kTeleText, 2, true, [](const ColorSet& s) { return s.T[2].m_crColor; }},
        // Entries 4 and 6 of the teletext view have no background.
        {CMyColor_dlg::kTeleText, 4, true, [](const ColorSet& s) { return s.T[4].m_crTitle; }},
    };
    // Answers only the colour dialog; nullopt leaves a request of another kind without a choice.
    SetStandardDialogAnswerForTests([](const StandardDialogRequest& request) -> std::optional<StandardDialogChoice> {
        if (request.kind != StandardDialogKind::Color) return std::nullopt;
        return StandardDialogChoice{0x123456, {}, {}};
    });
    for (const Case& c : cases) {
        // Each case starts from a new dialog and a new set, so an earlier edit cannot satisfy a
        // later check.
        CMyColor_dlg dialog;
        dialog.m_Set = NumberedSet();
        Run(dialog, [&](CMyColor_dlg& d) {
            d.SelectCategory(c.category);
            d.m_wndColors.SetCurSel(c.entry);
            // Follows a person's order: pick the entry, then foreground or background, and only
            // then the double click that asks for a colour.
            Command(d, CMyColor_dlg::IDC_COLORS, LBN_SELCHANGE);
            Command(d, c.back ? CMyColor_dlg::IDC_BACK_RADIO : CMyColor_dlg::IDC_FORE_RADIO);
            Command(d, CMyColor_dlg::IDC_COLORS, LBN_DBLCLK);
            return CMyColor_dlg::IDC_FINISH;
        });
        EXPECT_EQ(c.stored(dialog.m_Set), 0x123456) << c.category << " " << c.entry;
    }
}

TEST_F(ColorDialogTest, CancelClearsTheApplyFlagAndTheFileButtonsSaveAndLoadTheWholeSet) {
    CMyColor_dlg cancelled;
    Run(cancelled, [](CMyColor_dlg&) { return CMyColor_dlg::IDC_CANCEL_EDITS; });
    EXPECT_EQ(cancelled.m_bApply, 0);

    std::string asked;
    // Gives the same file name to both requests, so the load reads what the save wrote. The titles
    // are collected to show which dialogs opened and in what order.
    SetStandardDialogAnswerForTests([&](const StandardDialogRequest& request) -> std::optional<StandardDialogChoice> {
        asked += request.title + ";";
        return StandardDialogChoice{0, {}, "mine.clr"};
    });
    CMyColor_dlg saving;
    saving.m_Set = NumberedSet();
    Run(saving, [](CMyColor_dlg& d) {
        Command(d, CMyColor_dlg::IDC_SAVE);
        return CMyColor_dlg::IDC_FINISH;
    });
    // Fatal on failure, because the load below depends on this file.
    ASSERT_EQ(platform::ReadWholeFile("mine.clr").value_or(""), ColorSetFile(NumberedSet()));

    CMyColor_dlg loading;
    Run(loading, [](CMyColor_dlg& d) {
        Command(d, CMyColor_dlg::IDC_LOAD);
        return CMyColor_dlg::IDC_FINISH;
    });
    EXPECT_EQ(ColorSetFile(loading.m_Set), ColorSetFile(NumberedSet()));
    EXPECT_EQ(asked, "保存颜色设置;加载颜色设置;");

    // A preset loads and closes the dialog as confirmed.
    platform::CreateFolders("COLOR");
    ColorSet preset = NumberedSet();
    // One word differs from the plain numbered set, so the check at the end shows that the preset
    // file itself was read.
    preset.Q[0].m_crTitle = 0x0F0F0F;
    // Index 1 is the file behind the second preset button, which is pressed below.
    ASSERT_TRUE(platform::WriteWholeFile(kPresetColorFiles[1], ColorSetFile(preset)));
    CMyColor_dlg presetting;
    // No finish button follows: the preset button alone has to load the set, close the dialog and
    // leave the apply flag set.
    Run(presetting, [](CMyColor_dlg& d) { return CMyColor_dlg::IDC_PRESET2; });
    EXPECT_EQ(presetting.m_bApply, 1);
    EXPECT_EQ(presetting.m_Set.Q[0].m_crTitle, 0x0F0F0F);
}

// The colour list draws its rows itself: white rows, the chosen one framed
// in teal.
TEST_F(ColorDialogTest, TheColourListShowsWhiteRowsAndFramesTheChosenOne) {
    CMyColor_dlg dialog;
    // View type 6 opens the chart category, whose first seven entries get their titles from G in
    // the next line.
    dialog.m_nInitCategory = 6;
    for (int i = 0; i < 7; ++i) dialog.m_Set.G[i].m_strTitle = "MA" + std::to_string(i);
    std::optional<Bitmap> shown;
    int rowHeight = 0;
    Run(dialog, [&](CMyColor_dlg& d) {
        d.m_wndColors.SetCurSel(2);
        Command(d, CMyColor_dlg::IDC_COLORS, LBN_SELCHANGE);
        rowHeight = d.m_wndColors.GetItemHeight(0);
        // The list has to be drawn while the dialog is still running, so the picture is kept for
        // the checks afterwards.
        shown = RenderClientArea(d.m_wndColors);
        return CMyColor_dlg::IDC_FINISH;
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(rowHeight, CMyListBox::kItemHeight);
    // Looks for one exact colour in a row's band of pixels: row 2 covers y from 2 * rowHeight up
    // to, but not including, 3 * rowHeight. The test against Height covers a row cut off by the
    // list's lower edge.
    const auto rowHas = [&](int row, ColorRef color) {
        for (int y = row * rowHeight; y < (row + 1) * rowHeight && y < shown->Height(); ++y)
            for (int x = 0; x < shown->Width(); ++x)
                if (shown->GetPixel(x, y) == color) return true;
        return false;
    };
    EXPECT_TRUE(rowHas(2, CMyListBox::kSelectedFrame)) << "the chosen row's frame";
    // A row that is not chosen must have no frame colour, or the check on row 2 would prove
    // little.
    EXPECT_FALSE(rowHas(1, CMyListBox::kSelectedFrame));
    EXPECT_TRUE(rowHas(1, Rgb(255, 255, 255)));
    bool dark = false;
    for (int y = rowHeight; y < 2 * rowHeight && y < shown->Height(); ++y)
        for (int x = 0; x < shown->Width(); ++x) {
            const ColorRef pixel = shown->GetPixel(x, y);
            // The three channels add up to 0 for black and 765 for white, so a sum under 200 means
            // nearly black. Exact black is not required, since smoothed text may have few such
            // pixels.
            if (RedOf(pixel) + GreenOf(pixel) + BlueOf(pixel) < 200) dark = true;
        }
    EXPECT_TRUE(dark) << "the row's title, dark on white";
}
