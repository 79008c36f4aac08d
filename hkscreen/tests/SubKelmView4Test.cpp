// The broker queue pane: the list tokens of each side, its 40 slots, the
// tip of a broker, a marker and a filler, and the grid it paints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hkscreen/KelmLook.h"
#include "hkscreen/SubKelmView4.h"
#include "hkscreen/tests/HKPaneFixture.h"
#include "platform/ui/Messages.h"

using namespace platform::ui;

namespace {

struct Expected {
    int position;
    const char* id;
    const char* text;
};

// Compares just the leading entries, so a caller that cares about the fillers checks size()
// itself. The size check comes first because the loop indexes entries by the expected count; its
// failure leaves this helper but not the calling test.
void ExpectEntries(const std::vector<BrokerEntry>& entries, const std::vector<Expected>& expected) {
    ASSERT_GE(entries.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].position, expected[i].position);
        EXPECT_STREQ(entries[i].brokerId, expected[i].id);
        EXPECT_EQ(entries[i].text, expected[i].text);
    }
}

// Ids run upward from 1000, so entry i of a parsed list must carry 1000 + i. They keep four digits
// up to a count of 9000, and the last comma leaves an empty token behind.
std::string ManyBrokers(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += std::to_string(1000 + i) + "B,";
    return text;
}

}  // namespace

TEST(BrokerList, TokensBecomeBrokersAndTheSidesOwnMarkers) {
    // On side 'B' a "-1" is kept as a marker with an empty id and takes a position of its own,
    // which moves 5678 on to position 2.
    const auto bid = ParseBrokerList('B', 3, "1234ABCD,-1,5678EFGH");
    ASSERT_TRUE(bid);
    ExpectEntries(*bid, {{0, "1234", "ABCD"}, {1, "", "-1"}, {2, "5678", "EFGH"}, {3, "", ""}});
    EXPECT_EQ(bid->size(), 40u) << "fillers up to 40";
    EXPECT_EQ(bid->back().position, 39) << "a filler's position is its slot";

    // The same text on side 'A' drops the "-1" from the entries but still counts it: 5678 sits at
    // index 1 with position 2. The filler after it takes its index as position, so 2 appears
    // twice.
    const auto ask = ParseBrokerList('A', 3, "1234ABCD,-1,5678EFGH");
    ASSERT_TRUE(ask);
    ExpectEntries(*ask, {{0, "1234", "ABCD"}, {2, "5678", "EFGH"}, {2, "", ""}});
    EXPECT_EQ(ask->size(), 40u);

    // On side 'A' the marker is the "+" token. The line end separates like a comma, and an id
    // without a name gives an empty text.
    const auto marker = ParseBrokerList('A', 2, "+2\n9999");
    ASSERT_TRUE(marker);
    ExpectEntries(*marker, {{0, "", "+2"}, {1, "9999", ""}});
}

TEST(BrokerList, EmptyTokensAndLineEndsSeparateWithoutCounting) {
    // The leading comma, the double comma and the "\r\n" yield no entries and use up no positions,
    // so the second broker has position 1. A name of multi-byte characters comes through whole.
    const auto entries = ParseBrokerList('B', 2, ",1234甲乙,,\r\n5678丙丁\n");
    ASSERT_TRUE(entries);
    ExpectEntries(*entries, {{0, "1234", "甲乙"}, {1, "5678", "丙丁"}, {2, "", ""}});
}

TEST(BrokerList, ATooLongOrEmptyListOrAnotherSideIsRefused) {
    // The announced count may be at most 40; 41 is refused although the text itself would parse.
    // An empty text, a null text and a side other than 'A' or 'B' are refused as well, each with a
    // false result instead of an empty list.
    EXPECT_FALSE(ParseBrokerList('B', 41, "1234A"));
    EXPECT_FALSE(ParseBrokerList('B', 3, ""));
    EXPECT_FALSE(ParseBrokerList('B', 3, nullptr));
    EXPECT_FALSE(ParseBrokerList('C', 3, "1234A"));
}

TEST(BrokerList, FortyAnnouncedKeepTheListAsItIsAndASideHoldsFortyAtMost) {
    // An announced count of 40 switches the padding off, so two tokens stay two entries. The pane
    // tests use this to get a side shorter than 40.
    const auto short40 = ParseBrokerList('B', 40, "1234A,5678B");
    ASSERT_TRUE(short40);
    EXPECT_EQ(short40->size(), 2u);
    // The announced count does not limit the tokens read: 3 is announced, yet brokers are taken
    // until the side holds 40. The last one kept is therefore 1000 + 39 = 1039.
    const auto many = ParseBrokerList('B', 3, ManyBrokers(50).c_str());
    ASSERT_TRUE(many);
    EXPECT_EQ(many->size(), 40u);
    EXPECT_STREQ(many->back().brokerId, "1039");
}

TEST(BrokerList, OnlyABrokerOfAFourDigitIdHasATip) {
    struct Case {
        BrokerEntry entry;
        const char* tip;
    };
    // A tip is the id and the name on two lines. "12AB" fails on its letters and "123" on its
    // length, while "5678" has a proper id but is still refused, with a '+' in its text.
    const Case cases[] = {{{0, "1234", "ABCD"}, "1234\r\nABCD"},
                          {{1, "", "-1"}, ""},
                          {{5, "", ""}, ""},
                          {{2, "12AB", "XY"}, ""},
                          {{3, "123", ""}, ""},
                          {{4, "5678", "A+B"}, ""}};
    for (const Case& c : cases) EXPECT_EQ(BrokerTipText(c.entry), c.tip) << c.entry.position;
}

// 320 x 220: cells 40 x 20; the header row 0 to 20.
class BrokerPane : public HKPaneFixture {
protected:
    // The base class sets up first because the pane is created as a child of its host. The client
    // size gives 8 columns of 40 and, below the header, 10 rows of 20: four columns, or 40 slots,
    // for each side.
    void SetUp() override {
        HKPaneFixture::SetUp();
        ASSERT_TRUE(pane.Create(&host, Rect{0, 0, 320, 220}));
        host.Show(ShowCommand::Show);
        node = Node("02800");
        pane.SetTreeNode(node.get());
    }
    // The pane goes before the base class tears down, the reverse order of SetUp.
    void TearDown() override {
        pane.Destroy();
        HKPaneFixture::TearDown();
    }
    // Moves the pointer and handles the pending events before reading the tip. The pane keeps its
    // state between calls, so a series of points also checks that an earlier tip is taken away.
    std::string TipAt(Point point) {
        SendPointer(pane, WM_MOUSEMOVE, point);
        ProcessPendingEvents();
        return pane.TipText();
    }
    // The pane is handed a plain pointer to this node. Being declared before the pane, the node is
    // destroyed after it.
    std::unique_ptr<CTree> node;
    CSubKelmView4 pane;
};

TEST_F(BrokerPane, TheTipNamesTheBrokerUnderThePointerOnly) {
    pane.SetBrokerList("02800", 'B', 3, "1234ABCD,-1,5678EFGH");
    // Announcing 40 leaves side 'A' with a single entry and no fillers, which is the case the
    // point (180, 30) needs.
    pane.SetBrokerList("02800", 'A', 40, "4321WXYZ");
    struct Case {
        Point point;
        const char* tip;
    };
    // Slots run down a column first. (20, 70) is column 0, row (70 - 20) / 20 = 2, so slot 2; (60,
    // 30) is column 1, row 0, so slot 10. The first point comes again at the end to show that a
    // tip returns after blank cells.
    const Case cases[] = {
        {{20, 30}, "1234\r\nABCD"}, {{20, 50}, ""},  // marker
        {{20, 70}, "5678\r\nEFGH"}, {{20, 90}, ""},  // filler
        {{60, 30}, ""},                              // filler of the second column
        {{20, 10}, ""},                              // header
        {{180, 30}, ""},                             // side 'A' holds fewer than 40
        {{20, 30}, "1234\r\nABCD"},
    };
    for (const Case& c : cases) EXPECT_EQ(TipAt(c.point), c.tip) << c.point.x << "," << c.point.y;
}

TEST_F(BrokerPane, TheTipLeavesWithThePointer) {
    // One announced broker is padded to 40 entries, without which no tip would appear. The tip is
    // asserted before the pointer leaves, as an empty text afterwards would otherwise prove
    // nothing.
    pane.SetBrokerList("02800", 'B', 1, "1234ABCD");
    ASSERT_EQ(TipAt({20, 30}), "1234\r\nABCD");
    SendPointer(pane, WM_MOUSELEAVE, {});
    ProcessPendingEvents();
    EXPECT_EQ(pane.TipText(), "");
}

TEST_F(BrokerPane, TheRightHalfReadsSideA) {
    pane.SetBrokerList("02800", 'A', 2, "+1,4321WXYZ");
    // Side 'A' starts at x = 160, so (180, 50) is its column 0, row 1: the entry behind the "+1"
    // marker.
    EXPECT_EQ(TipAt({180, 50}), "4321\r\nWXYZ");
    EXPECT_EQ(TipAt({180, 30}), "") << "a marker";
}

TEST_F(BrokerPane, ARefusedListLeavesThePaneAsItWas) {
    pane.SetBrokerList("02800", 'B', 1, "1234ABCD");
    // Both refusals follow a good list, one for the count of 41 and one for the empty text. The
    // first list must survive them with its 39 fillers.
    pane.SetBrokerList("02800", 'B', 41, "5678EFGH");
    pane.SetBrokerList("02800", 'B', 1, "");
    ASSERT_EQ(pane.SideB().size(), 40u);
    EXPECT_STREQ(pane.SideB()[0].brokerId, "1234");
}

TEST_F(BrokerPane, ANewNodeEmptiesTheListsWhileABindingKeepsThem) {
    EXPECT_EQ(pane.Code(), "02800");
    EXPECT_EQ(pane.Name(), "盈富基金");
    pane.SetBrokerList("02800", 'B', 1, "1234ABCD");
    pane.SetBrokerList("02800", 'A', 1, "4321WXYZ");
    auto again = Node("02800");
    // Binding a second node of the same code leaves the lists alone, whereas ChangeNode to 00005
    // below empties both sides and takes over the new code and name.
    pane.SetTreeNode(again.get());
    EXPECT_EQ(pane.SideB().size(), 40u);
    auto other = Node("00005");
    pane.ChangeNode(other.get());
    EXPECT_EQ(pane.Code(), "00005");
    EXPECT_EQ(pane.Name(), "汇丰控股");
    EXPECT_TRUE(pane.SideB().empty());
    EXPECT_TRUE(pane.SideA().empty());
}

TEST_F(BrokerPane, TheGridFontHeightFollowsTheWidth) {
    struct Case {
        int width;
        int height;
    };
    // The height steps from 13 to 14 between the widths 295 and 296, and widths of 1 and 0 stay at
    // the smaller height.
    const Case cases[] = {{295, 13}, {296, 14}, {1, 13}, {0, 13}};
    for (const Case& c : cases) {
        pane.AdjustFonts(c.width);
        EXPECT_EQ(KelmLookOf(pane).m_KelmFont[kelm_font::kBrokerGrid].height, c.height) << c.width;
    }
}

TEST_F(BrokerPane, EachCellShowsItsKindInItsSidesColours) {
    // Side 'A' gets no list, so its half must show the empty colour.
    pane.SetBrokerList("02800", 'B', 3, "1234ABCD,-1,5678EFGH");
    const Bitmap& shown = Painted(pane);
    struct Case {
        Point point;
        int colour;
        const char* what;
    };
    // The points lie two pixels inside a cell's corner, clear of the grid lines and of the text,
    // so they read the background. (2, 82) is slot 3, the first filler, which shares the broker
    // background; x = 40 is the border between columns 0 and 1.
    const Case cases[] = {{{2, 22}, kelm_palette::kSideBBrokerBack, "a broker"},
                          {{2, 42}, kelm_palette::kSideBMarkerBack, "a marker"},
                          {{2, 82}, kelm_palette::kSideBBrokerBack, "a filler"},
                          {{162, 42}, kelm_palette::kSideAEmpty, "the empty side"},
                          {{2, 5}, kelm_palette::kSideBEmpty, "the left header, over side B"},
                          {{162, 5}, kelm_palette::kSideAEmpty, "the right header, over side A"},
                          {{40, 100}, kelm_palette::kGrid, "a column line"}};
    for (const Case& c : cases) EXPECT_EQ(shown.GetPixel(c.point.x, c.point.y), RoleColour(c.colour)) << c.what;
    // Text is checked by counting pixels of its colour inside the cell, since the exact glyph
    // shapes depend on the font. The filler shares the broker background, so the absence of text
    // colour is what tells the two apart.
    EXPECT_GT(Count(shown, {0, 20, 40, 40}, RoleColour(kelm_palette::kSideBBrokerText)), 0) << "the name";
    EXPECT_GT(Count(shown, {0, 40, 40, 60}, RoleColour(kelm_palette::kSideBMarkerText)), 0) << "the marker";
    EXPECT_EQ(Count(shown, {0, 80, 40, 100}, RoleColour(kelm_palette::kSideBBrokerText)), 0) << "a filler is blank";
    EXPECT_GT(Count(shown, {0, 0, 160, 20}, RoleColour(kelm_palette::kLeftHeaderText)), 0);
    EXPECT_GT(Count(shown, {160, 0, 320, 20}, RoleColour(kelm_palette::kRightHeaderText)), 0);
}
