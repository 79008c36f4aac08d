#pragma once
// The economic calendar of a page pane (page view type `EconomicCalendar`): one day of one
// of five sections, read from its day file on every paint, under a tab strip
// with the day, the date picker's icon and the five section buttons.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "common/controls/MyScrollBar1.h"
#include "pages/BlankView.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Font.h"
#include "webpanels/PanelDownloads.h"
#include "webpanels/PanelPicture.h"

class CBitmapButton;
class CTree;

// The calendar's colours of the schemes without fixed ones.
struct CalendarColors {
    platform::ui::ColorRef background;
    platform::ui::ColorRef header;
    platform::ui::ColorRef headerText;
    platform::ui::ColorRef oddRow;
    platform::ui::ColorRef evenRow;
    platform::ui::ColorRef rowText;
};
CalendarColors CalendarColours();

// Which section buttons a client width shows: the first `shown`, then one
// placed and hidden; nothing changes when `changes` is false.
struct SectionButtonLayout {
    bool changes = false;
    int shown = 0;
    int placedHidden = 0;  // 0 or the button's number
};
SectionButtonLayout SectionButtonsFor(int clientWidth);

class CEconomicCalendar : public CBlankView {
public:
    static constexpr uint32_t kHorzBarId = 65533;
    static constexpr uint32_t kVertBarId = 65534;
    static constexpr uint32_t kBarSkin = 616;
    static constexpr uint32_t kDateTimer = 1;
    static constexpr uint32_t kDateTimerMs = 10000;
    static constexpr int kRowHeight = 20;
    static constexpr int kTabHeight = 28;
    static constexpr int kBarWidth = 10;
    static constexpr uint32_t kMaxButtonCommand = 5056;
    // The ids OnCommand carries out.
    static platform::ui::CommandSpans HandledCommands();

    CEconomicCalendar();
    ~CEconomicCalendar() override;

    // The page frame's binding: section 1, the feed's date (or the timer
    // waiting for it), the node's scroll-bar wishes, a redraw.
    bool BindPane(const PaneBinding& pane) override;

    // The keys' entry points.
    void LineUp();
    void LineDown();
    void PageUp();
    void PageDown();
    void ScrollHome();
    void ScrollEnd();
    void ScrollLeft();
    void ScrollRight();
    void ToggleHorzScrollBar();
    void ToggleVertScrollBar();

    static constexpr uint32_t kDayFileFetchedMessage = 0x0400 + 687;  // WM_USER + 687
    // Starts fetching the shown day's file of `section` from the news
    // servers on a worker; the local copy is replaced only by a newer one,
    // and the view is drawn again when the fetch ends.
    void DownloadDayFile(int section);
    // True while a fetch runs and there is no local file yet to show.
    bool IsWaitingForDayFile() const { return m_bWaitingForFile; }
    void OnSection(int section);
    void OnVScroll(int code, int position);
    void OnHScroll(int code, int position);
    // An arrived economy file, named by date digits and section digit.
    void OnEconomyFile(int32_t value);

    const std::string& Date() const { return m_strDate; }
    void SetDate(const std::string& date) { m_strDate = date; }
    int Section() const { return m_nSection; }
    int VScroll() const { return m_nVScroll; }
    int HScroll() const { return m_nHScroll; }
    int ContentHeight() const { return m_nContentHeight; }
    int ContentWidth() const { return m_nContentWidth; }
    bool ShowsHorzBar() const { return m_bShowHorzBar != 0; }
    bool ShowsVertBar() const { return m_bShowVertBar != 0; }
    CBitmapButton* SectionButton(int section) const;
    const CMyScrollBar1& VertBar() const { return m_wndVertBar; }
    const CMyScrollBar1& HorzBar() const { return m_wndHorzBar; }

protected:
    int OnCreate() override;
    void OnSize(uint32_t type, int width, int height) override;
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnTimer(uint32_t id) override;
    void OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) override;
    void OnLButtonDown(uint32_t flags, platform::ui::Point point) override;
    void OnLButtonDblClk(uint32_t flags, platform::ui::Point point) override;
    bool OnMouseWheel(uint32_t flags, int delta, platform::ui::Point screenPoint) override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    bool OnUpdateCommand(platform::ui::CommandState& state) override;
    platform::ui::LResult OnMessage(uint32_t number, platform::ui::WParam wParam, platform::ui::LParam lParam) override;

private:
    struct PanelPane Pane();
    bool TakeFeedDate();
    void LayoutSectionButtons(int clientWidth);
    void UpdateSectionButtons();
    void UpdateScrollBars();
    void PlaceVertBar(bool horzShown);
    int BottomLimit() const;
    bool CanScrollDown() const;
    void RedrawBelowTabs();
    // Painting, in its own file.
    void PaintHeader(platform::ui::DeviceContext& dc, const platform::ui::Rect& area);
    void PaintRows(platform::ui::DeviceContext& dc, const platform::ui::Rect& area);

    std::string m_strDate;
    int m_nSection = 1;
    int m_nVScroll = 0;
    int m_nHScroll = 0;
    int m_nPageHeight = 0;
    int m_nPageWidth = 0;
    int m_nContentHeight = 20;
    int m_nContentWidth = 400;
    uint8_t m_bShowHorzBar = 1;
    uint8_t m_bShowVertBar = 1;
    CMyScrollBar1 m_wndHorzBar;
    CMyScrollBar1 m_wndVertBar;
    std::optional<platform::ui::Bitmap> m_BarSkin;
    CPanelPicture m_TabStrip{"IMAGE\\Economy_tab_bg.bmp"};
    CPanelPicture m_Icon{"IMAGE\\Calendar.bmp"};
    CPanelFile m_DayFile;
    CWindowWorker m_Download;
    bool m_bWaitingForFile = false;
    platform::ui::Font m_font{-12, 0, platform::ui::FW_NORMAL, false, false, false, "宋体"};
    std::array<CBitmapButton*, 5> m_pSectionButton{};  // Children; their windows own them.
};

// The view for a page node of type 16, not yet bound; the app sets it as the
// page frame's maker.
PaneView* MakeEconomicCalendar(CTree& node, CTree& root, platform::ui::Window* parent,
                               const platform::ui::Rect& rect);
