#pragma once
// The page view of the day's resistance and support levels of one of seven
// instruments (six currencies and gold): a strip of instrument buttons over
// a two-block table read from S&R\<code>.dat, fetched from the news servers
// when the view attaches or changes instrument.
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
struct PanelPane;

class CSupportResistantDisplay : public CBlankView {
public:
    static constexpr int kInstruments = 7;
    static constexpr uint32_t kFirstInstrumentCommand = 61447;
    // The ids OnCommand carries out.
    static platform::ui::CommandSpans HandledCommands();
    static constexpr uint32_t kMaxButtonCommand = 5057;
    static constexpr uint32_t kHorzBarId = 65533;
    static constexpr uint32_t kVertBarId = 65534;
    static constexpr int kTabHeight = 33;
    static constexpr int kTableTop = 31;
    static constexpr int kRowHeight = 20;
    static constexpr int kContentHeight = 231;
    static constexpr int kContentWidth = 412;

    CSupportResistantDisplay();
    ~CSupportResistantDisplay() override;

    // The page frame sets the instrument (1..7) from the node before attaching.
    void SetInstrument(int instrument);
    int Instrument() const { return m_nInstrument; }
    // Keeps the node, takes its bar wishes and fetches the levels file.
    bool BindPane(const PaneBinding& pane) override;

    // The Chinese name or the code of an instrument; empty for other numbers.
    static std::string GetInstrumentName(int instrument, bool chinese = true);
    static std::string GetLevelsFilePath(int instrument);
    static constexpr uint32_t kLevelsFetchedMessage = 0x0400 + 688;  // WM_USER + 688
    // Starts fetching the instrument's levels file of this year on a
    // worker; the view is drawn again when the fetch ends.
    void DownloadLevels(int instrument);
    // True while a fetch runs and no levels file of the instrument is kept.
    bool IsWaitingForLevels() const { return m_bWaitingForFile; }

    void OnInstrument(int instrument);
    void ToggleHorzScrollBar();
    void ToggleVertScrollBar();
    void ToggleMaximize();

    int VScroll() const { return m_nVScroll; }
    int HScroll() const { return m_nHScroll; }
    bool ButtonShown(int instrument) const;
    bool ButtonPushed(int instrument) const;
    CMyScrollBar1& VertBar() { return m_wndVertBar; }
    CMyScrollBar1& HorzBar() { return m_wndHorzBar; }

    void OnDraw(platform::ui::DeviceContext& dc);

protected:
    int OnCreate() override;
    void OnSize(uint32_t type, int width, int height) override;
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) override;
    bool OnMouseWheel(uint32_t flags, int delta, platform::ui::Point screenPoint) override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    bool OnUpdateCommand(platform::ui::CommandState& state) override;
    platform::ui::LResult OnMessage(uint32_t number, platform::ui::WParam wParam, platform::ui::LParam lParam) override;

private:
    PanelPane Pane();
    void LayoutInstrumentButtons(int cx);
    void UpdateInstrumentButtons();
    void UpdateScrollBars();
    void PlaceVertBar();
    void OnVScroll(int code, int position);
    void OnHScroll(int code, int position);
    void DrawTable(platform::ui::DeviceContext& dc, int width, int height);

    int m_nInstrument = 1;
    int m_nVScroll = 0;
    int m_nHScroll = 0;
    int m_nViewHeight = 0;
    int m_nViewWidth = 0;
    uint8_t m_bShowHorzBar = 0;
    uint8_t m_bShowVertBar = 0;
    platform::ui::Font m_font;
    std::array<std::unique_ptr<CBitmapButton>, kInstruments> m_pInstrumentButton;
    std::unique_ptr<CBitmapButton> m_pMaxButton;
    std::optional<platform::ui::Bitmap> m_BarSkin;
    CPanelPicture m_TabStrip{"IMAGE\\support_tab_bg.bmp"};
    CPanelFile m_LevelsFile;
    CWindowWorker m_Download;
    bool m_bWaitingForFile = false;
    CMyScrollBar1 m_wndHorzBar;
    CMyScrollBar1 m_wndVertBar;
};

// The view for a page node of type 15, its instrument from the node's
// selection number; the app sets it as the page frame's maker.
PaneView* MakeSupportResistantDisplay(CTree& node, CTree& root, platform::ui::Window* parent,
                                      const platform::ui::Rect& rect);
