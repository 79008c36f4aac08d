// The indicator sheet as a person uses it on the start page: the price pane
// clicked, the analysis bar's 指标参数 clicked, the MA lines' kind and price combos chosen
// and 确定 held; the parameter file the terminal reads at its next start
// holds what the chart took at once.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "GuestTerminalFixture.h"
#include "chart/IndexPropSheet.h"
#include "market/IndicatorId.h"
#include "platform/Files.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

// The MA page's combos of line i (from 0): kind 1171 + 2i, price 1172 + 2i.
constexpr uint32_t KindCombo(int line) { return 1171 + 2 * static_cast<uint32_t>(line); }
constexpr uint32_t PriceCombo(int line) { return KindCombo(line) + 1; }
constexpr uint32_t kIndexParamButton = 32931;  // 指标参数
constexpr int kEma = 1;
constexpr int kOpenPrice = 0;

// exp\k_line.ar's values: six periods, six kinds, six prices.
std::vector<int32_t> MaFileValues() {
    const std::optional<std::string> bytes = platform::ReadWholeFile("exp\\k_line.ar");
    std::vector<int32_t> values;
    for (size_t i = 0; bytes && (i + 1) * 4 <= bytes->size(); ++i) {
        int32_t value = 0;
        std::memcpy(&value, bytes->data() + i * 4, 4);
        values.push_back(value);
    }
    return values;
}

std::vector<int32_t> ChartMaValues(const CDrawViewInfo& info) {
    std::vector<int32_t> periods, kinds, prices;
    for (const INDEX_LINE& line : info.m_IndexMA) {
        periods.push_back(line.m_nDays);
        kinds.push_back(line.m_nMaType);
        prices.push_back(line.m_nPriceType);
    }
    periods.insert(periods.end(), kinds.begin(), kinds.end());
    periods.insert(periods.end(), prices.begin(), prices.end());
    return periods;
}

}  // namespace

TEST_F(GuestTerminalTest, TheMaLinesKindAndPriceChosenOnTheSheetAreInTheParameterFileAfterOneOk) {
    StartApp();
    frame->Show(ShowCommand::Show);
    ProcessPendingEvents();
    CDrawViewInfo& info = *chart->ViewInfo();
    const PANE& pricePane = info.m_aPane.at(0);
    ASSERT_EQ(pricePane.m_nIndexId, INDICATOR_MA);
    ASSERT_NE(info.m_IndexMA[1].m_nMaType, kEma);
    ASSERT_NE(info.m_IndexMA[2].m_nPriceType, kOpenPrice);
    const Point inPricePane{pricePane.m_rcAlloc.left + 100, (pricePane.m_rcAlloc.top + pricePane.m_rcAlloc.bottom) / 2};
    ClickAsPerson(*chart, inPricePane);

    bool confirmed = false;
    {
        const WindowWatch sheet = WhenShown<CIndex_PropSheet>([&](CIndex_PropSheet& shown) {
            auto* ma2Kind = dynamic_cast<ComboBox*>(shown.Item(KindCombo(1)));
            auto* ma3Price = dynamic_cast<ComboBox*>(shown.Item(PriceCombo(2)));
            if (ma2Kind && ma3Price) {
                ChooseComboItem(*ma2Kind, kEma);
                ChooseComboItem(*ma3Price, kOpenPrice);
            }
            // By its id: the sheet keeps the property sheet's own 确定 hidden.
            confirmed = ClickButtonAsPerson(shown, CIndex_PropSheet::kOkCommand);
            // Whatever was lost, the sheet goes, so that the test ends.
            if (!confirmed) shown.EndDialog(IDCANCEL);
        });
        ToolBar& bar = frame->ToolBars().AnalysisBar();
        const Rect button = bar.ButtonRect(kIndexParamButton);
        ASSERT_FALSE(button.IsEmpty()) << "指标参数 shows";
        ClickAsPerson(bar, Point{(button.left + button.right) / 2, (button.top + button.bottom) / 2});
        ProcessEventsUntil([&] { return sheet.Acted(); });
        ASSERT_TRUE(sheet.Acted()) << "the sheet opened";
    }
    ASSERT_TRUE(confirmed) << "确定 was there to press";
    EXPECT_EQ(info.m_IndexMA[1].m_nMaType, kEma) << "the chart took MA2's kind";
    EXPECT_EQ(info.m_IndexMA[2].m_nPriceType, kOpenPrice) << "the chart took MA3's price";
    const std::vector<int32_t> written = MaFileValues();
    ASSERT_EQ(written.size(), 18u);
    EXPECT_EQ(written[6 + 1], kEma) << "MA2's kind in the file";
    EXPECT_EQ(written[12 + 2], kOpenPrice) << "MA3's price in the file";
    EXPECT_EQ(written, ChartMaValues(info)) << "the file holds what the chart shows";
}
