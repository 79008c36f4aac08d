/*
 * Checks that the notice dialog shows Affiche.ini as raw text, split into lines. Each test writes
 * or omits the file in a temporary install folder, then reads the lines through a helper that runs
 * the dialog modally.
 */
#include <gtest/gtest.h>

#include "app/Affiche.h"
#include "platform/Files.h"
#include "platform/TestSupport.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

std::vector<std::string> ShownLines() {
    std::vector<std::string> lines;
    ScopedModalAnswer answer([&lines](Window& window) {
        // The lines are copied while the dialog is up. Were no notice shown, the list would stay
        // empty, which differs from the one empty line expected for an empty file.
        if (auto* notice = dynamic_cast<CAffiche*>(&window)) lines = notice->Lines();
        return IDOK;
    });
    CAffiche notice;
    notice.DoModal();
    return lines;
}

}  // namespace

TEST(AfficheTest, TheNoticeFileIsShownLineByLineAsPlainText) {
    EnsureTestApplication();
    platform::ScopedInstallFolder install;
    platform::WriteWholeFile("Affiche.ini", "[notice]\r\n<b>今日</b> 休市\r\n");
    EXPECT_EQ(ShownLines(), (std::vector<std::string>{"[notice]", "<b>今日</b> 休市", ""}));
}

TEST(AfficheTest, AnEmptyOrMissingNoticeShowsAnEmptyText) {
    EnsureTestApplication();
    platform::ScopedInstallFolder install;
    EXPECT_EQ(ShownLines(), std::vector<std::string>{""});
    platform::WriteWholeFile("Affiche.ini", "");
    EXPECT_EQ(ShownLines(), std::vector<std::string>{""});
}
