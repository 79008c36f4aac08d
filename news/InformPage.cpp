/*
 * Builds two news layouts out of fixed splitters: a page with a title list beside an article, and
 * a two-by-two grid of blank panes. CreateInformWnd makes the page's splitter first, then both
 * views, and binds the list only once a news template is at hand. MakeInformView makes the grid,
 * whose OnCreate nests two side-by-side splitters in a stacked one. Later size changes go through
 * ApplyColumns for the page and ApplySizes for the grid.
 */
#include "news/InformPage.h"

#include <algorithm>
#include <memory>

#include "common/LogWriters.h"
#include "common/controls/PromptMessage.h"
#include "news/NewsContent.h"
#include "news/NewsView33.h"
#include "pages/DrawGraphDoc.h"
#include "pages/PageTemplate.h"
#include "pages/PageViews.h"
#include "pages/PaneSwitch.h"
#include "pages/Tree.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/StringTable.h"

using namespace platform::ui;

namespace {

// The grid is laid out for this size when the view is made smaller.
constexpr int kLeastWidth = 730;
constexpr int kLeastHeight = 490;
constexpr int kFallbackWidth = 1366;
constexpr int kFallbackHeight = 649;

// The unique_ptr frees the splitter if Create fails. After success the lifetime set here ties the
// object to its window, so it has to be released or it would be deleted twice.
CInformSplitter* MakeSplitter(Window* parent, SplitDirection direction, const Rect& rect) {
    auto splitter = std::make_unique<CInformSplitter>(direction);
    splitter->SetLifetime(Window::Lifetime::DeletedWithWindow);
    if (!splitter->Create(parent, rect, WS_CHILD | WS_VISIBLE)) return nullptr;
    return splitter.release();
}

void MakeBlank(Window* parent, const Rect& rect) {
    auto blank = std::make_unique<CBlankView>();
    blank->SetLifetime(Window::Lifetime::DeletedWithWindow);
    if (blank->Create(parent, rect, WS_CHILD | WS_VISIBLE)) blank.release();
}

// The information page's two columns, laid out again at every size: the
// splitter alone would share a change between the panes and leave the
// article the sliver a narrow page had left it.
class CInformPageSplitter : public CInformSplitter {
public:
    CInformPageSplitter() : CInformSplitter(SplitDirection::SideBySide) {}

protected:
    void OnSize(uint32_t type, int width, int height) override {
        CInformSplitter::OnSize(type, width, height);
        // Runs after the base class has sized the panes, so that the computed columns win.
        ApplyColumns(*this, width);
    }

public:
    static void ApplyColumns(Splitter& splitter, int width) {
        // A size that arrives while there are fewer than two panes is dropped; CreateInformWnd
        // calls this again once it has made both views.
        if (splitter.PaneCount() != 2 || width <= 0) return;
        const int first = InformTitleListWidth(width);
        splitter.SetPaneSizes({first, std::max(0, width - first - CInformSplitter::kBarWidth)});
    }
};

}  // namespace

// The list takes what kArticleRoom leaves, held between the search bar's end and kLeftColumn. At
// width 1366 the room is 1363, and 1043 is cut to 735; at 1000 the room is 997, so the list gets
// 677 if the search bar ends before that. At 103 or less the result is 0, not negative. std::clamp
// needs searchEnd to be no more than kLeftColumn.
int InformTitleListWidth(int width) {
    const int room = width - CInformSplitter::kBarWidth;
    const int searchEnd = CNewsView33::kSearchButtonRight + 5;
    const int list = std::clamp(room - CInformView::kArticleRoom, searchEnd, CInformView::kLeftColumn);
    return std::max(0, std::min(list, room - CInformView::kMinimum));
}

int CInformSplitter::OnCreate() {
    SetBarWidth(kBarWidth);
    SetBarColor(kBarColor);
    SetBarsFixed(true);
    return Splitter::OnCreate();
}

int CInformView::OnCreate() {
    if (CBlankView::OnCreate() == -1) return -1;
    // A view that is still small or unsized gets a grid of at least the fallback size; ApplySizes
    // below then fits it to the real client area.
    const int width = std::max(ClientRect().Width(), kFallbackWidth);
    const int height = std::max(ClientRect().Height(), kFallbackHeight);
    const Rect whole{-2, -2, width + 1, height + 1};
    m_pOuter = MakeSplitter(this, SplitDirection::Stacked, whole);
    if (!m_pOuter) {
        PromptMessage(LoadResourceString(31694), LoadResourceString(31473));
        return -1;
    }
    m_pTop = MakeSplitter(m_pOuter, SplitDirection::SideBySide, Rect{0, 0, width + 3, kTopRow});
    m_pBottom = MakeSplitter(m_pOuter, SplitDirection::SideBySide, Rect{0, kTopRow, width + 3, height + 3});
    for (CInformSplitter* inner : {m_pTop, m_pBottom}) {
        // A row whose splitter could not be made is left out here and in ApplySizes, whereas a
        // missing outer splitter fails the creation.
        if (!inner) continue;
        const Rect client = inner->ClientRect();
        MakeBlank(inner, Rect{0, 0, kLeftColumn, client.bottom});
        MakeBlank(inner, Rect{kLeftColumn, 0, client.right, client.bottom});
    }
    ApplySizes(ClientRect().Width(), ClientRect().Height());
    // The grid takes no mouse or keys: its panes stay where they are.
    for (CInformSplitter* splitter : {m_pOuter, m_pTop, m_pBottom})
        if (splitter) splitter->Enable(false);
    return 0;
}

void CInformView::ApplySizes(int width, int height) {
    if (!m_pOuter) return;
    // NOTE: a view smaller than the grid keeps the grid's own size and shows
    // its top left, at every size, not only when it is made.
    if (width < kLeastWidth || height < kLeastHeight) {
        // Both sizes are replaced when either falls short: a 1600 by 400 view is laid out as 1366
        // by 649.
        width = kFallbackWidth;
        height = kFallbackHeight;
    }
    m_pOuter->Move(Rect{-2, -2, width + 1, height + 1});
    // The outer splitter reaches from -2 to height + 1, so the rows and their bar share height +
    // 3. At 649 the bottom row gets 652 - 385 - 3 = 264.
    const int bottom = std::max(kMinimum, height + 3 - kTopRow - CInformSplitter::kBarWidth);
    m_pOuter->SetPaneSizes({kTopRow, bottom});
    const int across = width + 3;
    const int rowTops[] = {0, kTopRow + CInformSplitter::kBarWidth};
    const int rowHeights[] = {kTopRow, bottom};
    for (int row = 0; row < 2; ++row) {
        CInformSplitter* inner = Inner(row);
        if (!inner) continue;
        inner->Move(Rect{0, rowTops[row], across, rowTops[row] + rowHeights[row]});
        // At width 730 the right pane would come to 733 - 735 - 3 = -5; kMinimum makes it 100.
        inner->SetPaneSizes({kLeftColumn, std::max(kMinimum, across - kLeftColumn - CInformSplitter::kBarWidth)});
    }
}

void CInformView::OnSize(uint32_t, int width, int height) {
    if (width <= 0 || height <= 0) return;
    ApplySizes(width, height);
    Invalidate(true);
}

void CInformView::OnPaint(DeviceContext&) {}

CInformView* MakeInformView(CTree& node, CTree& root, Window* parent, const Rect& rect) {
    auto view = std::make_unique<CInformView>();
    if (!CreateBlankBased(*view, node, root, parent, rect)) return nullptr;
    CInformView* grid = view.release();
    node.m_pView = grid;
    return grid;
}

Window* CreateInformWnd(CTree& root, CDrawGraphDoc* document, Window* parent, const Rect& rect) {
    auto made = std::make_unique<CInformPageSplitter>();
    made->SetLifetime(Window::Lifetime::DeletedWithWindow);
    CInformPageSplitter* splitter = made->Create(parent, rect, WS_CHILD | WS_VISIBLE) ? made.release() : nullptr;
    if (!splitter) {
        PromptMessage(LoadResourceString(31694), LoadResourceString(31473));
        return nullptr;
    }
    const int first = InformTitleListWidth(rect.Width());
    auto list = std::make_unique<CNewsView33>();
    CNewsView33* titles = nullptr;
    if (CreateBlankBased(*list, root, root, splitter, Rect{0, 0, first, rect.Height()})) titles = list.release();
    auto article = std::make_unique<CNewsContent>();
    article->SetLifetime(Window::Lifetime::DeletedWithWindow);
    CNewsContent* content = nullptr;
    if (article->Create(splitter, Rect{first, 0, rect.Width(), rect.Height()}, WS_CHILD | WS_VISIBLE))
        content = article.release();
    // The splitter got its size before it had panes, so the columns are set here for the first
    // time.
    CInformPageSplitter::ApplyColumns(*splitter, rect.Width());
    if (!titles) return splitter;
    // Templates already in the root are kept; the model file is read only when there are none.
    if (root.m_NewsTemplate.empty()) {
        std::string refused;
        const std::optional<std::string> model = ReadTemplateFile("TPT\\NewsModel.ntpt", &refused);
        if (!model || model->empty()) {
            WriteDownLoadLog("资讯页面: 没有新闻模板文件 TPT\\NewsModel.ntpt" + (refused.empty() ? "" : "（" + refused + "）"));
            return splitter;
        }
        root.m_NewsTemplate = NewsModelTemplates(*model);
    }
    // The list gets its article window, and the root and document get the list, before BindPane
    // puts it to work.
    if (content) titles->SetTargetWindow(content->Handle());
    root.m_pView = titles;
    if (document) document->AddView(*titles);
    titles->BindPane(PaneBinding(root, root));
    return splitter;
}
