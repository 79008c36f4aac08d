#pragma once
// The title lines over the composition apart from the window: the price
// pane's header, each pane's indicator title with its values, the pane
// outlines with the mark of the current pane and the cursor panel, drawn
// where each pane's scene puts its plot, with the words the chart gives.
#include <optional>
#include <string>
#include <vector>

#include "chart/ChartKind.h"
#include "chart/ChartPalette.h"
#include "chart/ChartScene.h"
#include "platform/ui/DeviceContext.h"

// A pane's values after its title, with their colours, as its value line
// style places them.
struct TitleValues {
    std::vector<std::string> texts;
    std::vector<platform::ui::ColorRef> colors;
    int gap = 0;
    bool dropFirstTooWide = false;
};

struct PaneTitleWords {
    int indexId = -1;
    // The indicator's title; on the time-sharing pages' lower panes its
    // name, or MACD's title with its values on the last bar (`macdLine`).
    std::string title;
    TitleValues values;
    bool macdLine = false;
    // The cursor panel is drawn after this pane's outline.
    bool cursorPanel = false;
};

// The bar under the crosshair as the cursor panel shows it.
struct CursorPanelWords {
    std::vector<std::string> values;  // 9 for a bar, 4 for a tick
    int count = 0;
    platform::ui::ColorRef fill = 0;
    platform::ui::Font nodeFont;
    int width = 0;
    int height = 0;
};

struct TitleWords {
    const CChartPalette& palette;
    ChartKind kind = ChartKind::None;
    // The composition's top-left in client pixels.
    platform::ui::Point origin;
    // The instrument's name; none where the titles are off.
    std::optional<std::string> name;
    std::string cycle;
    bool alignRight = false;
    int currentPane = -1;
    std::vector<PaneTitleWords> panes;
    CursorPanelWords cursorPanel;
};

// The K-line pages' title lines: header, titles, values, outlines and the
// cursor panel, pane by pane.
void PaintTitleLines(platform::ui::DeviceContext& dc, const std::vector<PaneScene>& scenes, const TitleWords& words);

// One text of a time-sharing title line, where it goes and how it is written.
struct TitleText {
    std::string text;
    int x = 0;
    int y = 0;
    platform::ui::ColorRef color = 0;
    bool valueFont = false;  // the value font, else the header font
};
// The texts of pane `index`'s time-sharing title line over `plot`
// (composition pixels), measured on `dc`; none where the titles are off.
std::vector<TitleText> IntradayTitleTexts(platform::ui::DeviceContext& dc, const platform::ui::Rect& plot, size_t index,
                                          const TitleWords& words);
// The time-sharing pages' title lines (plain and variant): no outlines,
// MACD on its last bar.
void PaintIntradayTitleLines(platform::ui::DeviceContext& dc, const std::vector<PaneScene>& scenes,
                             const TitleWords& words);

void PaintCursorPanel(platform::ui::DeviceContext& dc, const CursorPanelWords& panel);
