#pragma once
// The chart's composition off screen, owned by its window: the pane buffer
// (background, the frames' grid and the indicators) and the composition
// buffer (frames, scales and titles over the panes), the scene of the last
// composition, what it keeps so that a live trade redraws only the tail, and
// what a paint last showed of it.
#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "chart/ChartLayout.h"
#include "chart/ChartScene.h"
#include "indicators/IndicatorTraits.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"

// The parts of `whole` that no rectangle of `covered` covers.
std::vector<platform::ui::Rect> Uncovered(const platform::ui::Rect& whole,
                                          const std::vector<platform::ui::Rect>& covered);

// A frame in two parts, each drawn on its own: the price pane's time axis
// (its grid reaches every pane) and the pane's scale.
enum class FramePart { Axis, Scale };

// A pane's part of the pane buffer, where its frame shows one row lower than
// the composition would have it, with the step from the composition's
// pixels to the pane buffer's.
struct PaneSpot {
    platform::ui::Rect region;
    platform::ui::Point shift;
};

// What a composition asks of the chart it composes.
class ChartCompositionSource {
public:
    virtual ~ChartCompositionSource() = default;
    // The layout computed anew from the chart's data and taken into its node.
    virtual ChartLayout LayOutChartNow() = 0;
    virtual int SeriesLength() const = 0;
    virtual bool TailAllowed() const = 0;
    // The composition's part the pane buffer covers.
    virtual platform::ui::Rect PaneArea() const = 0;
    // Each pane's part of the pane buffer, and those parts as far as the
    // buffers hold them.
    virtual std::vector<platform::ui::Rect> PaneRegions() const = 0;
    virtual std::vector<PaneSpot> PaneSpots() const = 0;
    // What lies under a pane's frames: a colour, or none for the skin's
    // picture in the composition.
    virtual std::optional<platform::ui::ColorRef> PaneFill() const = 0;
    virtual void PaintPaneFrame(platform::ui::DeviceContext& dc, const PaneScene& scene, FramePart part) = 0;
    // A pane's indicator (and the bars under it) on the pane buffer.
    virtual void PaintPaneIndicator(int paneIndex, const PaneScene& scene) = 0;
    // The panes were painted from these scenes.
    virtual void PanesPainted(const std::vector<PaneScene>& scenes) = 0;
    // The parts of the pane area a full composition's title lines may draw
    // on, and those a trade's repaint takes again (title lines, cursor panel).
    virtual std::vector<platform::ui::Rect> TitleParts(const platform::ui::Rect& area) = 0;
    virtual std::vector<platform::ui::Rect> TailTitleParts(const platform::ui::Rect& area) = 0;
    // The title lines over the panes of these scenes.
    virtual void DrawTitles(platform::ui::DeviceContext& dc, const std::vector<PaneScene>& scenes, bool tail) = 0;
    // The lines of the panes' rows, in pane order.
    virtual std::vector<IndicatorLine> SceneLines() const = 0;
    // A trade's repaint begins: the pane buffer as a full composition leaves it.
    virtual void TailBegins() = 0;
};

class ChartComposer {
public:
    ChartComposer() = default;
    ChartComposer(const ChartComposer&) = delete;
    ChartComposer& operator=(const ChartComposer&) = delete;
    ~ChartComposer();

    // Both buffers anew at the chart's size, filled; false when they could
    // not be made (the old ones stay).
    bool Recreate(int width, int height, platform::ui::ColorRef fill);
    bool Ready() const { return m_dcBuffer && m_dcBack; }
    platform::ui::DeviceContext& PaneContext() { return *m_dcBuffer; }
    platform::ui::DeviceContext& CompositionContext() { return *m_dcBack; }
    const platform::ui::Bitmap& PaneBitmap() const { return m_bmpBuffer; }
    const platform::ui::Bitmap& CompositionBitmap() const { return m_bmpBack; }

    // The last composition's scene.
    ChartScene& Scene() { return m_scene; }
    const ChartScene& Scene() const { return m_scene; }
    // A full composition begins: the last one is forgotten, with what the
    // updates owed it and the panes' marks.
    void BeginFull();
    bool LastWasTail() const { return m_bLastTail; }

    // What live updates owe the next composition: the composition, with
    // the indicators recomputed first, and the panes' marks drawn over it.
    // A composition, full or of the tail, takes them all.
    void OweComposition() { m_bCompositionOwed = m_bIndicatorsStale = true; }
    void OwePaneMarks() { m_bPaneMarksOwed = true; }
    bool CompositionOwed() const { return m_bCompositionOwed; }
    bool PaneMarksOwed() const { return m_bPaneMarksOwed; }
    bool TakeIndicatorsStale() { return std::exchange(m_bIndicatorsStale, false); }
    // The panes' marks are XOR-drawn on the pane buffer: whether they show there.
    bool PaneMarksShown() const { return m_bPaneMarksShown; }
    void TogglePaneMarks() { m_bPaneMarksShown = !m_bPaneMarksShown; }

    // The chart area's right and bottom edges in client pixels as the time
    // axis was last drawn; -100 before.
    void NoteAxisEdges(int right, int bottom) {
        m_nAxisRight = right;
        m_nAxisBottom = bottom;
    }
    int AxisRight() const { return m_nAxisRight; }
    int AxisBottom() const { return m_nAxisBottom; }

    // The composition's steps: all of it from the layout (the chart of
    // `chart`'s size at `chartLeft` in the window), or after a live trade
    // only the tail, where the scenes are the last ones and no line changed
    // before the last bar (false, nothing drawn, where all must be).
    void ComposeFull(ChartCompositionSource& source, platform::ui::Size chart, int chartLeft);
    bool ComposeTail(ChartCompositionSource& source, const std::vector<PaneScene>& scenes);
    bool TailReady() const { return !m_scene.tail.IsEmpty() && Ready() && KeepsTail(); }

    // Where a trade's repaint begins, from the scene's panes (the chart at
    // `chartLeft` in the window); none where it is not allowed.
    void PlaceTail(bool allowed, platform::ui::Size chart, int chartLeft);
    // The picture of what lies under the panes' lines where a trade's
    // repaint begins, kept by the full composition, and put back.
    bool KeepsTail() const { return m_dcTail != nullptr; }
    void KeepTailColumn(const platform::ui::Rect& part, platform::ui::Size chart);
    void PutBackTailColumn(const platform::ui::Rect& part);
    // The columns left of what a trade changes, kept while a trade's repaint
    // draws over them, then put back.
    void KeepBand(const platform::ui::Rect& band);
    void PutBackBand(const platform::ui::Rect& band);
    // The lines' values of the last full composition.
    void KeepValues(const std::vector<IndicatorLine>& lines);
    bool ValuesKeptBefore(const std::vector<IndicatorLine>& lines, int bar) const;

    // The background outside the panes: the composition's outside
    // `paneArea`, the pane buffer's outside the spots' regions (each pane
    // fills its own as it is painted).
    void FillOutsidePanes(platform::ui::ColorRef fill, platform::ui::Size chart, const platform::ui::Rect& paneArea,
                          const std::vector<PaneSpot>& spots);

    // NOTE: a full composition copies into the composition only the parts of
    // the pane area its title lines are drawn over; the rest of the panes a
    // paint copies straight from the pane buffer (these parts, composition
    // pixels), and whatever reads or draws on the whole composition copies
    // them in first. Empty: the composition is whole.
    void TakePaneArea(const platform::ui::Rect& area);
    void TakeTitledParts(const platform::ui::Rect& area, const std::vector<platform::ui::Rect>& titled);
    void TakePart(const platform::ui::Rect& part);
    void CompleteComposition();
    // A part the composition changed since the last paint that showed all of it.
    void NoteChanged(const platform::ui::Rect& part);

    // A paint's copy of the composition at `chart` in the window, `shown`
    // being the part the window shows; then whether the window shows all of
    // it and nothing over it.
    void Show(platform::ui::DeviceContext& dc, const platform::ui::Rect& chart, const platform::ui::Rect& shown,
              bool quoteBoxOverChart) const;
    void NoteShown(bool whole, const platform::ui::Rect& chart);

private:
    void PaintPane(ChartCompositionSource& source, int paneIndex, const PaneScene& scene, bool tail,
                   const std::vector<platform::ui::Rect>& regions, const std::vector<PaneSpot>& spots);
    void PaintFramesInPlace(ChartCompositionSource& source, int paneIndex, const PaneScene& scene,
                            const std::vector<PaneSpot>& spots);
    // Paints a frame's part moved by `shift` and cut to `clip` (on `dc`'s
    // pixels); returns where it reaches in the composition's pixels.
    platform::ui::Rect PaintFrameAt(ChartCompositionSource& source, platform::ui::DeviceContext& dc,
                                    const PaneScene& scene, FramePart part, platform::ui::Point shift,
                                    const platform::ui::Rect& clip);
    bool CopiesOnlyUnshownParts(const platform::ui::DeviceContext& dc, const platform::ui::Rect& chart,
                                const platform::ui::Rect& shown) const;

    platform::ui::Bitmap m_bmpBuffer;
    std::unique_ptr<platform::ui::DeviceContext> m_dcBuffer;
    platform::ui::Bitmap m_bmpBack;
    std::unique_ptr<platform::ui::DeviceContext> m_dcBack;
    ChartScene m_scene;
    // Where each pane's frame parts of the last full composition reach, in
    // composition pixels.
    std::vector<std::array<platform::ui::Rect, 2>> m_frameReach;
    bool m_bLastTail = false;
    bool m_bCompositionOwed = false;
    bool m_bIndicatorsStale = false;
    bool m_bPaneMarksOwed = false;
    bool m_bPaneMarksShown = false;
    int m_nAxisRight = -100;
    int m_nAxisBottom = -100;
    platform::ui::Bitmap m_bmpTail;
    std::unique_ptr<platform::ui::DeviceContext> m_dcTail;
    platform::ui::Bitmap m_bmpBand;
    std::unique_ptr<platform::ui::DeviceContext> m_dcBand;
    std::vector<std::vector<float>> m_keptValues;
    std::vector<platform::ui::Rect> m_paneParts;
    platform::ui::Size m_chart;
    // NOTE: a trade's paint copies to the window only what its composition
    // changed, where the window still shows all of the composition before
    // it: the parts of the composition changed since the last paint that
    // showed all of it, nothing when that paint is not known to stand.
    std::optional<std::vector<platform::ui::Rect>> m_unshownParts;
    // The chart's place in the window when a paint last showed all of it.
    std::optional<platform::ui::Rect> m_shownChart;
};
