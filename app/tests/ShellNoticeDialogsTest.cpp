// The borderless notices of the shell: the exit confirmation and the
// order-start notice end by their button or their close area; a click
// anywhere else keeps them open (it moves them).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/DlgWarnYM.h"
#include "app/ExitDlg.h"
#include "platform/TestSupport.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

struct Outcome {
    bool endedByClick = false;
    int clickResult = 0;
    int modalResult = 0;
};

// Clicks at `unitsPoint` (dialog units) first, then presses `button` if the
// dialog is still open.
Outcome ClickThenPress(Dialog& dialog, Point unitsPoint, int button) {
    Outcome outcome;
    ScopedModalAnswer answer([&](Window& window) {
        auto& shown = dynamic_cast<Dialog&>(window);
        const Rect place = shown.MapDialogRect(Rect::FromSize(unitsPoint.x, unitsPoint.y, 1, 1));
        shown.SendMessage(WM_LBUTTONDOWN, 0, MakeLParam(place.left, place.top));
        outcome.endedByClick = shown.IsEnded();
        outcome.clickResult = shown.Result();
        // An ended dialog is answered with its own result, so nothing is pressed after it.
        return outcome.endedByClick ? outcome.clickResult : button;
    });
    outcome.modalResult = dialog.DoModal();
    return outcome;
}

}  // namespace

TEST(ShellNoticeDialogs, TheCloseAreaCancelsAndAClickElsewhereLeavesTheButtonsToDecide) {
    EnsureTestApplication();
    platform::ScopedInstallFolder install;
    struct Case {
        const char* name;
        std::function<std::unique_ptr<Dialog>()> make;
        Point click;
        int button;
        bool endedByClick;
        int result;
    };
    const auto exitDialog = [] { return std::make_unique<CExitDlg>(); };
    const auto orderNotice = [] { return std::make_unique<CDlgWarnYM>(); };
    const Case cases[] = {
        {"exit, close area", exitDialog, {150, 8}, IDOK, true, IDCANCEL},
        {"exit, background then 立即退出", exitDialog, {40, 30}, IDOK, false, IDOK},
        {"exit, background then 取 消", exitDialog, {40, 30}, IDCANCEL, false, IDCANCEL},
        {"notice, close area", orderNotice, {131, 6}, static_cast<int>(CDlgWarnYM::kConfirmButton), true, IDCANCEL},
        {"notice, picture then CONFIRM", orderNotice, {20, 20}, static_cast<int>(CDlgWarnYM::kConfirmButton), false,
         IDOK},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Dialog> dialog = c.make();
        const Outcome outcome = ClickThenPress(*dialog, c.click, c.button);
        EXPECT_EQ(outcome.endedByClick, c.endedByClick) << c.name;
        if (c.endedByClick) {
            EXPECT_EQ(outcome.clickResult, IDCANCEL) << c.name;
        }
        EXPECT_EQ(outcome.modalResult, c.result) << c.name;
    }
}
