// The host's side of the trading-panel plug-in against a stand-in library:
// the call order of the open, the quote link, the close, a missing library
// or export, the login code's conversion and the close motion.
#include <gtest/gtest.h>

#include <string>

#include "app/PluginHost.h"
#include "feed/PluginQuoteLink.h"
#include "platform/DynamicLibrary.h"

namespace {

using platform::ui::Rect;

// Loads the library a test gives to the host a second time, on its own handle, so that the test
// can read the trail of calls recorded inside it. This relies on both loads sharing one copy of
// the library's state. The separate handle also lets the trail be read after the host has closed
// its side.
struct FakePlugin {
    explicit FakePlugin(const char* path) : library(platform::LoadLibraryFile(path)) {
        EXPECT_NE(library, nullptr) << path;
        Call<void (*)()>("fake_plugin_reset")();
    }
    // The caller must name the exact function pointer type of the export. The cast checks nothing,
    // so a wrong type compiles and goes wrong only when called.
    template <typename Function>
    Function Call(const char* name) const {
        return reinterpret_cast<Function>(platform::LibraryExport(library, name));
    }
    // Copies the library's text into a string at once, so the result does not change when the
    // trail is reset or grows.
    std::string Trail() const { return Call<const char* (*)()>("fake_plugin_trail")(); }
    // Drops the steps recorded so far, so that the next Trail() holds just the calls made after
    // this point.
    void Reset() const { Call<void (*)()>("fake_plugin_reset")(); }
    platform::LibraryHandle library;
};

class PluginHostTest : public testing::Test {
protected:
    // The host outlives the test, so a table or path left behind would reach the next one. The
    // close comes first, while the path is still the one the test opened with.
    void TearDown() override {
        host.Close();
        host.SetLibraryPath({});
    }
    // A reference to the one process-wide host, not a fresh object for each test.
    CPluginHost& host = ThePluginHost();
};

// The steps of a complete open, in order, each ended by a semicolon. The login code is 2^32 + 1,
// so a cut to 32 bits anywhere on the way would show up as 1.
constexpr const char* kOpenTrail =
    "object:set;open:null-slot;logincode:4294967297;codes:set;close-notify:set;quote-slot;hwnd:3;race-data;";

}  // namespace

TEST_F(PluginHostTest, OpensInTheFixedOrderAndOpensTheQuoteLinkUntilTheClose) {
    // Made before the open because its constructor empties the trail; made later, it would wipe
    // the steps under test.
    FakePlugin fake(FAKE_PLUGIN_whole);
    host.SetLibraryPath(FAKE_PLUGIN_whole);
    EXPECT_EQ(host.Open(4294967297LL), CPluginHost::OpenOutcome::Opened);
    EXPECT_EQ(fake.Trail(), kOpenTrail);
    EXPECT_TRUE(host.HasTable());
    EXPECT_TRUE(ThePluginQuoteLink().IsOpen()) << "quotes reach the plug-in once its slot is filled";

    fake.Reset();
    host.Close();
    EXPECT_EQ(fake.Trail(), "close;");
    EXPECT_FALSE(host.HasTable());
    EXPECT_FALSE(ThePluginQuoteLink().IsOpen()) << "the feed stops pushing at the close";

    fake.Reset();
    host.Close();
    EXPECT_EQ(fake.Trail(), "") << "a second close finds no table and calls nothing";
}

// There is no Close() between the two opens. The second trail must equal kOpenTrail exactly, so a
// "close;" slipped in between, or a step left out because a table is already there, fails the
// test.
TEST_F(PluginHostTest, OpeningTwiceLoadsAgainAndOpensAgain) {
    FakePlugin fake(FAKE_PLUGIN_whole);
    host.SetLibraryPath(FAKE_PLUGIN_whole);
    ASSERT_EQ(host.Open(4294967297LL), CPluginHost::OpenOutcome::Opened);
    fake.Reset();
    EXPECT_EQ(host.Open(4294967297LL), CPluginHost::OpenOutcome::Opened);
    EXPECT_EQ(fake.Trail(), kOpenTrail);
}

TEST_F(PluginHostTest, AMissingLibraryOrExportStopsQuietlyAtItsStep) {
    host.SetLibraryPath("/nonexistent/libplugin.so");
    EXPECT_EQ(host.Open(1), CPluginHost::OpenOutcome::NoLibrary);
    EXPECT_NE(host.LastLoadError(), "") << "the reason is kept for the log";
    EXPECT_FALSE(ThePluginQuoteLink().IsOpen());
    host.Close();

    FakePlugin fake(FAKE_PLUGIN_without_race_data);
    host.SetLibraryPath(FAKE_PLUGIN_without_race_data);
    EXPECT_EQ(host.Open(7), CPluginHost::OpenOutcome::MissingExport);
    // The trail of a full open without its last step: the missing export is noticed when its turn
    // comes, after the earlier steps have run, not checked up front.
    EXPECT_EQ(fake.Trail(), "object:set;open:null-slot;logincode:7;codes:set;close-notify:set;quote-slot;hwnd:3;");
}

TEST_F(PluginHostTest, APluginThatRefusesToOpenIsClosedAgainAtOnce) {
    FakePlugin fake(FAKE_PLUGIN_refusing);
    host.SetLibraryPath(FAKE_PLUGIN_refusing);
    EXPECT_EQ(host.Open(7), CPluginHost::OpenOutcome::Refused);
    // The trail goes from the open straight to the close, so the login code, codes and later steps
    // were not reached.
    EXPECT_EQ(fake.Trail(), "object:set;open:null-slot;close;") << "no callbacks, no window polls";
    EXPECT_FALSE(host.HasTable());
    EXPECT_FALSE(ThePluginQuoteLink().IsOpen());
}

TEST_F(PluginHostTest, TheCloseThreadWithoutAPluginRunsTheOpenCommandInstead) {
    int reopened = 0;
    host.SetFrameLinks({[] { return true; }, [] { return Rect{}; }, [&reopened] { ++reopened; }});
    host.StartCloseThread();
    // Waits for the thread to end, which is what makes it valid to read the plain int afterwards
    // without a lock.
    host.JoinCloseThreads();
    EXPECT_EQ(reopened, 1);
    // The third link holds a reference to the local counter, so the links must be emptied before
    // the test returns.
    host.SetFrameLinks({});
}

TEST(PluginLoginCode, IsTheTextsLeadingDecimalNumber) {
    // Leading zeros are skipped, reading stops at the first character that is no digit, and a text
    // without a leading number gives 0. The long values need all 64 bits, and a minus sign is
    // kept.
    const struct {
        const char* text;
        int64_t number;
    } cases[] = {
        {"123", 123}, {"000123", 123}, {"123abc", 123}, {"abc", 0}, {"", 0},
        {"4294967297", 4294967297LL}, {"9223372036854775807", INT64_MAX}, {"-42", -42},
    };
    for (const auto& c : cases) EXPECT_EQ(LoginCodeNumber(c.text), c.number) << c.text;
}

TEST(PanelCloseMotion, ShrinksByAFifteenthAndMovesTowardsTheButton) {
    // The moves are a fifteenth of the gap between the facing edges, cut to whole pixels. In the
    // first case the panel's right edge is at 700 and the button's left at 1000: 300 / 15 = 20.
    // Upwards from 200 to the button's bottom at 26 is 174, giving 11.
    const struct {
        const char* name;
        Rect panel, button;
        int moveX, moveY;
        bool keepRight, keepTop;
        Rect firstStep;
    } cases[] = {
        // A 600 x 450 panel left of and below a button at the top right:
        // its right and top edges stay.
        {"button up right", Rect::FromSize(100, 200, 600, 450), Rect::FromSize(1000, 10, 16, 16), 20, -11, true,
         true, Rect::FromSize(160, 189, 560, 420)},
        // A button down left: the left and bottom edges stay.
        {"button down left", Rect::FromSize(500, 100, 600, 450), Rect::FromSize(10, 900, 16, 16), -31, 23, false,
         false, Rect::FromSize(469, 153, 560, 420)},
        // The button at the panel's top right corner: steps below a pixel still move.
        {"button at the corner", Rect::FromSize(0, 0, 600, 450), Rect::FromSize(600, 0, 10, 10), -1, -1, true,
         true, Rect::FromSize(39, -1, 560, 420)},
    };
    for (const auto& c : cases) {
        const PanelCloseMotion motion = PlanPanelClose(c.panel, c.button);
        EXPECT_EQ(motion.shrinkWidth, 40) << c.name;
        EXPECT_EQ(motion.shrinkHeight, 30) << c.name;
        EXPECT_EQ(motion.moveX, c.moveX) << c.name;
        EXPECT_EQ(motion.moveY, c.moveY) << c.name;
        EXPECT_EQ(motion.keepRight, c.keepRight) << c.name;
        EXPECT_EQ(motion.keepTop, c.keepTop) << c.name;
        // Shrinks first, then moves. In the first case the right edge stays, so left goes 100 + 40
        // = 140 and then + 20 = 160; top stays at 200 and then goes to 189. In the second the
        // bottom stays: top goes 100 + 30 + 23 = 153.
        const Rect step = MovePanel(motion, ShrinkPanel(motion, c.panel));
        EXPECT_EQ(step.left, c.firstStep.left) << c.name;
        EXPECT_EQ(step.top, c.firstStep.top) << c.name;
        EXPECT_EQ(step.Width(), c.firstStep.Width()) << c.name;
        EXPECT_EQ(step.Height(), c.firstStep.Height()) << c.name;
    }
}
