// The demo's day files read back as the calendar reads them.
#include <gtest/gtest.h>

#include "testing/demo/DemoEconomy.h"
#include "webpanels/EconomyDayFile.h"

namespace {

TEST(DemoEconomy, EverySectionHasADayFileWhoseRowsTheCalendarReads) {
    const auto files = DemoEconomyFiles("20261216");
    ASSERT_EQ(files.size(), 5u);
    for (int section = 1; section <= 5; ++section) {
        const auto found = files.find("ECONOMY/2026/20261216." + GetSectionExt(section));
        ASSERT_NE(found, files.end()) << section;
        const std::string text = DayTextOf(found->second);
        EconomyFieldReader reader(text);
        // The stamp block first: an empty row in section 1, the date in the others.
        const EconomyRow stamp = ReadEconomyRow(reader, section);
        EXPECT_EQ(stamp.text, section == 1 ? "" : "20261216") << section;
        const EconomyRow first = ReadEconomyRow(reader, section);
        EXPECT_FALSE(first.text.empty()) << section;
        if (section == 1) {
            EXPECT_EQ(first.previous, "0.2%");
            EXPECT_EQ(first.forecast, "0.3%");
        }
    }
}

}  // namespace
