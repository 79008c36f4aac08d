#pragma once
// The Hong Kong teletext form (page view type `TeletextForm`): one HKEX instrument's
// latest trades, the volumes queued at its best prices and the broker
// queues of both sides, in the lists of form 101. It registers the page's
// code for the goods tables' blocks, keeps them in its teletext record and
// refills the lists from it; a list whose section changed blinks.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chart/PaneView.h"
#include "chart/ViewOfCode.h"
#include "common/TitleFormat.h"
#include "common/controls/MyEdit.h"
#include "common/controls/MyScrollBar1.h"
#include "common/controls/WListBox.h"
#include "hkscreen/TeletextRecord.h"
#include "pages/PageColors.h"
#include "pages/PaneRefresher.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/ChildDialog.h"
#include "platform/ui/CommandSpans.h"

class CTree;

inline constexpr uint32_t WM_TELETEXT_UPDATE = 0x426;

class CDlsFromView : public platform::ui::ChildDialog, public PaneView, public CPaneRefresher {
public:
    platform::ui::Window& PaneWindow() override { return *this; }
    SchemePart TakesScheme() const override { return SchemePart::TeleText; }
    CViewOfCode* ShownCodes() override;
    static constexpr uint32_t kTemplateId = 101;
    // The install folder's broker list, whose lines name the seats' brokers.
    static constexpr const char* kBrokerFile = "hkse_brokers.inf";
    static constexpr uint32_t kBlinkPeriodMs = 1000;
    static constexpr int kBrokerColumnWidth = 35;
    static constexpr size_t kValueFieldCount = 23;
    static constexpr size_t kCaptionCount = 23;
    enum ListIndex { kTrades, kBuyQueue, kSellQueue, kBuyBrokers, kSellBrokers };

    CDlsFromView();
    ~CDlsFromView() override;
    static platform::ui::DialogTemplate FormTemplate();

    // The form in `parent`, moved over `rect`.
    bool Create(platform::ui::Window* parent, const platform::ui::Rect& rect);
    // Keeps the node, takes the page's colours, clears both records, then
    // registers and subscribes the node's code and fills the broker lists
    // from the goods tables.
    bool BindPane(const PaneBinding& pane) override;
    // Refills the five lists from the current record; 1.
    platform::ui::LResult OnTeletextUpdate();
    // A goods-tables block into the current record, then the lists; 1.
    platform::ui::LResult OnHKData(int kind, const void* block);
    void ApplyColours();
    // The broker lists' tips name the seats from these lines.
    void SetBrokers(const std::vector<std::string>* brokers);
    void RefreshPanes() override { ApplyColours(); }
    // The page goes back to the quote list; false when it could not.
    bool ReturnToQuoteList();

    const char* Code() const { return m_szCode; }
    CTree* Node() const { return m_pNode; }
    CViewOfCode& Codes() { return m_codes; }
    CWListBox& List(ListIndex index) { return m_Lists[index]; }
    const std::array<CMyEdit, kValueFieldCount>& ValueFields() const { return m_Edits; }
    const std::array<CMystatic, kCaptionCount>& Captions() const { return m_Labels; }
    const HK_TELETEXT_RECORD& CurrentRecord() const { return m_Current; }
    int BrokerColumnWidth() const { return m_bBrokerColumns ? kBrokerColumnWidth : 0; }
    // Below the template's size the form scrolls, as a form view does.
    const CMyScrollBar1& ScrollBar(bool vertical) const { return vertical ? m_wndVBar : m_wndHBar; }
    platform::ui::Point ScrollOffset() const { return m_scrollOffset; }
    platform::ui::Size DesignSize() const { return m_designSize; }

protected:
    void OnInitDialog() override;
    void OnDestroy() override;
    void OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) override;
    void OnLButtonDown(uint32_t flags, platform::ui::Point point) override;
    void OnRButtonDown(uint32_t flags, platform::ui::Point point) override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
public:
    // The ids OnCommand carries out, read from its table.
    static platform::ui::CommandSpans HandledCommands();

protected:
    bool PreTranslateMessage(const platform::ui::Message& message) override;
    platform::ui::LResult OnMessage(uint32_t number, platform::ui::WParam wParam, platform::ui::LParam lParam) override;
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnSize(uint32_t type, int width, int height) override;

private:
    void AttachNode(CTree* node);
    void PlaceScrollBars();
    void OnScroll(bool horizontal, int code, int track);
    // Every control at its template place less the scroll offset.
    void MoveControls();
    void FillFromGoods();
    // The value fields from the instrument's quote and its goods entry.
    void ShowValues();
    // The price steps of the best bid and ask, beside "买差价" and "卖差价".
    void ShowSpreads(float bid, float ask);
    void Activate();

    HK_TELETEXT_RECORD m_Previous{};
    HK_TELETEXT_RECORD m_Current{};
    std::array<CTitleFormat, kTeleTextFormatCount> m_TitleFormat;
    platform::ui::ColorRef m_crDialogBack = platform::ui::Rgb(222, 222, 0);
    std::array<CMyEdit, kValueFieldCount> m_Edits;
    std::array<CWListBox, 5> m_Lists;
    std::array<CMystatic, kCaptionCount> m_Labels;
    CViewOfCode m_codes;
    char m_szCode[7] = {};
    int m_nListPosition = 0;
    CTree* m_pNode = nullptr;  // Not owned: the page's.
    int m_bBrokerColumns = 1;
    CMyScrollBar1 m_wndHBar;
    CMyScrollBar1 m_wndVBar;
    std::optional<platform::ui::Bitmap> m_BarSkin;
    platform::ui::Size m_designSize;
    platform::ui::Point m_scrollOffset;
    bool m_bHorizontalBar = false;
    bool m_bVerticalBar = false;
    // The controls and their places in the template.
    std::vector<std::pair<platform::ui::Window*, platform::ui::Rect>> m_ControlPlaces;
};

// The form made in `parent` over `rect` for the page node, not yet bound;
// null when its window could not be made.
// `brokers`, the document's broker list, names the seats of the broker
// lists under the mouse; it outlives the form.
PaneView* MakeDlsFromView(CTree& node, const std::vector<std::string>* brokers, platform::ui::Window* parent,
                          const platform::ui::Rect& rect);
