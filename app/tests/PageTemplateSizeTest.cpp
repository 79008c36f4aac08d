// A page template past the size the writer ever writes, opened through
// Ctrl+O in the running terminal: refused before it is read, with a word to
// the person, as the section tabs' pages are.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "GuestTerminalFixture.h"
#include "app/OpenPage.h"
#include "common/controls/DlgWarn1.h"
#include "pages/PageTemplate.h"
#include "platform/Files.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

using PageTemplateSizeTest = GuestTerminalTest;

// Before, Ctrl+O read such a file whole (a 200 MB one took 219 MB) while the
// section tabs refused it.
TEST_F(PageTemplateSizeTest, ATemplateLargerThanTheWriterWritesIsRefusedThroughCtrlO) {
    StartApp();
    std::optional<std::string> image = platform::ReadWholeFile("TPT\\DEFAULT_TPT\\MAIN.TPT");
    ASSERT_TRUE(image.has_value());
    image->resize(tpt::kImageLimit + 1, '\0');
    ASSERT_TRUE(platform::WriteWholeFile("TPT\\CUSTOM_TPT\\BIG.TPT", *image));
    const size_t pages = frame->PageBook().Pages().size();
    const std::string shown = frame->PageBook().ShownPageName();

    std::vector<std::string> prompts;
    ScopedModalAnswer answer([&](Window& window) {
        if (auto* open = dynamic_cast<COpenPage*>(&window)) {
            TreeCtrl& tree = open->m_wndTree;
            const TreeItem users = tree.GetRootItem(1);
            for (int i = 0; i < tree.GetChildCount(users); ++i)
                if (tree.GetItemText(tree.GetChildItem(users, i)) == "BIG") tree.SelectItem(tree.GetChildItem(users, i));
        }
        if (auto* box = dynamic_cast<CDlgWarn1*>(&window)) prompts.push_back(box->m_strMessage);
        return IDOK;
    });
    PressKeyWithControl(*frame, 'O');
    ProcessPendingEvents();
    EXPECT_EQ(prompts, std::vector<std::string>{"页面 BIG 无法读取(文件过大)"});
    EXPECT_EQ(frame->PageBook().Pages().size(), pages);
    EXPECT_EQ(frame->PageBook().ShownPageName(), shown);
    EXPECT_TRUE(platform::FileExists("TPT\\CUSTOM_TPT\\BIG.TPT")) << "the person's file stays";
}

}  // namespace
