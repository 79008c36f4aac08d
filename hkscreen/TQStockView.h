#pragma once
// The code list cell of the TQ screen (page view type `TQCodeList`): two tabs, "默认"
// (setup.ini [TQSTOCK] StockCode) and "自选" (CustomCode), a tile per known
// code with its name, last price, change and change percentage, and the
// picture IMAGE\TQ\qrcode.bmp below the tiles. A click on a tile sends its
// code to the page's two chart cells.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "chart/PaneView.h"
#include "chart/ViewOfCode.h"
#include "common/controls/MyScrollBar1.h"
#include "lists/MyStockView.h"
#include "pages/TQLayout.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Font.h"
#include "platform/ui/Window.h"

class CTree;

class CTQStockView : public platform::ui::Window, public PaneView {
public:
    platform::ui::Window& PaneWindow() override { return *this; }
    CViewOfCode* ShownCodes() override;
    static constexpr uint32_t kScrollBarId = 115;
    static constexpr uint32_t kScrollSkin = 616;
    static constexpr int kHeaderHeight = 20;
    static constexpr int kRowPitch = 91;
    static constexpr int kTileHeight = 90;
    // The band under the tiles that the picture stands in.
    static constexpr int kPictureBand = 245;
    static constexpr int kColumnCount = 70;

    CTQStockView();
    ~CTQStockView() override;

    // The two code lists, as the page frame loads them before the bind.
    TQCodeLists& CodeLists() { return m_Lists; }
    // Builds the default rows, sets the columns (name, last, change, change
    // %), keeps the node and takes its font.
    bool BindPane(const PaneBinding& pane) override;
    // Repaints the tiles of the shown tab, with erase.
    void InvalidateList();
    // Re-reads a tab's codes from setup.ini and resets the scroll bar.
    void LoadTabCodes(int tab);
    void LoadDefaultRows();
    void LoadCustomRows();
    void PlaceScrollBar();

    int Tab() const { return m_nTab; }
    int SelectedRow() const { return m_nSelRow; }
    int SelectedTab() const { return m_nSelTab; }
    int TopRow() const { return m_nTopRow; }
    int RowsPerPage() const { return m_nRowsPerPage; }
    const std::vector<tagSTOCK_INFO>& Rows(int tab) const { return tab == 0 ? m_DefaultRows : m_CustomRows; }
    const std::vector<tagSTOCK_INFO>& ShownRows() const { return Rows(m_nTab); }
    CViewOfCode& Codes() { return m_codes; }
    const CMyScrollBar1& ScrollBar() const { return m_wndScroll; }
    CTree* Node() const { return m_pNode; }

protected:
    int OnCreate() override;
    void OnDestroy() override;
    void OnSize(uint32_t type, int width, int height) override;
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnLButtonDown(uint32_t flags, platform::ui::Point point) override;
    platform::ui::LResult OnMessage(uint32_t number, platform::ui::WParam wParam, platform::ui::LParam lParam) override;

private:
    void AttachNode(CTree* node);
    void LoadRows(const std::vector<std::string>& codes, std::vector<tagSTOCK_INFO>& rows);
    void DrawTiles(platform::ui::DeviceContext& dc, int width);
    void DrawRow(platform::ui::DeviceContext& dc, const tagSTOCK_INFO& row, int top, int width);
    void OnVScroll(int code, int position);
    void SwitchTab(int tab);
    std::vector<std::string>& TabCodes(int tab) { return tab == 0 ? m_Lists.stockCodes : m_Lists.customCodes; }

    int m_nTab = 0;
    int m_nSelRow = -1;
    int m_nSelTab = 0;
    TQCodeLists m_Lists;
    std::vector<tagSTOCK_INFO> m_DefaultRows;
    std::vector<tagSTOCK_INFO> m_CustomRows;
    int m_nTopRow = 0;
    std::array<int, kColumnCount> m_nColumnIds{};
    CTree* m_pNode = nullptr;  // Not owned: the page's.
    platform::ui::Font m_font;
    CViewOfCode m_codes;
    CMyScrollBar1 m_wndScroll;
    std::optional<platform::ui::Bitmap> m_ScrollSkin;
    int m_nRowsPerPage = 6;
    int m_nScrollRange = 0;
    int m_nScrollOffset = 0;
};

// Sends `code` to every chart cell (`TQTimeSharingChart` or `TQDayChart`) of the page of `root`.
void PostCodeToTQCharts(CTree& root, const std::string& code);

// The TQ code list in `parent` over `rect`, its lists loaded, not yet bound to `node`.
PaneView* MakeTQStockView(CTree& node, platform::ui::Window* parent, const platform::ui::Rect& rect);
