#pragma once
// A chart view of "AU" (SHFE, 2 decimals) bound to a page node, headless,
// with a palette whose every slot has a colour of its own, so a pixel tells
// which painter and which line drew it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "chart/ChartSettings.h"
#include "chart/DrawGraphView.h"
#include "indicators/IndicatorCatalogue.h"
#include "market/tests/ChartFixture.h"
#include "platform/ui/TestSupport.h"

using platform::ui::Bitmap;
using platform::ui::ColorRef;
using platform::ui::DeviceContext;
using platform::ui::Point;
using platform::ui::Rect;
using platform::ui::Rgb;

// Slot i shows Rgb(i, 255 - i, 60 + i): never black and never the same twice.
inline constexpr ColorRef SlotColor(int slot) { return Rgb(slot, 255 - slot, 60 + slot); }

inline CChartPalette DistinctPalette() {
    CChartPalette palette;
    for (int i = 0; i < 100; ++i) palette.m_crColors[static_cast<size_t>(i)] = SlotColor(i);
    palette.m_crBackground = Rgb(0, 0, 0);
    return palette;
}

inline std::vector<stock> RisingDays(int count, int32_t firstClose = 1000) {
    std::vector<stock> bars;
    for (int i = 0; i < count; ++i) {
        const int32_t close = firstClose + 10 * i;
        stock bar = MakeBar({2023, 1 + i / 28, 1 + i % 28, 0, 0, close - 5, close + 10, close - 10, close, 100 + i, 1000});
        bars.push_back(bar);
    }
    return bars;
}

// Rises, falls and jitters, so no oscillator stays flat or pinned.
inline std::vector<stock> UnevenDays(int count) {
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
inline uint64_t ImageHash(const Bitmap& image) {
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

// A page node as the chart sees it, drawing what the test sets.
struct ChartTestNode : CChartNode {
    PaneChart PaneOfChart() const override { return pane; }
    PaneChart pane{ChartKind::History};
};

// The chart's data, its palette and the settings the painters read, with no window.
class ChartDataFixture : public ChartFixture {
protected:
    void SetUp() override {
        ChartFixture::SetUp();
        platform::ui::EnsureTestApplication();
        g_nSkinType = 1;
        g_nBarStyle = 0;
        g_bManualDisplayCount = 1;
    }
    void TearDown() override {
        g_nSkinType = 0;
        g_nBarStyle = 0;
        ChartFixture::TearDown();
    }

    CChartPalette palette = DistinctPalette();
};

class ChartViewFixture : public ChartDataFixture {
protected:
    void SetUp() override {
        ChartDataFixture::SetUp();
        node.m_pViewInfo = chart.get();
        node.m_lfFont.height = -12;
        node.m_lfFont.face = "宋体";
        view = std::make_unique<CDrawGraphView>();
        view->SetPalette(&palette);
    }
    void TearDown() override {
        view.reset();
        TheChartServices() = ChartServices{};
        ChartDataFixture::TearDown();
    }

    // The view's window, then the binding.
    void CreateView(int width = 800, int height = 600) {
        ASSERT_TRUE(view->Create(nullptr, Rect{0, 0, width, height}, platform::ui::WS_POPUP));
    }
    void Bind() { view->BindPane(PaneBinding(node)); }
    // Pixels of a colour in the composition, in a column between two rows or
    // in a rectangle (clipped at the top and left edges).
    int InColumn(int x, int top, int bottom, ColorRef color) const {
        int count = 0;
        for (int y = std::max(top, 0); y < bottom; ++y) count += view->CompositionBuffer().GetPixel(x, y) == color;
        return count;
    }
    int InRect(const Rect& r, ColorRef color) const {
        int count = 0;
        for (int x = std::max(r.left, 0); x < r.right; ++x) count += InColumn(x, r.top, r.bottom, color);
        return count;
    }
    // Panes of the given indicators, heights in the ratio given.
    void Panes(const std::vector<std::pair<int, int>>& idsAndHeights) {
        chart->m_aPane.clear();
        int top = 0;
        for (const auto& [id, height] : idsAndHeights) {
            PANE pane{};
            pane.m_nFlag = 1;
            pane.m_nIndexId = id;
            pane.m_rcAlloc = PANE_RECT{0, top, 0, top + height};
            top += height;
            chart->m_aPane.push_back(pane);
        }
        chart->m_nCurPane = 0;
    }
    // The indicator ids of the K-line panes, top to bottom.
    std::vector<int> PaneIds() const {
        std::vector<int> ids;
        for (const PANE& pane : chart->m_aPane) ids.push_back(pane.m_nIndexId);
        return ids;
    }
    // A snapshot of "AU" that the store keeps.
    void StoreSnapshot(int32_t latest, int32_t previousClose) {
        tagQUOTE_SNAPSHOT snapshot = SnapshotOf("AU");
        snapshot.validMark = kSnapshotValidMark;
        snapshot.latestPrice = latest;
        snapshot.previousClose = previousClose;
        int index = -1;
        ASSERT_EQ(store.AccessSnapshot("AU", &snapshot, 0, &index), 1);
    }

    ChartTestNode node;
    std::unique_ptr<CDrawGraphView> view;
};

// A bitmap and a context on it, for painting one painter.
struct Canvas {
    explicit Canvas(int width = 400, int height = 300, ColorRef fill = Rgb(0, 0, 0))
        : bitmap(width, height, fill), dc(std::make_unique<DeviceContext>(bitmap)) {}
    ColorRef At(int x, int y) const { return bitmap.GetPixel(x, y); }
    // The leftmost x of row y in the colour; -1 when the row has none.
    int FirstInRow(int y, ColorRef color) const {
        for (int x = 0; x < bitmap.Width(); ++x)
            if (bitmap.GetPixel(x, y) == color) return x;
        return -1;
    }
    int CountOf(ColorRef color) const {
        int count = 0;
        for (int y = 0; y < bitmap.Height(); ++y)
            for (int x = 0; x < bitmap.Width(); ++x) count += bitmap.GetPixel(x, y) == color;
        return count;
    }
    Bitmap bitmap;
    std::unique_ptr<DeviceContext> dc;
};
