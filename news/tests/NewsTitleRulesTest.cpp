// The news views' shared rules, as tables of cases from the record and file
// layouts they read.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "feed/EconomyFiles.h"
#include "news/NewsTitleRules.h"
#include "news/NewsView.h"
#include "testing/NewsFeedPackets.h"
#include "testing/NewsFilePeer.h"

namespace {

// Builds a title record as it is stored. The id and time are cut to their fields and carry no
// terminator when they fill them; what they leave is zero.
NEWS_TITLE Title(const char* id, const char* time, char big, char sub, const std::string& plain) {
    NEWS_TITLE title{};
    title.category = big;
    title.classKey = sub;
    std::memcpy(title.id, id, std::min(std::strlen(id), sizeof title.id));
    std::memcpy(title.time, time, std::min(std::strlen(time), sizeof title.time));
    std::string padded = plain;
    // Padded to the full field before the conversion, so the padding is put in stored form as
    // well. The copy below takes the whole field's width from the result.
    padded.resize(sizeof title.title, '\0');
    const std::string stored = StoredTitleForm(padded);
    std::memcpy(title.title, stored.data(), sizeof title.title);
    return title;
}

TEST(NewsTitleRules, AnEntryIsTheIdTheLettersTheTitlesTimeAndTheUnescapedTitle) {
    struct Case {
        std::string plain;
        std::string shown;
    } cases[] = {
        {"金价上涨", "金价上涨"},
        {"A&gt;B &lt;C&gt; &amp; &quot;D&quot;", "A>B <C> & \"D\""},
        // Replaced in order: "&amp;gt;" becomes "&gt;", which is not read again.
        {"&amp;gt;", "&gt;"},
    };
    for (const Case& c : cases) {
        // The entry is the id in bytes 0 to 16, the two letters at 17 and 18, the time, six
        // blanks, and the title from byte 30. The time comes from digits 8 to 11 of the title's
        // time: 20261215093001123 gives 09:30.
        const std::string entry = NewsEntryText(Title("20261215093001123", "20261215093001123", 'B', 'C', c.plain));
        EXPECT_EQ(entry, "20261215093001123BC09:30      " + c.shown) << c.plain;
    }
    // A short id keeps the letters at 17 and 18.
    const std::string shortId = NewsEntryText(Title("123", "20261215235900000", 'A', 'A', "x"));
    EXPECT_EQ(shortId.substr(0, 19), std::string("123") + std::string(14, ' ') + "AA");
    // The display text is the entry without its first 19 bytes, the id and the letters.
    EXPECT_EQ(NewsDisplayText(shortId), "23:59      x");
}

TEST(NewsTitleRules, AKeywordIsTheTextBeforeEachSlash) {
    // A piece counts as a keyword only when a slash follows it, so "原油/黄金" holds 原油 alone and does
    // not match. A lone "/" gives an empty keyword, which is found in any text, while an empty
    // list holds none.
    struct Case {
        const char* keywords;
        const char* text;
        bool found;
    } cases[] = {
        {"黄金/", "黄金大涨", true},     {"原油/黄金/", "黄金大涨", true}, {"原油/", "黄金大涨", false},
        {"黄金", "黄金大涨", false},     {"原油/黄金", "黄金大涨", false}, {"/", "anything", true},
        {"", "anything", false},
    };
    for (const Case& c : cases) EXPECT_EQ(HasNewsKeyword(c.keywords, c.text), c.found) << c.keywords << " in " << c.text;
}

TEST(NewsTitleRules, TheWindowKeepsFiveCalendarDaysBeforeTheHeadAcrossAMonthEnd) {
    // The window is measured from the head entry's own id, not from today's date: five days before
    // 3 December 09:30 is 28 November 09:30, as November has 30 days.
    const std::string head = "20261203093000000";
    struct Case {
        std::string id;
        bool kept;
    } cases[] = {
        {"20261128093000001", true},   // a millisecond after the threshold
        {"20261128093000000", true},   // the threshold itself
        {"20261128092959999", false},  // a millisecond before it
        {"20261127120000000", false},
    };
    for (const Case& c : cases) {
        // The newest entry goes in front, since the front is the head the others are measured
        // against.
        std::deque<std::string> entries{head + "AA09:30      h", c.id + "AA09:30      t"};
        TrimOldNewsTitles(entries);
        EXPECT_EQ(entries.size(), c.kept ? 2u : 1u) << c.id;
    }
    // Five days before 2 January is 28 December, so the second entry lies on the threshold and
    // stays, and the third is a millisecond too old.
    std::deque<std::string> yearEnd{"20260102000000000AAx", "20251228000000000AAx", "20251227235959999AAx"};
    TrimOldNewsTitles(yearEnd);
    EXPECT_EQ(yearEnd.size(), 2u) << "the window crosses the year end";
    // In 2024 five days before 2 March is 26 February; without the leap day it would be the 25th
    // and the third entry would stay.
    std::deque<std::string> leapDay{"20240302120000000AAx", "20240226120000000AAx", "20240226115959999AAx"};
    TrimOldNewsTitles(leapDay);
    EXPECT_EQ(leapDay.size(), 2u) << "29 February counts";
    // Month 13 gives no threshold to compare with, so even the entry from 1999 stays.
    std::deque<std::string> invalid{"20261302093000000AAx", "19990101000000000AAx"};
    TrimOldNewsTitles(invalid);
    EXPECT_EQ(invalid.size(), 2u) << "an invalid head date removes nothing";
}

TEST(NewsTitleRules, OnlySeventeenDigitsNameAnArticleFile) {
    // Both the length and each character count. The id with a slash in it is seventeen characters
    // long, so only the digit test refuses it. The last id is built with an explicit length, which
    // keeps its zero byte: sixteen digits and a zero also make seventeen.
    struct Case {
        std::string id;
        bool accepted;
    } cases[] = {
        {"20261215093001123", true},    {"2026121509300112", false},  {"202612150930011234", false},
        {"S0000000000000001", false},   {"../../../etc/passw", false}, {"20261215/93001123", false},
        {std::string("2026121509300112\0", 17), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsNewsTitleId(c.id), c.accepted) << c.id;
        // No name is given for a refused id, so the file name and the id check must agree on each
        // case.
        EXPECT_EQ(ArticleFileName(c.id).has_value(), c.accepted) << c.id;
    }
    EXPECT_EQ(ArticleFileName("20261215093001123").value(), "20261215093001123.N");
}

TEST(NewsTitleRules, AnArticleFileIsReadInWholeEightyByteLines) {
    // The title takes one line and the 100 characters take two, 79 and 21, so the file is 3 x 80 =
    // 240 bytes.
    const std::string file = StoredArticleFile("标题", {std::string(100, 'x')});
    ASSERT_EQ(file.size() % 80, 0u);
    const std::vector<std::string> lines = ArticleLines(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(WithoutTrailingBlanks(lines[0]), "        标题");
    EXPECT_EQ(lines[1], std::string(79, 'x')) << "79 characters a line: the 80th byte is cleared";
    EXPECT_EQ(WithoutTrailingBlanks(lines[2]), std::string(21, 'x'));
    // 200 bytes hold two lines; the last 40 are ignored.
    EXPECT_EQ(ArticleLines(file.substr(0, 200)).size(), 2u);
    EXPECT_TRUE(ArticleLines(file.substr(0, 79)).empty());
}

// The stored form of plain 80-byte lines, as a server would send them.
std::string StoredLines(std::vector<std::string> lines) {
    std::string file;
    for (std::string& line : lines) {
        // Pads a short line with blanks and cuts a long one, so that each is exactly 80 bytes
        // before it is converted in place.
        line.resize(kArticleLineBytes, ' ');
        ToStoredText(line.data(), static_cast<int>(kArticleLineBytes));
        file += line;
    }
    return file;
}

TEST(NewsTitleRules, OnlyBytesThatReadAsAnArticleWithinItsBoundAreSound) {
    std::string garbage;
    // Gives the same bytes on each run: 41, 114, 187, 4 and so on. As 73 is odd, the first 256
    // bytes take each value once. 800 bytes are ten whole lines, so the length is no reason to
    // refuse them.
    for (int i = 0; i < 800; ++i) garbage += static_cast<char>((i * 73 + 41) % 256);
    // One title line and kMaxArticleLines - 1 full text lines land exactly on the bound; the
    // assertion below keeps the two bound cases honest if the layout changes.
    const std::string longest = StoredArticleFile("标题", {std::string((kMaxArticleLines - 1) * 79, 'x')});
    ASSERT_EQ(longest.size(), kMaxArticleBytes);
    // In the split case the first half, D5, is the 79th byte of its line. The 80th is dropped, so
    // D5 meets FD from the next line and the two read as one character. In the cut-short case a
    // blank follows D5 instead. The garbage and the web page are passed as they are, without the
    // stored conversion.
    struct Case {
        const char* what;
        std::string bytes;
        ArticleVerdict verdict;
    } cases[] = {
        {"an article", StoredArticleFile("金价上涨", {"正文第一段。", "第二段..."}), ArticleVerdict::Sound},
        {"the title alone", StoredArticleFile("只有标题", {}), ArticleVerdict::Sound},
        {"a short last piece, ignored", StoredArticleFile("标题", {"正文"}) + "tail", ArticleVerdict::Sound},
        {"a character split across two lines", StoredLines({"        标题", std::string(78, 'x') + "\xD5", "\xFD正文"}),
         ArticleVerdict::Sound},
        {"the lead-in's eight bytes are not read", StoredLines({"\x01\x02\x03\x04\x05\x06\x07\x08标题"}),
         ArticleVerdict::Sound},
        {"the bound's last line", longest, ArticleVerdict::Sound},
        {"one line past the bound", longest + StoredLines({"x"}), ArticleVerdict::TooLarge},
        {"nothing", "", ArticleVerdict::NotArticle},
        {"less than a line", std::string(79, ' '), ArticleVerdict::NotArticle},
        {"scrambled garbage", garbage, ArticleVerdict::NotArticle},
        // NOTE: a source that ends its paragraphs with line ends is still read.
        {"line ends and a tab in the text", StoredLines({"        标题\r\n", "正文\t\r"}), ArticleVerdict::Sound},
        {"another control character", StoredLines({"        标题", "正\x1B文"}), ArticleVerdict::NotArticle},
        {"a byte that begins no GBK character", StoredLines({"        标题", "\x80正文"}), ArticleVerdict::NotArticle},
        {"a double-byte character cut short", StoredLines({"        标题", "正文\xD5"}), ArticleVerdict::NotArticle},
        {"a plain web page", "<!DOCTYPE html><html><head><title>404 Not Found</title></head><body><h1>Not Found</h1>"
                             "</body></html>", ArticleVerdict::NotArticle},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckArticleFile(c.bytes), c.verdict) << c.what;
}

TEST(NewsTitleRules, ShownLinesLoseTheirTrailingBlanks) {
    // A line of blanks only keeps one blank, while an empty line stays empty.
    struct Case {
        const char* line;
        const char* shown;
    } cases[] = {{"abc   ", "abc"}, {"   ", " "}, {"a b", "a b"}, {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(WithoutTrailingBlanks(c.line), c.shown) << '"' << c.line << '"';
}

TEST(NewsTitleRules, WrappingCountsBytesAndKeepsDoubleByteCharactersWhole) {
    // In "abc金d" three bytes are used when the two-byte character comes, so the line ends at five
    // bytes, one over the budget. The control-character literal is written in two parts because c
    // and d are hex digits and would join the \x1E escape. A budget of zero gives no lines.
    struct Case {
        std::string text;
        int budget;
        std::vector<std::string> lines;
    } cases[] = {
        {"abcdef", 4, {"abcd", "ef"}},
        // A double-byte character at the budget's edge goes one byte over.
        {"abc金d", 4, {"abc金", "d"}},
        {"金金金", 4, {"金金", "金"}},
        // A control character ends its line and stays in it.
        {"ab\x1E" "cd", 10, {"ab\x1E", "cd"}},
        // Blanks count in the budget.
        {"a  bcd", 3, {"a  ", "bcd"}},
        {"", 4, {}},
        {"abc", 0, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(WrapNewsText(c.text, c.budget), c.lines) << c.text << " / " << c.budget;
}

TEST(NewsTitleRules, TheProposedFileNameIsTheTitleMadeSafe) {
    // Covers the id, letters and time, 24 bytes; the cases add the six blanks that come before a
    // title. The last case ends at the time, so there is no title and the name is empty.
    const std::string prefix = "20261215093001123AA09:30";
    // Characters a file name can't hold become wide look-alikes, with * becoming ×. Dots and
    // blanks go from both ends, but the blank inside "A／B： C？" stays.
    struct Case {
        std::string title;
        std::string name;
    } cases[] = {
        {"      A/B: C?", "A／B： C？"},
        {"      \\*\"<>|", "＼×＂＜＞｜"},
        {"      .hidden...", "hidden"},
        {"      金价 ", "金价"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ProposedArticleFileName(prefix + c.title), c.name) << c.title;
}

TEST(NewsTitleRules, ZoomStaysBetweenItsLimits) {
    // Heights are negative, so zooming in subtracts one. Titles stop at -30 and texts at -38, both
    // at -14 the other way. A height already past a limit is brought back to it: -40 zoomed in
    // gives -30 and -38. Zooming in does not apply the small limit, so -10 becomes -11.
    struct Case {
        int height;
        bool zoomIn;
        int title;
        int text;
    } cases[] = {
        {-15, true, -16, -16},  {-15, false, -14, -14}, {-30, true, -30, -31}, {-14, false, -14, -14},
        {-38, true, -30, -38},  {-40, true, -30, -38},  {-10, false, -14, -14}, {-10, true, -11, -11},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZoomedTitleHeight(c.height, c.zoomIn), c.title) << c.height << (c.zoomIn ? " in" : " out");
        EXPECT_EQ(ZoomedTextHeight(c.height, c.zoomIn), c.text) << c.height << (c.zoomIn ? " in" : " out");
    }
}

TEST(NewsTitleRules, AListOnPaperTakesItsRowsDownAndItsWidthAcross) {
    // A page is 500 units wide, so a width of 501 needs a second page across. Down the page, 33
    // rows of 30 units take 990 of the 1000 and fit on one page; 100 rows need four, as three
    // pages of 33 whole rows hold 99. An empty list still takes one page.
    struct Case {
        int rows, rowHeight, width;
        platform::ui::Size printable;
        int dotsPerInch;
        int across, down;
    } cases[] = {
        // 600 dots an inch: ten dots a list unit, 1000 units a page down.
        {100, 30, 500, {5000, 10000}, 600, 1, 4},
        {100, 30, 501, {5000, 10000}, 600, 2, 4},
        {33, 30, 100, {5000, 10000}, 600, 1, 1},
        {0, 30, 9, {5000, 10000}, 600, 1, 1},
    };
    for (const Case& c : cases) {
        const PrintLayout layout = NewsPrintLayout(c.printable, c.dotsPerInch, c.rows, c.rowHeight, c.width);
        EXPECT_EQ(layout.pagesAcross, c.across) << c.rows << " x " << c.width;
        EXPECT_EQ(layout.pagesDown, c.down) << c.rows << " x " << c.width;
    }
}

}  // namespace
