/*
 * Draws the title text, pane frames and cursor panel over a chart composition. PaintTitleLines
 * measures and draws as it goes, while PaintIntradayTitleLines first gets placed texts from
 * IntradayTitleTexts and then draws them. Both pair a scene with its words by index and skip a
 * pane whose plot has no width. Text widths depend on the font selected on the device context at
 * that moment, so the order of SelectFont and GetTextExtent calls decides where things land.
 */
#include "chart/TitlePainters.h"

#include "chart/ChartSettings.h"
#include "chart/ChartKind.h"
#include "chart/PaneTitles.h"
#include "indicators/IndicatorCatalogue.h"
#include "market/GB_ControlData.h"
#include "platform/ui/DrawStateSaver.h"

using namespace platform::ui;

namespace {

constexpr ColorRef kNameColor = Rgb(184, 184, 184);
constexpr ColorRef kCycleNameColor = Rgb(255, 0, 0);
constexpr ColorRef kIntradayTitleColor = Rgb(255, 255, 0);
constexpr int kPanelRow = 16;
constexpr ColorRef kPanelValue = Rgb(82, 255, 255);

// Where a pane's plot lies in the composition; empty for a pane never laid out.
Rect PlotOf(const PaneScene& scene, const TitleWords& words) {
    // Brings the scene's rectangle from client pixels to composition pixels. An empty rectangle
    // stays empty, since both sides move by the same amount, and the painters rely on that to skip
    // the pane.
    return scene.geometry.rect.Offset(-words.origin.x, -words.origin.y);
}

// Only the face changes, so the value font follows the size and other settings of the title font.
Font ValueFontOf(const Font& headerFont) {
    Font valueFont = headerFont;
    valueFont.face = "Courier New";
    return valueFont;
}

// NOT-XOR with the pen colour is XOR with its inverse.
void NotXorFrame(DeviceContext& dc, const Rect& box, ColorRef color) {
    DrawStateSaver saved(dc);
    dc.SetROP2(R2_XORPEN);
    // The mask clears the top byte that the inversion sets, leaving the 24 colour bits.
    dc.SelectPen(Pen{PS_SOLID, 1, ~color & 0xFFFFFFu});
    // A hollow brush keeps Rectangle from painting over the pane inside the frame.
    dc.SelectBrush(Brush::Hollow());
    dc.Rectangle(box);
}

// The instrument's name and the cycle's; returns the header's text.
std::string DrawTitleHeader(DeviceContext& dc, const Rect& plot, int y, const TitleWords& words,
                            const Font& headerFont) {
    // The name must be set; PaintTitleLines calls this only after testing it.
    const std::string& name = *words.name;
    dc.SelectFont(headerFont);
    const int nameWidth = dc.GetTextExtent(name).width;
    const int nameX = words.alignRight ? plot.right - nameWidth : plot.left;
    dc.SetTextColor(kNameColor);
    dc.TextOut(nameX, y, name);
    // One average character separates name and cycle. An empty name has no average, and the test
    // avoids a division by zero.
    const int averageChar = name.empty() ? 0 : nameWidth / static_cast<int>(name.size());
    dc.SetTextColor(kCycleNameColor);
    dc.TextOut(nameX + nameWidth + averageChar, y, words.cycle);
    // The spaces stand for the gaps on screen; the caller measures this text to find where the
    // pane title starts.
    return name + " " + words.cycle + " ";
}

// One pane's value line from (x, y), up to the plot's right edge.
void DrawTitleValues(DeviceContext& dc, const TitleValues& values, int x, int y, int right) {
    if (values.texts.empty()) return;
    std::vector<int> widths;
    // Measured in the font already selected, so the caller has to select the value font first.
    for (const std::string& text : values.texts) widths.push_back(dc.GetTextExtent(text).width);
    const std::vector<int> starts = PlaceValueTexts(widths, x, right, values.gap, values.dropFirstTooWide);
    // Runs over the returned starts rather than the texts, so a text that got no start is not
    // drawn.
    for (size_t j = 0; j < starts.size(); ++j) {
        dc.SetTextColor(values.colors[j]);
        dc.TextOut(starts[j], y, values.texts[j]);
    }
}

void DrawPaneOutline(DeviceContext& dc, const Rect& plot, bool lastPane, bool currentPane, const TitleWords& words) {
    const ChartKind type = words.kind;
    if (type == ChartKind::TQTimeSharing || type == ChartKind::TQDay) return;
    // A plot of 10, 20, 110, 80 gives a box of 2, 16, 117, 84, or a bottom of 86 for the last
    // pane.
    const Rect box{plot.left - 8, plot.top - 4, plot.right + 7, plot.bottom + (lastPane ? 6 : 4)};
    // Trade pages get one red line under the pane and return here, so the current pane is not
    // marked on them.
    if (IsTradePage(type)) {
        DrawStateSaver saved(dc);
        dc.SelectPen(Pen{PS_SOLID, 2, Rgb(255, 0, 0)});
        dc.MoveTo(box.left, box.bottom);
        dc.LineTo(box.right, box.bottom);
        return;
    }
    // Where the pixels hold the background colour, XOR with its inverse gives white. The second
    // frame on the same box then turns white into exactly its own colour, so the current pane's
    // mark depends on this frame being drawn first.
    NotXorFrame(dc, box, words.palette.Color(SLOT_BACKGROUND));
    if (currentPane)
        NotXorFrame(dc, box, g_nSkinType == 0 || g_nSkinType == 7 ? Rgb(128, 128, 0) : Rgb(0, 133, 255));
}

// Maps the leading digit of a cursor panel value to its colour; PaintCursorPanel strips that digit
// before drawing.
ColorRef DigitColor(char digit) {
    if (digit == '0') return Rgb(255, 255, 255);
    if (digit == '1') return Rgb(255, 0, 0);
    return Rgb(0, 255, 0);
}

}  // namespace

void PaintTitleLines(DeviceContext& dc, const std::vector<PaneScene>& scenes, const TitleWords& words) {
    DrawStateSaver saved(dc);
    const Font headerFont = words.palette.m_lfFonts[FONT_TITLE];
    const Font valueFont = ValueFontOf(headerFont);
    dc.SelectFont(headerFont);
    // A fixed sample word gives the same height for every pane, whatever its title says. A height
    // of 16 puts the titles 21 pixels above the plot, or 19 on TQTimeSharing.
    const int rise =
        dc.GetTextExtent("dong").height + (words.kind == ChartKind::TQTimeSharing ? 3 : 5);
    // Scenes and words are matched by index, so a surplus on either side is left out.
    const size_t count = std::min(scenes.size(), words.panes.size());
    for (size_t i = 0; i < count; ++i) {
        const PaneTitleWords& pane = words.panes[i];
        const Rect plot = PlotOf(scenes[i], words);
        // A pane that was never laid out has nothing to title or frame.
        if (plot.right <= plot.left) continue;
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(words.palette.Color(SLOT_TITLE_TEXT));
        if (words.name) {
            const int y = plot.top - rise;
            // DrawTitleHeader leaves the header font selected, which the header's width below is
            // measured in. Other panes have an empty header.
            const std::string header = i == 0 ? DrawTitleHeader(dc, plot, y, words, headerFont) : std::string();
            const int headerWidth = header.empty() ? 0 : dc.GetTextExtent(header).width;
            dc.SelectFont(valueFont);
            const int titleWidth = dc.GetTextExtent(pane.title).width;
            // The first pane's title follows the header even with alignRight, which moves only the
            // titles of the other panes.
            const int titleX = i == 0 ? plot.left + headerWidth : words.alignRight ? plot.right - titleWidth : plot.left;
            dc.SetTextColor(PaneTitleColor(ChartBackground(words.palette)));
            dc.TextOut(titleX, y, pane.title);
            DrawTitleValues(dc, pane.values, plot.left + dc.GetTextExtent(header + pane.title).width + 5, y,
                            plot.right);
        }
        // Outside the name test, so panes keep their outlines when the titles are off. The last
        // pane is judged by the scene count, not by the number of panes titled.
        DrawPaneOutline(dc, plot, i + 1 == scenes.size(), words.currentPane == static_cast<int>(i), words);
        if (words.name && pane.cursorPanel) PaintCursorPanel(dc, words.cursorPanel);
    }
}

std::vector<TitleText> IntradayTitleTexts(DeviceContext& dc, const Rect& plot, size_t index, const TitleWords& words) {
    std::vector<TitleText> texts;
    if (!words.name || index >= words.panes.size()) return texts;
    const PaneTitleWords& pane = words.panes[index];
    const Font valueFont = ValueFontOf(words.palette.m_lfFonts[FONT_TITLE]);
    // Changes the font on the caller's device context and does not put it back;
    // PaintIntradayTitleLines selects a font again before each text.
    dc.SelectFont(words.palette.m_lfFonts[FONT_TITLE]);
    const Size dong = dc.GetTextExtent("dong");

    if (index == 0) {
        // The header is spaced in whole characters: two after the name and the cycle.
        const int charWidth = dong.width / 4;
        const std::string& name = *words.name;
        const int y = plot.top - (dong.height + 4);
        const int nameX = words.alignRight ? plot.right - dc.GetTextExtent(name).width : plot.left;
        // With a left edge of 10, characters 8 wide and a 6-byte name, the cycle starts at 10 + 8
        // * 8 = 74; a 4-byte cycle then puts the title at 122. Lengths are in bytes, not in
        // displayed characters.
        const int cycleX = nameX + (static_cast<int>(name.size()) + 2) * charWidth;
        const int titleX = cycleX + (static_cast<int>(words.cycle.size()) + 2) * charWidth;
        texts.push_back({name, nameX, y, kNameColor, false});
        texts.push_back({words.cycle, cycleX, y, PaneTitleColor(ChartBackground(words.palette)), false});
        texts.push_back({pane.title, titleX, y, kIntradayTitleColor, false});
        return texts;
    }
    // When the cycle text is as high as the sample word, the heights cancel and the line starts 4
    // pixels above the plot's top, so it lies mostly over the plot.
    const int y = plot.top + dc.GetTextExtent(words.cycle).height - (dong.height + 4);
    if (!pane.macdLine) {
        texts.push_back({pane.title, plot.left, y, kIntradayTitleColor, false});
        return texts;
    }
    dc.SelectFont(valueFont);
    const int charWidth = dc.GetTextExtent("dong").width / 4;
    texts.push_back({pane.title, plot.left, y, kNameColor, true});
    // Counts characters from the left edge, with two blanks between texts: a 10-byte title puts
    // the first value at 12, and a 5-byte value puts the next at 19.
    int chars = static_cast<int>(pane.title.size()) + 2;
    for (size_t j = 0; j < pane.values.texts.size(); ++j) {
        const std::string& value = pane.values.texts[j];
        texts.push_back({value, plot.left + chars * charWidth, y, pane.values.colors[j], true});
        chars += static_cast<int>(value.size()) + 2;
    }
    return texts;
}

void PaintIntradayTitleLines(DeviceContext& dc, const std::vector<PaneScene>& scenes, const TitleWords& words) {
    DrawStateSaver saved(dc);
    const Font headerFont = words.palette.m_lfFonts[FONT_TITLE];
    const Font valueFont = ValueFontOf(headerFont);
    dc.SetBkMode(TRANSPARENT);
    for (size_t i = 0; i < scenes.size(); ++i) {
        const Rect plot = PlotOf(scenes[i], words);
        if (plot.right <= plot.left) continue;
        const std::vector<TitleText> texts = IntradayTitleTexts(dc, plot, i, words);
        std::string header;
        for (const TitleText& text : texts) {
            dc.SelectFont(text.valueFont ? valueFont : headerFont);
            dc.SetTextColor(text.color);
            dc.TextOut(text.x, text.y, text.text);
            // Gathers the line with single spaces, to be measured below as the offset of the first
            // pane's values.
            header += text.text + " ";
        }
        // Lower panes already carry their values in the texts. An empty list also covers an index
        // beyond words.panes, so the access below stays in range.
        if (i != 0 || texts.empty()) continue;
        dc.SelectFont(valueFont);
        DrawTitleValues(dc, words.panes[i].values, plot.left + dc.GetTextExtent(header).width + 5, texts.front().y,
                        plot.right);
    }
}

void PaintCursorPanel(DeviceContext& dc, const CursorPanelWords& panelWords) {
    if (panelWords.count <= 0) return;
    DrawStateSaver saved(dc);
    const Rect panel{0, 0, panelWords.width, panelWords.height};
    dc.FillSolidRect(panel, panelWords.fill);
    dc.SetBkMode(TRANSPARENT);
    Font labelFont = panelWords.nodeFont;
    labelFont.height = -12;
    labelFont.face = "宋体";
    Font valueFont = panelWords.nodeFont;
    valueFont.height = -11;
    valueFont.face = "arial";
    static const char* const kLabels[] = {"时间", "开盘价", "最高价", "最低价", "收盘价", "涨跌", "涨跌幅", "成交量", "成交额"};
    int y = 0;
    for (int i = 0; i < 9; ++i) {
        dc.SelectFont(labelFont);
        dc.SetTextColor(Rgb(255, 255, 255));
        dc.DrawText(kLabels[i], Rect{0, y, panel.right, y + kPanelRow}, DT_CENTER | DT_SINGLELINE);
        y += kPanelRow;
        std::string value = panelWords.values[static_cast<size_t>(i)];
        dc.SelectFont(valueFont);
        ColorRef color = kPanelValue;
        // Rows 1 to 6 of a full bar start with a colour digit: "112.50" is drawn as "12.50" in
        // red.
        if (i >= 1 && i <= 6 && panelWords.count == 9 && !value.empty()) {
            color = DigitColor(value.front());
            value.erase(0, 1);
        }
        dc.SetTextColor(color);
        // A time with a blank is split over two rows, which pushes the rest down by 16: the panel
        // then takes 19 rows, 304 pixels, instead of 288.
        const size_t blank = i == 0 ? value.find(' ') : std::string::npos;
        if (blank != std::string::npos) {
            dc.DrawText(value.substr(0, blank), Rect{0, y, panel.right, y + kPanelRow}, DT_RIGHT | DT_SINGLELINE);
            y += kPanelRow;
            value = value.substr(blank + 1);
        }
        dc.DrawText(value, Rect{0, y, panel.right, y + kPanelRow}, DT_RIGHT | DT_SINGLELINE);
        y += kPanelRow;
    }
}
