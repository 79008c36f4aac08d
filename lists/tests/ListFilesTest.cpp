// The .tit and .lst file formats: exact bytes written, what reading takes
// and what it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lists/CodeListFile.h"
#include "lists/TitleSetFile.h"

using Titles = std::vector<std::string>;

// Checks both list file formats by encoding to exact bytes and decoding them again, without
// touching the disk. A title file starts with one kind byte and then holds one title a line; a
// code list file starts with a marker line and then holds one code a line. Both write CR LF, while
// reading also takes a bare LF and a last line without its end. A title file of the wrong kind is
// refused with an error, whereas a code list without its marker is still read.
TEST(TitleFiles, ATickListSetIsItsKindByteThenOneTitleALineEndedByCrLf) {
    const std::string bytes = EncodeTitleFile(TITLE_SET_TICK_LIST, {"时间", "最新价"});
    EXPECT_EQ(bytes, std::string("\x01") + "时间\r\n最新价\r\n");
    const TitleFileContent read = DecodeTitleFile(bytes, TITLE_SET_TICK_LIST);
    EXPECT_EQ(read.error, TitleFileError::None);
    EXPECT_EQ(read.titles, (Titles{"时间", "最新价"}));
}

TEST(TitleFiles, RoundTripsKeepGbkTitlesBlanksUnknownTitlesAndDuplicatesInOrder) {
    // Reading does not compare titles with the kind's table, so unknown ones survive, and repeated
    // ones are not merged.
    const std::vector<Titles> sets = {
        {},
        {"买  入 来源", "商品名称"},
        {"涨跌幅", "涨跌", "涨跌", "不在表里"},
    };
    for (uint8_t type = 0; type < kTitleSetTypeCount; ++type)
        for (const Titles& titles : sets) {
            const TitleFileContent read = DecodeTitleFile(EncodeTitleFile(type, titles), type);
            EXPECT_EQ(read.error, TitleFileError::None);
            EXPECT_EQ(read.titles, titles) << int(type);
        }
}

TEST(TitleFiles, DamagedFilesAreRefusedInOrderWithTheirMessages) {
    struct Case {
        std::string bytes;
        uint8_t expected;
        TitleFileError error;
        const char* message;
    };
    // An empty file lacks even its kind byte. Bytes 3 and 0xff name no kind and give BadFormat,
    // although they differ from the expected kind too: the range is checked before the match.
    const Case cases[] = {
        {"", TITLE_SET_QUOTE_LIST, TitleFileError::Damaged, "抬头文件损坏!"},
        {"\x03时间\r\n", TITLE_SET_QUOTE_LIST, TitleFileError::BadFormat, "抬头格式不对!"},
        {"\xff", TITLE_SET_TICK_LIST, TitleFileError::BadFormat, "抬头格式不对!"},
        {"\x01时间\r\n", TITLE_SET_QUOTE_LIST, TitleFileError::WrongType, "抬头文件类型和当前页面不符!"},
        {std::string(1, '\0') + "代码\r\n", TITLE_SET_QUOTE_BOARD, TitleFileError::WrongType,
         "抬头文件类型和当前页面不符!"},
    };
    for (const Case& c : cases) {
        const TitleFileContent read = DecodeTitleFile(c.bytes, c.expected);
        EXPECT_EQ(read.error, c.error) << c.bytes.size();
        // A refused file yields no titles, so a caller cannot take over half of one.
        EXPECT_TRUE(read.titles.empty());
        EXPECT_STREQ(TitleFileMessage(c.error), c.message);
    }
}

TEST(TitleFiles, LinesKeepEmptyOnesAndALastLineWithoutItsEnd) {
    struct Case {
        const char* text;
        Titles lines;
    };
    // A line end closes a line and does not open another, so "A\nB\n" has two lines. "\r\n" is one
    // empty line, and an empty text has none.
    const Case cases[] = {
        {"", {}},
        {"A", {"A"}},
        {"A\r\n\r\nB", {"A", "", "B"}},
        {"A\nB\n", {"A", "B"}},
        {"\r\n", {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(TextFileLines(c.text), c.lines) << c.text;
}

TEST(TitleFiles, EachKindOffersItsOwnTableInOrder) {
    EXPECT_EQ(TitleSetTable(TITLE_SET_QUOTE_LIST).size(), 70u);
    EXPECT_EQ(TitleSetTable(TITLE_SET_QUOTE_LIST).front(), "时间");
    EXPECT_EQ(TitleSetTable(TITLE_SET_TICK_LIST),
              (Titles{"时间", "最新价", "成交量", "开仓", "持仓", "平仓", "开平仓", "成交金额"}));
    EXPECT_EQ(TitleSetTable(TITLE_SET_QUOTE_BOARD).size(), 30u);
    EXPECT_EQ(TitleSetTable(TITLE_SET_QUOTE_BOARD).front(), "买五");
    // Kinds run from 0 to 2; the first number past them gets an empty table.
    EXPECT_TRUE(TitleSetTable(3).empty());
}

TEST(CodeListFiles, TheMarkerLineThenOneCodeALineEndedByCrLf) {
    // The marker is part of the format, so its length is pinned down here.
    EXPECT_EQ(std::string(kCodeListMarker).size(), 28u);
    const std::string bytes = EncodeCodeListFile({"AU", "CL"});
    EXPECT_EQ(bytes, std::string(kCodeListMarker) + "\r\nAU\r\nCL\r\n");
    const CodeListFileContent read = DecodeCodeListFile(bytes);
    EXPECT_TRUE(read.hasMarker);
    EXPECT_EQ(read.codes, (Titles{"AU", "CL"}));
}

TEST(CodeListFiles, TheFirstLineIsNeverACodeMarkerOrNot) {
    struct Case {
        std::string bytes;
        bool marker;
        Titles codes;
    };
    // The first line is dropped even when it is a code: "AU" is lost and only "CL" is read. The
    // marker must be the whole line, so one followed by X does not count. Repeated codes are kept.
    const Case cases[] = {
        {"", false, {}},
        {"AU\r\nCL\r\n", false, {"CL"}},
        {std::string(kCodeListMarker), true, {}},
        {std::string(kCodeListMarker) + "X\r\nAU\r\nAU", false, {"AU", "AU"}},
        {std::string(kCodeListMarker) + "\nAU\n00700\n", true, {"AU", "00700"}},
    };
    for (const Case& c : cases) {
        const CodeListFileContent read = DecodeCodeListFile(c.bytes);
        EXPECT_EQ(read.hasMarker, c.marker) << c.bytes;
        EXPECT_EQ(read.codes, c.codes) << c.bytes;
    }
}
