/*
 * Checks how numbered strings and bitmaps are read from the install folder. A test writes its own
 * files into a ScopedInstallFolder and then looks them up by number or asks for the fault found in
 * them. The string table is held between lookups, so a file written after a lookup is taken in
 * through ReloadStringTable.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/TestSupport.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/NumberedBitmap.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/TestSupport.h"

using namespace platform;
using namespace platform::ui;

TEST(Resources, StringsAreReadByNumberWithTheirEscapes) {
    ScopedInstallFolder folder;
    // The doubled backslash puts a backslash and an n into the file, which the loader turns into a
    // line break. Lines may end in \r\n or \n, and a line without a number and a tab is passed
    // over.
    ASSERT_TRUE(WriteWholeFile("strings.txt",
                               "61490\t正在自动连接服务器\r\n"
                               "31448\t应用程序初始化内部错误,应用程序将中断,\\n请重新启动计算机\n"
                               "105\ttab\\there \\\\ back\n"
                               "not a line\n"
                               "12x\tbad number\n"
                               "7\t\n"));
    EXPECT_EQ(LoadResourceString(61490), "正在自动连接服务器");
    EXPECT_EQ(LoadResourceString(31448), "应用程序初始化内部错误,应用程序将中断,\n请重新启动计算机");
    EXPECT_EQ(LoadResourceString(105), "tab\there \\ back");
    // A number with nothing after its tab exists with an empty text. A missing number also loads
    // as "", so HasResourceString is what tells them apart.
    EXPECT_TRUE(HasResourceString(7));
    EXPECT_EQ(LoadResourceString(7), "");
    EXPECT_FALSE(HasResourceString(12));
    EXPECT_EQ(LoadResourceString(99999), "");
}

TEST(Resources, AStringTableThatCannotServeNamesItsFileAndLine) {
    struct Case {
        const char* name;
        std::optional<std::string> content;
        std::string fault;  // after "strings.txt"; empty: sound
    };
    const std::vector<Case> cases = {
        {"sound, with blank lines", "1\tone\r\n\r\n2\ttwo\n", ""},
        {"missing", std::nullopt, ": 文件不存在或读不了"},
        {"empty", "", ": 没有一条文字"},
        {"a damaged third line", "1\tone\n2\ttwo\n\x8f\x01\xff garbage\n4\tfour\n", ": 第3行不是\"编号<TAB>文字\""},
        {"a bad number", "1x\tone\n", ": 第1行不是\"编号<TAB>文字\""},
    };
    for (const Case& c : cases) {
        ScopedInstallFolder folder;
        // Without content no file is written at all, which gives another fault than an empty file
        // does.
        if (c.content) {
            ASSERT_TRUE(WriteWholeFile("strings.txt", *c.content));
        }
        EXPECT_EQ(StringTableFault(), c.fault.empty() ? "" : "strings.txt" + c.fault) << c.name;
    }
}

TEST(Resources, TablesFollowTheInstallFolder) {
    {
        ScopedInstallFolder first;
        ASSERT_TRUE(WriteWholeFile("strings.txt", "1\tfirst\n"));
        EXPECT_EQ(LoadResourceString(1), "first");
    }
    ScopedInstallFolder second;
    // The new folder has no table yet, so number 1 from the first folder must be gone.
    EXPECT_FALSE(HasResourceString(1));
    ASSERT_TRUE(WriteWholeFile("strings.txt", "1\tsecond\n"));
    ReloadStringTable();
    EXPECT_EQ(LoadResourceString(1), "second");
}

TEST(Resources, BitmapsAreBmpFilesNamedByNumber) {
    EnsureTestApplication();
    ScopedInstallFolder folder;
    ASSERT_TRUE(CreateFolders("RES"));
    ASSERT_TRUE(Bitmap(85, 24, Rgb(0, 0, 255)).SaveFile("RES\\565.bmp"));
    ASSERT_TRUE(WriteWholeFile("RES\\566.bmp", "BM but not a bitmap"));
    std::optional<Bitmap> loaded = LoadNumberedBitmap(565);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Extent(), (Size{85, 24}));
    EXPECT_EQ(loaded->GetPixel(84, 23), Rgb(0, 0, 255));
    ClearUnreadableFiles();
    EXPECT_FALSE(LoadNumberedBitmap(566));
    EXPECT_FALSE(LoadNumberedBitmap(567));
    EXPECT_FALSE(LoadNumberedBitmap(566));
    // 566 failed first and again last, yet it is listed once, after 567: a repeated failure moves
    // its name to the end.
    EXPECT_EQ(UnreadableFiles(), (std::vector<std::string>{"RES\\567.bmp", "RES\\566.bmp"}));
    ClearUnreadableFiles();
}
