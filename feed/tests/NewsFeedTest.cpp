// News from the feed: the news-info and title records that fill the
// recent-title ring, the category changes, newstype.dat and the title file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ConverterFixture.h"
#include "feed/FeedFlags.h"
#include "feed/NewsCategoryTables.h"
#include "feed/NewsTitleFile.h"
#include "feed/RecentTitleRing.h"
#include "market/NewsTitleStore.h"
#include "market/TextScramble.h"
#include "testing/FeedPacketEncoder.h"
#include "testing/NewsFeedPackets.h"

namespace {

// The info texts put two characters before this id, which makes them 19 characters long.
constexpr const char* kNewsId = "S2019111500004212";  // 17 characters

// Category 'A' switched on, 'B' switched off, the 26 classes, the server
// time at 2019-11-15 10:30, and an empty ring.
class NewsFeedTest : public ConverterFixture {
protected:
    void SetUp() override {
        ConverterFixture::SetUp();
        // Blanks around a line are allowed, while the empty brackets and the line without brackets
        // must not become categories or make the load fail.
        ASSERT_TRUE(platform::WriteWholeFile("newstype.dat", "  [A 外汇新闻]  \r\n[B 关闭]\r\n[]\r\nnot a category\r\n"));
        ASSERT_TRUE(ConverterNewsTypes().Load());
        // Comes after the load, because the file can only name categories as switched on. The
        // change sets the flag of B in table 1 to 0.
        ASSERT_TRUE(ConverterNewsTypes().Apply({'C', '1', 'B', "关闭", 0}));
        TheFeedClock().SetServerTime(2019, 11, 15, 10, 30);
        // The ring and the flags below are global and would otherwise carry over from the test
        // before.
        RealTimeTitleStore().Reset();
        g_bNewsArrived = false;
        g_nTitlePending = 0;
        g_nNewsCodeNumber = 0;
    }
    // News records answer kResultNothing even when they are accepted, so the tests have to look at
    // the ring, the tables and the flags for the effect.
    void Info(uint16_t number, const std::string& text) {
        ASSERT_EQ(Feed(NewsInfoPacket(number, text, 0x33)), kResultNothing);
    }
    // The defaults are values that pass every check: the first part, a category that is on and a
    // known class. A test changes just the one it is about.
    void Title(uint16_t number, const std::string& title, std::string_view part = "000", char category = 'A',
               char classKey = 'C') {
        ASSERT_EQ(Feed(NewsTitlePacket(number, part, category, classKey, title, 0x2B)), kResultNothing);
    }
    // Titles lie scrambled in the ring. The text is unscrambled in a copy, so the title passed in
    // stays as it was, and the result ends at the first zero.
    static std::string PlainTitle(const NEWS_TITLE& title) {
        char text[80];
        std::memcpy(text, title.title, sizeof text);
        UnscrambleText(text, sizeof text);
        return text;
    }
};

}  // namespace

TEST_F(NewsFeedTest, InfoThenTitleGivesOneTitleInTheRing) {
    Info(42, std::string("12") + kNewsId);
    // The title is matched to the info by the news number 42, and takes its id from there.
    Title(42, "美联储维持利率不变");
    ASSERT_EQ(RealTimeTitleStore().Count(), 1);
    const NEWS_TITLE title = RealTimeTitleStore().CopyTitles(0, 1).at(0);
    EXPECT_EQ(title.category, 'A');
    EXPECT_EQ(title.classKey, 'C');
    EXPECT_EQ(std::string(title.id, 17), kNewsId);
    // The clock was set to the minute, so the seconds and the three digits after them are zeros.
    EXPECT_EQ(std::string(title.time, 17), "20191115103000000") << "the server time";
    EXPECT_EQ(PlainTitle(title), "美联储维持利率不变");
    EXPECT_TRUE(g_bNewsArrived);
    EXPECT_EQ(g_nTitlePending, 1);
    EXPECT_EQ(converter.News().NewsNumber(), 0) << "a title uses its news number up";

    // The first title has set the news number back to 0, so 42 no longer matches. The pending flag
    // raised by the first title falls again.
    Title(42, "again");
    EXPECT_EQ(RealTimeTitleStore().Count(), 1) << "a second title without its info is dropped";
    EXPECT_EQ(g_nTitlePending, 0);
}

TEST_F(NewsFeedTest, InfoTextGivesTheIdByWhereItsFirstBlankIs) {
    struct Case {
        const char* what;
        std::string text;
        std::string id;  // empty: none, and the news number is forgotten
    };
    // With 19 characters or more the id is the 17 after the first two. With 18 only 16 are left
    // after them, and a blank fills the last place. If the text is 17 characters before its blank,
    // it is the id itself. With 16 there is no id.
    const Case cases[] = {
        {"18 characters of 9 bytes: the id after two, with the blank after them", std::string("12") + "3456789012345678",
         "3456789012345678 "},
        {"19 characters and more", std::string("12") + kNewsId + " +-*S", kNewsId},
        {"17 characters: the id is the text", std::string(kNewsId).substr(0, 16) + "7 ", "S2019111500004217"},
        {"16 characters of 8 bytes", "1234567890123456", ""},
    };
    for (const Case& c : cases) {
        Info(7, c.text);
        EXPECT_EQ(std::string(converter.News().NewsId()), c.id) << c.what;
        // All cases use number 7, so before the last one it is still set from the earlier infos.
        // Reading 0 there shows that an info without an id clears it.
        EXPECT_EQ(converter.News().NewsNumber(), c.id.empty() ? 0 : 7) << c.what;
    }
}

TEST_F(NewsFeedTest, TitlesThatDoNotMatchTheirInfoOrTheTablesAreDropped) {
    struct Case {
        const char* what;
        uint16_t number;
        std::string part;
        char category;
        char classKey;
    };
    // Each case differs from an acceptable title in one field only. B is known but switched off by
    // SetUp, Q is not in the file at all, and the bracket is the character that follows Z in
    // ASCII.
    const Case cases[] = {
        {"another news number", 43, "000", 'A', 'C'},
        {"the last part", 42, "END", 'A', 'C'},
        {"a later part", 42, "001", 'A', 'C'},
        {"a category switched off", 42, "000", 'B', 'C'},
        {"a category newstype.dat lacks", 42, "000", 'Q', 'C'},
        {"a class after Z", 42, "000", 'A', '['},
    };
    for (const Case& c : cases) {
        // A fresh info goes before each title, so that the title is dropped for its own fault and
        // not because no info is waiting.
        Info(42, std::string("12") + kNewsId);
        Title(c.number, "标题", c.part, c.category, c.classKey);
        EXPECT_EQ(RealTimeTitleStore().Count(), 0) << c.what;
    }
    Info(42, "1234567890123456");
    Title(42, "标题");
    EXPECT_EQ(RealTimeTitleStore().Count(), 0) << "an info without an id";
    EXPECT_FALSE(g_bNewsArrived);
}

TEST_F(NewsFeedTest, PendingFlagIsClearedByATitleTheNewsCodeDidNotExpect) {
    // Raised by hand, since the test needs a pending title without any info. Code number 5 is
    // expected and title 6 comes, which must lower the flag.
    g_nTitlePending = 1;
    g_nNewsCodeNumber = 5;
    Title(6, "标题");
    EXPECT_EQ(g_nTitlePending, 0);
}

TEST_F(NewsFeedTest, RingBeginsAgainWithThe201stTitle) {
    // This capacity is the 500 expected from ViewTitleCount below. It is set back at the end
    // because the history store is shared with other tests.
    HistoryTitleStore().SetCapacity(500);
    for (int i = 0; i < 201; ++i) {
        // Numbers start at 1, as 0 means that no news number is set.
        Info(static_cast<uint16_t>(i + 1), std::string("12") + kNewsId);
        Title(static_cast<uint16_t>(i + 1), "title " + std::to_string(i));
    }
    EXPECT_EQ(RealTimeTitleStore().Count(), 1);
    EXPECT_EQ(RealTimeTitleStore().HighestCount(), 200);
    EXPECT_EQ(RealTimeTitleStore().ViewTitleCount(), 500);
    EXPECT_EQ(PlainTitle(RealTimeTitleStore().CopyTitles(0, 1).at(0)), "title 200");
    // The 201st title goes into slot 0 and the count starts again at 1. Slot 1 is beyond that
    // count but can still be read, with its title from the first round.
    EXPECT_EQ(PlainTitle(RealTimeTitleStore().CopyTitles(1, 1).at(0)), "title 1") << "the other slots stay";
    HistoryTitleStore().SetCapacity(0);
}

TEST_F(NewsFeedTest, CategoryChangesEditTheTablesAndNewsDat) {
    // The file has to be gone, whether or not it was there, since its whole content is compared
    // below.
    ASSERT_TRUE(platform::RemoveFile(kNewsCategoryFile) || !platform::FileExists(kNewsCategoryFile));
    // The text holds the action, the table, the key, a name padded to ten characters and the flag.
    // Thus A1D adds key D to table 1.
    ASSERT_EQ(Feed(CategoryChangePacket("A1Dmetals    1", 0x12)), kResultNothing);
    ASSERT_EQ(Feed(CategoryChangePacket("a1bbonds     1", 0x12)), kResultNothing);
    ASSERT_EQ(Feed(CategoryChangePacket("A2ZZETA      0", 0x12)), kResultNothing);
    // The lines are ordered by table and key, not by arrival, and names and keys are in capitals
    // even where the change was sent in small letters.
    EXPECT_EQ(platform::ReadWholeFile(kNewsCategoryFile).value(),
              "1BBONDS     1\r\n1DMETALS    1\r\n2ZZETA      0\r\n");
    EXPECT_TRUE(ConverterNewsTypes().IsCategoryOn('D'));
    // SetUp had switched B off; adding it again with flag 1 turns it on.
    EXPECT_TRUE(ConverterNewsTypes().IsCategoryOn('B'));

    ASSERT_EQ(Feed(CategoryChangePacket("C1DMETALS    0", 0x12)), kResultNothing);
    EXPECT_FALSE(ConverterNewsTypes().IsCategoryOn('D')) << "switched off";
    ASSERT_EQ(Feed(CategoryChangePacket("D1B", 0x12)), kResultNothing);
    EXPECT_EQ(platform::ReadWholeFile(kNewsCategoryFile).value(), "1DMETALS    0\r\n2ZZETA      0\r\n");
    // A comes from newstype.dat and is in the table although the category file has no line for it.
    // B is gone from both.
    const std::vector<NEWS_TYPE_ENTRY> categories = ConverterNewsTypes().Categories();
    ASSERT_EQ(categories.size(), 2u);
    EXPECT_EQ(categories[0].key, 'A');
    EXPECT_EQ(categories[1].key, 'D');
    EXPECT_STREQ(categories[1].name, "METALS");
}

TEST_F(NewsFeedTest, CategoryChangeThatChangesNothingLeavesNewsDatAlone) {
    ASSERT_TRUE(platform::WriteWholeFile(kNewsCategoryFile, "as it was"));
    // In turn: a change to what A already is, the removal of a category that does not exist, an
    // unknown action and an unknown table. The marker text shows whether the file was written at
    // all.
    for (const char* change : {"C1A外汇新闻  1", "D1Q", "X1A外汇新闻  1", "C3A外汇新闻  1"}) {
        ASSERT_EQ(Feed(CategoryChangePacket(change, 0x12)), kResultNothing);
        EXPECT_EQ(platform::ReadWholeFile(kNewsCategoryFile).value(), "as it was") << change;
    }
    // The same change added D in the test above. Here the eight characters before it do not mark a
    // category change, so it must have no effect.
    ASSERT_EQ(Feed(EncodeQuotePacket('C', 0x12, 0, "*******X" + FixedText("A1Dmetals    1", 18))), kResultNothing);
    EXPECT_FALSE(ConverterNewsTypes().IsCategoryOn('D')) << "a notice that is no category change";
}

TEST(LoadNewsTypes, CategoriesComeFromNewstypeDatAndTheClassesAreFixed) {
    platform::ScopedInstallFolder folder;
    NEWS_TYPE_ENTRY categories[kNewsTypeTableRows];
    NEWS_TYPE_ENTRY classes[kNewsTypeTableRows];
    int categoryCount = -1, classCount = -1;
    // Without newstype.dat even the fixed classes are not filled in. Both counts start at -1 so
    // that the zeros must come from the call.
    EXPECT_FALSE(LoadNewsTypes(categories, &categoryCount, classes, &classCount));
    EXPECT_EQ(categoryCount, 0);
    EXPECT_EQ(classCount, 0);

    // A comma may stand in place of the blank after the key. C has no name and D is behind a
    // semicolon, so both are skipped and E becomes the third category.
    std::string text = "[A 外汇]\r\n\r\n  [B,黄金白银]  \r\n[C]\r\n;[D 注释]\r\n[E 一个很长很长很长很长很长很长很长的名字]\r\n";
    // More lines than the table has rows: the load must stop at the last row and still succeed.
    // Repeated keys each take a row of their own.
    for (int i = 0; i < 70; ++i) text += "[Z many]\r\n";
    ASSERT_TRUE(platform::WriteWholeFile("newstype.dat", text));
    ASSERT_TRUE(LoadNewsTypes(categories, &categoryCount, classes, &classCount));
    ASSERT_EQ(categoryCount, kNewsTypeTableRows);
    EXPECT_EQ(categories[0].key, 'A');
    EXPECT_STREQ(categories[0].name, "外汇");
    EXPECT_EQ(categories[0].flag, 1);
    EXPECT_EQ(categories[1].key, 'B');
    EXPECT_STREQ(categories[1].name, "黄金白银");
    EXPECT_EQ(categories[2].key, 'E');
    // At three bytes a character in UTF-8, ten characters make 30 bytes and an eleventh would need
    // 33.
    EXPECT_EQ(std::strlen(categories[2].name), 30u) << "cut to 31 bytes without halving a character";
    ASSERT_EQ(classCount, 26);
    EXPECT_EQ(classes[0].key, 'A');
    EXPECT_STREQ(classes[0].name, "分类别一");
    EXPECT_STREQ(classes[9].name, "分类别十");
    EXPECT_STREQ(classes[25].name, "分类别二六");
    EXPECT_EQ(classes[25].flag, 0);
}

TEST(NewsTitleFile, TitleFileIsReadBeyondTheTitlesTheStoreHolds) {
    platform::ScopedInstallFolder folder;
    HistoryTitleStore().StoreTitles(nullptr, 0);
    HistoryTitleStore().SetCapacity(0);
    // The title count in the header is given apart from the number of titles written, so a file
    // can promise more than it holds.
    auto write = [](uint16_t version, uint16_t count, int titles, int extraBytes) {
        NEWS_TITLE_FILE_HEADER header{};
        header.version = version;
        header.titleCount = count;
        header.capacity = 100;
        std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
        for (int i = 0; i < titles; ++i) {
            NEWS_TITLE title{};
            // Titles begin with a, b, c and so on, which lets a check tell which one it got.
            title.title[0] = static_cast<char>('a' + i);
            bytes.append(reinterpret_cast<const char*>(&title), sizeof title);
        }
        bytes.append(extraBytes, 'x');
        platform::CreateFolders("NEWS");
        ASSERT_TRUE(platform::WriteWholeFile(kNewsTitleFile, bytes));
    };
    write(1, 2, 2, 0);
    ASSERT_TRUE(InitNewsTitleFile());
    EXPECT_EQ(HistoryTitleStore().TitleCount(), 2);
    EXPECT_EQ(HistoryTitleStore().Capacity(), 100);

    // The header promises five titles, but after four there are only 50 bytes, less than one
    // title. The call reports failure and still keeps the four.
    write(1, 5, 4, 50);
    EXPECT_FALSE(InitNewsTitleFile()) << "the file ends inside a title";
    ASSERT_EQ(HistoryTitleStore().TitleCount(), 4) << "the whole titles are taken";
    EXPECT_EQ(HistoryTitleStore().CopyTitles(3, 1)[0].title[0], 'd');

    // Nine whole titles, so nothing but the version number can be the reason for discarding them.
    write(2, 9, 9, 0);
    ASSERT_TRUE(InitNewsTitleFile());
    const std::string file = platform::ReadWholeFile(kNewsTitleFile).value();
    ASSERT_EQ(file.size(), kNewsTitleFileHeaderSize) << "a file of another version is made anew, empty";
    NEWS_TITLE_FILE_HEADER header;
    std::memcpy(&header, file.data(), sizeof header);
    EXPECT_EQ(header.version, 1);
    EXPECT_EQ(header.titleCount, 0);
    EXPECT_EQ(header.capacity, 100);
    EXPECT_EQ(header.marks[0], 0xFFFF);
    EXPECT_EQ(header.marks[2], 0xFFFF);
    // Leaves the shared history store empty for the tests that follow.
    HistoryTitleStore().StoreTitles(nullptr, 0);
    HistoryTitleStore().SetCapacity(0);
}
