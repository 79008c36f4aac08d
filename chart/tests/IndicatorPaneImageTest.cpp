// Each indicator's pane composed over a fixed uneven series: the whole
// composition (price pane, the indicator's pane, its range, title and value
// texts) is held to the image the chart produced when every one of these
// indicators still had painters of its own, so moving them onto the shared
// painters and the one indicator table cannot shift a pixel. The price pane
// in each bar style and the tick panes are held the same way.
#include <gtest/gtest.h>

#include <cstdint>

#include "ChartViewFixture.h"

namespace {

class IndicatorPaneImage : public ChartViewFixture {
protected:
    uint64_t Compose(int id) {
        Panes({{INDICATOR_MA, 250}, {id, 250}});
        CreateView(640, 500);
        Bind();
        view->LoadCode("AU");
        return ImageHash(view->CompositionBuffer());
    }
};

struct Golden {
    const char* name;
    int id;
    uint64_t hash;
};

// Captured from the chart's per-indicator painters.
const Golden kGolden[] = {
    {"CASH", INDICATOR_CASH, 6448130997264516674ull},
    {"RSI", INDICATOR_RSI, 8639651502005667768ull},
    {"KDJ", INDICATOR_KDJ, 13905327847691483119ull},
    {"MTM", INDICATOR_MTM, 12887014695348667540ull},
    {"BIAS", INDICATOR_BIAS, 14057680975708365770ull},
    {"WMS", INDICATOR_WMS, 3449908162232186972ull},
    {"DMI", INDICATOR_DMI, 8100187066594731219ull},
    {"VRSI", INDICATOR_VRSI, 2299604795343535779ull},
    {"PSY", INDICATOR_PSY, 15262666296274168228ull},
    {"ARBR", INDICATOR_ARBR, 6841306972934144174ull},
    {"VR", INDICATOR_VR, 1799578593526418376ull},
    {"OBV", INDICATOR_OBV, 1361677569925802530ull},
    {"SAR", INDICATOR_SAR, 17612720402688470835ull},
    {"TAPI", INDICATOR_TAPI, 16298865008910524932ull},
    {"DK", INDICATOR_DK, 12589536737804730819ull},
    {"MASS", INDICATOR_MASS, 4892440587679053641ull},
    {"CHO", INDICATOR_CHO, 12045383764268021417ull},
    {"SM", INDICATOR_SM, 17912815214611664430ull},
    {"SMI", INDICATOR_SMI, 17295182907696091372ull},
    {"OSC", INDICATOR_OSC, 2804632347452828875ull},
    {"HOTPOINT", INDICATOR_HOTPOINT, 6948255189212501328ull},
    {"KD", INDICATOR_KD, 3307254982024897735ull},
    {"MA", INDICATOR_MA, 6757127854004457082ull},
    {"open and close", INDICATOR_OPEN_CLOSE, 11942696864166765706ull},
    {"tower", INDICATOR_TOWER, 14821172432996742944ull},
    {"ZYP price", INDICATOR_ZYP_PRICE, 8249279838466479947ull},
    {"ZYP volume", INDICATOR_ZYP_VOLUME, 5303116452879019166ull},
    {"intraday averages", INDICATOR_PRICE_AVERAGES, 14783176801708683194ull},
};

// The price pane in each bar style, the averages over it.
const Golden kBarStyles[] = {
    {"candles", 0, 12314113777925570246ull},
    {"American bars", 1, 11203365748906388287ull},
    {"tower", 2, 15251616845671952691ull},
    {"open and close lines", 3, 435208844646439075ull},
};

// Ticks that rise, fall and repeat a price, with uneven volumes.
std::vector<TIK> UnevenTicks(int count) {
    std::vector<TIK> ticks;
    for (int i = 0; i < count; ++i) {
        TIK tick{};
        tick.year = 2023;
        tick.month = 3;
        tick.day = 1;
        tick.hour = static_cast<uint8_t>(9 + i / 60);
        tick.minute = static_cast<uint8_t>(i % 60);
        tick.price = 1000 + (i % 17 < 9 ? i % 17 : 17 - i % 17) * 10 + (i % 5 == 0 ? 0 : i % 3) * 5;
        tick.volume = 10 + (i * 31 % 43);
        ticks.push_back(tick);
    }
    return ticks;
}

}  // namespace

TEST_F(IndicatorPaneImage, EachIndicatorsPaneComposesAsBefore) {
    WriteBars(SERIES_DAY, UnevenDays(150));
    for (const Golden& golden : kGolden) {
        view = std::make_unique<CDrawGraphView>();
        view->SetPalette(&palette);
        EXPECT_EQ(Compose(golden.id), golden.hash) << golden.name;
    }
}

TEST_F(IndicatorPaneImage, EachBarStyleOfThePricePaneComposesAsBefore) {
    WriteBars(SERIES_DAY, UnevenDays(150));
    for (const Golden& golden : kBarStyles) {
        g_nBarStyle = golden.id;
        view = std::make_unique<CDrawGraphView>();
        view->SetPalette(&palette);
        EXPECT_EQ(Compose(INDICATOR_VOL), golden.hash) << golden.name;
    }
}

TEST_F(IndicatorPaneImage, TheTickPanesComposeAsBefore) {
    chart->m_nCycle = DATATYPE_TICK;
    Panes({{INDICATOR_TIK, 250}, {INDICATOR_TIK_VOLUME, 250}});
    CreateView(640, 500);
    Bind();
    view->LoadCode("AU");
    const uint64_t withoutTicks = ImageHash(view->CompositionBuffer());
    chart->m_aTik = UnevenTicks(150);
    view->DrawBuffer();
    const uint64_t withTicks = ImageHash(view->CompositionBuffer());
    EXPECT_NE(withTicks, withoutTicks) << "the ticks are drawn";
    EXPECT_EQ(withoutTicks, 2343386293985935234ull);
    EXPECT_EQ(withTicks, 3265502780347541615ull);
}
