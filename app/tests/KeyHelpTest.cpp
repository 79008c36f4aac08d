// The key-help document is written from the key tables the program runs,
// and the help items and F1 open it with the desktop's viewer, or say that
// it is missing; the help menu's site links follow their settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "GuestTerminalFixture.h"
#include "PromptRecorder.h"
#include "app/KeyHelp.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "platform/TestSupport.h"
#include "platform/ui/ShellOpen.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {

// The result points into the caller's vector, so the sections must outlive it. Null comes back for
// an unknown section title as well as for a key the section doesn't list.
const KeyHelpLine* FindLine(const std::vector<KeyHelpSection>& sections, const std::string& section,
                            const std::string& key) {
    for (const KeyHelpSection& each : sections)
        if (each.title == section)
            for (const KeyHelpLine& line : each.lines)
                if (line.key == key) return &line;
    return nullptr;
}

}  // namespace

TEST(KeyHelp, EachKeyIsListedWithWhatItsTableMakesItDo) {
    const std::vector<KeyHelpSection> sections = KeyHelpSections();
    struct Case {
        const char* section;
        const char* key;
        const char* action;  // null: the set gives the key nothing to do
    };
    // Each title in a null row also stands in a row whose key must be found, so a null there means
    // an unlisted key and not a mistitled section. F5 and F2 appear under both chart sets because
    // the sets differ: F2 toggles the indicator titles in the 2.0 set and does nothing in the 3.0
    // set.
    const Case cases[] = {
        {"主窗口", "F1", "帮助主题"},
        {"主窗口", "Ctrl+P", "打印..."},
        {"主窗口", "Ctrl+R", "下单系统"},
        {"图表(2.0快捷键)", "Ctrl+I", "下载当前数据"},
        {"图表(2.0快捷键)", "F5", "成交明细画面"},
        {"图表(3.0快捷键)", "F5", "分时走势"},
        {"图表(2.0快捷键)", "F2", "显示或隐藏指标标题"},
        {"图表(3.0快捷键)", "F2", nullptr},
        {"图表(2.0快捷键)", "F4", nullptr},
        {"图表(2.0快捷键)", "I", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + " " + c.key);
        const KeyHelpLine* line = FindLine(sections, c.section, c.key);
        if (!c.action) {
            EXPECT_EQ(line, nullptr);
            // A null row ends here, since there is no action to compare.
            continue;
        }
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->action, c.action);
    }
}

TEST(KeyHelp, TheDocumentIsAPdfWithAPageForTheLines) {
    EnsureTestApplication();
    platform::ScopedInstallFolder install;
    ASSERT_TRUE(WriteKeyHelpDocument("keys.pdf"));
    // A file that can't be read becomes an empty text, so the checks below fail instead of an
    // empty optional being dereferenced.
    const std::string bytes = platform::ReadWholeFile("keys.pdf").value_or("");
    // Searching backwards from position 0 can match only at the very start, so 0 means the bytes
    // begin with the PDF signature.
    EXPECT_EQ(bytes.rfind("%PDF", 0), 0u);
    EXPECT_NE(bytes.find("/Type /Page"), std::string::npos);
}

// The guest's terminal, its shell requests seen instead of the desktop's.
class HelpCommands : public GuestTerminalTest {
protected:
    void SetUp() override {
        GuestTerminalTest::SetUp();
        // The hook answers true, as a desktop that opened the file would, so a prompt seen in a
        // test comes from the program's own check.
        SetShellOpenForTests([this](const std::filesystem::path& file) {
            opened.push_back(file);
            return true;
        });
    }
    void TearDown() override {
        // The hook holds a pointer to this fixture, so it is removed before the fixture goes.
        SetShellOpenForTests(nullptr);
        GuestTerminalTest::TearDown();
    }
    // The name constant is in GBK and is converted to UTF-8 before it becomes a path.
    std::filesystem::path Document() const { return platform::ResolvePath(platform::GbkToUtf8(kKeyHelpDocument)); }
    std::vector<std::filesystem::path> opened;
};

TEST_F(HelpCommands, TheHelpItemsAndF1OpenTheShippedDocument) {
    StartApp();
    // The document has to exist: the commands refuse a missing one, and the comparison by
    // equivalent() below needs real files.
    ASSERT_TRUE(WriteKeyHelpDocument(Document().string()));
    PromptRecorder prompts;
    ASSERT_TRUE(ChooseMenuBarItem(frame->MenuBarWindow(), "帮助", "热键帮助"));
    ASSERT_TRUE(ChooseMenuBarItem(frame->MenuBarWindow(), "帮助", "帮助主题"));
    TypeIntoWindow(*chart, "", VK_F1);
    ProcessPendingEvents();
    ASSERT_EQ(opened.size(), 3u);
    // Compares the files themselves, so a different spelling of the same path still passes.
    for (const std::filesystem::path& file : opened) EXPECT_TRUE(std::filesystem::equivalent(file, Document()));
    EXPECT_TRUE(prompts.texts.empty());
}

TEST_F(HelpCommands, AMissingDocumentIsSaidAndNothingIsOpened) {
    StartApp();
    // Removing a file that isn't there is no error, so this holds whether or not the start left a
    // document.
    std::filesystem::remove(Document());
    PromptRecorder prompts;
    ASSERT_TRUE(ChooseMenuBarItem(frame->MenuBarWindow(), "帮助", "热键帮助"));
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(prompts.texts.size(), 1u);
    EXPECT_NE(prompts.texts[0].find("行情分析软件快捷键一览.pdf"), std::string::npos);
}

// "更多信息": each site link opens the address its setting names, and stays
// grey while the setting is empty.
TEST_F(HelpCommands, TheSiteLinksOpenTheirSettingsAddressesAndAreGreyWithoutThem) {
    StartApp();
    std::vector<std::string> addresses;
    SetShellOpenAddressForTests([&](const std::string& address) {
        addresses.push_back(address);
        return true;
    });
    EXPECT_FALSE(ChooseMenuBarItem(frame->MenuBarWindow(), "帮助", "衡川")) << "grey without its setting";
    // Written while the frame is already up: the items turn from grey to usable without a restart.
    platform::ProfileWriteString("server.ini", "WEB SITES", "ProductSite", "http://127.0.0.1:1/product");
    platform::ProfileWriteString("server.ini", "WEB SITES", "SiblingSite", "http://127.0.0.1:1/sibling");
    ASSERT_TRUE(ChooseMenuBarItem(frame->MenuBarWindow(), "帮助", "衡川"));
    ASSERT_TRUE(ChooseMenuBarItem(frame->MenuBarWindow(), "帮助", "瑞岭"));
    // TearDown resets the hook for files; this one for addresses refers to a local list and is
    // taken down here.
    SetShellOpenAddressForTests(nullptr);
    EXPECT_EQ(addresses, (std::vector<std::string>{"http://127.0.0.1:1/product", "http://127.0.0.1:1/sibling"}));
}
