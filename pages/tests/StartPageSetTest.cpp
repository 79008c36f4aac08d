/*
 * Runs CStartPageSet against page files and a setup.ini in a temporary install folder. Load reads
 * the Custom key into the ordered start list and offers the remaining pages on disk in two groups,
 * 0 for default and 1 for user pages. Adding and removing move entries between list and groups,
 * and the result goes back to the ini through SaveDefault and StoreCustom. Load has to come first,
 * as the other calls work on what it read.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/controls/DlgWarn1.h"
#include "pages/StartPageSet.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/TestSupport.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

class StartPageSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        platform::CreateFolders("TPT\\DEFAULT_TPT");
        platform::CreateFolders("TPT\\CUSTOM_TPT");
    }
    static void Page(const std::string& path) { ASSERT_TRUE(platform::WriteWholeFile(path, "x")); }
    static void Custom(const std::string& value) {
        platform::ProfileWriteString("setup.ini", "DEFAULT_TPT", "Custom", value);
    }
    static std::string Key(const char* key) { return platform::ProfileGetString("setup.ini", "DEFAULT_TPT", key, "", 5120); }
    // The notices shown while `run` runs.
    static std::vector<std::string> Notices(const std::function<void()>& run) {
        std::vector<std::string> shown;
        // Each modal window is answered with OK at once, so a notice cannot block the test; the
        // text is kept for warning boxes alone.
        ScopedModalAnswer answer([&](Window& window) {
            if (auto* box = dynamic_cast<CDlgWarn1*>(&window)) shown.push_back(box->m_strMessage);
            return IDOK;
        });
        run();
        return shown;
    }
    platform::ScopedInstallFolder folder;
};

}  // namespace

TEST_F(StartPageSetTest, TheListComesFromCustomAndItsPagesAreNotOfferedAgain) {
    Page("TPT\\DEFAULT_TPT\\GOLD.TPT");
    Page("TPT\\DEFAULT_TPT\\SILVER.TPT");
    Page("TPT\\CUSTOM_TPT\\MINE.TPT");
    Page("TPT\\CUSTOM_TPT\\OTHER.TPT");
    Page("TPT\\CUSTOM_TPT\\notes.txt");
    // Each entry is a file name with its group letter: "gold.TPT.D" loads as GOLD in group 0,
    // "MINE.TPT.C" as MINE in group 1.
    Custom("gold.TPT.D,MINE.TPT.C,");
    CStartPageSet set;
    set.Load();
    EXPECT_EQ(set.m_List, (std::vector<StartPageEntry>{{"GOLD", 0}, {"MINE", 1}}));
    EXPECT_EQ(set.m_Groups[0], std::vector<std::string>{"SILVER"});
    EXPECT_EQ(set.m_Groups[1], std::vector<std::string>{"OTHER"});

    Custom("GOLDEN.TPT.D,");
    set.Load();
    EXPECT_EQ(set.m_Groups[0], std::vector<std::string>{"SILVER"}) << "GOLD is a prefix of GOLDEN";
    Custom("");
    set.Load();
    EXPECT_TRUE(set.m_List.empty());
    EXPECT_EQ(set.m_Groups[0].size(), 2u);
}

// Eight entries leave room for two, so AddAll moves P0 and P1, then shows the notice and stops
// with P2 and P3 still offered. The moves return the entry's new index, which at either end is the
// old one.
TEST_F(StartPageSetTest, TheListHoldsAtMostTenAndNeverLosesItsLastEntry) {
    for (int i = 0; i < 4; ++i) Page("TPT\\DEFAULT_TPT\\P" + std::to_string(i) + ".TPT");
    std::string eight;
    for (int i = 0; i < 8; ++i) eight += "L" + std::to_string(i) + ".TPT.C,";
    Custom(eight);
    CStartPageSet set;
    set.Load();
    const std::vector<std::string> full = Notices([&] { set.AddAll(); });
    EXPECT_EQ(set.m_List.size(), 10u);
    EXPECT_EQ(set.m_List[8], (StartPageEntry{"P0", 0}));
    EXPECT_EQ(set.m_Groups[0], (std::vector<std::string>{"P2", "P3"})) << "the leaves moved so far stay moved";
    EXPECT_EQ(full, std::vector<std::string>{"最多只能设置十个启动页面!"});
    EXPECT_EQ(Notices([&] { EXPECT_FALSE(set.Add(0, 0)); }).size(), 1u);

    EXPECT_EQ(set.MoveUp(0), 0u);
    EXPECT_EQ(set.MoveDown(9), 9u);
    EXPECT_EQ(set.MoveUp(9), 8u);
    EXPECT_EQ(set.m_List[8].text, "P1");

    set.RemoveAllButFirst();
    EXPECT_EQ(set.m_List, (std::vector<StartPageEntry>{{"L0", 1}}));
    // Removed pages join the end of their group, the last of the list first: P1 and then P0 follow
    // P2 and P3.
    EXPECT_EQ(set.m_Groups[0], (std::vector<std::string>{"P2", "P3", "P1", "P0"}));
    EXPECT_EQ(set.m_Groups[1].size(), 7u) << "user pages go back to their own group";
    EXPECT_EQ(Notices([&] { EXPECT_FALSE(set.Remove(0)); }),
              std::vector<std::string>{"最少要设置一个启动页面!"});
    EXPECT_EQ(set.m_List.size(), 1u);
}

// SaveDefault writes the group 0 entries and leaves MINE out, while StoreCustom writes both.
// Restore replaces the list from Default and accepts lower case, and GOLD, no longer listed, is
// offered again.
TEST_F(StartPageSetTest, SaveWritesTheDefaultPagesRestoreReadsThemAndOkWritesTheWholeList) {
    Page("TPT\\DEFAULT_TPT\\GOLD.TPT");
    Custom("GOLD.TPT.D,MINE.TPT.C,");
    CStartPageSet set;
    set.Load();
    set.SaveDefault();
    EXPECT_EQ(Key("Default"), "GOLD.TPT.D,");
    set.StoreCustom();
    EXPECT_EQ(Key("Custom"), "GOLD.TPT.D,MINE.TPT.C,");

    platform::ProfileWriteString("setup.ini", "DEFAULT_TPT", "Default", "");
    const auto groups = set.m_Groups;
    EXPECT_FALSE(set.Restore());
    EXPECT_TRUE(set.m_List.empty());
    EXPECT_EQ(set.m_Groups, groups) << "an empty Default leaves the groups";
    platform::ProfileWriteString("setup.ini", "DEFAULT_TPT", "Default", "silver.tpt.d,");
    EXPECT_TRUE(set.Restore());
    EXPECT_EQ(set.m_List, (std::vector<StartPageEntry>{{"SILVER", 0}}));
    EXPECT_EQ(set.m_Groups[0], std::vector<std::string>{"GOLD"});
}
