// The parameter sheet's pages against the chart they edit: every indicator
// from 0 to 39 has a page, a page's controls have distinct ids, each line an
// indicator draws can have its colour changed on its page, and each page's
// fields edit the values of its indicator's parameter file.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

#include "chart/IndexPropSheet.h"
#include "indicators/IndicatorCatalogue.h"
#include "indicators/IndicatorTraits.h"
#include "platform/Files.h"
#include "platform/TestSupport.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/TestSupport.h"

namespace {

// Checks the parameter pages on two levels. Some tests only compare tables: the page layouts
// against the indicator catalogue and against the parameter files a chart offers. The others open
// the real sheet: InitFromChart fills it, then DoModal runs while a ScopedModalAnswer callback
// plays the user, and the callback stores what it sees in locals that are asserted after DoModal
// returns. The answer object must therefore exist before DoModal is called. The last test needs no
// sheet and checks how a field's text is read.
std::set<int> PageSlots(const ParameterPageLayout& page) {
    std::set<int> slots;
    for (const ParameterPageColor& color : page.colors) slots.insert(color.slot);
    return slots;
}

}  // namespace

TEST(ParameterPages, EveryIndicatorUpTo39HasOnePageWithDistinctControlsAndNoneAbove) {
    // The loop runs past the last indicator with a page, so the ids above it are asked for too and
    // must give null.
    for (int id = 0; id <= INDICATOR_PRICE_AVERAGES; ++id) {
        SCOPED_TRACE(id);
        const ParameterPageLayout* page = ParameterPageOf(id);
        if (id > INDICATOR_TIK_VOLUME) {
            EXPECT_EQ(page, nullptr);
            continue;
        }
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->id, id);
        EXPECT_FALSE(page->colors.empty()) << "every page edits colours";
        // Edit ids and button ids go into one set, so a field that shares its id with a swatch is
        // caught as well as two equal fields. The insert's second member is false for an id
        // already there.
        std::set<uint32_t> controls;
        for (const ParameterPageField& field : page->fields) EXPECT_TRUE(controls.insert(field.editId).second) << field.editId;
        for (const ParameterPageColor& color : page->colors) {
            EXPECT_TRUE(controls.insert(color.buttonId).second) << color.buttonId;
            EXPECT_GE(color.slot, 7) << "slots below 7 are the chart's own";
            EXPECT_LE(color.slot, 97) << "slots above 97 are not indicator colours";
        }
        // The set drops duplicates, so slots 10, 10 and 11 would give 2 against 3 colours and
        // fail.
        EXPECT_EQ(PageSlots(*page).size(), page->colors.size()) << "two swatches of one slot";
    }
}

TEST(ParameterPages, EachLineAnIndicatorDrawsHasItsSwatchOnTheIndicatorsPage) {
    platform::ScopedInstallFolder folder;
    CDrawViewInfo chart;
    for (const IndicatorTraits& row : AllIndicatorTraits()) {
        const ParameterPageLayout* page = ParameterPageOf(row.id);
        // An indicator without a page is skipped here; which ids must have one is settled by the
        // test above.
        if (!page) continue;
        const std::set<int> slots = PageSlots(*page);
        // The check runs one way only: a line without a swatch fails, while a swatch whose slot no
        // line draws passes.
        for (const IndicatorLine& line : LinesOf(row, chart).All())
            EXPECT_TRUE(slots.count(line.slot)) << "indicator " << row.id << " draws slot " << line.slot;
    }
}

TEST(ParameterPages, APagesFieldsEditItsFilesValuesAndAPageWithoutFieldsHasNoFileToWrite) {
    platform::ScopedInstallFolder folder;
    CDrawViewInfo chart;
    for (int id = 0; id <= INDICATOR_TIK_VOLUME; ++id) {
        SCOPED_TRACE(id);
        const ParameterPageLayout& page = *ParameterPageOf(id);
        const std::optional<IndicatorParameterFile> file = chart.ParameterFileOf(id);
        // Fields and file go together: a page without fields must have no file, and a page with
        // fields must have one.
        if (page.fields.empty()) {
            EXPECT_FALSE(file) << "a page of colours only would write its file empty";
            continue;
        }
        ASSERT_TRUE(file) << "a page with fields needs its file";
        std::set<int> edited;
        for (const ParameterPageField& field : page.fields) {
            // A field marked kPageOwnValue has no place in the file, so it takes part in neither
            // the range check nor the duplicate check.
            if (field.fileIndex == kPageOwnValue) continue;
            // The index counts from 0 into the file's values. The cast turns any other negative
            // index into a huge number, which fails here too.
            EXPECT_LT(static_cast<size_t>(field.fileIndex), file->fields.size());
            EXPECT_TRUE(edited.insert(field.fileIndex).second) << "two fields of one value";
        }
    }
}

// Every control of every page changed and OK: the file written holds what
// the chart takes, so that the next start reads the chart as it was left.
TEST(ParameterPages, OkWritesIntoTheFileEveryValueThePageGivesTheChart) {
    platform::ScopedInstallFolder folder;
    platform::ui::EnsureTestApplication();
    // One colour for each slot from 0 to 99, which covers the highest slot a page may edit, 97.
    std::array<platform::ui::ColorRef, 100> colors{};
    for (int id = 0; id <= INDICATOR_TIK_VOLUME; ++id) {
        SCOPED_TRACE(id);
        const ParameterPageLayout& page = *ParameterPageOf(id);
        if (page.fields.empty()) continue;
        // A new chart for each page, so that the values changed through one page are not the
        // starting values of the next.
        CDrawViewInfo chart;
        // The file's fields are pointers to the values, not copies. Reading them again after
        // ApplyTo shows what the chart then holds, so the chart must outlive the file description.
        const std::optional<IndicatorParameterFile> file = chart.ParameterFileOf(id);
        ASSERT_TRUE(file);
        // The values are copied out now, because the pointers will show the changed ones later.
        std::vector<int32_t> before;
        for (const int32_t* field : file->fields) before.push_back(*field);
        CIndex_PropSheet sheet;
        ASSERT_TRUE(sheet.InitFromChart(chart, id, colors));
        platform::ui::ScopedModalAnswer answer([&](platform::ui::Window& window) {
            auto& opened = dynamic_cast<CIndex_PropSheet&>(window);
            for (const ParameterPageField& field : page.fields) {
                if (field.fileIndex == kPageOwnValue) continue;
                const size_t index = static_cast<size_t>(field.fileIndex);
                // Each value moves by one and stays within its maximum, so the sheet has no cause
                // to refuse it: 12 with a maximum of 40 becomes 13, and 40 becomes 39.
                const int32_t value = before[index] < file->maximum[index] ? before[index] + 1 : before[index] - 1;
                dynamic_cast<platform::ui::Edit&>(*opened.Item(field.editId)).SetText(std::to_string(value));
            }
            // The combo boxes have consecutive ids from 1171. The loop ends at the first id that
            // is no combo box, since the cast then gives null, so a page without any is passed
            // over. Each box moves to its next entry and wraps round: entry 2 of 3 goes to entry
            // 0.
            for (uint32_t combo = 1171; auto* box = dynamic_cast<platform::ui::ComboBox*>(opened.Item(combo)); ++combo)
                platform::ui::ChooseComboItem(*box, (box->GetCurSel() + 1) % box->GetCount());
            return static_cast<int>(CIndex_PropSheet::kOkCommand);
        });
        sheet.DoModal();
        // Result 1 stands for OK. The test stops here on anything else, as the values and the file
        // mean nothing after a refused sheet.
        ASSERT_EQ(sheet.m_nResult, 1);
        sheet.ApplyTo();
        std::vector<int32_t> taken;
        for (const int32_t* field : file->fields) taken.push_back(*field);
        // Without this check the comparison with the file would also pass if the sheet had ignored
        // every edit and written the old values.
        EXPECT_NE(taken, before) << "the page changed the chart";
        // The path's first character is dropped, which leaves the name that is read back from the
        // install folder.
        const std::optional<std::string> bytes = platform::ReadWholeFile(file->path.substr(1));
        ASSERT_TRUE(bytes);
        // The file is bare 4-byte values with no header, so three values make 12 bytes. The size
        // must be settled before the copy below, which takes its length from the file and would
        // otherwise run past the vector.
        ASSERT_EQ(bytes->size(), taken.size() * 4);
        std::vector<int32_t> written(taken.size());
        std::memcpy(written.data(), bytes->data(), bytes->size());
        // The vectors are compared element by element, so values written in another order than the
        // file's fields fail as well.
        EXPECT_EQ(written, taken);
    }
}

TEST(ParameterSheetSkin, OnlyOkAndCancelShowAtTheBottomRightAndTheCloseBoxCancels) {
    platform::ScopedInstallFolder folder;
    platform::ui::EnsureTestApplication();
    CDrawViewInfo chart;
    std::array<platform::ui::ColorRef, 100> colors{};
    CIndex_PropSheet sheet;
    ASSERT_TRUE(sheet.InitFromChart(chart, INDICATOR_MACD, colors));
    // A press is given by its distance from the right edge, because the close box is placed from
    // that side, and by its distance from the top.
    struct Press {
        int fromRight, y;
        bool closes;
    };
    // The cases pin the box's edges: 6 to 24 pixels from the right and 5 to 25 from the top are
    // inside, and one pixel further on any side is outside.
    const std::vector<Press> presses = {
        {15, 15, true}, {25, 15, false}, {5, 15, false}, {24, 5, true}, {6, 25, true}, {15, 4, false}, {15, 26, false},
    };
    std::vector<platform::ui::Rect> shown;
    std::vector<bool> visible;
    std::vector<bool> closes;
    platform::ui::Size size;
    platform::ui::ScopedModalAnswer answer([&](platform::ui::Window& window) {
        auto& opened = dynamic_cast<CIndex_PropSheet&>(window);
        size = opened.ClientRect().Extent();
        // The order matters: the assertions below read the results by position, with OK first,
        // then Cancel, Save and Restore.
        for (uint32_t id : {CIndex_PropSheet::kOkCommand, CIndex_PropSheet::kCancelCommand, CIndex_PropSheet::kSaveCommand,
                            CIndex_PropSheet::kRestoreCommand}) {
            platform::ui::Window* button = opened.Item(id);
            visible.push_back(button && button->IsVisible());
            // A button that does not exist counts as not visible and adds no rectangle, so the
            // size check below stops the test before a wrong rectangle is read.
            if (!button) continue;
            const platform::ui::Rect screen = button->WindowRect();
            // WindowRect is in screen coordinates. Only the corner needs converting, as the width
            // and height are the same in both systems.
            const platform::ui::Point topLeft = opened.ScreenToClient({screen.left, screen.top});
            shown.push_back(platform::ui::Rect::FromSize(topLeft.x, topLeft.y, screen.Width(), screen.Height()));
        }
        for (const Press& press : presses) closes.push_back(opened.IsOnCloseBox({size.width - press.fromRight, press.y}));
        // The real click comes last because it cancels the sheet; the presses above only ask
        // whether a point is on the box.
        opened.SendMessage(platform::ui::WM_LBUTTONDOWN, platform::ui::MK_LBUTTON,
                           platform::ui::MakeLParam(size.width - 15, 15));
        // The callback gives no command of its own, so the IDCANCEL expected from DoModal has to
        // come from the click.
        return 0;
    });
    EXPECT_EQ(sheet.DoModal(), platform::ui::IDCANCEL);
    EXPECT_EQ(sheet.m_nResult, 2) << "the close box runs Cancel";
    EXPECT_EQ(size.width, CIndex_PropSheet::kWidth);
    EXPECT_EQ(visible, (std::vector<bool>{true, true, false, false}));
    // All four buttons must exist, so Save and Restore are hidden and not missing.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].Width(), 60);
    EXPECT_EQ(shown[1].Width(), 60);
    EXPECT_EQ(shown[1].left - shown[0].right, 3) << "3 pixels apart";
    // With both widths at 60 and the gap of 3, Cancel runs from 87 to 27 pixels before the right
    // edge and OK from 150 to 90.
    EXPECT_EQ(shown[1].right, size.width - 27);
    EXPECT_EQ(shown[0].bottom, size.height - 8);
    for (size_t i = 0; i < presses.size(); ++i) EXPECT_EQ(closes[i], presses[i].closes) << i;
}

// The sheet's tab strip is the program's own, drawn from the two skin
// pictures, and kept hidden under the sheet's face.
TEST(ParameterSheetSkin, TheTabStripIsDrawnFromItsSkinsAndStaysHidden) {
    platform::ScopedInstallFolder folder;
    platform::ui::EnsureTestApplication();
    // The first tab's text is a string of the table.
    std::filesystem::copy_file(std::filesystem::path(std::getenv("DEVA_SOURCE_DIR")) / "install" / "strings.txt",
                               folder.Path() / "strings.txt");
    // The table is read again because the file was only just copied into the folder.
    platform::ui::ReloadStringTable();
    ASSERT_TRUE(platform::CreateFolders("IMAGE\\newstab"));
    // The two skins are plain green and plain blue, so one pixel tells which picture a tab was
    // drawn from.
    const platform::ui::ColorRef skin = platform::ui::Rgb(0, 200, 0);
    ASSERT_TRUE(platform::ui::Bitmap(4, 4, skin).SaveFile("IMAGE\\newstab\\p_Tab_bg_current.bmp"));
    ASSERT_TRUE(platform::ui::Bitmap(4, 4, platform::ui::Rgb(0, 0, 200)).SaveFile("IMAGE\\newstab\\p_Tab_bg.bmp"));
    CDrawViewInfo chart;
    std::array<platform::ui::ColorRef, 100> colors{};
    CIndex_PropSheet sheet(nullptr, 5);
    ASSERT_TRUE(sheet.InitFromChart(chart, INDICATOR_MACD, colors));
    // The starting values are the failing ones, so the test cannot pass if the callback never
    // runs.
    bool painted = false, shown = true, teal = false;
    platform::ui::ColorRef corner = 0;
    platform::ui::ScopedModalAnswer answer([&](platform::ui::Window& window) {
        auto& opened = dynamic_cast<CIndex_PropSheet&>(window);
        painted = opened.TabPainter() == &opened.m_tab;
        shown = opened.IsTabStripShown();
        // The strip is hidden, so it is drawn into a bitmap to look at its pixels.
        const platform::ui::Bitmap strip = opened.RenderTabStrip();
        // Pixel (1, 1) needs at least 2 by 2 pixels. Leaving early keeps the corner at 0, which is
        // not the skin's green, and the test fails.
        if (strip.Width() < 2 || strip.Height() < 2) return platform::ui::IDCANCEL;
        corner = strip.GetPixel(1, 1);
        // Where the letters fall depends on the font, so every pixel is searched, and one in the
        // exact text colour is enough.
        for (int x = 0; x < strip.Width(); ++x)
            for (int y = 0; y < strip.Height(); ++y) teal = teal || strip.GetPixel(x, y) == CColorTabCtrl::kSelectedText;
        return platform::ui::IDCANCEL;
    });
    sheet.DoModal();
    EXPECT_TRUE(painted) << "the strip is drawn by the sheet's tab control";
    EXPECT_FALSE(shown);
    EXPECT_EQ(corner, skin) << "the one tab, the current one, on its skin";
    EXPECT_TRUE(teal) << "its text in the current tab's colour";
    // The strings are taken away and the table reloaded while the folder still exists, so that
    // later tests do not run with this test's strings.
    std::filesystem::remove(folder.Path() / "strings.txt");
    platform::ui::ReloadStringTable();
}

TEST(ParameterSheetSkin, EveryFieldAndSwatchOfEveryPageLiesAboveTheButtonBar) {
    platform::ScopedInstallFolder folder;
    platform::ui::EnsureTestApplication();
    std::array<platform::ui::ColorRef, 100> colors{};
    for (int id = 0; id <= INDICATOR_TIK_VOLUME; ++id) {
        SCOPED_TRACE(id);
        CDrawViewInfo chart;
        CIndex_PropSheet sheet;
        ASSERT_TRUE(sheet.InitFromChart(chart, id, colors));
        const ParameterPageLayout& page = *ParameterPageOf(id);
        std::vector<uint32_t> controls;
        for (const ParameterPageField& field : page.fields) controls.push_back(field.editId);
        for (const ParameterPageColor& color : page.colors) controls.push_back(color.buttonId);
        // Misplaced controls are collected and compared with an empty list, so a failure names
        // every one of them at once.
        std::vector<uint32_t> outside;
        platform::ui::ScopedModalAnswer answer([&](platform::ui::Window& window) {
            auto& opened = dynamic_cast<CIndex_PropSheet&>(window);
            const platform::ui::Rect client = opened.ClientRect();
            for (const uint32_t control : controls) {
                const platform::ui::Rect screen = opened.Item(control)->WindowRect();
                const platform::ui::Point topLeft = opened.ScreenToClient({screen.left, screen.top});
                // The lowest 38 pixels belong to the button bar. In a client area 300 high a
                // control may end at 262 but not at 263; touching a limit still counts as inside.
                if (topLeft.x < 0 || topLeft.y < 0 || topLeft.x + screen.Width() > client.right ||
                    topLeft.y + screen.Height() > client.bottom - 38)
                    outside.push_back(control);
            }
            return platform::ui::IDCANCEL;
        });
        sheet.DoModal();
        EXPECT_EQ(outside, std::vector<uint32_t>{});
    }
}

TEST(ParameterText, AFieldTakesAWholeNumberWithinItsRange) {
    struct Case {
        const char* text;
        std::optional<int32_t> value;
        const char* refusal;
    };
    // Both ends of the range are allowed. A whole number outside it is told the range, while empty
    // text, trailing letters and a number too long for the type are all told that a whole number
    // is needed.
    const std::vector<Case> cases = {
        {"40", 40, ""},
        {"2", 2, ""},
        {"1", std::nullopt, "请输入一个介于 2 和 40 之间的整数。"},
        {"41", std::nullopt, "请输入一个介于 2 和 40 之间的整数。"},
        {"", std::nullopt, "请输入一个整数。"},
        {"3x", std::nullopt, "请输入一个整数。"},
        {"99999999999999999999", std::nullopt, "请输入一个整数。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const FieldCheck check = CheckParameterText(c.text, 2, 40);
        EXPECT_EQ(check.value, c.value);
        EXPECT_EQ(check.refusal, c.refusal);
    }
}
