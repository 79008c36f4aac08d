#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/HeadlineRing.h"

namespace {

// One pixel a byte keeps the arithmetic of the ring readable.
int ByteWidth(std::string_view text) { return static_cast<int>(text.size()); }

std::string Line(const std::string& title) { return std::string(CHeadlineRing::kKeyLength, 'K') + title; }

class HeadlineRingTest : public ::testing::Test {
protected:
    HeadlineRingTest() {
        pane.textWidth = ByteWidth;
        pane.paneWidth = 40;
    }
    void FillRing() {
        for (int i = 0; i < CHeadlineRing::kCapacity; ++i) ring.AddHeadline(Line("t" + std::to_string(i)), false, pane);
    }
    CHeadlineRing ring;
    HeadlinePaneView pane;
};

}  // namespace

TEST(HeadlineTextTest, JoinDropsTheKeyUndoesEscapesAndSeparatesByFourBlanks) {
    const std::vector<std::string> lines = {Line("A &amp; B &gt; C  "), Line(""), "short", Line("&quot;x&quot; &lt;")};
    // The key-only line adds nothing in the middle: its empty text leaves the
    // previous separator at the end, which is trimmed before the next one.
    EXPECT_EQ(CHeadlineRing::JoinHeadlines(lines), "A & B > C    \"x\" <    ");
    EXPECT_EQ(CHeadlineRing::JoinHeadlines({Line("")}), "    ");
    EXPECT_EQ(CHeadlineRing::FormatHeadline(Line("")), "");
    EXPECT_EQ(CHeadlineRing::FormatHeadline(Line("T ")), "T    ");
}

TEST_F(HeadlineRingTest, UnderTenLinesEveryHeadlineIsAppendedAtOnceAndTheIndexStaysZero) {
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(ring.AddHeadline(Line("title" + std::to_string(i)), false, pane), 1);
        EXPECT_EQ(ring.RingIndex(), 0);
    }
    EXPECT_EQ(ring.Lines().size(), 9u);
    EXPECT_EQ(pane.text, CHeadlineRing::JoinHeadlines(ring.Lines()));
    EXPECT_EQ(ring.QueuedCount(), 0u);
}

TEST_F(HeadlineRingTest, WithAFullRingANewHeadlineWaitsAndAtMostElevenWait) {
    FillRing();
    for (int i = 0; i < 15; ++i) EXPECT_EQ(ring.AddHeadline(Line("new" + std::to_string(i)), false, pane), 0);
    EXPECT_EQ(ring.QueuedCount(), 11u);
    std::string first;
    ASSERT_TRUE(ring.FirstQueued(first));
    EXPECT_EQ(first, Line("new4"));  // the four oldest gave way
}

TEST_F(HeadlineRingTest, AWaitingLineReplacesTheSlotOnlyOnceItHasScrolledOutOnTheLeft) {
    FillRing();
    ring.AddHeadline(Line("longer"), false, pane);
    std::string waiting;
    ASSERT_TRUE(ring.FirstQueued(waiting));

    // Slot 0 ("t0" and four blanks, 6 pixels) is still in sight at offset 3.
    pane.scrollOffset = 3;
    EXPECT_EQ(ring.AddHeadline(waiting, true, pane), 0);
    EXPECT_EQ(ring.QueuedCount(), 1u);

    // At offset 6 it has left the pane: the slot is replaced and the offset
    // grows by the change of width, so the text in sight does not move.
    pane.scrollOffset = 6;
    const std::string visibleBefore = pane.text.substr(6, 20);
    EXPECT_EQ(ring.AddHeadline(waiting, true, pane), 1);
    EXPECT_EQ(ring.Lines()[0], Line("longer"));
    EXPECT_EQ(ring.RingIndex(), 1);
    EXPECT_EQ(pane.scrollOffset, 6 + 4);
    EXPECT_EQ(pane.text.substr(pane.scrollOffset, 20), visibleBefore);
    EXPECT_EQ(ring.QueuedCount(), 0u);
}

TEST_F(HeadlineRingTest, ASlotReachingBeyondTheRightEdgeIsReplacedWithoutMovingTheOffset) {
    // Slot 0 is wider than the pane: it reaches beyond the right edge.
    pane.paneWidth = 10;
    ring.AddHeadline(Line(std::string(30, 'w')), false, pane);
    for (int i = 1; i < CHeadlineRing::kCapacity; ++i) ring.AddHeadline(Line("t"), false, pane);
    ring.AddHeadline(Line("fresh"), false, pane);
    pane.scrollOffset = 2;
    EXPECT_EQ(ring.AddHeadline(Line("fresh"), true, pane), 1);
    EXPECT_EQ(pane.scrollOffset, 2);
    EXPECT_EQ(ring.Lines()[0], Line("fresh"));
}

TEST_F(HeadlineRingTest, TheRingIndexWrapsAfterTheTenthReplacement) {
    FillRing();
    pane.paneWidth = 1;
    for (int i = 0; i < CHeadlineRing::kCapacity; ++i) {
        ring.AddHeadline(Line("r"), false, pane);
        pane.scrollOffset = ByteWidth(pane.text) - 1;  // everything up to the index is out on the left
        ASSERT_EQ(ring.AddHeadline(Line("r"), true, pane), 1) << i;
    }
    EXPECT_EQ(ring.RingIndex(), 0);
}

TEST_F(HeadlineRingTest, SetHeadlinesReplacesTheRingAndResetsTheIndex) {
    FillRing();
    ring.SetHeadlines({Line("one"), Line("two")}, pane);
    EXPECT_EQ(ring.Lines().size(), 2u);
    EXPECT_EQ(pane.text, "one    two    ");
    EXPECT_EQ(ring.RingIndex(), 0);
}

TEST_F(HeadlineRingTest, FindsTheLineWhoseShownTextHoldsTheHeadline) {
    ring.SetHeadlines({Line("09:30 first"), Line("10:00 A &amp; B")}, pane);
    std::string line;
    EXPECT_TRUE(ring.FindLineShowing("A & B", line));
    EXPECT_EQ(line, Line("10:00 A &amp; B"));
    EXPECT_FALSE(ring.FindLineShowing("absent", line));
}

TEST(HeadlineAtPointTest, HeadlineBetweenSeparatorsUnderThePoint) {
    HeadlinePaneView pane;
    pane.textWidth = ByteWidth;
    pane.text = "first    second    ";
    struct Case {
        int x;
        int offset;
        const char* expected;
    } cases[] = {
        {2, 0, "first"},
        {10, 0, "second"},
        {2, 9, "second"},       // scrolled: the point lies over "second"
        {25, 0, "first"},       // the next repetition: 25 - 21 = 4
        {-1, 0, ""},            // left of the pane
        {19, 0, ""},            // beyond the text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        pane.scrollOffset = c.offset;
        EXPECT_EQ(CHeadlineRing::HeadlineAtPoint(pane, c.x, 0, 100), c.expected);
    }
}
