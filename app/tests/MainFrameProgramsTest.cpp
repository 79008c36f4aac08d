// The rerun of the program last confirmed in 执行外部程序 (33120) on a frame
// without peers: no menu item, bar button or key sends it, so its command
// is sent here. Without a confirmed program, or with one that cannot start,
// it says why and falls back to the order system, here not configured.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameFixture.h"
#include "PromptRecorder.h"
#include "app/RunOtherExe.h"
#include "platform/IniFile.h"
#include "platform/ui/Messages.h"

using namespace platform::ui;

TEST_F(MainFrameTest, TheRerunOfTheLastConfirmedProgramSaysWhyItDidNotStartAndFallsBackToTheOrderSystem) {
    MakeFrame();
    platform::ProfileWriteString(".\\runexe.ini", "SOFT", "1", "");
    struct Case {
        std::string confirmed;
        std::vector<std::string> messages;
    } cases[] = {
        {"", {"没有设置需要运行的程序", "请先进行下单系统的配置"}},
        {(install.Path() / "missing").string(), {"执行程序不存在", "请先进行下单系统的配置"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.confirmed);
        g_strLastConfirmedProgram = c.confirmed;
        PromptRecorder prompts;
        frame->Switches().OnRunOtherProgeam();
        EXPECT_EQ(prompts.texts, c.messages);
    }
}
