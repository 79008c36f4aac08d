#pragma once
// The Hong Kong stock screen (page view type `HongKongScreen`): one Hong Kong instrument
// in seven fixed panes held by six nested splitters. The screen keeps the
// shown code and a second (linked) code, subscribes the shown code, takes
// the goods tables' WM_HK_DATA blocks and hands each to the panes that show
// it, follows code changes, and turns its page into a quote list, a chart
// page or a quote page on request. It acts only for HKEX instruments.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "chart/PaneView.h"
#include "chart/ViewOfCode.h"
#include "feed/HongKongRecords.h"
#include "hkscreen/KelmLayout.h"
#include "pages/PageViews.h"
#include "hkscreen/KelmPane.h"
#include "platform/ui/CommandSpans.h"
#include "hkscreen/KelmSplitter.h"
#include "hkscreen/SubKelmView1.h"
#include "hkscreen/SubKelmView2.h"
#include "hkscreen/SubKelmView3.h"
#include "hkscreen/SubKelmView4.h"
#include "hkscreen/SubKelmView5.h"
#include "hkscreen/SubKelmView6.h"
#include "hkscreen/SubKelmView7.h"
#include "common/controls/MyScrollBar1.h"
#include "pages/PaneRefresher.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Window.h"

class CTree;

// What the screen asks of the frame above the pages; the application sets it.
struct KelmScreenLinks {
    // True when an open page has the application's current root node.
    std::function<bool()> hasCurrentPage;
    static KelmScreenLinks& Get();
};

class CKelmView : public platform::ui::Window, public PaneView, public KelmScreenMark, public CPaneRefresher {
public:
    platform::ui::Window& PaneWindow() override { return *this; }
    CViewOfCode* ShownCodes() override;
    // The splitters, outermost first: S0 holds the quote panel beside S1;
    // S1 holds S2 beside S3; S2 the levels over the ticks; S3 S4 over S5;
    // S4 the broker queue beside the values; S5 the chart beside the grid.
    enum SplitterIndex { kS0, kS1, kS2, kS3, kS4, kS5 };
    // The scroll bars a client smaller than the screen's smallest layout
    // shows, the extent they scroll over and how far the panes are scrolled.
    struct ScrollState {
        bool horizontal = false;
        bool vertical = false;
        platform::ui::Size extent{};
        platform::ui::Point offset{};
    };
    static constexpr uint32_t kHorizontalBarId = 2;
    static constexpr uint32_t kVerticalBarId = 3;

    CKelmView();
    ~CKelmView() override;

    // The window, its splitter tree and the seven panes, laid out; false
    // when any step fails.
    bool Create(platform::ui::Window* parent, const platform::ui::Rect& rect);
    // Binds the page node and settles its instrument (the first HKEX one
    // when the node's is unknown or of another exchange), subscribes it,
    // registers for its Hong Kong data and fills the quote panel and the
    // broker queue from the goods tables.
    bool BindPane(const PaneBinding& pane) override;
    // It reloads for its code's ticks and days.
    std::vector<ShownData> ShownDataSets() const override;
    // The first fill of every pane.
    void OnInitialUpdate();
    // The chart pane refreshed, the tick pane repainted.
    void RefreshPanes() override;
    // The page's subscription sent again: 0 when no page matches or the page
    // is being built, 1 otherwise.
    int CollectPageCodes();
    // wParam the mode: kChangeCodeBorrowed leaves everything alone, 2 only
    // refreshes the code on screen. wParam on success, 0 when ignored, -1
    // when the goods registration fails.
    platform::ui::LResult OnChangeCode(platform::ui::WParam wParam, const char* code);
    // A block of the goods tables to the panes that show it; 1.
    platform::ui::LResult OnHKData(int kind, const void* block);
    // The document's update of a code: a quote of the shown code (or any
    // while the screen shows none) comes back as the refresh of mode 2; 1
    // when posted. A quote of the second code goes to the value pane. A
    // snapshot batch (`kind` 2, no code) refreshes the shown code.
    platform::ui::LResult OnQuoteUpdate(const char* code, int kind);
    // The grid's chosen code becomes the second code; 1.
    platform::ui::LResult OnCodeSelected(const char* code);
    // The page becomes a chart page or a quote page of the shown code: 1
    // when switched (this view is then gone with its frame), else 0.
    int SwitchToHistoryView();
    int SwitchToQuoteView();
    // Esc turns the page into a quote list; 0 when the key was consumed, 1
    // when the default processing follows.
    int SwitchToQuoteList(uint32_t key);
    // The node whose active flag is 1: the node, its first-child subtree,
    // then its second-child subtree; null when none.
    static CTree* FindActiveNode(CTree* root);

    const char* ShownCode() const { return m_szCode; }
    const char* SecondCode() const { return m_szSecondCode; }
    int GoodsKind() const { return m_nGoodsKind; }
    kelm_layout::Scale ScaleFactors() const { return m_scale; }
    CTree* Node() const { return m_pNode; }
    CViewOfCode& Codes() { return m_codes; }
    const ScrollState& Scroll() const { return m_scroll; }
    CMyScrollBar1& HorizontalBar() { return m_wndHBar; }
    CMyScrollBar1& VerticalBar() { return m_wndVBar; }
    CKelmSplitter& SplitterAt(SplitterIndex index) { return *m_splitters[index]; }
    CSubKelmView1& QuotePanel() { return m_quotePanel; }
    CSubKelmView2& Levels() { return m_levels; }
    CSubKelmView3& Ticks() { return m_ticks; }
    CSubKelmView4& Brokers() { return m_brokers; }
    CSubKelmView5& Values() { return m_values; }
    CSubKelmView6& Chart() { return m_chart; }
    CSubKelmView7& LinkedCodes() { return m_linked; }

protected:
    void OnSize(uint32_t type, int width, int height) override;
    void OnDestroy() override;
    void OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
public:
    // The ids OnCommand carries out, read from its table; its panes hand
    // the same to the screen.
    static platform::ui::CommandSpans HandledCommands();

protected:
    struct ScreenCommand {
        uint32_t id;
        int (CKelmView::*run)();
    };
    static std::span<const ScreenCommand> ScreenCommands();
    platform::ui::LResult OnMessage(uint32_t number, platform::ui::WParam wParam, platform::ui::LParam lParam) override;

private:
    void AttachNode(CTree* node);
    bool BuildPanes(const kelm_layout::Scale& scale);
    void LayOut(platform::ui::Size size, const kelm_layout::ScreenTracks& tracks);
    // The bars shown as the client needs them, the panes moved by their offsets.
    void PlaceScrollBars();
    void OnScroll(bool horizontal, int code, int track);
    // The shown code with the screen's four data types, alone in the codes shown.
    void SubscribeShownCode();
    void FillFromGoods();
    // The first security linked to `code` becomes the second code.
    void LinkSecondCode();
    void RefreshAfterChange();
    // The panes' quotes brought up to date, what the feed's blocks gave them kept.
    void RefreshQuotes();
    void ShowCodesOrClear();
    void RedrawNow(platform::ui::Window& pane);

    void OnBrokerQueue(const void* block);
    void OnShareQuote(const void* block);
    void OnLongText(const void* block);
    void OnTick(const void* block);
    void OnFiveLevels(const void* block);
    void OnWarrant(const void* block);
    struct BlockRoute {
        int kind;
        void (CKelmView::*take)(const void* block);
    };
    static const BlockRoute kBlockRoutes[];

    CViewOfCode m_codes;
    // NOTE: the splitters stand before the panes: the panes' windows go
    // first, the innermost splitters before the outer ones.
    std::array<std::unique_ptr<CKelmSplitter>, kelm_layout::kSplitterCount> m_splitters;
    char m_szCode[7] = {};
    char m_szSecondCode[7] = {};
    kelm_layout::Scale m_scale;
    int m_nGoodsKind = 0;
    CTree* m_pNode = nullptr;  // Not owned: the page's.
    ScrollState m_scroll;
    std::optional<platform::ui::Bitmap> m_BarSkin;
    CMyScrollBar1 m_wndHBar, m_wndVBar;
    CSubKelmView1 m_quotePanel;
    CSubKelmView2 m_levels;
    CSubKelmView3 m_ticks;
    CSubKelmView4 m_brokers;
    CSubKelmView5 m_values;
    CSubKelmView6 m_chart;
    CSubKelmView7 m_linked;
};

// The screen made in `parent` over `rect` for the page node, not yet bound;
// once bound it shows, fills and subscribes. Null when its window could not
// be made.
MadePaneView MakeKelmView(CTree& node, platform::ui::Window* parent, const platform::ui::Rect& rect);
