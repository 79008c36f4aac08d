// Each oscillator pane composed over a fixed uneven series: the whole
// composition (price pane, the indicator's pane, its range, title and value
// texts) is held to the image the chart produced when every one of these
// indicators still had painters of its own, so moving them onto the shared
// painters cannot shift a pixel.
#include <gtest/gtest.h>

#include <cstdint>

#include "ChartViewFixture.h"

namespace {

// Rises, falls and jitters, so no oscillator stays flat or pinned.
std::vector<stock> UnevenDays(int count) {
    std::vector<stock> bars;
    for (int i = 0; i < count; ++i) {
        const int wave = i % 40 < 20 ? i % 40 : 40 - i % 40;
        const int32_t close = 1000 + wave * 15 + (i * 37 % 23) * 10;
        const int32_t open = close + (i % 3 - 1) * 20;
        const int32_t high = std::max(open, close) + 5 + i % 7 * 3;
        const int32_t low = std::min(open, close) - 5 - i % 5 * 4;
        bars.push_back(MakeBar({2023, 1 + i / 28, 1 + i % 28, 0, 0, open, high, low, close, 100 + (i * 53 % 97) * 10,
                                5000 + (i * 29 % 31) * 100}));
    }
    return bars;
}

// FNV-1a over every pixel, row by row.
uint64_t ImageHash(const Bitmap& image) {
    uint64_t hash = 14695981039346656037ull;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const ColorRef pixel = image.GetPixel(x, y);
            for (int shift = 0; shift < 32; shift += 8) {
                hash ^= (pixel >> shift) & 0xFFu;
                hash *= 1099511628211ull;
            }
        }
    return hash;
}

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
};

}  // namespace

TEST_F(IndicatorPaneImage, EachIndicatorsPaneComposesAsBefore) {
    WriteBars(SERIES_DAY, UnevenDays(150));
    for (const Golden& golden : kGolden) {
        view = std::make_unique<CDrawGraphView>();
        view->SetPalette(&palette);
        EXPECT_EQ(Compose(golden.id), golden.hash) << golden.name;
    }
}
