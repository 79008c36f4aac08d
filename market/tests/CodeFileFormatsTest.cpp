/*
 * Feeds tables of good and damaged texts to the checks for three text formats: the code book, the
 * daylight table and the news types. A check returns a description of the problem, and an empty
 * string means the text is accepted. For the code book and the daylight table the matching reader
 * is then run on accepted text, so that check and reader are held to the same idea of the format.
 * The last test puts the shipped install files through the same checks.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "market/CodeFileFormats.h"
#include "platform/Files.h"

namespace {

// Ends with a complete CRLF line, because several cases append a broken or oversized tail to it
// and must fail for that tail alone.
constexpr char kCodeBook[] =
    "; 交易所列表: 代码(4) 名称(8) 编号(3)\r\n"
    "SHFE 上海期货 006\r\n"
    "HKEX 香港证券 023\r\n";
// A window is a zone letter, a comma and two MMDD dates, so 0314-1106 runs from 14 March to 6
// November.
constexpr char kDaylight[] = "; 夏令时\r\nA,0314-1106\r\nB,0328-1030\r\n";
constexpr char kNewsTypes[] = "[A 财经要闻]\r\nAA,市场综述,\r\n[B 期货市场]\r\nBA,期货行情,\r\n";

// The text is a std::string so that the runs of zero bytes keep their full length; a plain C
// string would end at the first zero.
struct Case {
    const char* name;
    std::string text;
    bool sound;
};

TEST(CodeFileFormats, ACodeBookPassesOnlyWhenItLoadsWhole) {
    const Case cases[] = {
        {"the shipped form", kCodeBook, true},
        {"comments only", "; nothing\r\n", false},
        {"empty", "", false},
        {"zeros", std::string(4096, '\0'), false},
        {"an html page", "<html><body>503 Service Unavailable</body></html>\r\n", false},
        {"garbage lines", "kjh3 4kjh5 2k3j4h5k23j4h5\r\nsdf\r\n", false},
        {"an id of 0", "SHFE 上海期货 000\r\n", false},
        {"an id past 255", "SHFE 上海期货 300\r\n", false},
        {"cut in its last line", std::string(kCodeBook) + "DCE  大连商", false},
        {"a line the loader stops at", std::string(kCodeBook) + std::string(101, 'x') + "\r\n", false},
        {"larger than the loader reads", std::string(kCodeBook) + std::string(80000, ';'), false},
        {"lines of LF only", "SHFE 上海期货 006\nHKEX 香港证券 023\n", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CodeBookProblem(c.text).empty(), c.sound) << c.name << ": " << CodeBookProblem(c.text);
        // Accepted text must also give the reader something, or a good file could pass the check
        // and still load nothing.
        if (c.sound) EXPECT_FALSE(ReadCodeBookEntries(c.text).empty()) << c.name;
    }
    // The comment line gives no entry, hence two from three lines. The id 023 is read as decimal
    // 23, not as octal 19.
    const auto entries = ReadCodeBookEntries(kCodeBook);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].rawCode, "HKEX");
    EXPECT_EQ(entries[1].name, "香港证券");
    EXPECT_EQ(entries[1].id, 23);
    EXPECT_EQ(entries[1].market, 23);
}

TEST(CodeFileFormats, ADaylightTablePassesOnlyWhenEveryLineIsAZonesWindow) {
    // Unlike the code book, this table may use bare LF. An empty line ends it, and text after that
    // line makes the whole table fail. The last case adds the limit itself to a sound table, so it
    // stays too large whatever the limit is.
    const Case cases[] = {
        {"the shipped form", kDaylight, true},
        {"LF lines", "A,0314-1106\n", true},
        {"ended by an empty line", "A,0314-1106\r\n\r\n", true},
        {"no window", "; nothing\r\n", false},
        {"zeros", std::string(512, '\0'), false},
        {"an html page", "<!doctype html>\r\n<html></html>\r\n", false},
        {"a month 13", "A,1314-1106\r\n", false},
        {"a day 0", "A,0300-1106\r\n", false},
        {"cut", "A,0314-11", false},
        {"a lower-case zone", "a,0314-1106\r\n", false},
        {"lines after the end", "A,0314-1106\r\n\r\ngarbage\r\n", false},
        {"larger than the bound", std::string(kDaylight) + std::string(kDaylightTableLimit, ';'), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DaylightTableProblem(c.text).empty(), c.sound) << c.name << ": " << DaylightTableProblem(c.text);
    // Windows are keyed by the zone letter and keep their dates as text.
    const auto windows = ReadDaylightWindows(kDaylight);
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows.at('B'), "0328-1030");
}

TEST(CodeFileFormats, ANewsTypeFilePassesOnlyWhenItsLinesAreHeadersAndSubCategories) {
    // Blank lines and spaces around a line are accepted, but a sub-category needs a header above
    // it, a two-character code and both commas.
    const Case cases[] = {
        {"the shipped form", kNewsTypes, true},
        {"blank lines between", "[A 财经]\r\n\r\n  AA,要闻,  \r\n", true},
        {"no header", "AA,要闻,\r\n", false},
        {"empty", "", false},
        {"zeros", std::string(300, '\0'), false},
        {"an html page", "<html>\r\n<body>x</body>\r\n</html>\r\n", false},
        {"a header without its letter", "[财经]\r\n", false},
        {"a line with one comma", "[A 财经]\r\nAA,要闻\r\n", false},
        {"a code of three", "[A 财经]\r\nAAA,要闻,\r\n", false},
        {"larger than the bound", std::string(kNewsTypes) + std::string(kNewsTypeFileLimit, ' '), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NewsTypeProblem(c.text).empty(), c.sound) << c.name << ": " << NewsTypeProblem(c.text);
}

// What ships in the install folder passes the checks its downloads pass.
TEST(CodeFileFormats, TheShippedFilesPass) {
    // Tests run in their folder, one below the source root.
    const char* source = std::getenv("DEVA_SOURCE_DIR");
    const std::string folder = (source ? std::string(source) : std::filesystem::current_path().string() + "/..") + "/install/";
    // A file that cannot be read turns into empty text, which the code book check reports as a
    // problem, so a missing file fails here too. Comparing with an empty string prints the problem
    // on failure.
    EXPECT_EQ(CodeBookProblem(platform::ReadWholeFile(folder + "CODE/CODEBOOK.DAT").value_or("")), "");
    EXPECT_EQ(DaylightTableProblem(platform::ReadWholeFile(folder + "CODE/DST.TXT").value_or("")), "");
    EXPECT_EQ(NewsTypeProblem(platform::ReadWholeFile(folder + "newstype.dat").value_or("")), "");
}

}  // namespace
