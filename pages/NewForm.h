#pragma once
// The quote board of one instrument: its name, up to eleven depth lines
// (price and volume of the five asks, the last trade and the five bids) and
// statistic cells, prices coloured against the previous close. It lives in
// a trade-detail page or a tick page's right panel and hears its code's
// updates from the document.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "chart/PaneView.h"
#include "platform/ui/CommandSpans.h"
#include "platform/ui/Window.h"

class CTree;
class CChartPalette;

inline constexpr int kBoardDepthSlots = 11;
inline constexpr int kBoardStatSlots = 19;
inline constexpr int kBoardTitleCount = kBoardDepthSlots + kBoardStatSlots;

// One of the thirty board titles; depth code c is title c, statistic code c
// title 11 + c. Empty outside the table.
std::string BoardTitleText(int title);

struct BoardLayout {
    std::array<int32_t, kBoardDepthSlots> depth;
    std::array<int32_t, kBoardStatSlots> stats;
};
// The layout an instrument of the commodity type shows; every slot -1 for
// a type outside the table (and for an instrument the store does not know).
BoardLayout DefaultBoardLayout(int commodityType);

struct BoardCell {
    std::string title;
    int field = -1;
};
struct BoardCells {
    std::vector<BoardCell> cells;
    int lastTradeCell = -1;  // first cell of the "最新" line, -1 without it
    int depthCells = 0;
};
// The cells of a node's two slot arrays, in display order; slot codes
// outside the tables (a damaged template) are passed over.
BoardCells BuildBoardCells(const std::array<int32_t, kBoardDepthSlots>& depth,
                           const std::array<int32_t, kBoardStatSlots>& stats);

enum class BoardTone { Text, Up, Down, Level };
// How a cell's value is coloured: prices against the previous close, the
// change and its percentage by their sign, everything else as text.
BoardTone BoardValueTone(int field, const std::string& value, double previousClose);

class CNewForm : public platform::ui::Window, public PaneView {
public:
    platform::ui::Window& PaneWindow() override { return *this; }
    bool HearsQuote(int32_t kind) const override;
    BatchTaking TakesBatch() const override;
    static constexpr uint32_t kFlashTimer = 256;
    static constexpr uint32_t kFlashTimerMs = 1500;
    static constexpr int kColumnGap = 10;

    // Binds the board to its page node and fills its cells at once.
    bool BindPane(const PaneBinding& pane) override;
    FontTaking TakePageFonts() override { return FontTaking::Repaint; }
    // The composite page's chart follows its board.
    ColourTaking TakePageColours() override { return {.taken = true, .paintNow = true, .compositeParts = 5}; }
    // The document routes the code's updates here once it knows the board.
    void SetAttached(bool attached) { m_bAttached = attached; }
    bool IsOnShownPage() const;
    // The page's colours and fonts; the default scheme's until a page gives its own.
    void SetPalette(const CChartPalette* palette) { m_pPalette = palette; }
    bool TakePalette(const CChartPalette& palette) override {
        SetPalette(&palette);
        return true;
    }
    const CChartPalette& Palette() const;

    CTree* Node() const { return m_pNode; }
    int ViewType() const { return m_nViewType; }
    const std::string& Code() const { return m_strCode; }
    const std::string& Name() const { return m_strName; }
    const BoardCells& Cells() const { return m_Cells; }
    const std::vector<std::string>& Values() const { return m_Values; }
    bool Flashing() const { return m_bFlash; }
    int Direction() const { return m_nDirection; }
    // The value columns' rectangle an update repaints, once painted whole.
    platform::ui::Rect ValueColumns() const;

protected:
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
public:
    // The screen commands it hands to the page above.
    static platform::ui::CommandSpans HandledCommands();

protected:
    void OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnTimer(uint32_t id) override;
    void OnLButtonDown(uint32_t flags, platform::ui::Point point) override;
    void OnRButtonDown(uint32_t flags, platform::ui::Point point) override;
    platform::ui::LResult OnMessage(uint32_t number, platform::ui::WParam wParam,
                                    platform::ui::LParam lParam) override;

private:
    platform::ui::LResult OnQuoteUpdate(const char* code);
    platform::ui::LResult OnChangeCode(platform::ui::WParam wParam, platform::ui::LParam lParam);
    void DrawHeader(platform::ui::DeviceContext& dc);
    void DrawBands(platform::ui::DeviceContext& dc);
    void DrawFieldList(platform::ui::DeviceContext& dc);

    int m_nViewType = -1;
    std::string m_strName;
    std::string m_strCode;
    bool m_bFlash = false;
    int m_nDirection = 0;
    BoardCells m_Cells;
    std::vector<std::string> m_Values;
    CTree* m_pNode = nullptr;  // Not owned: the page's.
    const CChartPalette* m_pPalette = nullptr;  // Not owned: the page frame's.
    bool m_bAttached = false;
    bool m_bToldUnattached = false;
    int m_nLineHeight = 0;
    bool m_bPainted = false;
    platform::ui::Rect m_rcTitle;
    platform::ui::Rect m_rcValue;
    int m_nPitch = 0;
};
