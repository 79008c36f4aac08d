/*
 * Checks how comma-terminated settings turn into ticker codes and news letters, and how the status
 * panes derive their state, width and text. A code list passes through three steps: known codes
 * are looked up in the store, missing defaults are added to the same vector, and the records are
 * turned back into texts. The fixture therefore loads a real store from the shipped code books,
 * while the remaining tests are plain calls that need none.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "market/CodeBookMarkets.h"
#include "app/StatusPanes.h"
#include "app/TickerCodes.h"
#include "market/AllCodeInfo.h"
#include "market/GB_ControlData.h"
#include "market/StoreLinks.h"
#include "platform/Files.h"
#include "platform/TestSupport.h"

namespace {

std::filesystem::path ShippedInstallFolder() {
    if (const char* source = std::getenv("DEVA_SOURCE_DIR")) return std::filesystem::path(source) / "install";
    // Tests run in their folder, app/.
    return std::filesystem::absolute("../install").lexically_normal();
}

// The store loaded from the shipped code books, every exchange allowed as
// the guest login allows them.
class TickerCodesTest : public ::testing::Test {
protected:
    // The order matters: the books must be in the folder and the markets allowed before InitNewTik
    // loads the store.
    void SetUp() override {
        std::filesystem::copy(ShippedInstallFolder() / "CODE", folder.Path() / "CODE",
                              std::filesystem::copy_options::recursive);
        const std::string allowed = EveryCodeBookMarket();
        // The lambda keeps its own copy of the text, since it is called after SetUp has returned.
        SetAllowedMarketsSource([allowed] { return allowed; });
        ASSERT_EQ(store.InitNewTik(), 1);
    }
    // The source is set outside the fixture object and would otherwise stay in force for later
    // tests.
    void TearDown() override { SetAllowedMarketsSource(nullptr); }

    std::vector<std::string> Codes(std::string_view list) {
        std::vector<tagALL_CODE_INFO*> codes = TickerCodesFromList(list);
        TopUpTickerCodes(codes);
        return TickerCodeTexts(codes);
    }

    // Members are destroyed in reverse order, so the store stops being the current one before it
    // goes, and its folder goes last.
    platform::ScopedInstallFolder folder;
    CManageHistoryData store;
    ScopedStoreForTests useStore{store};
};

}  // namespace

// Text after the last comma is dropped, so "single" yields nothing. Joining ends every item with a
// comma, which lets its result be split again without loss.
TEST(SplitCommaTerminatedTest, TakesOnlyItemsFollowedByAComma) {
    EXPECT_EQ(SplitCommaTerminated("a,b,"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(SplitCommaTerminated("a,b"), (std::vector<std::string>{"a"}));
    EXPECT_EQ(SplitCommaTerminated("single"), std::vector<std::string>{});
    EXPECT_EQ(JoinCommaTerminated({"x", "y"}), "x,y,");
    EXPECT_EQ(JoinCommaTerminated({}), "");
}

// Unknown codes are skipped and repeats in the list are kept. A default already listed is not
// added twice: "000300," gains just 000001.
TEST_F(TickerCodesTest, ListIsToppedUpFromTheDefaultsThatTheStoreKnows) {
    struct Case {
        const char* market;
        std::vector<std::string> expected;
    } cases[] = {
        {"000300,", {"000300", "000001"}},        // ZZ9001 is unknown here
        {"", {"000001", "000300"}},
        {"000016", {"000001", "000300"}},         // no trailing comma: nothing taken
        {"000016,UNKNOWN,000001,", {"000016", "000001", "000300"}},
        {"000016,000300,000001,000016,", {"000016", "000300", "000001", "000016"}},
        {"000016,UNKNOWN,GC,000300,000001,", {"000016", "GC", "000300", "000001"}},  // more than the panes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.market);
        EXPECT_EQ(Codes(c.market), c.expected);
    }
}

// AB gives A, the empty item is passed over, C gives C, and D has no comma after it and is
// dropped.
TEST(NewsTypeLettersTest, FirstCharacterOfEveryNonEmptyItem) {
    EXPECT_EQ(NewsTypeLettersFromList("AB,,C,D"), (std::vector<char>{'A', 'C'}));
}

// The two flags decide first. With 100 in the outer counters, a middle value of 10 gives good and
// 11 poor, while 30 leaves a poor state poor.
TEST(NetworkStateTest, FollowsLinkLoginAndTheShareOfFailedChecks) {
    struct Case {
        int current;
        NetworkReadings readings;
        int expected;
    } cases[] = {
        {kNetworkGood, {false, false, 0, 0, 0}, kNetworkOffline},
        {kNetworkGood, {true, false, 0, 0, 0}, kNetworkLinking},
        {kNetworkLinking, {true, true, 0, 0, 0}, kNetworkLinking},   // counter not positive: no change
        {kNetworkGood, {true, true, 100, 11, 100}, kNetworkPoor},
        {kNetworkGood, {true, true, 100, 10, 100}, kNetworkGood},
        {kNetworkPoor, {true, true, 100, 10, 100}, kNetworkGood},
        {kNetworkPoor, {true, true, 100, 30, 100}, kNetworkPoor},
        {kNetworkOffline, {true, true, 5, 5, 5}, kNetworkGood},
    };
    for (const Case& c : cases) EXPECT_EQ(NextNetworkState(c.current, c.readings), c.expected);
}

// The figures match 96% of 1024, 95% of 800 and 94% of 640, cut to whole pixels; the second
// argument is then taken off, as in 983 - 300 = 683.
TEST(HeadlinePaneWidthTest, ShareOfTheScreenByItsWidth) {
    EXPECT_EQ(HeadlinePaneWidth(1024, 0), 983);
    EXPECT_EQ(HeadlinePaneWidth(1024, 300), 683);
    EXPECT_EQ(HeadlinePaneWidth(800, 0), 760);
    EXPECT_EQ(HeadlinePaneWidth(640, 0), 601);
}

TEST(DatePaneTextTest, EmptyWithoutAnExpiryDate) {
    EXPECT_EQ(DatePaneText(""), "");
    EXPECT_EQ(DatePaneText("2026-12-31"), "到期日期:2026-12-31");
}
