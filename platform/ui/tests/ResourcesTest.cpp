#include <gtest/gtest.h>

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
    EXPECT_TRUE(HasResourceString(7));
    EXPECT_EQ(LoadResourceString(7), "");
    EXPECT_FALSE(HasResourceString(12));
    EXPECT_EQ(LoadResourceString(99999), "");
}

TEST(Resources, TablesFollowTheInstallFolder) {
    {
        ScopedInstallFolder first;
        ASSERT_TRUE(WriteWholeFile("strings.txt", "1\tfirst\n"));
        EXPECT_EQ(LoadResourceString(1), "first");
    }
    ScopedInstallFolder second;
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
    EXPECT_FALSE(LoadNumberedBitmap(566));
    EXPECT_FALSE(LoadNumberedBitmap(567));
}
