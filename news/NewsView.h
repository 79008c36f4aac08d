#pragma once
// The news pane of a page (view type `News`): under a strip of tabs, one a news
// template of the pane's node, the titles the current tab selects, newest
// first, built from the history store and the live titles of the feed. The
// pane also shows the current title's article in place of the list, and
// opens it in the article window on a double-click.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/controls/MyScrollBar1.h"
#include "news/New_Tab.h"
#include "pages/PanelPaneCommands.h"
#include "news/PageTurnText.h"
#include "pages/BlankView.h"
#include "pages/PageViews.h"
#include "pages/Tree.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Font.h"
#include "platform/ui/Menu.h"

#include "chart/ChartPrinting.h"
#include "platform/ui/Printing.h"

class CArticleFetcher;
class CTree;
struct tag_news_template;

class CNewsView : public CBlankView {
public:
    static constexpr uint32_t ID_ZOOM_IN = 33204;
    static constexpr uint32_t ID_ZOOM_OUT = 33205;
    static constexpr uint32_t ID_SAVE_ARTICLE = 33057;
    static constexpr uint32_t ID_SEARCH = 33685;
    static constexpr uint32_t ID_SEARCH_KEY = 33688;  // Ctrl+F10
    static constexpr uint32_t ID_SETTINGS = 33199;
    static constexpr uint32_t ID_SHOW_TABS = 33209;
    static constexpr uint32_t ID_TITLE_COLORS = 33222;
    static constexpr uint32_t ID_LEAVE_ARTICLE = 33693;
    static constexpr uint32_t ID_PRINT = 57607;
    static constexpr uint32_t ID_PRINT_PREVIEW = 57609;
    static constexpr uint32_t kVertBarId = 115;
    static constexpr uint32_t kHorzBarId = 114;
    static constexpr uint32_t kBarSkin = 616;
    static constexpr uint32_t kMaxButtonCommand = 5058;
    // The ids OnCommand carries out.
    static platform::ui::CommandSpans HandledCommands();
    // The right-click menu over an article read in place.
    static platform::ui::Menu ArticleMenu();

    CNewsView();
    ~CNewsView() override;

    // The live titles [from, to) of the recent-title ring join the list.
    void BuildTitleList(int from, int to);
    // `n` titles were added to the history store; n < 0 rebuilds from all.
    void AddTitle(int n);
    // Binds the view to its node again and rebuilds everything.
    void ReloadTitles();
    bool IsOnShownPage() const;
    // The pane shows an article in place of its list.
    bool IsArticleMode() const { return m_bArticleMode != 0; }
    void Redraw() {
        UpdateVertBar();
        Invalidate(false);
    }
    // Takes the page's news title and text fonts again, at the pane's own
    // heights.
    void UpdateFonts();
    // The live and history titles reach its list.
    void TakeDocumentEvent(DocumentEvent event, int count) override;
    SchemePart TakesScheme() const override { return SchemePart::News; }
    FontTaking TakePageFonts() override {
        UpdateFonts();
        return FontTaking::Taken;
    }

    // Keeps the node and rebuilds the tabs and the list.
    bool BindPane(const PaneBinding& pane) override;
    void LoadHistoryTitles(int from, int to);
    void BuildKeywordList(const std::string& keywords);
    bool PassesTab(char big, char sub) const;
    void TrimOldTitles();

    void RebuildTabs();
    void SelectTab(int index);
    bool DeleteTab(int index);
    void EditNewsTabs();
    void SearchNews();
    int GetTabKind(int index) const;
    void RefreshFrame();

    void LineUp() { ScrollVertically(ScrollStep::LineUp); }
    void LineDown() { ScrollVertically(ScrollStep::LineDown); }
    void PageUp() { ScrollVertically(ScrollStep::PageUp); }
    void PageDown() { ScrollVertically(ScrollStep::PageDown); }
    void ScrollTop() { ScrollVertically(ScrollStep::Top); }
    void ScrollBottom() { ScrollVertically(ScrollStep::Bottom); }
    void LineLeft();
    void LineRight();
    void ZoomIn() { Zoom(true); }
    void ZoomOut() { Zoom(false); }

    // The current title's article in place of the list; fetched first when
    // its file is missing.
    void OpenArticleInPlace();
    void LeaveArticle();
    // The current title's article in a new article window.
    void OpenArticleWindow();
    // The page-turn display from its first screen, when turning is switched
    // on; each tick of the turn timer then moves it on by one line.
    void BeginPageTurn();
    void TurnPages(bool on) override {
        if (on) BeginPageTurn();
    }

    const std::deque<std::string>& Titles() const { return m_listTitles; }
    const std::string& CurrentEntry() const { return m_strCurrent; }
    // The wrapped lines of the article shown in place.
    const std::vector<std::string>& ArticleLines() const { return m_ArticleLines; }
    int CurrentTab() const { return m_nCurTab; }
    int TopRow() const { return m_nTopRow; }
    int HotRow() const { return m_nHotRow; }
    int RowHeight() const { return m_nRowHeight; }
    const platform::ui::Font& TitleFont() const { return m_fontTitle; }
    const platform::ui::Font& TextFont() const { return m_fontText; }
    // The top of the first title row (below the tab band).
    int ListTop() const;
    CNew_Tab& TabStrip() { return m_Tab; }
    CMyScrollBar1& VerticalBar() { return m_wndVertBar; }
    CMyScrollBar1& HorizontalBar() { return m_wndHorzBar; }
    // The list's left edge, 0 or left of the view when scrolled across.
    int ScrollX() const { return m_nScrollX; }
    // The width the list's longest title takes, from the last paint.
    int ContentWidth() const { return m_nContentWidth; }
    // Shows or hides the horizontal bar; the node keeps the choice.
    void ToggleHorzBar();
    // The width the title rows take: the client less the vertical bar.
    int ListWidth() const;

protected:
    int OnCreate() override;
    void OnSize(uint32_t type, int width, int height) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnMouseMove(uint32_t flags, platform::ui::Point point) override;
    void OnLButtonDown(uint32_t flags, platform::ui::Point point) override;
    void OnLButtonDblClk(uint32_t flags, platform::ui::Point point) override;
    void OnRButtonDown(uint32_t flags, platform::ui::Point point) override;
    bool OnMouseWheel(uint32_t flags, int delta, platform::ui::Point screenPoint) override;
    void OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) override;
    void OnChar(uint32_t character, uint32_t repeatCount, uint32_t flags) override;
    bool PreTranslateMessage(const platform::ui::Message& message) override;
    void OnTimer(uint32_t id) override;
    platform::ui::LResult OnMessage(uint32_t number, platform::ui::WParam wParam, platform::ui::LParam lParam) override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    bool OnUpdateCommand(platform::ui::CommandState& state) override;

private:
    enum class ScrollStep { LineUp, LineDown, PageUp, PageDown, Top, Bottom };

    const tag_news_template* CurrentTemplate() const;
    // Whether a passing entry is kept by a kind-2 template's keywords.
    bool PassesKeywords(const std::string& entry) const;
    void NoteLongest(const std::string& entry);
    void ScrollVertically(ScrollStep step);
    // The bar's range and thumb after the list or its top row changed.
    void UpdateVertBar();
    void OnVScroll(int code, int position);
    void OnHScroll(int code, int position);
    void UpdateHorzBar();
    bool HorzBarShown() const;
    // Maximise and restore in the page, back to the quote list, F10.
    PanelPane PaneCommands();
    // The view's own commands: OnCommand runs them, HandledCommands lists them.
    struct NewsCommand {
        uint32_t id;
        bool (*run)(CNewsView& view, uint32_t id);
    };
    static const std::vector<NewsCommand>& NewsCommands();
    void Zoom(bool zoomIn);
    void UpdateColors();
    void LayoutStrip();
    int RowAt(platform::ui::Point point) const;
    int ListHeight() const;
    void SelectEntryAt(platform::ui::Point point);
    // The article of the current entry is read and wrapped; false when its
    // file is not there.
    bool LayoutArticle();
    void OnArticleFetched(const std::string& fileName, bool stored);
    void PaintList(platform::ui::DeviceContext& dc);
    void PaintArticle(platform::ui::DeviceContext& dc);
    bool IsTurningPages() const;
    // The ten newest listed articles into the shared buffers, each fetched
    // first when it is not kept; their joined text.
    std::string LoadTopArticles();
    // The ten articles read and wrapped again, the screen moved on.
    void StepPageTurn();
    void PaintAutoTurn(platform::ui::DeviceContext& dc);
    // The list on paper: every entry's display text, one row a title.
    platform::ui::PrintDocument MakePrintDocument();
    // The current title's article as a text file the user names.
    void SaveArticle();
    void WriteArticleText(const std::string& fileName, const std::string& path);

    CNew_Tab m_Tab;
    CMyScrollBar1 m_wndVertBar;
    CMyScrollBar1 m_wndHorzBar;
    int m_nScrollX = 0;
    int m_nContentWidth = 0;
    int m_bShowHScroll = 0;
    std::optional<platform::ui::Bitmap> m_BarSkin;
    std::deque<std::string> m_listTitles;
    std::string m_strLongest;
    int m_nCurTab = 0;
    int m_nBuiltCount = 0;
    std::string m_strNewestId;
    std::string m_strCurrent;
    int m_nTopRow = 0;
    int m_nHotRow = -1;
    int m_bArticleMode = 0;
    int m_bShowTabs = 1;
    int m_nRowHeight = 30;
    int m_nLineHeight = 22;
    int m_nArticleTop = 0;
    platform::ui::ColorRef m_crTitle = 0x0000FF;
    platform::ui::ColorRef m_crTitle2 = 0x800000;
    platform::ui::ColorRef m_crBack = 0;
    platform::ui::ColorRef m_crTime = 0x863500;
    platform::ui::Font m_fontTitle;
    platform::ui::Font m_fontText;
    std::vector<std::string> m_ArticleLines;
    std::unique_ptr<CArticleFetcher> m_pFetcher;
    CPageTurnText m_PageTurn;
    std::vector<std::string> m_TurnLines;  // the page-turn display's screen
    platform::ui::Bitmap m_bmpPrint;
    PrintLayout m_PrintLayout;
};

// The pages a list of `rows` rows `rowHeight` high and `width` wide takes on
// a printable area: a list unit is a 60th of an inch on paper.
PrintLayout NewsPrintLayout(platform::ui::Size printable, int dotsPerInch, int rows, int rowHeight, int width);
// The part of `picture` that printed page `number` shows, scaled onto `page`;
// a tile past the picture's edge draws only what the picture has.
void DrawNewsPrintTile(platform::ui::Bitmap& page, const platform::ui::Bitmap& picture, const PrintLayout& layout,
                       int number);

// Print (57607) and print preview (57609) of `view` with the pages `make`
// lays out; false for any other command.
bool OnNewsPrintCommand(platform::ui::Window& view, uint32_t id, const std::function<platform::ui::PrintDocument()>& make);

// A news view of a pane made on the blank view, not yet bound; null when its
// window could not be made.
template <class View>
View* MakeNewsPaneView(CTree& node, CTree& root, platform::ui::Window* parent, const platform::ui::Rect& rect) {
    auto view = std::make_unique<View>();
    if (!CreateBlankBased(*view, node, root, parent, rect)) return nullptr;
    View* made = view.release();
    node.m_pView = made;
    return made;
}

// The news view of a pane, not yet bound; null when its window could not be
// made.
CNewsView* MakeNewsView(CTree& node, CTree& root, platform::ui::Window* parent, const platform::ui::Rect& rect);
