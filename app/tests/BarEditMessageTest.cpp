// The bar editor's refusal on the shipped CHARTS page: 修改数据 on the
// 沪深300 30-minute chart, a low above the bar's high and 保存 show the
// message box, which shows the whole wrapped Chinese message above its
// button.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GuestTerminalFixture.h"
#include "PageMenuPick.h"
#include "ShippedPageOpener.h"
#include "chart/DrawGraphView.h"
#include "chart/ModifyDataDialog.h"
#include "common/controls/DlgWarn1.h"
#include "market/ChartLinks.h"
#include "market/ManageHistoryData.h"
#include "pages/ChildFrame.h"
#include "pages/Tree.h"
#include "platform/ui/StaticControl.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"
#include "testing/HistoryServerPeer.h"

using namespace platform::ui;

using BarEditMessageTest = GuestTerminalTest;

namespace {

// The shown page's chart of `code`, null when none shows it.
CDrawGraphView* ChartOf(CChildFrame& page, CTree* node, const std::string& code) {
    if (!node) return nullptr;
    if (auto* chart = dynamic_cast<CDrawGraphView*>(page.ViewOf(node)))
        if (chart->ViewInfo() && chart->ViewInfo()->m_strCode == code) return chart;
    if (CDrawGraphView* found = ChartOf(page, node->m_pFirstChild.get(), code)) return found;
    return ChartOf(page, node->m_pSecondChild.get(), code);
}

}  // namespace

TEST_F(BarEditMessageTest, ALowAboveTheBarsHighIsRefusedWithTheWholeMessageShown) {
    StartApp();
    // The index's 30-minute bars, as a download leaves them in its file.
    tagQUOTE_SNAPSHOT snapshot{};
    ASSERT_TRUE(TheStore().CopySnapshot(GetCodeInfoAt(TheStore().FindCode("000300")), &snapshot));
    int32_t markers[3] = {};
    ASSERT_EQ(TheStore().WriteSeriesFile(CHistoryServerPeer::GenerateBars(SERIES_MIN30, "20261214110000", 60, 397800, 5),
                                         snapshot, SERIES_MIN30, 0, markers),
              1);
    ASSERT_NE(OpenShippedPageView(*frame, "CHARTS"), nullptr);
    CChildFrame* page = frame->PageBook().ShownFrame();
    ASSERT_NE(page, nullptr);
    CDrawGraphView* chart = ChartOf(*page, frame->PageBook().ShownRoot(), "000300");
    ASSERT_NE(chart, nullptr) << "the 沪深300 chart";
    ASSERT_NE(chart->ViewInfo()->m_pCurBars, nullptr);
    ASSERT_FALSE(chart->ViewInfo()->m_pCurBars->empty());

    // The pointer over a bar of the price pane, then the chart's menu.
    const Rect client = chart->ClientRect();
    const Point onBar{client.Width() / 2, client.Height() / 4};
    SendPointer(*chart, WM_MOUSEMOVE, onBar);
    std::string message;
    int needed = 0, okTop = 0;
    Rect text;
    bool edited = false;
    ScopedModalAnswer answer([&](Window& window) -> int {
        if (auto* box = dynamic_cast<CDlgWarn1*>(&window)) {
            message = box->ItemText(CDlgWarn1::kShownTextId);
            text = box->ShownTextRect();
            auto* shown = dynamic_cast<StaticControl*>(box->Item(CDlgWarn1::kShownTextId));
            needed = shown ? shown->HeightForWidth(text.Width()) : -1;
            okTop = box->m_btnOK.WindowRect().top - box->ClientToScreen(Point{0, 0}).y;
            return IDOK;
        }
        auto* editor = dynamic_cast<CModify_Data_Dialog*>(&window);
        if (!editor) return IDCANCEL;
        edited = true;
        editor->SetItemText(CModify_Data_Dialog::kLow, "4010");
        if (Window* save = editor->Item(CModify_Data_Dialog::kSave)) ClickAsPerson(*save, Point{5, 5});
        return IDCANCEL;
    });
    ASSERT_TRUE(PickFromPageMenu(*page, *chart, {"修改数据"}, nullptr)) << "修改数据";
    ASSERT_TRUE(edited) << "the editor opened";
    ASSERT_NE(message.find("输入数据应介于"), std::string::npos) << "the refusal";
    ASSERT_GT(needed, 0);
    EXPECT_LE(needed, text.Height()) << "the wrapped message fits its control: " << message;
    EXPECT_LE(text.bottom, okTop) << "above the button";
}
