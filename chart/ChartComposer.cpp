#include "chart/ChartComposer.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

using namespace platform::ui;

std::vector<Rect> Uncovered(const Rect& whole, const std::vector<Rect>& covered) {
    std::vector<int> rows{whole.top, whole.bottom};
    for (const Rect& r : covered)
        for (int y : {r.top, r.bottom}) rows.push_back(std::clamp(y, whole.top, whole.bottom));
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::vector<Rect> parts;
    for (size_t k = 0; k + 1 < rows.size(); ++k) {
        const int top = rows[k], bottom = rows[k + 1];
        std::vector<std::pair<int, int>> spans;
        for (const Rect& r : covered)
            if (r.top <= top && r.bottom >= bottom && r.left < r.right)
                spans.emplace_back(std::max(r.left, whole.left), std::min(r.right, whole.right));
        std::sort(spans.begin(), spans.end());
        int x = whole.left;
        for (const auto& [from, to] : spans) {
            if (from > x) parts.push_back(Rect{x, top, from, bottom});
            x = std::max(x, to);
        }
        if (x < whole.right) parts.push_back(Rect{x, top, whole.right, bottom});
    }
    return parts;
}

ChartComposer::~ChartComposer() {
    // The contexts draw on the bitmaps, so they go first.
    m_dcBuffer.reset();
    m_dcBack.reset();
}

bool ChartComposer::Recreate(int width, int height, ColorRef fill) {
    Bitmap paneBuffer(width, height, fill);
    Bitmap composition(width, height, fill);
    if (paneBuffer.IsNull() || composition.IsNull()) return false;
    m_dcBuffer.reset();
    m_dcBack.reset();
    m_bmpBuffer = std::move(paneBuffer);
    m_bmpBack = std::move(composition);
    m_dcBuffer = std::make_unique<DeviceContext>(m_bmpBuffer);
    m_dcBack = std::make_unique<DeviceContext>(m_bmpBack);
    m_paneParts.clear();
    return true;
}

void ChartComposer::BeginFull() {
    m_bLastTail = false;
    m_scene = ChartScene{};
    m_paneParts.clear();
    m_unshownParts.reset();
    m_frameReach.clear();
}

void ChartComposer::PlaceTail(bool allowed, Size chart, int chartLeft) {
    m_scene.tail = Rect{};
    m_scene.redrawFrom = 0;
    if (!allowed || m_scene.panes.empty()) return;
    const int count = m_scene.seriesCount;
    std::optional<BarPitch> pitch;
    for (const PaneScene& pane : m_scene.panes) {
        if (pane.skipped || pane.frame.Result().IsEmpty()) return;
        BarPitch shifted = pane.geometry.pitch;
        shifted.paneLeft -= chartLeft;
        if (pitch && !(*pitch == shifted)) return;
        pitch = shifted;
        // The last bar must be the last one on screen, with two before it.
        if (pane.geometry.EndBar() != count || count - 3 < std::max(shifted.firstBar, 0)) return;
    }
    // NOTE: what a trade changes starts at the segments into the last bar
    // (wide pens reach a pixel to the side); the bars redrawn are those
    // whose own pixels may reach the columns from there on, and they are
    // drawn over the columns from their own left edge on.
    const int exactLeft = pitch->Centre(count - 2) - 2;
    int from = count - 2;
    while (from > std::max(pitch->firstBar, 0) && pitch->NextCentre(from - 1) + 2 >= exactLeft) --from;
    // NOTE: a line's first segment in one stroke is drawn a pixel apart from
    // one that follows another: the redrawn lines begin two bars further
    // left, where their first pixels are put back.
    from = std::max(from - 2, std::max(pitch->firstBar, 0));
    // The marker of an extreme near the bars redrawn may reach over them:
    // the bars are then redrawn from that extreme on.
    constexpr int kMarkerReach = 200;
    for (int pass = 0; pass < 2; ++pass)
        for (const PaneScene& pane : m_scene.panes)
            for (int bar : {pane.extremes.highest, pane.extremes.lowest})
                if (bar >= 0 && bar < from && pitch->Centre(bar) + kMarkerReach >= pitch->Left(from) - 3) from = bar;
    const int keptLeft = std::max(pitch->Left(from) - 3, 0);
    if (exactLeft <= keptLeft) return;
    m_scene.tail = Rect{keptLeft, 0, chart.width, chart.height};
    m_scene.exact = Rect{exactLeft, 0, chart.width, chart.height};
    m_scene.redrawFrom = from;
}

void ChartComposer::KeepTailColumn(const Rect& part, Size chart) {
    if (part.IsEmpty()) return;
    const int width = chart.width, height = chart.height;
    if (m_bmpTail.IsNull() || m_bmpTail.Width() != width || m_bmpTail.Height() != height) {
        // The old context ends its painting before its bitmap is replaced.
        m_dcTail.reset();
        m_bmpTail = Bitmap(width, height, Rgb(0, 0, 0));
        m_dcTail = std::make_unique<DeviceContext>(m_bmpTail);
    }
    m_dcTail->BitBlt(part.left, part.top, part.Width(), part.Height(), *m_dcBuffer, part.left, part.top, SRCCOPY);
}

void ChartComposer::PutBackTailColumn(const Rect& part) {
    if (part.IsEmpty() || !m_dcTail) return;
    m_dcBuffer->BitBlt(part.left, part.top, part.Width(), part.Height(), *m_dcTail, part.left, part.top, SRCCOPY);
}

void ChartComposer::KeepBand(const Rect& band) {
    if (m_bmpBand.IsNull() || m_bmpBand.Width() != band.Width() || m_bmpBand.Height() != band.Height()) {
        m_dcBand.reset();
        m_bmpBand = Bitmap(band.Width(), band.Height(), Rgb(0, 0, 0));
        m_dcBand = std::make_unique<DeviceContext>(m_bmpBand);
    }
    m_dcBand->BitBlt(0, 0, band.Width(), band.Height(), *m_dcBuffer, band.left, band.top, SRCCOPY);
}

void ChartComposer::PutBackBand(const Rect& band) {
    m_dcBuffer->BitBlt(band.left, band.top, band.Width(), band.Height(), *m_dcBand, 0, 0, SRCCOPY);
}

void ChartComposer::KeepValues(const std::vector<IndicatorLine>& lines) {
    m_keptValues.clear();
    for (const IndicatorLine& line : lines) m_keptValues.push_back(*line.values);
}

// NOTE: a trade may change a line only from the last bar on; a line that
// changed before it (a formula that looks ahead) recomposes everything.
bool ChartComposer::ValuesKeptBefore(const std::vector<IndicatorLine>& lines, int bar) const {
    if (lines.size() != m_keptValues.size()) return false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const IndicatorValues& now = *lines[i].values;
        const std::vector<float>& kept = m_keptValues[i];
        const size_t same = static_cast<size_t>(std::max(0, bar - lines[i].firstBar));
        const size_t compared = std::min(same, kept.size());
        if (now.size() < compared || std::memcmp(now.data(), kept.data(), compared * sizeof(float)) != 0) return false;
        if (kept.size() < same && now.size() != kept.size()) return false;
    }
    return true;
}

void ChartComposer::TakePaneArea(const Rect& area) { TakePart(area); }

void ChartComposer::TakeTitledParts(const Rect& area, const std::vector<Rect>& titled) {
    for (const Rect& part : titled) TakePart(part);
    m_paneParts = Uncovered(area, titled);
}

void ChartComposer::TakePart(const Rect& part) {
    m_dcBack->BitBlt(part.left, part.top, part.Width(), part.Height(), *m_dcBuffer, part.left, part.top, SRCCOPY);
}

void ChartComposer::CompleteComposition() {
    if (!m_dcBack || !m_dcBuffer) return m_paneParts.clear();
    for (const Rect& part : std::exchange(m_paneParts, {})) TakePart(part);
}

void ChartComposer::NoteChanged(const Rect& part) {
    if (m_unshownParts) m_unshownParts->push_back(part);
}

void ChartComposer::Show(DeviceContext& dc, const Rect& chart, const Rect& shown, bool quoteBoxOverChart) const {
    if (!quoteBoxOverChart && CopiesOnlyUnshownParts(dc, chart, shown)) {
        for (const Rect& part : *m_unshownParts)
            dc.BitBlt(chart.left + part.left, chart.top + part.top, part.Width(), part.Height(), m_bmpBack, part.left,
                      part.top, SRCCOPY);
    } else if (m_paneParts.empty()) {
        dc.BitBlt(chart.left, chart.top, chart.Width(), chart.Height(), m_bmpBack, 0, 0, SRCCOPY);
    } else {
        for (const Rect& part : Uncovered(Rect{0, 0, chart.Width(), chart.Height()}, m_paneParts))
            dc.BitBlt(chart.left + part.left, chart.top + part.top, part.Width(), part.Height(), m_bmpBack, part.left,
                      part.top, SRCCOPY);
        for (const Rect& part : m_paneParts)
            dc.BitBlt(chart.left + part.left, chart.top + part.top, part.Width(), part.Height(), m_bmpBuffer, part.left,
                      part.top, SRCCOPY);
    }
}

void ChartComposer::NoteShown(bool whole, const Rect& chart) {
    if (whole) {
        m_shownChart = chart;
        m_unshownParts.emplace();
    } else {
        m_shownChart.reset();
        m_unshownParts.reset();
    }
}

bool ChartComposer::CopiesOnlyUnshownParts(const DeviceContext& dc, const Rect& chart, const Rect& shown) const {
    return m_unshownParts && m_shownChart == chart && m_paneParts.empty() && dc.KeepsLastPaint() &&
           dc.Covers(shown);
}
