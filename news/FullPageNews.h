#pragma once
// The full-page news pane of a page (view type `FullPageNews`): one fixed text page of
// up to 80 columns from fullpage\<name>.fpg, named by a four-digit page
// number kept in the pane's node, scrolled by its skinned bars and the keys.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/ChartPrinting.h"
#include "common/controls/MyScrollBar1.h"
#include "pages/BlankView.h"
#include "pages/PaneRefresher.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Font.h"
#include "platform/ui/Printing.h"

class CTree;
struct PanelPane;

// The text lines of an .fpg file: every whole 82-byte record cut at byte 80,
// trailing blanks removed down to one; a short piece at the end is ignored.
std::vector<std::string> FullPageLines(std::string_view bytes);
// The pages a layout `widest` by `contentHeight` view units takes on paper:
// a view unit is a 60th of an inch.
PrintLayout FullPagePrintLayout(platform::ui::Size printable, int dotsPerInch, int widest, int contentHeight);

class CFullPageNews : public CBlankView, public CPaneRefresher {
public:
    static constexpr uint32_t WM_CHOOSE_FULLPAGE = 0x464;
    static constexpr uint32_t kVertBarId = 115;
    static constexpr uint32_t kHorzBarId = 114;
    static constexpr uint32_t kBarSkin = 616;
    static constexpr int kBarSize = 12;

    CFullPageNews();

    // Keeps the node, takes its layout name and asks for one when it has none.
    bool BindPane(const PaneBinding& pane) override;
    void UpdateFont();
    void UpdateColors();
    void RefreshPanes() override;
    // Runs the chooser with `first` typed into its name; the node and the
    // view take the chosen name on OK.
    void ChooseLayout(std::string first);

    const std::string& LayoutName() const { return m_strName; }
    const std::vector<std::string>& Lines() const { return m_Lines; }
    // The layout file was read at the last paint.
    bool IsShowingLayout() const { return m_bReadable; }
    int LineHeight() const { return m_nLineHeight; }
    int ContentHeight() const { return m_nContentHeight; }
    int ScrollX() const { return m_nScrollX; }
    int ScrollY() const { return m_nScrollY; }
    CMyScrollBar1& VerticalBar() { return m_wndVertBar; }
    CMyScrollBar1& HorizontalBar() { return m_wndHorzBar; }

protected:
    int OnCreate() override;
    void OnSize(uint32_t type, int width, int height) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) override;
    void OnChar(uint32_t character, uint32_t repeatCount, uint32_t flags) override;
    void OnLButtonDblClk(uint32_t flags, platform::ui::Point point) override;
    bool PreTranslateMessage(const platform::ui::Message& message) override;
    platform::ui::LResult OnMessage(uint32_t number, platform::ui::WParam wParam, platform::ui::LParam lParam) override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    bool OnUpdateCommand(platform::ui::CommandState& state) override;

private:
    // Reads the layout file again; false when it cannot be read.
    bool LoadLayout();
    void LayoutBars();
    void UpdateBars();
    int PageWidth() const;
    int PageHeight() const;
    int TotalWidth() const { return m_nWidest + 90; }
    void ScrollTo(int x, int y);
    void OnScroll(bool vertical, int code, int position);
    PanelPane PaneCommands();
    platform::ui::PrintDocument MakePrintDocument();

    std::string m_strName;
    std::vector<std::string> m_Lines;
    bool m_bLoaded = false;
    bool m_bReadable = false;
    platform::ui::Font m_font;
    platform::ui::ColorRef m_crText = 0x800000;
    platform::ui::ColorRef m_crBack = 0;
    int m_nLineHeight = 22;
    int m_nWidest = 0;
    int m_nContentHeight = 0;
    int m_nScrollX = 0;
    int m_nScrollY = 0;
    CMyScrollBar1 m_wndVertBar;
    CMyScrollBar1 m_wndHorzBar;
    std::optional<platform::ui::Bitmap> m_BarSkin;
    platform::ui::Bitmap m_bmpPrint;
    PrintLayout m_PrintLayout;
};

// The full-page news view of a pane, not yet bound; null when its window
// could not be made.
CFullPageNews* MakeFullPageNews(CTree& node, CTree& root, platform::ui::Window* parent, const platform::ui::Rect& rect);
