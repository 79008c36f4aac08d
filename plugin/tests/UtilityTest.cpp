/*
 * Checks the plug-in's helpers for paths, folders, text encoding and logging against real results:
 * folders on disk, converted bytes and the log file read back. The path cases work on strings for
 * programs that need not exist, while the folder and log tests each work below a ScopedHostFolder
 * of their own. Failures are pinned as closely as successes, by return code for paths and folders
 * and by exception text for conversions.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "plugin/tests/PluginTestSupport.h"
#include "plugin/vq/Log.h"
#include "plugin/vq/Utility.h"

namespace {
namespace fs = std::filesystem;

// Gives Init and Uninit empty bodies, so that InitModulePaths has an object to fill without any
// start-up work running.
class PathsOnly : public vq::core::ImplGlobal {
public:
    int Init() override { return 0; }
    int Uninit() override { return 0; }
};

TEST(PluginUtility, ModulePathsOfAProgramPath) {
    // Success needs both a name and a folder. "/opt/deva/" ends in its separator, so no name is
    // left and the result is -1; "deva" has no folder, so it fails too, but its name is still
    // filled in.
    struct Case {
        const char* program;
        const char* folder;
        int result;
        const char* name;
        const char* data;
    } cases[] = {
        {"C:\\A\\Deva.EXE", "C:\\A\\", 0, "Deva", "C:\\A\\Deva\\"},
        {"/opt/deva/deva", "/opt/deva/", 0, "deva", "/opt/deva/deva/"},
        {"/opt/deva/", "/opt/deva/", -1, "", ""},
        {"deva", "", -1, "deva", ""},
    };
    for (const Case& c : cases) {
        // A new object for each case, so a name left by an earlier row cannot satisfy a later one.
        PathsOnly global;
        // Creating the data folder is not what this checks; the folders above need not exist.
        EXPECT_EQ(vq::InitModulePaths(global, c.program, c.folder), c.result) << c.program;
        EXPECT_STREQ(global.moduleName, c.name) << c.program;
        EXPECT_STREQ(global.dataFolder, c.data) << c.program;
    }
    EXPECT_EQ(vq::GetModuleFolder("C:\\A\\Deva.EXE"), "C:\\A\\");
    EXPECT_EQ(vq::GetModuleFolder("/a/b/c"), "/a/b/");
    EXPECT_EQ(vq::GetModuleFolder("c"), "");
}

TEST(PluginUtility, CreateFolderPathTakesBothSeparatorsAndEveryMissingLevel) {
    plugin::testing::ScopedHostFolder folder;
    std::string path = folder.Folder() + "a\\b/c\\d";
    EXPECT_EQ(vq::CreateFolderPath(path.c_str()), 0);
    EXPECT_TRUE(fs::is_directory(folder.Folder() + "a/b/c/d"));
    // A folder that already exists counts as success, so callers may repeat the call.
    EXPECT_EQ(vq::CreateFolderPath(path.c_str()), 0);
    folder.WriteFile("file", "x");
    // A regular file stands where a folder level is needed, so nothing can be created below it.
    std::string blocked = folder.Folder() + "file/below";
    EXPECT_EQ(vq::CreateFolderPath(blocked.c_str()), -1);
}

TEST(PluginUtility, Utf8BecomesGbkOrRaisesItsError) {
    EXPECT_EQ(vq::Utf8ToLocal(""), "");
    EXPECT_EQ(vq::Utf8ToLocal("abc"), "abc");
    EXPECT_EQ(vq::Utf8ToLocal("\xE5\xB9\xB3\xE4\xBB\x93"), "平仓");  // the literal is GBK here
    try {
        // 0xC3 opens a two-byte sequence, and "(" cannot continue it.
        vq::Utf8ToLocal("a\xC3(");
        ADD_FAILURE() << "invalid UTF-8 accepted";
    } catch (const std::range_error& error) {
        EXPECT_STREQ(error.what(), "bad conversion");
    }
    try {
        vq::Utf8ToLocal("\xF0\x9F\x98\x80");  // an emoji GBK cannot hold
        ADD_FAILURE() << "unencodable text accepted";
    } catch (const std::range_error& error) {
        EXPECT_STREQ(error.what(), "can not convert wstring to string");
    }
    // The two bytes above 0x7F form one GBK character and must come through unchanged; only A to Z
    // are lowered.
    std::string mixed = "AbZ\xB0\xA1";
    vq::ToLowerInPlace(mixed);
    EXPECT_EQ(mixed, "abz\xB0\xA1");
}

TEST(PluginLog, AWarningGoesToTodaysSystemFileWithItsStamp) {
    plugin::testing::ScopedHostFolder folder;
    fs::path logFolder = fs::path(folder.Folder()) / "nested" / "log";
    vq::log::Log log(logFolder.string() + "/");
    log.Init();
    EXPECT_TRUE(fs::is_directory(logFolder));
    log.Write("warn", "value {} of {}", 5, "seven");
    log.Write("warn", "{}", "");  // empty: nothing
    char day[16];
    std::time_t now = std::time(nullptr);
    std::strftime(day, sizeof day, "%Y-%m-%d", std::localtime(&now));
    std::ifstream file(logFolder / (std::string("system_") + day + ".log"), std::ios::binary);
    ASSERT_TRUE(file) << day;
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The stamp differs from run to run but not in width: bracket, date, blank, time and bracket
    // make 21 characters, so the message starts at offset 21. Comparing the whole size also shows
    // that the empty message added no line.
    ASSERT_EQ(text.size(), std::string("[2019/10/14 09:30:00] value 5 of seven\r\n").size());
    EXPECT_EQ(text.substr(0, 1), "[");
    EXPECT_EQ(text.substr(5, 1), "/");
    EXPECT_EQ(text.substr(21), " value 5 of seven\r\n");
    EXPECT_TRUE(log.Has("system"));
    log.Drop("system");
    EXPECT_FALSE(log.Has("system"));
}

}  // namespace
