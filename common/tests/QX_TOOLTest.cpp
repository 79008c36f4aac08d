/*
 * Pins down the text helpers of CQX_TOOL: Big5 to GBK conversion, UTF-8 detection in buffers and
 * files, code prefix mapping, the code name lookup and literal string copies. The conversion is
 * tested by chosen cases, by a walk over its whole table and by random bytes, with Convert
 * checking the in-place result and the length on the way. The name lookup is state shared by the
 * process, so its test takes it out again at the end.
 */
#include "common/QX_TOOL.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "common/Big5ToGbkTable.h"
#include "platform/Files.h"
#include "platform/TestSupport.h"
#include "platform/Text.h"

namespace {
// Big5ToGbk writes into the text it is given and also returns it, so the call works on a separate
// buffer and both results are compared. The input must hold no zero byte, because strlen would
// stop there and the length check would fail.
std::string Convert(std::string big5) {
    std::string buffer = big5;
    std::string copy = CQX_TOOL::Big5ToGbk(buffer.data());
    EXPECT_EQ(copy, std::string(buffer.c_str())) << "the result is a copy of the converted buffer";
    EXPECT_EQ(std::strlen(buffer.c_str()), big5.size()) << "the length never changes";
    return copy;
}

struct Big5Case {
    const char* what;
    std::string big5;
    std::string gbk;
};
}  // namespace

// Whatever cannot be converted keeps its width: a code without a character becomes two blanks and
// a stray byte one, so "X\xA4" gives "X " and later columns do not shift. A lead byte before a
// byte that cannot be a trail, as in A4 30, passes through with its neighbour.
TEST(Big5ToGbk, ConvertsToSimplifiedGbkAndTurnsWhatItCannotIntoBlanks) {
    // Source literals are GBK at run time; Big5 input is written as bytes.
    const Big5Case cases[] = {
        {"ASCII", "AU2612 gold 1.5%", "AU2612 gold 1.5%"},
        {"Taiwan", "\xBB\x4F\xC6\x57", "台湾"},
        {"bank", "\xBB\xC8\xA6\xE6", "银行"},
        {"record", "\xB0\x4F", "记"},
        {"letter then one", "A\xA4\x40", "A\xD2\xBB"},
        {"stems", "\xA4\x41\xA4\x42", "\xD2\xD2\xB6\xA1"},
        {"punctuation", "\xA1\x40\xA1\x41\xA1\x42\xA1\x43", "\xA1\xA1\xA3\xAC\xA1\xA2\xA1\xA3"},
        {"full-width A and Z", "\xA2\xCF\xA2\xE8", "\xA3\xC1\xA3\xDA"},
        {"lone lead at the end", "X\xA4", "X "},
        {"lead before a digit", "\xA4\x30", "\xA4\x30"},
        {"bytes that lead nothing", "\x80\xA0\xFD\xFF", "    "},
        {"codes without a character", "\xA3\xC0\xA3\xFE\xFC\xA1", "      "},
    };
    for (const Big5Case& c : cases) EXPECT_EQ(Convert(c.big5), c.gbk) << c.what;
}

TEST(Big5ToGbk, EveryTableCellIsABlankPairOrOneGbkCharacter) {
    for (size_t row = 0; row < kBig5ToGbkRows; ++row) {
        // A row is 16 cells of two bytes, hence 32; a shorter row would make the cell loop read
        // past its end.
        ASSERT_EQ(std::strlen(kBig5ToGbkTable[row]), 32u) << "row " << row;
        for (size_t cell = 0; cell < 16; ++cell) {
            const auto lead = static_cast<unsigned char>(kBig5ToGbkTable[row][2 * cell]);
            const auto trail = static_cast<unsigned char>(kBig5ToGbkTable[row][2 * cell + 1]);
            if (lead == ' ' && trail == ' ') continue;
            const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
            EXPECT_TRUE(platform::IsGbkLeadByte(lead) && trail >= 0x40 && trail != 0x7F && trail != 0xFF)
                << "row " << row << " cell " << cell;
            // A '?' in the UTF-8 text is taken as the sign of a pair that has the form of a GBK
            // character but no character behind it.
            EXPECT_EQ(platform::GbkToUtf8(pair).find('?'), std::string::npos) << "row " << row << " cell " << cell;
        }
    }
}

// The fixed seed repeats the same texts in each run, so a reported round can be reproduced.
TEST(Big5ToGbk, RandomBytesKeepTheirLengthAndLoseEveryByte0xFF) {
    std::mt19937 random(936);
    for (int round = 0; round < 2000; ++round) {
        std::string text(1 + random() % 40, ' ');
        // Values run from 1 to 255; a zero would end the text early and break the length check in
        // Convert.
        for (char& c : text) c = static_cast<char>(1 + random() % 255);
        const std::string converted = Convert(text);
        for (unsigned char c : converted) ASSERT_NE(c, 0xFF) << "round " << round;
    }
}

TEST(Big5ToGbk, ANullTextGivesAnEmptyText) { EXPECT_EQ(CQX_TOOL::Big5ToGbk(nullptr), ""); }

// Plain ASCII gives 0 because it fits either encoding and proves nothing. The six-byte form led by
// FC is accepted, although today's UTF-8 ends at four bytes. The GBK text fails at its first byte,
// BB, which can only continue a sequence.
TEST(IsUTF8Buffer, NeedsCompleteSequencesAndOneNonAsciiByte) {
    struct Case {
        std::string bytes;
        int expected;
    };
    const Case cases[] = {
        {"abc", 0},
        {"\xC3\xA9", 1},
        {"\xC3", 0},
        {"\xE4\xB8\x41", 0},
        {"\xE4\xB8\xAD\xE6\x96\x87 text", 1},
        {"\x80", 0},
        {"\xFC\x80\x80\x80\x80\x80", 1},
        {"\xF0\x9F\x98", 0},
        {"黄金", 0},  // GBK
    };
    for (const Case& c : cases)
        EXPECT_EQ(CQX_TOOL::IsUTF8Buffer(reinterpret_cast<const unsigned char*>(c.bytes.data()),
                                         static_cast<int>(c.bytes.size())),
                  c.expected)
            << platform::GbkToUtf8(c.bytes);
    // The pointer leads to a valid sequence in both calls, so the 0 can come only from the size.
    EXPECT_EQ(CQX_TOOL::IsUTF8Buffer(reinterpret_cast<const unsigned char*>("\xC3\xA9"), 0), 0);
    EXPECT_EQ(CQX_TOOL::IsUTF8Buffer(reinterpret_cast<const unsigned char*>("\xC3\xA9"), -1), 0);
}

// A false result does not mean the file is no valid UTF-8: pure ASCII, empty and missing files
// give it too.
TEST(IsFileUTF8, IsTrueOnlyForAReadableFileOfUtf8Text) {
    platform::ScopedInstallFolder install;
    ASSERT_TRUE(platform::WriteWholeFile("utf8.txt", "code \xE4\xB8\xAD\r\n"));
    ASSERT_TRUE(platform::WriteWholeFile("gbk.txt", "code 黄金\r\n"));
    ASSERT_TRUE(platform::WriteWholeFile("ascii.txt", "code\r\n"));
    ASSERT_TRUE(platform::WriteWholeFile("empty.txt", ""));
    EXPECT_TRUE(CQX_TOOL::IsFileUTF8("UTF8.TXT")) << "program paths match case-insensitively";
    EXPECT_FALSE(CQX_TOOL::IsFileUTF8("gbk.txt"));
    EXPECT_FALSE(CQX_TOOL::IsFileUTF8("ascii.txt"));
    EXPECT_FALSE(CQX_TOOL::IsFileUTF8("empty.txt"));
    EXPECT_FALSE(CQX_TOOL::IsFileUTF8("missing.txt"));
}

// The two leading digits are swapped for two letters and the rest is kept, so 001234 becomes
// ZA1234. Prefixes 04 and 19 empty the code, while 60 and codes starting with letters come back
// unchanged.
TEST(MapCodePrefix, ReplacesTheFirstTwoDigitsOrKeepsOrEmptiesTheCode) {
    struct Case {
        const char* code;
        const char* expected;
    };
    const Case cases[] = {
        {"001234", "ZA1234"}, {"035678", "ZB5678"}, {"150001", "ZS0001"}, {"160001", "ZR0001"},
        {"180002", "ZK0002"}, {"280003", "ZN0003"}, {"390004", "ZZ0004"}, {"040001", ""},
        {"190001", ""},       {"600001", "600001"}, {"AU2612", "AU2612"}, {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CQX_TOOL::MapCodePrefix(c.code), c.expected) << c.code;
}

TEST(GetCodeName, AsksTheRegisteredLookupAndIsEmptyWithoutOne) {
    EXPECT_EQ(CQX_TOOL::GetCodeName("AU2612"), "");
    CQX_TOOL::SetCodeNameLookup([](std::string_view code) {
        return code == "AU2612" ? std::string("黄金2612") : std::string();
    });
    EXPECT_EQ(CQX_TOOL::GetCodeName("AU2612"), "黄金2612");
    EXPECT_EQ(CQX_TOOL::GetCodeName("XX0000"), "");
    // Removes the lookup again, since it would outlive this test and the first expectation above
    // relies on none being set.
    CQX_TOOL::SetCodeNameLookup(nullptr);
    EXPECT_EQ(CQX_TOOL::GetCodeName("AU2612"), "");
}

// Percent signs must survive as text: nothing is passed for them to format.
TEST(MakeString, CopiesTheTextLiterallyAndANullPointerIsEmpty) {
    EXPECT_EQ(CQX_TOOL::MakeString("%s %d 黄金"), "%s %d 黄金");
    EXPECT_EQ(CQX_TOOL::FormatText("%s"), "%s");
    EXPECT_EQ(CQX_TOOL::MakeString(nullptr), "");
}
