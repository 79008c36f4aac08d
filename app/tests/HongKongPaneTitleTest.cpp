// The Hong Kong screen's quote panel and value pane in the running
// terminal: the code and name on their header bands read clearly in the
// start's colours and after each 页面 → 系统套色.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "HongKongScreenFixture.h"
#include "MenuBarPick.h"
#include "hkscreen/KelmLook.h"
#include "hkscreen/KelmView.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

double Luminance(ColorRef colour) {
    const auto channel = [](uint32_t value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour & 0xFF) + 0.7152 * channel((colour >> 8) & 0xFF) +
           0.0722 * channel((colour >> 16) & 0xFF);
}

// The strongest contrast against the band's ground of any pixel painted in
// the band: the title's text where it is drawn.
double BestContrast(const Bitmap& image, const Rect& band, ColorRef ground) {
    const double g = Luminance(ground) + 0.05;
    double best = 1;
    for (int y = std::max(0, band.top); y < std::min(image.Height(), band.bottom); ++y)
        for (int x = std::max(0, band.left); x < std::min(image.Width(), band.right); ++x) {
            const double p = Luminance(image.GetPixel(x, y)) + 0.05;
            best = std::max(best, std::max(p, g) / std::min(p, g));
        }
    return best;
}

}  // namespace

TEST_F(HongKongScreenApp, TheCodeAndNameOnTheQuotePanelAndValuePaneHeadersReadClearlyInEveryScheme) {
    CKelmView* screen = OpenShippedPage();
    ASSERT_NE(screen, nullptr);
    // The start's colours, then 紫色之都 to 素雅纯白(TV版).
    for (uint32_t scheme : {0u, 33184u, 33183u, 33212u, 33213u, 33235u, 33236u, 33654u, 33691u}) {
        SCOPED_TRACE(scheme);
        if (scheme != 0) ASSERT_TRUE(PickMenuBarItemOf(*frame, scheme));
        ProcessPendingEvents();
        const ColorRef header = KelmColour(kelm_palette::kHeader);
        // The quote panel's title band lies above the last price, the value
        // pane's in its header's first half.
        const Rect panel = screen->QuotePanel().ClientRect();
        const Bitmap panelImage = RenderClientArea(screen->QuotePanel());
        EXPECT_GE(BestContrast(panelImage, Rect{5, 0, panel.Width(), panel.Height() / 20}, header), 4.5)
            << "02800 盈富基金";
        const Rect values = screen->Values().ClientRect();
        const Bitmap valuesImage = RenderClientArea(screen->Values());
        EXPECT_GE(BestContrast(valuesImage, Rect{3, 0, values.Width(), values.Height() / 11}, header), 4.5)
            << "27001 盈富认购";
    }
}
