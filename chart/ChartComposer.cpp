#include "chart/ChartComposer.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/ui/DrawStateSaver.h"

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
    m_bCompositionOwed = false;
    m_bPaneMarksOwed = false;
    m_bPaneMarksShown = false;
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

void ChartComposer::FillOutsidePanes(ColorRef fill, Size chart, const Rect& paneArea,
                                     const std::vector<PaneSpot>& spots) {
    const Brush brush = Brush::Solid(fill);
    const Rect whole{0, 0, chart.width, chart.height};
    // NOTE: the composition's pane area is covered from the pane buffer
    // before anything shows it, and each pane's region of the pane buffer is
    // filled as the pane is painted, so only the rest of each is filled here.
    {
        DrawStateSaver saved(CompositionContext());
        CompositionContext().SelectBrush(brush);
        for (const Rect& part : Uncovered(whole, {paneArea})) CompositionContext().PatBlt(part, PATCOPY);
    }
    std::vector<Rect> regions;
    for (const PaneSpot& spot : spots) regions.push_back(spot.region);
    DrawStateSaver saved(PaneContext());
    PaneContext().SelectBrush(brush);
    for (const Rect& part : Uncovered(whole, regions)) PaneContext().PatBlt(part, PATCOPY);
}

void ChartComposer::ComposeFull(ChartCompositionSource& source, Size chart, int chartLeft) {
    m_chart = chart;
    const ChartLayout layout = source.LayOutChartNow();
    m_scene.panes = layout.panes;
    m_frameReach.assign(m_scene.panes.size(), {});
    m_scene.seriesCount = source.SeriesLength();
    const bool allowed = source.TailAllowed();
    PlaceTail(allowed, chart, chartLeft);
    KeepTailColumn(m_scene.tail, chart);
    const std::vector<Rect> regions = source.PaneRegions();
    const std::vector<PaneSpot> spots = source.PaneSpots();
    for (size_t i = 0; i < m_scene.panes.size(); ++i)
        PaintPane(source, static_cast<int>(i), m_scene.panes[i], false, regions, spots);
    source.PanesPainted(m_scene.panes);
    const Rect area = source.PaneArea();
    if (allowed) {
        // The title lines go over the pane buffer's pixels only where they are drawn.
        TakeTitledParts(area, source.TitleParts(area));
    } else {
        TakePaneArea(area);
    }
    source.DrawTitles(CompositionContext(), m_scene.panes, false);
    KeepValues(m_scene.tail.IsEmpty() ? std::vector<IndicatorLine>{} : source.SceneLines());
}

bool ChartComposer::ComposeTail(ChartCompositionSource& source, const std::vector<PaneScene>& scenes) {
    if (scenes != m_scene.panes || !ValuesKeptBefore(source.SceneLines(), m_scene.seriesCount - 1)) return false;
    // The tail's parts go over the whole composition.
    CompleteComposition();
    m_bCompositionOwed = false;
    m_bPaneMarksOwed = false;
    source.TailBegins();

    // NOTE: the bars are redrawn unclipped (a clip cuts a slanted line
    // elsewhere than its own end): over the kept columns, and the columns
    // left of what a trade changes are put back as they were after.
    const Rect tail = m_scene.tail;
    const Rect band{tail.left, tail.top, m_scene.exact.left, tail.bottom};
    KeepBand(band);
    PutBackTailColumn(tail);
    const std::vector<Rect> regions = source.PaneRegions();
    for (size_t i = 0; i < scenes.size(); ++i) {
        PaneScene scene = scenes[i];
        scene.geometry.redrawFrom = m_scene.redrawFrom;
        PaintPane(source, static_cast<int>(i), scene, true, regions, {});
    }
    source.PanesPainted(scenes);
    PutBackBand(band);

    // The composition: the tail, the title lines and the cursor panel taken
    // again from the pane buffer, then the titles over them.
    const Rect area = source.PaneArea();
    std::vector<Rect> parts{m_scene.exact.Intersect(area)};
    for (const Rect& part : source.TailTitleParts(area)) parts.push_back(part);
    // NOTE: every part taken again, then the titles drawn once over all of
    // them, so that where parts overlap the titles are there once and the
    // inverted outline of the current pane is drawn once as in a full
    // composition; drawn once a part, they cost a sixth of a trade's paint.
    std::erase_if(parts, [](const Rect& part) { return part.IsEmpty(); });
    for (const Rect& part : parts) {
        TakePart(part);
        NoteChanged(part);
    }
    CompositionContext().SelectClipRects(parts);
    source.DrawTitles(CompositionContext(), scenes, true);
    CompositionContext().ResetClip();
    m_bLastTail = true;
    KeepValues(source.SceneLines());
    return true;
}

void ChartComposer::PaintPane(ChartCompositionSource& source, int paneIndex, const PaneScene& scene, bool tail,
                              const std::vector<Rect>& regions, const std::vector<PaneSpot>& spots) {
    if (scene.skipped) return;
    const Rect region = regions[static_cast<size_t>(paneIndex)];
    if (tail) {
        // A trade's repaint: the frame as the full composition left it.
        PutBackTailColumn(region.Intersect(m_scene.tail));
    } else {
        // The frame's grid and labels go under the indicator.
        PaintFramesInPlace(source, paneIndex, scene, spots);
        KeepTailColumn(region.Intersect(m_scene.tail), m_chart);
    }
    source.PaintPaneIndicator(paneIndex, scene);
}

// NOTE: what a copy of each pane's part from a composition of all frames
// gave: the part holds the background and the frames of this pane and the
// panes above it (not of those below), cut to the part, over whatever the
// indicators above drew there; beyond the pane area the composition holds
// every frame. The frames are drawn in their order, each only where it
// reaches; a clip cuts their upright lines and their texts exactly.
void ChartComposer::PaintFramesInPlace(ChartCompositionSource& source, int paneIndex, const PaneScene& scene,
                                       const std::vector<PaneSpot>& spots) {
    if (static_cast<size_t>(paneIndex) >= spots.size()) return;
    const PaneSpot& spot = spots[static_cast<size_t>(paneIndex)];
    const Rect& region = spot.region;
    if (const std::optional<ColorRef> fill = source.PaneFill())
        PaneContext().FillRect(region, Brush::Solid(*fill));
    else
        PaneContext().BitBlt(region.left, region.top, region.Width(), region.Height(), CompositionContext(),
                             region.left - spot.shift.x, region.top - spot.shift.y, SRCCOPY);
    const Rect area = source.PaneArea();
    const Rect shown = region.Intersect(area);
    constexpr FramePart kParts[] = {FramePart::Axis, FramePart::Scale};
    for (int above = 0; above < paneIndex; ++above) {
        const PaneScene& earlier = m_scene.panes[static_cast<size_t>(above)];
        for (FramePart part : kParts) {
            const Rect reach = m_frameReach[static_cast<size_t>(above)][static_cast<size_t>(part)];
            const Rect cut = reach.Offset(spot.shift.x, spot.shift.y).Intersect(shown);
            if (cut.IsEmpty()) continue;
            PaintFrameAt(source, PaneContext(), earlier, part, spot.shift, cut);
        }
    }
    const Rect chart{0, 0, m_chart.width, m_chart.height};
    const std::vector<Rect> beyond = Uncovered(chart, {area});
    for (FramePart part : kParts) {
        const Rect reach = PaintFrameAt(source, PaneContext(), scene, part, spot.shift, shown);
        m_frameReach[static_cast<size_t>(paneIndex)][static_cast<size_t>(part)] = reach;
        for (const Rect& outside : beyond)
            if (const Rect cut = reach.Intersect(outside); !cut.IsEmpty())
                PaintFrameAt(source, CompositionContext(), scene, part, Point{}, cut);
    }
}

Rect ChartComposer::PaintFrameAt(ChartCompositionSource& source, DeviceContext& dc, const PaneScene& scene,
                                 FramePart part, Point shift, const Rect& clip) {
    const Point origin = dc.SetOrigin(shift);
    dc.SelectClipRect(clip.Offset(-shift.x, -shift.y));
    dc.RecordReach();
    source.PaintPaneFrame(dc, scene, part);
    const Rect reach = dc.TakeReach();
    dc.ResetClip();
    dc.SetOrigin(origin);
    return reach;
}
