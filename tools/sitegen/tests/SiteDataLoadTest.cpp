/*
 * Loads the shipped code books into a real store and compares what it then holds with the universe
 * the generator writes from. The fixture copies the CODE folder into the test's own install
 * folder, sets the allowed-market list and only then starts the store, so the cases find it
 * loaded. They look instruments up by code and check their fields, daylight windows and session
 * breaks.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "market/CodeText.h"
#include "market/ManageHistoryData.h"
#include "market/StoreLinks.h"
#include "platform/TestSupport.h"
#include "tools/sitegen/SiteFiles.h"

namespace {

std::filesystem::path ShippedInstallFolder() {
    // The variable wins when it is set. Otherwise the path comes from the working directory by
    // text alone: from /b/tools/sitegen it becomes /b/install.
    if (const char* folder = std::getenv("DEVA_SOURCE_DIR")) return std::filesystem::path(folder) / "install";
    // Tests run in their own folder, tools/sitegen.
    return std::filesystem::absolute("../../install").lexically_normal();
}

}  // namespace

// The store loads the shipped code books from a copy of install/, with every
// exchange of the universe allowed, as a login that grants them all would.
class SiteDataLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy(ShippedInstallFolder() / "CODE", folder.Path() / "CODE",
                              std::filesystem::copy_options::recursive);
        const std::string allowed = AllowedMarketList(universe);
        // The lambda keeps its own copy of the list, because the local string is gone once SetUp
        // returns. The books and this source must both be in place before InitNewTik.
        SetAllowedMarketsSource([allowed] { return allowed; });
        ASSERT_EQ(store.InitNewTik(), 1);
    }
    // The source is set through a free function and not on the store, so it is taken back here to
    // keep it from reaching the next test.
    void TearDown() override { SetAllowedMarketsSource(nullptr); }

    // Returns a reference into universe, which lives as long as the fixture. Only a failure
    // message asks for it, so a linear search is enough.
    const SiteInstrument& Instrument(const std::string& code) const {
        for (const SiteExchange& exchange : universe)
            for (const SiteInstrument& instrument : exchange.instruments)
                if (instrument.code == code) return instrument;
        throw std::runtime_error("no instrument " + code);
    }

    // Declared before the store, so it is constructed first and destroyed last.
    platform::ScopedInstallFolder folder;
    std::vector<SiteExchange> universe = BuildSiteUniverse();
    CManageHistoryData store;
};

TEST_F(SiteDataLoadTest, StoreHoldsEveryExchangeAndInstrumentAsTheGeneratorWroteThem) {
    EXPECT_EQ(store.GetExchangeCount(), static_cast<int>(universe.size()));
    EXPECT_EQ(store.GetSortedExchangeCount(), static_cast<int>(universe.size())) << "an instrument file was not found";
    int total = 0;
    for (const SiteExchange& exchange : universe) {
        total += static_cast<int>(exchange.instruments.size());
        for (const SiteInstrument& instrument : exchange.instruments) {
            SCOPED_TRACE(instrument.code);
            const tagALL_CODE_INFO* info = store.FindCodeInfo(instrument.code);
            ASSERT_NE(info, nullptr);
            EXPECT_EQ(info->m_cExchangeId, exchange.id);
            EXPECT_EQ(FieldText(info->m_szName, sizeof info->m_szName), instrument.fullName);
            EXPECT_EQ(FieldText(info->m_szShortName, sizeof info->m_szShortName), instrument.shortName);
            const tagCODE_DETAIL_INFO& detail = *info->m_pDetail;
            EXPECT_EQ(detail.commodityType, instrument.commodityType);
            EXPECT_EQ(FieldText(detail.sessions, sizeof detail.sessions), instrument.sessions);
            EXPECT_EQ(FieldText(detail.initials, sizeof detail.initials), instrument.initials);
            EXPECT_EQ(detail.zoneLetter, instrument.zoneLetter);
            const tagQUOTE_SNAPSHOT& snapshot = *info->m_pSnapshot;
            EXPECT_EQ(snapshot.decimals, instrument.decimals);
            EXPECT_EQ(snapshot.validMark, kSnapshotValidMark);
            // The market text in the snapshot must lead to the same name as the exchange's
            // instrument file, even where the exchange code is all blanks.
            EXPECT_EQ(SeriesNamePart(snapshot.market, 4), InstrumentFileName(exchange));
        }
    }
    EXPECT_EQ(store.GetCodeCount(), total) << "a code was rejected or loaded twice";
}

TEST_F(SiteDataLoadTest, DaylightWindowsReachOnlyTheInstrumentsOfZonesAAndB) {
    struct Case {
        const char* code;
        const char* start;
        const char* end;
    };
    // The table writes a window as 0314-1106 and the store gives it back as 03-14 and 11-06. The
    // dates are fixed here, so they change together with SiteDaylightZones.
    const Case cases[] = {
        {"CL", "03-14", "11-06"},   // zone A
        {"XAU", "03-14", "11-06"},  // zone A
        {"BRN", "03-28", "10-30"},  // zone B
        {"cu2701", "", ""},         // zone Z
        {"EURUSD", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const tagALL_CODE_INFO* info = store.FindCodeInfo(c.code);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(FieldText(info->m_pDetail->dstStart, 6), c.start);
        EXPECT_EQ(FieldText(info->m_pDetail->dstEnd, 6), c.end);
    }
}

TEST_F(SiteDataLoadTest, SessionBreaksOfShippedInstrumentsFollowTheirTradingHours) {
    struct Case {
        const char* code;
        int hour;
        int minute;
        int outsideBreak;
    };
    // The last value is 1 outside a break and 0 inside one. Pairs of times pin a boundary: cu2701
    // gives 1 at 00:30 and 0 at 01:30, so a break starts between them, and 00700 gives 1 again at
    // exactly 13:00.
    const Case cases[] = {
        {"cu2701", 0, 30, 1},  {"cu2701", 1, 30, 0},  {"cu2701", 10, 20, 0}, {"cu2701", 12, 0, 0},
        {"cu2701", 21, 0, 1},  {"m2701", 23, 30, 0},  {"jd2701", 22, 0, 1},  {"AUTD", 5, 0, 0},
        {"HSI", 12, 30, 0},    {"HSI", 17, 15, 1},    {"HSI", 4, 0, 0},      {"IF2701", 12, 0, 0},
        {"EURUSD", 5, 59, 1},  {"00700", 12, 30, 0},  {"00700", 13, 0, 1},
    };
    for (const Case& c : cases) {
        TIK tick{};
        tick.hour = static_cast<uint8_t>(c.hour);
        tick.minute = static_cast<uint8_t>(c.minute);
        EXPECT_EQ(store.IsOutsideSessionBreak(c.code, &tick), c.outsideBreak)
            << c.code << " " << c.hour << ":" << c.minute << " sessions " << Instrument(c.code).sessions;
    }
}
