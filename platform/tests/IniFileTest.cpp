#include <gtest/gtest.h>

#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/TestSupport.h"

using namespace platform;

// Each test gets its own install folder so files never leak between cases.
class IniFileTest : public ::testing::Test {
protected:
    ScopedInstallFolder folder;
};

TEST_F(IniFileTest, FileIsCreatedOnFirstWriteAndNamesIgnoreCase) {
    EXPECT_FALSE(FileExists("setup.ini"));
    ASSERT_TRUE(ProfileWriteString("setup.ini", "work", "ts", "2"));
    EXPECT_TRUE(FileExists("SETUP.INI"));
    EXPECT_EQ(ProfileGetString("setup.ini", "WORK", "TS", "x"), "2");
    EXPECT_EQ(ProfileGetInt("setup.ini", "Work", "Ts", 7), 2);
    EXPECT_EQ(ProfileGetInt("setup.ini", "work", "missing", 7), 7);
    EXPECT_EQ(ProfileGetString("setup.ini", "nosection", "ts", "def  "), "def");
}

TEST_F(IniFileTest, ValuesAreTrimmedUnquotedAndTruncatedToTheBuffer) {
    WriteWholeFile("a.ini", "[S]\r\n  key1 =  value one  \r\nkey2=\"quoted \"\nnum=-42abc\nbad=abc\n");
    EXPECT_EQ(ProfileGetString("a.ini", "s", "key1", ""), "value one");
    EXPECT_EQ(ProfileGetString("a.ini", "s", "key2", ""), "quoted ");
    EXPECT_EQ(ProfileGetString("a.ini", "s", "key1", "", 6), "value");
    EXPECT_EQ(ProfileGetInt("a.ini", "s", "num", 0), -42);
    EXPECT_EQ(ProfileGetInt("a.ini", "s", "bad", 9), 0);
}

TEST_F(IniFileTest, GbkFileIsReadAndRewrittenByteForByte) {
    // Comments, order, GBK values and the other sections survive a write.
    const std::string original = "; 注释\r\n[行情]\r\n名称=黄金\r\nk=1\r\n\r\n[其他]\r\nx=y\r\n";
    WriteWholeFile("g.ini", original);
    EXPECT_EQ(ProfileGetString("g.ini", "行情", "名称", ""), "黄金");
    ASSERT_TRUE(ProfileWriteString("g.ini", "行情", "k", "1"));
    EXPECT_EQ(*ReadWholeFile("g.ini"), original);
    ASSERT_TRUE(ProfileWriteString("g.ini", "行情", "新", "白银"));
    EXPECT_EQ(*ReadWholeFile("g.ini"),
              "; 注释\r\n[行情]\r\n名称=黄金\r\nk=1\r\n新=白银\r\n\r\n[其他]\r\nx=y\r\n");
}

TEST_F(IniFileTest, DeletingKeysAndSections) {
    ProfileWriteString("d.ini", "A", "k1", "1");
    ProfileWriteString("d.ini", "A", "k2", "2");
    ProfileWriteString("d.ini", "B", "k", "3");
    ProfileWriteString("d.ini", "a", "K1", std::nullopt);
    EXPECT_EQ(ProfileGetKeys("d.ini", "A"), std::vector<std::string>{"k2"});
    ProfileDeleteSection("d.ini", "a");
    EXPECT_EQ(ProfileGetSectionNames("d.ini"), std::vector<std::string>{"B"});
}

TEST_F(IniFileTest, WholeSectionsReadAndReplaced) {
    ProfileWriteSection("s.ini", "LIST", {"1=a", "2=b"});
    EXPECT_EQ(ProfileGetSection("s.ini", "list"), (std::vector<std::string>{"1=a", "2=b"}));
    ProfileWriteSection("s.ini", "LIST", {"3=c"});
    EXPECT_EQ(ProfileGetSection("s.ini", "LIST"), std::vector<std::string>{"3=c"});
}

TEST_F(IniFileTest, RegistryProfileIsAnIniFileNamedAfterTheKey) {
    SetRegistryKey("行情终端");
    AppProfileWriteInt("deva", "180", 1);
    EXPECT_EQ(AppProfileGetInt("deva", "180", 0), 1);
    EXPECT_TRUE(FileExists("Registry\\行情终端.ini"));
    SetRegistryKey("deva");
}
