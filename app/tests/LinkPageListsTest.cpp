/*
 * Checks how the global lists of web links, trade links and market pages are filled from menu.ini
 * and setup.ini. Each test writes its own settings into a temporary install folder, calls a loader
 * and reads the global list it fills. A loader replaces what its list held before, and several
 * tests rely on that by loading twice. The lists outlive a test, so they are freed after each one.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/LinkPageLists.h"
#include "platform/TestSupport.h"

namespace {

class LinkPageListsTest : public ::testing::Test {
protected:
    // Replaces the whole file, so sections from an earlier call are gone. The temporary stream
    // closes at the end of the statement, which puts the text on disk before a loader runs.
    void Write(const char* file, const std::string& text) {
        std::ofstream(install.Path() / file, std::ios::binary) << text;
    }
    void TearDown() override { FreeLinkAndPageLists(); }

    platform::ScopedInstallFolder install;
};

std::vector<std::string> Names(const std::vector<CUSTOM_TPT_LIST>& list) {
    std::vector<std::string> names;
    for (const CUSTOM_TPT_LIST& entry : list) names.push_back(std::to_string(entry.page) + ":" + entry.name);
    return names;
}

}  // namespace

TEST_F(LinkPageListsTest, WebLinksCountAcceptedEntriesAndStopAtTen) {
    struct Case {
        const char* menu;
        std::vector<std::string> expected;  // id:name:url
    };
    std::string twelve = "[HTML LIST]\nNUM=12\n";
    for (int i = 0; i < 12; ++i) twelve += "HTML" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "=p" + std::to_string(i) + ",u\n";
    // In the first row HTML01 is missing and HTML02 gets id 1, because ids count accepted entries;
    // its value is split at the first comma only. An entry without a name or without a comma is
    // refused.
    const Case cases[] = {
        {"[HTML LIST]\nNUM=3\nHTML00=新闻,http://a/\nHTML02=b,http://b/,x\n", {"0:新闻:http://a/", "1:b:http://b/,x"}},
        {twelve.c_str(), {"0:p0:u", "1:p1:u", "2:p2:u", "3:p3:u", "4:p4:u", "5:p5:u", "6:p6:u", "7:p7:u", "8:p8:u", "9:p9:u"}},
        {"[HTML LIST]\nNUM=2\nHTML00=,http://a/\nHTML01=noaddress\n", {}},
        {"[HTML LIST]\nNUM=-1\nHTML00=a,b\n", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        Write("menu.ini", c.menu);
        LoadHtmlList();
        std::vector<std::string> got;
        for (const HTML_LIST_URL& entry : timHtmlList)
            got.push_back(std::to_string(entry.id) + ":" + entry.name + ":" + entry.url);
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(LinkPageListsTest, TradeLinksRefuseMoreThanTenAndSkipBadValues) {
    Write("menu.ini", "[TRADE]\nNum=4\nTrade0=,x\nTrade1=银行,http://t/a,b\nTrade3=c,d\n"
                      "[HTML LIST]\nNUM=11\nHTML00=a,b\n");
    LoadTradeList();
    ASSERT_EQ(qxTradeList.size(), 2u);
    // Unlike a web link's id, the index keeps the number from the key: Trade1 and Trade3 give 1
    // and 3.
    EXPECT_EQ(qxTradeList[0].index, 1);
    EXPECT_EQ(qxTradeList[0].kind, 2);
    EXPECT_EQ(qxTradeList[0].name, "银行");
    EXPECT_EQ(qxTradeList[0].url, "http://t/a,b");
    EXPECT_EQ(qxTradeList[1].index, 3);

    Write("menu.ini", "[TRADE]\nNum=11\nTrade0=a,b\n[HTML LIST]\nNUM=11\nHTML00=a,b\n");
    LoadTradeList();
    LoadHtmlList();
    EXPECT_TRUE(qxTradeList.empty());
    EXPECT_EQ(timHtmlList.size(), 1u) << "the web list clamps where the trade list refuses";
}

TEST_F(LinkPageListsTest, MarketPageListsCountFromTheMenuAndNameFromTheUserSettings) {
    Write("menu.ini", "[FOREIGN LIST]\nNum=2\nPage0=menuonly\nPage1=menuonly\n[GOLD LIST]\nNum=3\n");
    Write("setup.ini", "[CUSTOM LIST]\nNum=2\nPage0=my page\nPage1=自选a\n"
                       "[GOLD LIST]\nPage0=gold\nPage2=silver\n");
    // menu.ini promises two pages and even names them, yet setup.ini has no such section.
    LoadTptList(1);
    EXPECT_TRUE(qxForTptList.empty()) << "names are read from setup.ini only";
    LoadTptList(0);
    EXPECT_EQ(Names(qxCusTptList), (std::vector<std::string>{"0:MY PAGE", "1:自选A"}));
    // The count of 3 comes from menu.ini; Page1 has no name and is skipped, while silver keeps
    // page 2.
    LoadTptList(3);
    EXPECT_EQ(Names(qxGoldTptList), (std::vector<std::string>{"0:GOLD", "2:SILVER"}));

    // No Num here: the count is still the 2 in menu.ini.
    Write("setup.ini", "[FOREIGN LIST]\nPage0=eur\nPage1=usd\n");
    LoadTptList(1);
    EXPECT_EQ(Names(qxForTptList), (std::vector<std::string>{"0:EUR", "1:USD"}));
    LoadTptList(7);  // no such list: nothing changes
    EXPECT_EQ(qxForTptList.size(), 2u);
}

TEST_F(LinkPageListsTest, CapitalsLeaveDoubleByteCharactersWhole) {
    // B8 61 is one character whose trail byte is 'a': it must not become 'A'.
    Write("setup.ini", "[CUSTOM LIST]\nNum=1\nPage0=\xB8\x61x\n");
    LoadTptList(0);
    ASSERT_EQ(qxCusTptList.size(), 1u);
    // The final X shows that capitalising goes on after the double-byte character.
    EXPECT_EQ(qxCusTptList[0].name, "\xB8\x61X");
}

TEST_F(LinkPageListsTest, FreeingEmptiesEveryList) {
    Write("menu.ini", "[HTML LIST]\nNUM=1\nHTML00=a,b\n[TRADE]\nNum=1\nTrade0=a,b\n[STOCK LIST]\nNum=1\n");
    Write("setup.ini", "[STOCK LIST]\nPage0=s\n");
    LoadLinkAndPageLists();
    // One entry in each list, so the emptiness checked below is the work of the freeing.
    EXPECT_EQ(timHtmlList.size() + qxTradeList.size() + qxStockTptList.size(), 3u);
    FreeLinkAndPageLists();
    EXPECT_TRUE(timHtmlList.empty() && qxTradeList.empty() && qxStockTptList.empty());
}
