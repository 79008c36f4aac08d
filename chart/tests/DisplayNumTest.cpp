// The bars-on-screen dialog: what it accepts, its limit, its step buttons,
// and the chart that keeps the right end of its bars in view.
#include <gtest/gtest.h>

#include "ChartViewFixture.h"
#include "chart/ChartMessages.h"
#include "chart/DisplayNum.h"
#include "common/controls/DlgWarn1.h"
#include "platform/ui/ModalAnswer.h"

using platform::ui::Dialog;
using platform::ui::IDCANCEL;
using platform::ui::IDOK;
using platform::ui::ScopedModalAnswer;
using platform::ui::Window;

// Runs the dialogs modally with a scripted answer in place of a user. ScopedModalAnswer's handler
// receives the shown window, types or presses buttons in it and returns the result that ends it.
// The first two tests drive the dialog alone through its public fields, while the last reaches it
// through the chart's command and checks which bars the view then shows.
TEST(DisplayNumDialog, AcceptsWholeNumbersUpToTheMaximum) {
    platform::ui::EnsureTestApplication();
    struct Case {
        const char* text;
        const char* message;  // empty: accepted
    };
    const Case cases[] = {
        {"120", ""},           {"12.5", "天数要为整数！"}, {"12a", "天数要为整数！"},
        {"", "天数要为整数！"}, {"0", "天数要为整数！"},   {"301", "屏幕天数超过可显示最大天数！"},
        {"300", ""},
    };
    for (const Case& c : cases) {
        CDisplayNum dialog;
        dialog.m_nBars = 80;
        dialog.m_nMaximum = 300;
        std::string said;
        // A refused entry leaves the dialog open and asks the handler again, so the second round
        // cancels to end the loop. For "301" that is OK, the warning, then cancel; for "120" a
        // single OK.
        int rounds = 0;
        ScopedModalAnswer answer([&](Window& window) {
            auto& shown = dynamic_cast<Dialog&>(window);
            // The warning opens from inside the bars dialog and comes through this same handler,
            // so its template id tells the two apart.
            if (shown.Template().id == CDlgWarn1::kTemplateId) {
                said = shown.ItemText(CDlgWarn1::kShownTextId);
                return IDOK;
            }
            if (rounds++ > 0) return IDCANCEL;
            shown.SetItemText(CDisplayNum::kBarsEdit, c.text);
            return IDOK;
        });
        const int result = dialog.DoModal();
        EXPECT_EQ(said, c.message) << c.text;
        EXPECT_EQ(result, *c.message ? IDCANCEL : IDOK) << c.text;
        if (!*c.message) {
            EXPECT_EQ(dialog.m_nBars, std::stoi(c.text)) << c.text;
        }
    }
}

TEST(DisplayNumDialog, AddAndSubStepByOne) {
    platform::ui::EnsureTestApplication();
    CDisplayNum dialog;
    dialog.m_nBars = 1;
    dialog.m_nMaximum = 10;
    std::vector<std::string> shown;
    ScopedModalAnswer answer([&](Window& window) {
        auto& d = dynamic_cast<CDisplayNum&>(window);
        d.SendMessage(platform::ui::WM_COMMAND, CDisplayNum::kAdd, 0);
        shown.push_back(d.ItemText(CDisplayNum::kBarsEdit));
        // Starting from 1, add gives 2, then three subs give 1, 0 and 0. The buttons can thus
        // reach a 0 that OK refuses.
        for (int i = 0; i < 3; ++i) d.SendMessage(platform::ui::WM_COMMAND, CDisplayNum::kSub, 0);
        shown.push_back(d.ItemText(CDisplayNum::kBarsEdit));
        return IDCANCEL;
    });
    dialog.DoModal();
    EXPECT_EQ(shown, (std::vector<std::string>{"2", "0"})) << "sub stops at 0";
}

class DisplayNumChart : public ChartViewFixture {};

TEST_F(DisplayNumChart, TheNewCountKeepsTheRightEndOfTheBars) {
    WriteBars(SERIES_DAY, RisingDays(200));
    chart->m_nCycle = DATATYPE_DAY;
    Panes({{INDICATOR_MA, 300}, {INDICATOR_VOL, 100}});
    CreateView();
    Bind();
    view->OnCycleDay();
    view->DrawBuffer();
    const int before = chart->m_nView6;  // bars on screen
    const int first = chart->m_nView4;
    // With 40 bars or fewer on screen the view would not have to shrink, and the start would not
    // have to move right.
    ASSERT_GT(before, 40);
    ScopedModalAnswer answer([](Window& window) {
        dynamic_cast<Dialog&>(window).SetItemText(CDisplayNum::kBarsEdit, "40");
        return IDOK;
    });
    view->RunChartCommand(ID_DISPLAY_NUM);
    EXPECT_EQ(chart->m_nView7, 40) << "the requested count";
    // Both sides are one past the last bar shown. With 80 bars from bar 120, for example, the new
    // first bar must be 160, as 160 + 40 = 120 + 80.
    EXPECT_EQ(chart->m_nView4 + 40, first + before) << "the last bar shown stays the last";
}
