/*
 * Checks the list of news titles on its own, through the store that owns one, and when it is
 * written to the title file. A title stays scrambled in the list and in the file, while the log
 * gets it in plain text. The list keeps two orders: the titles as shown, where an id may repeat,
 * and the sorted ids without repeats. A refresh drops titles whose id is already listed. The
 * writer needs NEWS\TITLE.DAT to exist, so tests that expect a written file make it first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/StopFlag.h"
#include "market/ManageHistoryData.h"
#include "market/NewsTitleList.h"
#include "market/TextScramble.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/TestSupport.h"

namespace {

// The stored form of a plain title: the inverse of UnscrambleText.
void ScrambleTitle(const std::string& plain, char (&title)[80]) {
    // Zeros fill the rest and at most 79 bytes are copied, so the last byte of the text is 0.
    char text[80] = {};
    std::memcpy(text, plain.data(), std::min(plain.size(), sizeof text - 1));
    title[0] = text[0];
    // Each byte is chained to the scrambled byte before it, so the loop has to run upwards. For
    // "ab" the first byte stays 0x61; 0x62 rotates to 0x89, and XOR with 0x61 gives 0xE8. Zero
    // padding repeats the last scrambled byte up to the end, so a stored title may have no
    // terminator and is compared as 80 bytes.
    for (int i = 1; i < 80; ++i)
        title[i] = static_cast<char>(static_cast<uint8_t>(title[i - 1]) ^
                                     static_cast<uint8_t>(RotateByte(static_cast<uint8_t>(text[i]), kRotateLeft, 2)));
}

// The category argument needs two letters: the first goes into category, the second into classKey.
// An id that fills its field has no terminator, which is why IdAt measures it with strnlen.
NEWS_TITLE Title(const std::string& id, const char* category = "AB", const std::string& text = "标题") {
    NEWS_TITLE record{};
    record.category = category[0];
    record.classKey = category[1];
    std::memcpy(record.id, id.data(), std::min(id.size(), sizeof record.id));
    ScrambleTitle(text, record.title);
    return record;
}

std::string IdAt(const CNewsTitleList& list, int index) {
    const NEWS_TITLE record = list.TitleAt(index);
    return std::string(record.id, strnlen(record.id, sizeof record.id));
}

std::vector<std::string> IdsInOrder(const CNewsTitleList& list) {
    std::vector<std::string> ids;
    for (int i = 0; i < list.Count(); ++i) ids.push_back(IdAt(list, i));
    return ids;
}

// Reads the low byte first, so 0x64 0x00 gives 100. The casts to uint8_t keep a byte such as 0xFF
// from being widened as a negative char.
uint16_t Int16At(const std::string& bytes, size_t offset) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[offset]) | static_cast<uint8_t>(bytes[offset + 1]) << 8);
}

}  // namespace

// A fresh install folder (the news log and NEWS\TITLE.DAT live there), a
// fixed clock, and a list that already shows the titles A, B and C.
class NewsTitleListTest : public ::testing::Test {
protected:
    // EXPECT is used because gtest's ASSERT macros contain a return that a constructor does not
    // allow.
    NewsTitleListTest() {
        platform::SetClockForTests(1797300000);
        const NEWS_TITLE shown[] = {Title("A"), Title("B"), Title("C")};
        EXPECT_EQ(list.SetNewsTitles(shown, 3), 1);
    }
    // The category filter and the clock are set outside the list, so without this reset one test's
    // settings would reach the next. The destructor also runs after a failed ASSERT.
    ~NewsTitleListTest() override {
        SetNewsCategoryFilter("");
        platform::ResetClockForTests();
    }

    // Declared before the list, so the folder is there first and goes last.
    platform::ScopedInstallFolder folder;
    CNewsTitleList list;
};

TEST_F(NewsTitleListTest, SetNewsTitlesReplacesTheTitlesAndKeepsEachIdOnce) {
    const NEWS_TITLE titles[] = {Title("20261215093000002"), Title("20261215093000001"), Title("20261215093000002")};
    EXPECT_EQ(list.SetNewsTitles(titles, 3), 1);
    // The repeated id stays twice in the shown order; only the sorted ids hold it once.
    EXPECT_EQ(IdsInOrder(list), (std::vector<std::string>{"20261215093000002", "20261215093000001", "20261215093000002"}));
    EXPECT_EQ(list.Ids(), (std::vector<std::string>{"20261215093000001", "20261215093000002"}));
    EXPECT_EQ(list.SetNewsTitles(nullptr, 3), 0);
    EXPECT_EQ(list.SetNewsTitles(titles, 0), 0);
    EXPECT_EQ(list.Count(), 3);
}

TEST_F(NewsTitleListTest, RefreshInsertsNewTitlesAtThePositionInBatchOrder) {
    const NEWS_TITLE batch[] = {Title("D"), Title("E")};
    EXPECT_EQ(list.RequestNewsOnTimer(batch, 2, 1), 2);
    EXPECT_EQ(IdsInOrder(list), (std::vector<std::string>{"A", "D", "E", "B", "C"}));
    EXPECT_EQ(list.Ids(), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
}

TEST_F(NewsTitleListTest, RefreshAtTheEndOrIntoAnEmptyListAppends) {
    const NEWS_TITLE batch[] = {Title("D")};
    EXPECT_EQ(list.RequestNewsOnTimer(batch, 1, 3), 1);
    EXPECT_EQ(IdsInOrder(list), (std::vector<std::string>{"A", "B", "C", "D"}));
    list.ClearNewsTitles();
    EXPECT_EQ(list.RequestNewsOnTimer(batch, 1, 0), 1);
    EXPECT_EQ(IdsInOrder(list), (std::vector<std::string>{"D"}));
}

// Valid positions run from 0 to Count(), here 3, so 4 is refused. The missing log shows that a
// refused call gets no log entry either.
TEST_F(NewsTitleListTest, RefreshWithBadArgumentsInsertsAndLogsNothing) {
    const NEWS_TITLE batch[] = {Title("D")};
    EXPECT_EQ(list.RequestNewsOnTimer(nullptr, 1, 0), 0);
    EXPECT_EQ(list.RequestNewsOnTimer(batch, 0, 0), 0);
    EXPECT_EQ(list.RequestNewsOnTimer(batch, 1, -1), 0);
    EXPECT_EQ(list.RequestNewsOnTimer(batch, 1, 4), 0);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_FALSE(platform::ReadWholeFile("Log\\RecvHistNews.log").has_value());
}

// B is dropped without using up the position, so D lands in slot 2. Trailing blanks do not count,
// so an A with blanks equals A.
TEST_F(NewsTitleListTest, RefreshDropsRepeatsOfShownTitles) {
    const NEWS_TITLE repeatsBeforePosition[] = {Title("B"), Title("D")};
    EXPECT_EQ(list.RequestNewsOnTimer(repeatsBeforePosition, 2, 2), 1);
    const NEWS_TITLE repeatsWithBlanks[] = {Title("A   ")};
    EXPECT_EQ(list.RequestNewsOnTimer(repeatsWithBlanks, 1, 0), 0);
    EXPECT_EQ(IdsInOrder(list), (std::vector<std::string>{"A", "B", "D", "C"}));
}

TEST_F(NewsTitleListTest, EmptyIdEndsTheBatch) {
    const NEWS_TITLE batch[] = {Title("D"), Title("E"), Title(""), Title("F")};
    EXPECT_EQ(list.RequestNewsOnTimer(batch, 4, 0), 2);
    EXPECT_EQ(list.FindNewsId("F", nullptr), -1);
}

TEST_F(NewsTitleListTest, CategoryFilterKeepsTitlesWhoseLettersOccurInIt) {
    SetNewsCategoryFilter("ABCD");
    // The two letters must stand side by side in the filter: AB and BC are found in ABCD, while AC
    // is not, although both of its letters occur.
    const NEWS_TITLE batch[] = {Title("D", "AB"), Title("E", "AC"), Title("F", "BC")};
    EXPECT_EQ(list.RequestNewsOnTimer(batch, 3, 3), 2);
    EXPECT_EQ(IdsInOrder(list), (std::vector<std::string>{"A", "B", "C", "D", "F"}));
}

TEST_F(NewsTitleListTest, RefreshLogsEachNewTitleInPlainText) {
    const NEWS_TITLE batch[] = {Title("20261215093000009", "AB", "黄金价格上涨")};
    ASSERT_EQ(list.RequestNewsOnTimer(batch, 1, 0), 1);
    EXPECT_EQ(std::memcmp(list.TitleAt(0).title, batch[0].title, 80), 0) << "the stored title stays scrambled";
    const auto log = platform::ReadWholeFile("Log\\RecvHistNews.log");
    ASSERT_TRUE(log.has_value());
    EXPECT_NE(log->find("  定时请求新闻\r\n"), std::string::npos);
    EXPECT_NE(log->find("  ID: 20261215093000009,Title:黄金价格上涨\r\n"), std::string::npos);
}

// The news job reaches the list through the store, which owns one list:
// what one operation changes the next one sees.
TEST_F(NewsTitleListTest, TheStoreKeepsOneListForTheNewsJob) {
    CManageHistoryData store;
    EXPECT_EQ(store.NewsTitles().Count(), 0) << "a new store has no titles";
    EXPECT_EQ(store.WriteNewsTitleFile(), 0);
    const NEWS_TITLE fetched[] = {Title("A"), Title("C")};
    ASSERT_EQ(store.SetNewsTitles(fetched, 2), 1);
    const NEWS_TITLE refresh[] = {Title("B"), Title("C")};
    EXPECT_EQ(store.RequestNewsOnTimer(refresh, 2, 1), 1) << "C is listed already";
    EXPECT_EQ(IdsInOrder(store.NewsTitles()), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_FALSE(store.AddNewsId("B "));
    int position = -1;
    EXPECT_EQ(store.FindNewsId("BB", &position), -1);
    EXPECT_EQ(position, 2);

    platform::CreateFolders("NEWS");
    ASSERT_TRUE(platform::WriteWholeFile("NEWS\\TITLE.DAT", std::string(kNewsTitleFileHeaderSize, '\0')));
    CNewsTitleStore titleStore(10);
    EXPECT_EQ(store.WriteNewsTitleFile(titleStore), 1);
    EXPECT_EQ(titleStore.TitleCount(), 3);
    store.ClearNewsTitles();
    EXPECT_EQ(store.NewsTitles().Count(), 0);
    EXPECT_EQ(store.FindNewsId("A", nullptr), -1);
}

TEST_F(NewsTitleListTest, FindNewsIdIgnoresTrailingBlanksAndGivesTheInsertPosition) {
    int position = -1;
    EXPECT_EQ(list.FindNewsId("B  ", &position), 1);
    EXPECT_EQ(list.FindNewsId("BB", &position), -1);
    // The ids sort as A, B, C, so BB would go between B and C, at index 2.
    EXPECT_EQ(position, 2);
    EXPECT_FALSE(list.AddNewsId("C "));
    EXPECT_FALSE(list.AddNewsId("   "));
    EXPECT_TRUE(list.AddNewsId("0"));
    EXPECT_EQ(list.Ids().front(), "0");
}

TEST_F(NewsTitleListTest, TitleFileIsRewrittenInPlaceWithItsMakersBytesKept) {
    // A file made by the feed's start-up, longer than what is written now.
    std::string made(kNewsTitleFileHeaderSize + 5 * sizeof(NEWS_TITLE), 'x');
    // The writer leaves bytes 12 to 19 of the header as found. It sets 1 at offset 0, the number
    // of titles at 8, the store's capacity of 100 at 10, and zeros in 2 to 7 and 20 to 31. The
    // filler 'x' shows what was not written: the last two of the five records keep it.
    for (int i = 12; i < 20; ++i) made[i] = static_cast<char>(0xFF);
    platform::CreateFolders("NEWS");
    ASSERT_TRUE(platform::WriteWholeFile("NEWS\\TITLE.DAT", made));

    CNewsTitleStore store(100);
    EXPECT_EQ(list.WriteNewsTitleFile(store), 1);
    const std::string bytes = *platform::ReadWholeFile("NEWS\\TITLE.DAT");
    ASSERT_EQ(bytes.size(), made.size()) << "the file is not truncated";
    EXPECT_EQ(Int16At(bytes, 0), 1);
    EXPECT_EQ(bytes.substr(2, 6), std::string(6, '\0'));
    EXPECT_EQ(Int16At(bytes, 8), 3);
    EXPECT_EQ(Int16At(bytes, 10), 100);
    EXPECT_EQ(bytes.substr(12, 8), std::string(8, static_cast<char>(0xFF)));
    EXPECT_EQ(bytes.substr(20, 12), std::string(12, '\0'));
    for (int i = 0; i < 3; ++i) {
        const NEWS_TITLE shown = list.TitleAt(i);
        EXPECT_EQ(bytes.compare(32 + i * sizeof(NEWS_TITLE), sizeof(NEWS_TITLE),
                                reinterpret_cast<const char*>(&shown), sizeof shown),
                  0);
    }
    EXPECT_EQ(bytes.substr(32 + 3 * sizeof(NEWS_TITLE)), made.substr(32 + 3 * sizeof(NEWS_TITLE)));
    EXPECT_EQ(store.TitleCount(), 3);
    EXPECT_EQ(store.FilledCount(), 3);
}

TEST_F(NewsTitleListTest, ListLongerThanTheStoreKeepsItsNewestTitles) {
    platform::CreateFolders("NEWS");
    ASSERT_TRUE(platform::WriteWholeFile("NEWS\\TITLE.DAT", std::string(kNewsTitleFileHeaderSize, '\0')));
    // A store of 2 drops A, the front of the list. In the file the id starts two bytes into a
    // record, after category and classKey, hence the check at 32 + 2.
    CNewsTitleStore store(2);
    EXPECT_EQ(list.WriteNewsTitleFile(store), 2);
    const std::vector<NEWS_TITLE> stored = store.CopyTitles(0, 10);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].id[0], 'B');
    EXPECT_EQ(stored[1].id[0], 'C');
    const std::string bytes = *platform::ReadWholeFile("NEWS\\TITLE.DAT");
    EXPECT_EQ(bytes.size(), 32 + 2 * sizeof(NEWS_TITLE));
    EXPECT_EQ(Int16At(bytes, 8), 2);
    EXPECT_EQ(bytes[32 + 2], 'B');
}

TEST_F(NewsTitleListTest, MissingTitleFileStillFillsTheStoreButReportsNothingWritten) {
    CNewsTitleStore store(100);
    // The 0 reports on the file, not the store: the three titles are in memory, while FilledCount,
    // which is 3 after a successful write, stays 0.
    EXPECT_EQ(list.WriteNewsTitleFile(store), 0);
    EXPECT_FALSE(platform::FileExists("NEWS\\TITLE.DAT")) << "the writer never makes the file";
    EXPECT_EQ(store.TitleCount(), 3);
    EXPECT_EQ(store.FilledCount(), 0);
    list.ClearNewsTitles();
    EXPECT_EQ(list.WriteNewsTitleFile(store), 0);
    EXPECT_EQ(store.TitleCount(), 3) << "an empty list writes nothing at all";
}

TEST(TextScramble, RotationAndUnscramblingOfStoredText) {
    // 0x81 is 10000001: one step left gives 00000011, one step right 11000000. Counts of 0 and 8
    // change nothing, only the low byte of 0x181 is used, and a direction that is neither left nor
    // right returns it unrotated.
    EXPECT_EQ(RotateByte(0x81, kRotateLeft, 1), 0x03);
    EXPECT_EQ(RotateByte(0x81, kRotateRight, 1), 0xC0);
    EXPECT_EQ(RotateByte(0x81, kRotateRight, 0), 0x81);
    EXPECT_EQ(RotateByte(0x81, kRotateRight, 8), 0x81);
    EXPECT_EQ(RotateByte(0x181, 2, 1), 0x81);

    char title[80];
    ScrambleTitle("新闻标题 ABC", title);
    UnscrambleText(title, 80);
    EXPECT_STREQ(title, "新闻标题 ABC");
    char single[1] = {'x'};
    // The last byte ends up as the terminator, so a text of one byte loses its only character.
    UnscrambleText(single, 1);
    EXPECT_EQ(single[0], 0);
}
