// The files the converter writes from the feed: goods texts, economy files
// and support/resistance tables, each fed as encoded frames.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ConverterFixture.h"
#include "feed/ConverterRecordWriters.h"
#include "feed/EconomyFiles.h"
#include "feed/GoodsTextWriter.h"
#include "market/TextScramble.h"
#include "platform/Files.h"
#include "testing/FeedPacketEncoder.h"

namespace {

// Feeds encoded packets through a converter that has the standard record handlers, then reads the
// files they wrote. The goods text being collected and the last economy name are held outside the
// fixture, so they are reset here for each test.
class ConverterFileWriters : public ConverterFixture {
protected:
    void SetUp() override {
        // The base goes first, because it loads the instruments and starts the converter that is
        // given its handlers next.
        ConverterFixture::SetUp();
        converter.SetRecordHandlers(StandardRecordHandlers());
        ConverterGoodsTexts().Reset();
        SetLastEconomyName("");
    }
    void TearDown() override {
        // A text left half collected by one test must not be carried into the next.
        ConverterGoodsTexts().Reset();
        ConverterFixture::TearDown();
    }
    int16_t GoodsText(const char* code, uint16_t textId, int line, const std::string& text) {
        return Feed(GoodsTextPacket(code, textId, line, text, 0x21));
    }
    static std::string File(const std::string& path) { return platform::ReadWholeFile(path).value_or(""); }
    // Line `n` (from 0) of a file of stored lines, read back as the views read it.
    static std::string ReadLine(const std::string& file, size_t at) {
        // The position is a byte offset, so callers multiply the line number by 80 themselves. The
        // text is unscrambled in place, on a copy of the line.
        std::string line = file.substr(at, kEconomyLineSize);
        UnscrambleText(line.data(), static_cast<int>(line.size()));
        return line;
    }
    static std::string Expected(const std::string& text) {
        std::string line = text;
        // A stored line is 80 bytes: 78 of text padded with spaces, a carriage return and a zero.
        // The zero is added as a string of length one, because the literal "\0" would add nothing.
        line.resize(78, ' ');
        return line + "\r" + std::string(1, '\0');
    }
    static constexpr const char* kSilverText = "TXT\\SHFE\\AG.TXT";
};

struct StoredGoodsText {
    uint16_t id = 0, count = 0;
    std::string lines;
    std::string Line(int n) const { return lines.substr(80 * n, 80); }
};

// The file starts with a two-byte id and a two-byte line count, followed by lines of 80 bytes.
// Anything shorter than that head, such as a missing file read as "", gives a count of 0, which
// the callers' checks then reject.
StoredGoodsText ReadGoodsText(const std::string& bytes) {
    StoredGoodsText text;
    if (bytes.size() < 4) return text;
    std::memcpy(&text.id, bytes.data(), 2);
    std::memcpy(&text.count, bytes.data() + 2, 2);
    text.lines = bytes.substr(4);
    return text;
}

// Byte 0 is 1 for a line that has arrived, while a line still missing is 80 zero bytes. The text
// may be 79 bytes at most, or the result would grow beyond 80.
std::string PresentLine(const std::string& text) {
    std::string line(80, ' ');
    line[0] = 1;
    line.replace(1, text.size(), text);
    return line;
}

}  // namespace

TEST_F(ConverterFileWriters, GoodsTextLineArrivingFirstLeavesTheEarlierLinesEmptyAndIsWrittenWithTheNextInstrument) {
    EXPECT_EQ(GoodsText(kSilver, 7, 3, "白银 line three"), kResultNothing);
    EXPECT_EQ(ConverterGoodsTexts().LineCount(), 4);
    EXPECT_TRUE(ConverterGoodsTexts().IsDirty());
    EXPECT_FALSE(platform::FileExists(kSilverText)) << "written only when another instrument's text begins";

    // The first line of another instrument is what makes the silver text go to disk.
    EXPECT_EQ(GoodsText(kMarkedMetal, 1, 0, "other"), kResultNothing);
    const StoredGoodsText stored = ReadGoodsText(File(kSilverText));
    EXPECT_EQ(stored.id, 7);
    EXPECT_EQ(stored.count, 4);
    ASSERT_EQ(stored.lines.size(), 4u * 80);
    for (int n = 0; n < 3; ++n) EXPECT_EQ(stored.Line(n), std::string(80, '\0')) << n;
    EXPECT_EQ(stored.Line(3), PresentLine("白银 line three")) << "the feed's chain undone, plain text";
}

TEST_F(ConverterFileWriters, RepeatedGoodsTextLineIsIgnoredAndAStoredTextOfTheSameIdGoesOn) {
    GoodsText(kSilver, 7, 0, "first");
    // The line that came first is kept, as the check for "first" below shows.
    GoodsText(kSilver, 7, 0, "again");
    GoodsText(kSilver, 7, 1, "second");
    ConverterGoodsTexts().Flush();
    StoredGoodsText stored = ReadGoodsText(File(kSilverText));
    ASSERT_EQ(stored.count, 2);
    EXPECT_EQ(stored.Line(0), PresentLine("first"));

    // A later run: the same id continues the stored text, another id starts again.
    ConverterGoodsTexts().Reset();
    GoodsText(kSilver, 7, 2, "third");
    // Memory was emptied before this one line came in, so a count of 3 means that the two lines
    // stored under id 7 were read back from the file.
    EXPECT_EQ(ConverterGoodsTexts().LineCount(), 3);
    ConverterGoodsTexts().Flush();
    stored = ReadGoodsText(File(kSilverText));
    ASSERT_EQ(stored.count, 3);
    EXPECT_EQ(stored.Line(1), PresentLine("second"));
    EXPECT_EQ(stored.Line(2), PresentLine("third"));

    ConverterGoodsTexts().Reset();
    // The file still holds id 7. Id 8 does not match it, so the text starts again with a single
    // line.
    GoodsText(kSilver, 8, 0, "new text");
    EXPECT_EQ(ConverterGoodsTexts().LineCount(), 1);
    EXPECT_EQ(ConverterGoodsTexts().TextId(), 8);
    GoodsText(kSilver, 9, 1, "id changed mid-text");
    EXPECT_EQ(ConverterGoodsTexts().LineCount(), 2) << "a new id empties the text";
}

TEST_F(ConverterFileWriters, GoodsTextLineBeyondTheLimitOrOfAnUnknownInstrumentIsNeverWritten) {
    // An index beyond the limit must not stretch the text, so the count stays 0.
    GoodsText(kSilver, 7, 999, "too far");
    EXPECT_EQ(ConverterGoodsTexts().LineCount(), 0);
    GoodsText("ZZ", 1, 0, "unknown instrument");
    EXPECT_EQ(ConverterGoodsTexts().LineCount(), 1) << "collected";
    // Another instrument's text begins here, the moment at which the collected one would be
    // written. The unknown "ZZ" leaves no folder behind.
    GoodsText(kSilver, 7, 0, "known");
    ConverterGoodsTexts().Flush();
    EXPECT_FALSE(platform::FolderExists("TXT\\ZZ"));
    EXPECT_EQ(ReadGoodsText(File(kSilverText)).count, 1);

    // A line longer than the line's 79 text bytes keeps its first 79.
    ConverterGoodsTexts().Reset();
    // One byte too many: the line has 80 bytes, but the first is the mark that it has arrived.
    const std::string longText(80, 'x');
    GoodsText(kSilver, 7, 1, longText);
    EXPECT_EQ(ConverterGoodsTexts().Line(1), PresentLine(std::string(79, 'x')));
}

TEST(GoodsTextPath, NamesThatCouldLeaveTheTextFolderGiveNoPath) {
    struct Case {
        const char* exchange;
        const char* code;
        const char* path;
    };
    // Spaces that pad the end of a code are cut, but a space inside a name refuses it. A single
    // dot, a hyphen and an underscore may stand in a name, while two dots, a slash, a backslash, a
    // colon or an empty code give no path.
    const Case cases[] = {
        {"SHFE", "AG    ", "TXT\\SHFE\\AG.TXT"}, {"HK_1", "A-1.B", "TXT\\HK_1\\A-1.B.TXT"},
        {"..", "AG", ""},  {"SH/FE", "AG", ""}, {"SHFE", "A\\G", ""}, {"SHFE", "..AG", ""},
        {"SHFE", "", ""},  {"SH FE", "AG", ""}, {"SHFE", "A:G", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(GoodsTextPath(c.exchange, c.code), c.path) << c.exchange << "|" << c.code;
}

TEST_F(ConverterFileWriters, EconomyLineOnAMissingFileCreatesItsBlankLinesAndFillsTheLine) {
    const std::string packet = BulletinPacket(5, EconomyPlace(0, 5, 10, "20191115"), "CPI 3.8%", 0x21);
    EXPECT_EQ(Feed(packet), kResultEconomyIndexFile);
    // The date followed by the digit 1: 20191115 becomes 201911151.
    EXPECT_EQ(ClassifyEconomyFile(kResultEconomyIndexFile), 201911151);
    const std::string file = File("ECONOMY\\20191115.dex");
    ASSERT_EQ(file.size(), 10u * 80);
    for (int line = 0; line < 10; ++line)
        EXPECT_EQ(ReadLine(file, 80 * line), Expected(line == 4 ? "CPI 3.8%" : "")) << line;
}

TEST_F(ConverterFileWriters, EconomyFileKindsDatesAndLinesDecideTheFileOrDropTheRecord) {
    struct Case {
        uint8_t subKind, fileKind, line;
        const char* date;
        int16_t result;
        const char* file;
    };
    const Case cases[] = {
        {6, 1, 1, "20191115", 12, "ECONOMY\\20191115.dyn"}, {6, 2, 1, "20191115", 13, "ECONOMY\\20191115.eve"},
        {6, 3, 1, "20191115", 14, "ECONOMY\\20191115.ele"}, {6, 4, 1, "20191115", 15, "ECONOMY\\20191115.frs"},
        {6, 5, 1, "20120229", 16, "ECONOMY\\20120229.hld"}, {6, 0, 1, "20191115", kResultNothing, nullptr},
        {6, 6, 1, "20191115", kResultNothing, nullptr},      {5, 0, 1, "20121230", 11, "ECONOMY\\20121230.dex"},
        {5, 0, 1, "20110229", kResultNothing, nullptr},      {5, 0, 0, "20191116", kResultNothing, nullptr},
    };
    for (const Case& c : cases) {
        const std::string packet = BulletinPacket(c.subKind, EconomyPlace(c.fileKind, c.line, 2, c.date), "x", 0x21);
        EXPECT_EQ(Feed(packet), c.result) << int(c.subKind) << " " << int(c.fileKind) << " " << c.date;
        if (c.file) {
            // Each packet announces two lines, so a newly made file holds 2 * 80 bytes.
            EXPECT_EQ(File(c.file).size(), 160u) << c.file;
        }
    }
    // The date bytes 20, 12, 2, 30: 30 February.
    EXPECT_EQ(Feed(BulletinPacket(5, EconomyPlace(0, 1, 2, "20120230"), "x", 0x21)), kResultNothing);
    EXPECT_FALSE(platform::FileExists("ECONOMY\\20120230.dex"));
    EXPECT_EQ(Feed(BulletinPacket(3, EconomyPlace(0, 1, 2, "20191115"), "x", 0x21)), kResultNothing)
        << "another sub-kind posts nothing";
}

TEST_F(ConverterFileWriters, EconomyFileIsSizedToItsLineCount) {
    ASSERT_TRUE(platform::CreateFolders("ECONOMY"));
    ASSERT_TRUE(platform::WriteWholeFile("ECONOMY\\20191115.dex", StoredEconomyLine("kept") + std::string(45, 'z')));
    EXPECT_EQ(Feed(BulletinPacket(5, EconomyPlace(0, 3, 4, "20191115"), "third", 0x21)), kResultEconomyIndexFile);
    std::string file = File("ECONOMY\\20191115.dex");
    ASSERT_EQ(file.size(), 4u * 80);
    EXPECT_EQ(ReadLine(file, 0), Expected("kept"));
    EXPECT_EQ(ReadLine(file, 80), Expected("")) << "the torn tail became a blank line";
    EXPECT_EQ(ReadLine(file, 160), Expected("third"));

    // The same file is now announced with two lines, which cuts it from 320 bytes to 160. Of the
    // 80 characters sent 78 stay, since the line's last two bytes are the carriage return and the
    // zero.
    EXPECT_EQ(Feed(BulletinPacket(5, EconomyPlace(0, 1, 2, "20191115"), std::string(80, 'L'), 0x21)),
              kResultEconomyIndexFile);
    file = File("ECONOMY\\20191115.dex");
    ASSERT_EQ(file.size(), 2u * 80) << "a longer file is cut";
    EXPECT_EQ(ReadLine(file, 0), Expected(std::string(78, 'L'))) << "a text keeps 78 characters";
}

TEST_F(ConverterFileWriters, SupportResistanceLineGoesToItsRowAndColumnAfterTheDate) {
    // The place is column 3 of 3 and row 2 of 4.
    EXPECT_EQ(Feed(BulletinPacket(4, SupportResistancePlace("EUR", 3, 3, 2, 4, "20191115"), "1.1050", 0x21)),
              kResultSupportResistanceFile);
    EXPECT_EQ(ClassifyEconomyFile(kResultSupportResistanceFile), 1);
    const std::string file = File("S&R\\EUR.DAT");
    // The date takes 8 bytes and is stored as plain text. The table of 3 by 4 lines follows row by
    // row, so row 2, column 3 is block (2 - 1) * 3 + 3 - 1 = 5 and starts at byte 8 + 5 * 80 =
    // 408.
    ASSERT_EQ(file.size(), 8u + 12 * 80);
    EXPECT_EQ(file.substr(0, 8), "20191115");
    for (int row = 1; row <= 4; ++row)
        for (int column = 1; column <= 3; ++column)
            EXPECT_EQ(ReadLine(file, 8 + ((row - 1) * 3 + column - 1) * 80),
                      Expected(row == 2 && column == 3 ? "1.1050" : ""))
                << row << "," << column;
}

TEST_F(ConverterFileWriters, SupportResistanceRecordWithAnUnsafeCurrencyOrAPlaceOutsideTheTableIsDropped) {
    struct Case {
        const char* currency;
        uint8_t column, columns, row, rows;
    };
    // The first four cases have a valid place, so the currency alone can cause the drop. The last
    // four have a good currency with a column or row of 0 or one beyond its count.
    const Case cases[] = {
        {"../", 1, 1, 1, 1}, {"E/R", 1, 1, 1, 1}, {"E\\R", 1, 1, 1, 1}, {"..E", 1, 1, 1, 1},
        {"EUR", 0, 2, 1, 1}, {"EUR", 3, 2, 1, 1}, {"EUR", 1, 2, 0, 1}, {"EUR", 1, 2, 2, 1},
    };
    for (const Case& c : cases) {
        const std::string place = SupportResistancePlace(c.currency, c.column, c.columns, c.row, c.rows, "20191115");
        EXPECT_EQ(Feed(BulletinPacket(4, place, "x", 0x21)), kResultNothing) << c.currency << int(c.column);
    }
    // The folder may be missing or may have been made and left empty, as long as no file is in it.
    EXPECT_TRUE(platform::FolderExists("S&R") == false || std::filesystem::is_empty(platform::InstallPath("S&R")));
    EXPECT_FALSE(platform::FileExists("20191115.DAT"));
}

TEST_F(ConverterFileWriters, RecordsWaitForTheConverterToBeInitialised) {
    // Set up like the fixture's own converter except for MarkInitialised, so that missing call is
    // the reason nothing is written.
    CFeedConverter fresh;
    fresh.Start();
    fresh.SetRecordHandlers(StandardRecordHandlers());
    std::string packet = BulletinPacket(5, EconomyPlace(0, 1, 1, "20191115"), "x", 0x21);
    // Convert is called directly here, so the zero that Feed would add after the frame is added by
    // hand and counted in the size.
    packet.push_back('\0');
    int32_t value;
    char out[8];
    EXPECT_EQ(fresh.Convert(reinterpret_cast<const uint8_t*>(packet.data()), static_cast<uint16_t>(packet.size()),
                            &value, out),
              kResultNothing);
    EXPECT_FALSE(platform::FileExists("ECONOMY\\20191115.dex"));
}
