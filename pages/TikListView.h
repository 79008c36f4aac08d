#pragma once
// The trades of one instrument, newest at the top: time, price, volume and,
// for instruments that carry open interest, the opened and closed volume,
// the change and the trade's open/close nature. It loads the instrument's
// tick file and adds new trades from the instrument's tick ring whenever the
// document reports one.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "chart/PaneView.h"
#include "market/Records.h"
#include "platform/ui/CommandSpans.h"
#include "platform/ui/Window.h"

class CTree;
class CDrawViewInfo;
class CChartPalette;

// Indexes of the eight column titles.
enum TickTitle { kTickTime, kTickPrice, kTickVolume, kTickOpened, kTickHolding, kTickClosed, kTickNature, kTickAmount };
inline constexpr int kTickTitleCount = 8;

// The title's text; empty outside the table.
std::string TickTitleText(int title);
// The index of a title text; -1 outside the table.
int TickTitleOf(const std::string& text);
// The titles an instrument of the commodity type shows by default.
std::vector<int> DefaultTickTitles(int commodityType);
// The open/close nature of a trade; empty without a snapshot or for the
// snapshot types that carry none.
std::string TickNature(const TIK& tick, bool hasSnapshot, char snapshotType);
// One cell's text. Titles 3 to 6 stay empty while `amountFlag` is set.
std::string TickCellText(int title, const TIK& tick, int decimals, bool amountFlag, const std::string& nature);

// The rows a list shows, newest first. Each row holds every column across
// its groups: title i of group g is column TickColumnOf(g, i, titles); the
// column between two groups is a separator and stays empty.
using TickRows = std::vector<std::vector<std::string>>;
inline int TickColumnOf(int group, int title, int titles) { return (titles + 1) * group + title; }
// Columns of `groups` groups of `titles` titles with their separators.
inline int TickColumnCount(int groups, int titles) { return groups * (titles + 1) - 1; }
// A trade's group-0 cells put at the top of a single page of `columns`.
void InsertSinglePageRow(TickRows& rows, const std::vector<std::string>& cells, int columns);
// The same on a multi-page list: what falls off the foot of each group
// moves to the top of the next, like newspaper columns.
void InsertMultiPageRow(TickRows& rows, const std::vector<std::string>& cells, int groups, int rowsPerPage);
// Groups of `groupWidth` pixels across a window; at least two.
int TickGroupsAcross(int windowWidth, int groupWidth);

// The page moves of the list, by the key that runs them: PageUp shows newer
// ticks, PageDown older, Left and Right a group's rows, Home the newest page
// and End the oldest.
enum class TickScroll { PageDown, PageUp, ColumnDown, ColumnUp, End, Home };
// The first tick after the move; -1 when there is nothing to do.
int TickScrollFirst(TickScroll move, int first, int total, int rowsPerPage, int groups);

// The colours a row and its cells are drawn in.
struct TickListColors {
    platform::ui::ColorRef text;
    platform::ui::ColorRef rise;
    platform::ui::ColorRef fall;
};
// The fill of a row by the colour scheme; scheme 0 reads the list palette.
platform::ui::ColorRef TickRowColor(int scheme, int row);
// A cell's text colour; `below` is the text of the same column one row
// down (the earlier trade), empty for the last row.
platform::ui::ColorRef TickCellColor(int title, const std::string& text, const std::string& below,
                                     const TickListColors& colors);

class CTikListView : public platform::ui::Window, public PaneView {
public:
    platform::ui::Window& PaneWindow() override { return *this; }
    bool HearsQuote(int32_t kind) const override;
    BatchTaking TakesBatch() const override;
    // The most rows the list keeps.
    static constexpr size_t kMaxRows = 12000;

    CTikListView();
    ~CTikListView() override;

    static constexpr uint32_t kMultiPage = 33101;   // "多页"
    static constexpr uint32_t kSinglePage = 33102;  // "单页"
    static constexpr uint32_t kSetTitles = 32837;   // "抬头设置"

    // Binds the list to its page node and loads the instrument's ticks.
    bool BindPane(const PaneBinding& pane) override;
    FontTaking TakePageFonts() override {
        UpdateFont();
        return FontTaking::Repaint;
    }
    // The composite page's chart follows its tick list.
    ColourTaking TakePageColours() override { return {.taken = true, .paintNow = true, .compositeParts = 3}; }
    // Rebuilds the columns and rows from the tick series.
    void ReloadTicks();
    // The page's colours and list font; the default scheme's until a page gives its own.
    void SetPalette(const CChartPalette* palette) {
        m_pPalette = palette;
        UpdateFont();
    }
    bool TakePalette(const CChartPalette& palette) override {
        SetPalette(&palette);
        return true;
    }
    const CChartPalette& Palette() const;
    // The page's list font changed: the rows are measured again.
    void UpdateFont();
    // 0 single page, 1 multi-page; the node keeps it.
    void SetDisplayMode(int mode);
    // The page moves; 1 when the page moved, 0 when there was nothing to do.
    int ScrollPageDown() { return Scroll(TickScroll::PageDown); }
    int ScrollPageUp() { return Scroll(TickScroll::PageUp); }
    int ScrollColumnDown() { return Scroll(TickScroll::ColumnDown); }
    int ScrollColumnUp() { return Scroll(TickScroll::ColumnUp); }
    int ScrollEnd() { return Scroll(TickScroll::End); }
    int ScrollHome() { return Scroll(TickScroll::Home); }

    // The column-title dialog: the picked titles replace the shown ones and
    // stay in the node; a cancelled dialog changes nothing.
    void OnSetTitles();
    // The title dialog over the header: 1 when taken, 0 when cancelled,
    // -1 without a node or titles. NOTE: no column is taken from the point,
    // so the pick replaces no title; the page is only marked modified.
    int ChangeColumnTitle(int x, int y);

    CTree* Node() const { return m_pNode; }
    const std::string& Code() const { return m_strCode; }
    const std::vector<int>& Titles() const { return m_Titles; }
    // Cell texts of each row, newest first, every column across the groups.
    const TickRows& Rows() const { return m_Rows; }
    int DisplayMode() const { return m_nDisplayMode; }
    int Groups() const { return m_nGroups; }
    int RowsPerPage() const { return m_nRowsPerPage; }
    int First() const { return m_nFirst; }
    int Total() const { return m_nTotal; }
    int RowHeight() const;
    int HeaderHeight() const { return RowHeight() + 4; }

protected:
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
public:
    // The ids OnCommand carries out: its own, then the screen commands it
    // hands to the page above.
    static platform::ui::CommandSpans HandledCommands();
    // The display modes and the column titles.
    static bool IsListCommand(uint32_t id);
    static void AddListCommandSpans(platform::ui::CommandSpans& spans);

protected:
    bool OnUpdateCommand(platform::ui::CommandState& state) override;
    void OnSize(uint32_t type, int width, int height) override;
    void OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) override;
    void OnLButtonDown(uint32_t flags, platform::ui::Point point) override;
    void OnRButtonDown(uint32_t flags, platform::ui::Point point) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    platform::ui::LResult OnMessage(uint32_t number, platform::ui::WParam wParam, platform::ui::LParam lParam) override;

private:
    // The bind, run again when the shown code or the layout changes.
    void SetTreeNode(CTree* node);
    void LoadTitles();
    std::vector<std::string> CellsOf(const TIK& tick) const;
    void InsertTick(const TIK& tick);
    void InsertMultiPage(const TIK& tick);
    void ShowPageFrom(int first);
    int Scroll(TickScroll move);
    int RowsThatFit() const;
    int PageSize() const { return m_nGroups * m_nRowsPerPage; }
    bool HeightChanged() const;
    void MergeRing();
    void DrawHeader(platform::ui::DeviceContext& dc);
    void DrawRow(platform::ui::DeviceContext& dc, size_t row, const platform::ui::Rect& rect);

    CTree* m_pNode = nullptr;  // Not owned.
    const CChartPalette* m_pPalette = nullptr;  // Not owned: the page frame's.
    std::unique_ptr<CDrawViewInfo> m_pData;
    std::string m_strCode;
    int m_nDecimals = 2;
    bool m_bAmount = false;
    int m_nRingCursor = -1;
    std::vector<int> m_Titles;
    TickRows m_Rows;
    int m_nGroups = 1;
    int m_nGroupWidth = 100;
    int m_nDisplayMode = 0;
    int m_nFirst = 0;
    int m_nTotal = 0;
    int m_nRowsPerPage = 1;
    int m_nBoundHeight = 0;
    bool m_bHasLast = false;
    TIK m_LastTick{};
};
