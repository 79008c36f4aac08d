// The parameter sheet's pages against the chart they edit: every indicator
// from 0 to 39 has a page, a page's controls have distinct ids, each line an
// indicator draws can have its colour changed on its page, and each page's
// fields edit the values of its indicator's parameter file.
#include <gtest/gtest.h>

#include <set>

#include "indicators/IndexPropSheet.h"
#include "indicators/IndicatorCatalogue.h"
#include "indicators/IndicatorTraits.h"
#include "platform/TestSupport.h"

namespace {

// Checks the parameter pages against an indicator's id range, the lines it draws and its parameter
// file. PageSlots reduces a page to the set of its colour slots: the first test compares the set's
// size with the colour list to find a repeated slot, and the second looks up each drawn line's
// slot in it. The first test also establishes that the ids up to 39 have a page, which the third
// relies on when it dereferences the lookup.
std::set<int> PageSlots(const ParameterPageLayout& page) {
    std::set<int> slots;
    for (const ParameterPageColor& color : page.colors) slots.insert(color.slot);
    return slots;
}

}  // namespace

TEST(ParameterPages, EveryIndicatorUpTo39HasOnePageWithDistinctControlsAndNoneAbove) {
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
        // Edit boxes and colour buttons share this set, so an id used once as each is caught as
        // well as a repeat within one kind.
        std::set<uint32_t> controls;
        for (const ParameterPageField& field : page->fields) EXPECT_TRUE(controls.insert(field.editId).second) << field.editId;
        for (const ParameterPageColor& color : page->colors) {
            EXPECT_TRUE(controls.insert(color.buttonId).second) << color.buttonId;
            EXPECT_GE(color.slot, 7) << "slots below 7 are the chart's own";
            EXPECT_LE(color.slot, 97) << "slots above 97 are not indicator colours";
        }
        EXPECT_EQ(PageSlots(*page).size(), page->colors.size()) << "two swatches of one slot";
    }
}

TEST(ParameterPages, EachLineAnIndicatorDrawsHasItsSwatchOnTheIndicatorsPage) {
    platform::ScopedInstallFolder folder;
    CDrawViewInfo chart;
    for (const IndicatorTraits& row : AllIndicatorTraits()) {
        const ParameterPageLayout* page = ParameterPageOf(row.id);
        // Ids above 39 have no page and are passed over here; a page missing at a lower id fails
        // the first test instead.
        if (!page) continue;
        const std::set<int> slots = PageSlots(*page);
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
        if (page.fields.empty()) {
            EXPECT_FALSE(file) << "a page of colours only would write its file empty";
            continue;
        }
        ASSERT_TRUE(file) << "a page with fields needs its file";
        std::set<int> edited;
        for (const ParameterPageField& field : page.fields) {
            // The cast turns a negative index into a huge unsigned one, so this single comparison
            // rejects both ends of the range.
            EXPECT_LT(static_cast<size_t>(field.fileIndex), file->fields.size());
            EXPECT_TRUE(edited.insert(field.fileIndex).second) << "two fields of one value";
        }
    }
}
