// The TQ page's "自选" tab shows the self-selected code list as the program
// writes it: a single code as the self-select page leaves it, and a code a
// person adds with a chart's "加入自选", padded to six characters; loading
// the list empties [CUSTOM_CODES] "Codes" and keeps "CustomCode".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChartMenuPick.h"
#include "ShippedPageOpener.h"
#include "TQPageFixture.h"
#include "chart/ChartMessages.h"
#include "chart/DrawGraphView.h"
#include "pages/PageViewType.h"
#include "common/FieldText.h"
#include "common/TextTrim.h"
#include "hkscreen/TQStockView.h"
#include "market/DrawViewInfo.h"
#include "pages/ChartContainer.h"

using namespace platform::ui;

TEST_F(TQPageApp, TheSelfSelectTabShowsTheCodesTheProgramWroteAndTheListEmptiesItsSecondKey) {
    platform::ProfileWriteString("setup.ini", "TQSTOCK", "CustomCode", "02800,");
    CDrawGraphView* chart = frame->PageBook().ActiveChart();
    ASSERT_NE(chart, nullptr);
    const std::string added = chart->ViewInfo()->m_strCode;
    ASSERT_NE(added, "02800");
    // "加入自选" stands on the time-sharing page's menu.
    ASSERT_TRUE(PickFromChartMenu(*chart, ID_INTRADAY_CHART));
    ProcessPendingEvents();
    auto* container = dynamic_cast<CChartContainer*>(frame->PageBook().ShownFrame()->ActiveView());
    ASSERT_NE(container, nullptr);
    ASSERT_NE(container->Chart(), nullptr);
    ASSERT_TRUE(PickPageMenuItemOf(*frame->PageBook().ShownFrame(), *container->Chart(), ID_ADD_TO_CUSTOM));
    ProcessPendingEvents();
    const std::string written = platform::ProfileGetString("setup.ini", "TQSTOCK", "CustomCode", "");
    ASSERT_NE(platform::ProfileGetString("setup.ini", "CUSTOM_CODES", "Codes", ""), "");

    OpenShippedPageView("TQ");
    auto* list = dynamic_cast<CTQStockView*>(ViewOfType(PageViewType::TQCodeList));
    ASSERT_NE(list, nullptr);
    SendPointer(*list, WM_LBUTTONDOWN, Point{list->ClientRect().Width() - 20, 8});
    ASSERT_EQ(list->Tab(), 1);
    std::vector<std::string> shown;
    for (const tagSTOCK_INFO& row : list->ShownRows()) shown.emplace_back(TrimRight(FixedFieldText(row.m_szCode, 7)));
    EXPECT_EQ(shown, (std::vector<std::string>{"02800", added})) << written;
    EXPECT_EQ(platform::ProfileGetString("setup.ini", "CUSTOM_CODES", "Codes", "x"), "");
    EXPECT_EQ(platform::ProfileGetString("setup.ini", "TQSTOCK", "CustomCode", ""), written);
}
