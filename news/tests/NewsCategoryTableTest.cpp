// The frame's news categories: names read from newsType.dat, colours kept in
// newscolor.set and written back, as the frame loads and saves them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "news/NewsCategoryTable.h"
#include "platform/Files.h"
#include "platform/TestSupport.h"

namespace {

// Holds the two text fields of a stored entry and leaves out its flag and colour, so whole lists
// compare in one EXPECT_EQ.
struct Sub {
    std::string code;
    std::string name;
};

// Takes the first `count` entries only; what the slots after them hold is not compared. 2 and 20
// are the widths of the code and name fields.
std::vector<Sub> Subs(const NEWS_BIG_TYPE& big) {
    std::vector<Sub> subs;
    for (int i = 0; i < big.count; ++i)
        subs.push_back({NewsFieldText(big.entries[i].code, 2), NewsFieldText(big.entries[i].name, 20)});
    return subs;
}

// std::vector's own comparison needs this to compare two lists of Sub.
bool operator==(const Sub& a, const Sub& b) { return a.code == b.code && a.name == b.name; }

// Resets before reading, so that slots the text does not name hold the reset state and not
// leftover values.
NewsBigTypeTable Read(const std::string& text) {
    NewsBigTypeTable table;
    ResetNewsCategories(table);
    ReadNewsTypeText(table, text);
    return table;
}

// A 27-byte stored entry with its own flag and colour.
std::string Entry(const std::string& code, const std::string& name, uint8_t useDefault, uint32_t color) {
    // Zeroed first, so a code or name shorter than its field is followed by zero bytes.
    NEWS_TYPE_COLOR entry{};
    // The copies stop at the field widths; a full field has no terminator.
    std::memcpy(entry.code, code.data(), std::min<size_t>(code.size(), 2));
    std::memcpy(entry.name, name.data(), std::min<size_t>(name.size(), 20));
    entry.useDefault = useDefault;
    entry.color = color;
    // Copies the struct as it lies in memory: 2 + 20 + 1 + 4 = 27 bytes, so padding between the
    // fields would break the stored form.
    return std::string(reinterpret_cast<const char*>(&entry), sizeof entry);
}

// Builds one category's stored block: a letter byte, a four-byte count, then the entries. The
// count is given apart from the entries, so a case can announce more entries than follow.
std::string Block(char letter, int32_t count, const std::string& entries) {
    std::string block(1, letter);
    block.append(reinterpret_cast<const char*>(&count), sizeof count);
    return block + entries;
}

}  // namespace

TEST(NewsCategoryTable, BeforeAnyFileIsReadEveryEntryIsDrawnInTheViewsOwnColour) {
    const NewsBigTypeTable& table = NewsCategoryTable();
    // Looks at each slot, not just the first `count`. It reads the shared table, so it holds only
    // while nothing in the same process has loaded that table; the other tests here use tables of
    // their own.
    for (const NEWS_BIG_TYPE& big : table)
        for (const NEWS_TYPE_COLOR& entry : big.entries) ASSERT_EQ(entry.useDefault, 1);
}

TEST(NewsCategoryTable, TheTypeFileGivesEachLetterItsNameAndSubCategories) {
    struct Case {
        const char* what;
        std::string text;
        char letter;
        std::string name;
        std::vector<Sub> subs;
    };
    // A sub-category line needs its second comma: "CA,美元" is left out and "CB,欧元," is kept. "D,,"
    // has two commas but is too short. Eleven double-byte characters make 22 bytes, so the 20-byte
    // field keeps ten. The last case looks at A, to show that lines under [a] do not land there.
    const std::vector<Case> cases = {
        {"lines ahead of any header belong to A", "AA,要闻,x\r\nAB,宏观,\r\n", 'A', "", {{"AA", "要闻"}, {"AB", "宏观"}}},
        {"header name up to its bracket, blanks trimmed", "  [B 期货市场]tail  \r\nBA,铜,\r\n", 'B', "期货市场",
         {{"BA", "铜"}}},
        {"one comma is no sub-category", "[C 外汇]\r\nCA,美元\r\nCB,欧元,\r\n", 'C', "外汇", {{"CB", "欧元"}}},
        {"short and blank lines are skipped", "[D 金属]\r\n\r\nD,,\r\nDA,金,\r\n", 'D', "金属", {{"DA", "金"}}},
        {"a repeated header starts again", "[E 港股]\r\nEA,一,\r\n[E 港股二]\r\nEB,二,\r\n", 'E', "港股二",
         {{"EB", "二"}}},
        {"a longer code keeps two bytes", "[F 能源]\r\nFAX,原油,\r\n", 'F', "能源", {{"FA", "原油"}}},
        {"a long name is cut on a character", "[G 宏观]\r\nGA,一二三四五六七八九十一,\r\n", 'G', "宏观",
         {{"GA", "一二三四五六七八九十"}}},
        {"a header without a letter's category drops its lines", "[a 小写]\r\naA,x,\r\n[H 公告]\r\n", 'A', "", {}},
    };
    for (const Case& c : cases) {
        const NewsBigTypeTable table = Read(c.text);
        // The letter is the index: 'A' is 0, 'C' is 2. The cases use capitals only, as another
        // letter would index outside the table.
        const NEWS_BIG_TYPE& big = table[static_cast<size_t>(c.letter - 'A')];
        EXPECT_EQ(NewsFieldText(big.name, 32), c.name) << c.what;
        EXPECT_EQ(Subs(big), c.subs) << c.what;
    }
}

TEST(NewsCategoryTable, ATwentySeventhSubCategoryIsDropped) {
    std::string text = "[A 多]\r\n";
    // Adds AA to AZ, which are 26 lines, so A0 below is the 27th.
    for (char sub = 'A'; sub <= 'Z'; ++sub) text += std::string("A") + sub + ",n,\r\n";
    text += "A0,extra,\r\n";
    const NewsBigTypeTable table = Read(text);
    EXPECT_EQ(table[0].count, 26);
    // The last slot still holds AZ: the extra line does not replace it.
    EXPECT_EQ(NewsFieldText(table[0].entries[25].code, 2), "AZ");
    EXPECT_EQ(table[1].count, 0) << "nothing spills into the next category";
}

TEST(NewsCategoryTable, ColoursApplyToEntriesStillNamedAndAShortBlockEndsTheRead) {
    const std::string types = "[A 财经]\r\nAA,要闻,\r\nAB,宏观,\r\n[B 期货]\r\nBA,铜,\r\n";
    struct Case {
        const char* what;
        std::string stored;
        std::vector<std::pair<uint8_t, uint32_t>> a;  // AA, AB
        std::pair<uint8_t, uint32_t> ba;
    };
    // The flag and colour of an entry no stored colour was applied to.
    const auto fresh = std::make_pair(uint8_t{1}, kNewsDefaultColor);
    // Entries are matched by code and name, not by position: a block holding AB alone colours slot
    // 1. The cut-short block announces two entries but holds 27 + 10 bytes, so AA gets colour 5
    // and AB stays fresh. The block for 'a' must still be stepped over by its full length, or the
    // B block after it would not be found.
    const std::vector<Case> cases = {
        {"both categories", Block('A', 1, Entry("AB", "宏观", 0, 0x0000FF)) + Block('B', 1, Entry("BA", "铜", 0, 0x00FF00)),
         {fresh, {0, 0x0000FF}}, {0, 0x00FF00}},
        {"an entry the server removed is dropped", Block('A', 2, Entry("AC", "旧", 0, 1) + Entry("AA", "要闻", 0, 7)),
         {{0, 7}, fresh}, fresh},
        {"code and name both match", Block('A', 1, Entry("AA", "别名", 0, 9)), {fresh, fresh}, fresh},
        {"a block ending inside an entry keeps what came before",
         Block('A', 2, Entry("AA", "要闻", 0, 5) + Entry("AB", "宏观", 0, 6).substr(0, 10)), {{0, 5}, fresh}, fresh},
        {"a letter without a category is skipped whole",
         Block('a', 1, Entry("AA", "要闻", 0, 3)) + Block('B', 1, Entry("BA", "铜", 0, 4)), {fresh, fresh}, {0, 4}},
    };
    for (const Case& c : cases) {
        // Read anew for each case, so no colour carries over from the one before.
        NewsBigTypeTable table = Read(types);
        ApplyNewsColorBytes(table, c.stored);
        for (size_t i = 0; i < c.a.size(); ++i) {
            EXPECT_EQ(table[0].entries[i].useDefault, c.a[i].first) << c.what << " entry " << i;
            EXPECT_EQ(table[0].entries[i].color, c.a[i].second) << c.what << " entry " << i;
        }
        EXPECT_EQ(table[1].entries[0].useDefault, c.ba.first) << c.what;
        EXPECT_EQ(table[1].entries[0].color, c.ba.second) << c.what;
    }
}

TEST(NewsCategoryTable, SavedColoursReadBackWithLineEndAndEndOfFileBytes) {
    NewsBigTypeTable table = Read("[A 财经]\r\nAA,要闻,\r\n[C 外汇]\r\nCA,美元,\r\n");
    // 0x0A must survive the stored pair; 0x1A, a text end elsewhere, is a byte.
    table[0].entries[0] = {{'A', 'A'}, "要闻", 0, 0x1A0A0D};
    table[2].entries[0].useDefault = 0;
    table[2].entries[0].color = 0x0A1A1A;
    // With the low byte first, 0x1A0A0D lies in memory as 0D 0A 1A 00 and 0x0A1A1A as 1A 1A 0A 00,
    // so both colours put line-end and 0x1A bytes among the entries.
    const std::string stored = NewsColorBytes(table);
    EXPECT_EQ(stored.front(), 'A');
    // Searches the whole stored text, so it holds only while no code, name, count or colour
    // contains the byte of 'B'.
    EXPECT_EQ(stored.find('B'), std::string::npos) << "a category without entries is not written";
    EXPECT_NE(stored.find("\r\n"), std::string::npos);
    // Needs the same names as the first table, since colours go only to entries whose code and
    // name match.
    NewsBigTypeTable back = Read("[A 财经]\r\nAA,要闻,\r\n[C 外汇]\r\nCA,美元,\r\n");
    ApplyNewsColorBytes(back, stored);
    EXPECT_EQ(back[0].entries[0].color, 0x1A0A0Du);
    EXPECT_EQ(back[0].entries[0].useDefault, 0);
    EXPECT_EQ(back[2].entries[0].color, 0x0A1A1Au);
}

TEST(NewsCategoryTable, LoadingReadsTheInstallFilesAndSavingWritesOnlyWhatIsNamed) {
    platform::ScopedInstallFolder install;
    NewsBigTypeTable table;
    // No type file: the reset table, and the colour file is not read.
    ASSERT_TRUE(platform::WriteWholeFile("newscolor.set", Block('A', 1, Entry("AA", "要闻", 0, 0x112233))));
    LoadNewsCategories(table);
    EXPECT_EQ(table[0].count, 0);
    // The colour file already holds 0x112233 for AA, so the default here shows that it was not
    // applied.
    EXPECT_EQ(table[0].entries[0].color, kNewsDefaultColor);

    ASSERT_TRUE(platform::WriteWholeFile("newstype.dat", "[A 财经]\r\nAA,要闻,\r\n"));
    LoadNewsCategories(table);
    ASSERT_EQ(table[0].count, 1);
    EXPECT_EQ(table[0].entries[0].color, 0x112233u) << "the type file is found whatever its case";

    // The server dropped AA for AB: the next save no longer holds AA.
    ASSERT_TRUE(platform::WriteWholeFile("newstype.dat", "[A 财经]\r\nAB,宏观,\r\n"));
    LoadNewsCategories(table);
    // The same table held 0x112233 in this slot after the last load, so a load must start from a
    // reset table, not just overwrite names.
    EXPECT_EQ(table[0].entries[0].color, kNewsDefaultColor);
    ASSERT_TRUE(SaveNewsCategoryColors(table));
    // Compared byte for byte: the save replaces the file, and an entry with the default colour is
    // written too, with its flag at 1.
    EXPECT_EQ(platform::ReadWholeFile("newscolor.set"), Block('A', 1, Entry("AB", "宏观", 1, kNewsDefaultColor)));

    ASSERT_TRUE(platform::RemoveFile("newscolor.set"));
    LoadNewsCategories(table);
    EXPECT_EQ(table[0].count, 1) << "no colour file: names and default colours";
}
