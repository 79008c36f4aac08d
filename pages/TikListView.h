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

#include "market/Records.h"
#include "platform/ui/Window.h"

class CTree;
class CDrawViewInfo;

// Indexes of the eight column titles.
enum TickTitle { kTickTime, kTickPrice, kTickVolume, kTickOpened, kTickHolding, kTickClosed, kTickNature, kTickAmount };
inline constexpr int kTickTitleCount = 8;

// The title's text; empty outside the table.
std::string TickTitleText(int title);
// The titles an instrument of the commodity type shows by default.
std::vector<int> DefaultTickTitles(int commodityType);
// The open/close nature of a trade; empty without a snapshot or for the
// snapshot types that carry none.
std::string TickNature(const TIK& tick, bool hasSnapshot, char snapshotType);
// One cell's text. Titles 3 to 6 stay empty while `amountFlag` is set.
std::string TickCellText(int title, const TIK& tick, int decimals, bool amountFlag, const std::string& nature);

// The colours a row and its cells are drawn in.
struct TickListColors {
    platform::ui::ColorRef text;
    platform::ui::ColorRef rise;
    platform::ui::ColorRef fall;
};
// The fill of a row by the colour scheme.
platform::ui::ColorRef TickRowColor(int scheme, int row);
// A cell's text colour; `below` is the text of the same column one row
// down (the earlier trade), empty for the last row.
platform::ui::ColorRef TickCellColor(int title, const std::string& text, const std::string& below,
                                     const TickListColors& colors);

class CTikListView : public platform::ui::Window {
public:
    // The most rows the list keeps.
    static constexpr size_t kMaxRows = 12000;

    CTikListView();
    ~CTikListView() override;

    // Binds the list to its page node and loads the instrument's ticks.
    void SetTreeNode(CTree* node);
    // Rebuilds the columns and rows from the tick series.
    void ReloadTicks();
    CTree* Node() const { return m_pNode; }
    const std::string& Code() const { return m_strCode; }
    const std::vector<int>& Titles() const { return m_Titles; }
    // Cell texts of each row, newest first, one per title shown.
    const std::vector<std::vector<std::string>>& Rows() const { return m_Rows; }

protected:
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    void OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) override;
    void OnLButtonDown(uint32_t flags, platform::ui::Point point) override;
    void OnRButtonDown(uint32_t flags, platform::ui::Point point) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    platform::ui::LResult OnMessage(uint32_t number, platform::ui::WParam wParam, platform::ui::LParam lParam) override;

private:
    void LoadTitles();
    void InsertTick(const TIK& tick);
    void MergeRing();
    void DrawRow(platform::ui::DeviceContext& dc, size_t row, const platform::ui::Rect& rect);

    CTree* m_pNode = nullptr;  // Not owned.
    std::unique_ptr<CDrawViewInfo> m_pData;
    std::string m_strCode;
    int m_nDecimals = 2;
    bool m_bAmount = false;
    int m_nRingCursor = -1;
    std::vector<int> m_Titles;
    std::vector<std::vector<std::string>> m_Rows;
    bool m_bHasLast = false;
    TIK m_LastTick{};
};
