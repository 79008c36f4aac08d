/*
 * Runs a news pane whose list comes from one template of the pane's node at a time: a set of
 * categories, or a keyword search when m_nKind is 1. The category buttons, the search and the
 * settings dialog all lead to ApplyTemplate, which refills the list from the history and live
 * titles or through SearchTitles. Their handlers then send the first entry's id to the target
 * window, as a click on a row does for its own entry. BindPane has to come first, because it finds
 * the search template and applies template 0. Button k stands for template index k, so the order
 * of the node's templates matters.
 */
#include "news/NewsView33.h"

#include <algorithm>

#include "chart/ViewServices.h"
#include "feed/RecentTitleRing.h"
#include "news/NewsCategoryDlg.h"
#include "news/NewsTemplates.h"
#include "market/NewsTitleStore.h"
#include "pages/Tree.h"
#include "platform/Files.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/DrawStateSaver.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScrollCodes.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/WindowStyles.h"

using namespace platform::ui;

namespace {

// A list entry starts with its article id. Callers cut off these first 17 characters, and
// ShowArticle refuses an id of any other length.
constexpr size_t kIdLength = 17;
constexpr ColorRef kHeaderColor = 0x666666;
constexpr ColorRef kEvenBand = 0x2D2D2D;
constexpr ColorRef kOddBand = 0x28160C;
constexpr ColorRef kEdgeColor = 0x090D96;
// The category names the button pictures show, in button order.
constexpr const char* kButtonNames[CNewsView33::kButtonCount] = {"推荐关注", "即时滚动", "财经要闻", "贵金属",
                                                                 "外汇",     "环球股市", "国际商品"};

}  // namespace

// Only text equal to the hint is cleared, so keywords typed earlier survive when the box gets the
// focus again.
void CNewsKeywordBox::OnSetFocus() {
    if (Text() == kHint) SetText("");
    CRetrievalEdit::OnSetFocus();
}

// Buttons are 88 by 28 pixels and start every 46 pixels: index 0 spans y 60 to 88, index 6 spans y
// 336 to 364.
Rect CNewsView33::CategoryButtonRect(int index) const { return Rect{49, 60 + 46 * index, 137, 88 + 46 * index}; }

Rect CNewsView33::SearchButtonRect() const { return Rect{594, 6, kSearchButtonRight, 26}; }

int CNewsView33::OnCreate() {
    // Button k takes pictures 959 + 2k and 958 + 2k, so button 6 takes 971 and 970.
    // ShowButtonSelection repeats the formula and has to change with it.
    for (int k = 0; k < kButtonCount; ++k) {
        CBitmapButton& button = m_Buttons[static_cast<size_t>(k)];
        button.Create(this, CategoryButtonRect(k), WS_CHILD | WS_VISIBLE, kFirstCategoryButton + static_cast<uint32_t>(k));
        button.SetText(kButtonNames[k]);
        button.LoadBitmaps(959 + 2 * static_cast<uint32_t>(k), 958 + 2 * static_cast<uint32_t>(k));
    }
    m_wndSearch.Create(this, SearchButtonRect(), WS_CHILD | WS_VISIBLE, kSearchButton);
    m_wndSearch.SetText("GO");
    m_wndSearch.LoadBitmaps(972, 973);
    m_wndKeyword.Create(this, Rect{270, 6, 521, 26}, WS_CHILD | WS_VISIBLE | WS_BORDER, kKeywordBox);
    Font keyword;
    keyword.face = "楷体";
    keyword.height = 16;
    m_wndKeyword.SetFont(keyword);
    m_wndKeyword.SetText(CNewsKeywordBox::kHint);
    // The title picture is optional: if the file can't be read, m_bmpTitle stays empty and OnPaint
    // leaves it out.
    if (const std::optional<std::string> bytes = platform::ReadWholeFile("IMAGE\\newsview33\\InformTitle.bmp"))
        m_bmpTitle = Bitmap::FromFileBytes(*bytes);
    return CNewsView4::OnCreate();
}

void CNewsView33::OnSize(uint32_t type, int width, int height) {
    // A zero width or height, as a minimised window reports, leaves the buttons as they are.
    for (CBitmapButton& button : m_Buttons)
        if (width > 0 && height > 0) button.Show(ShowCommand::Show);
    CNewsView4::OnSize(type, width, height);
}

int CNewsView33::FindSearchTemplate() {
    CTree* node = Node();
    if (!node) return -1;
    // The first template of kind 1 is reused without its old keywords, so a newly bound pane
    // doesn't repeat an earlier search. If there is none, one is appended at the end, which keeps
    // the indexes of the other templates, and so their buttons, unchanged.
    for (size_t i = 0; i < node->m_NewsTemplate.size(); ++i) {
        tag_news_template& each = node->m_NewsTemplate[i];
        if (each.m_nKind != 1) continue;
        each.m_strText.clear();
        each.m_strName = kSearchName;
        return static_cast<int>(i);
    }
    tag_news_template search;
    search.m_nKind = 1;
    search.m_strName = kSearchName;
    node->m_NewsTemplate.push_back(search);
    return static_cast<int>(node->m_NewsTemplate.size()) - 1;
}

bool CNewsView33::BindPane(const PaneBinding& pane) {
    CNewsView4::BindPane(pane);
    // The search index has to be known before LabelButtons, which skips that template. A node
    // without templates has just gained the search template at index 0, so OnCategoryButton(0)
    // then runs a search with empty text.
    m_nSearchTemplate = FindSearchTemplate();
    LabelButtons();
    OnCategoryButton(0);
    if (Parent()) Parent()->Invalidate(true);
    return true;
}

void CNewsView33::LabelButtons() {
    // NOTE: a button without its picture names the template it chooses, so
    // the panel says what the page's own templates list.
    for (int k = 0; k < kButtonCount; ++k) {
        CBitmapButton& button = m_Buttons[static_cast<size_t>(k)];
        // With four templates, buttons 4 to 6 keep the names OnCreate gave them, as does a button
        // whose index is that of the search template.
        if (button.HasBitmaps() || static_cast<size_t>(k) >= Node()->m_NewsTemplate.size() || k == m_nSearchTemplate)
            continue;
        if (button.Exists()) button.SetText(Node()->m_NewsTemplate[static_cast<size_t>(k)].m_strName);
    }
}

void CNewsView33::EditNewsPage() {
    CTree* node = Node();
    if (!node || AutoCycling()) return;
    // A search is not edited as a category page: kind 1, or an index outside the list, makes this
    // false, and the dialog then adds a template instead of changing one.
    const bool existing = m_nTemplate >= 0 && static_cast<size_t>(m_nTemplate) < node->m_NewsTemplate.size() &&
                          node->m_NewsTemplate[static_cast<size_t>(m_nTemplate)].m_nKind != 1;
    CNewsCategoryDlg dialog(this);
    dialog.m_arrCategories = BuildFullCategoryList();
    dialog.m_pOwner = node;
    dialog.m_nEditIndex = existing ? m_nTemplate : -1;
    if (existing) {
        const tag_news_template& shown = node->m_NewsTemplate[static_cast<size_t>(m_nTemplate)];
        dialog.m_strName = shown.m_strName;
        // The page's own choice over the full list, by letter.
        for (const tagBigNewsCategory& chosen : shown.m_aBig)
            for (tagBigNewsCategory& entry : dialog.m_arrCategories)
                if (entry.m_cId == chosen.m_cId) entry = chosen;
    }
    // Leaving here on cancel comes before a template is written or the page is marked as modified.
    if (dialog.DoModal() != IDOK) return;
    int index = m_nTemplate;
    if (existing) {
        tag_news_template& shown = node->m_NewsTemplate[static_cast<size_t>(m_nTemplate)];
        shown.m_strName = dialog.m_strName;
        shown.m_aBig = dialog.m_arrCategories;
    } else {
        tag_news_template added;
        added.m_strName = dialog.m_strName;
        added.m_aBig = dialog.m_arrCategories;
        node->m_NewsTemplate.push_back(added);
        index = static_cast<int>(node->m_NewsTemplate.size()) - 1;
    }
    if (PageHost* host = TheChartServices().pageHost) host->MarkPageModified();
    // An added template can lie past the seven buttons. If there were eight templates before, it
    // gets index 8 and is shown with no button looking pressed.
    LabelButtons();
    OnCategoryButton(index);
}

// An index without a button, such as the -1 passed after a search, clears the selection and gives
// each button its normal picture pair. For the chosen button the pair is swapped: button 2 loads
// 962 first and 963 second.
void CNewsView33::ShowButtonSelection(int index) {
    m_nButtonSel = index >= 0 && index < kButtonCount ? index : -1;
    for (int k = 0; k < kButtonCount; ++k) {
        const uint32_t face = 959 + 2 * static_cast<uint32_t>(k);
        const uint32_t pressed = 958 + 2 * static_cast<uint32_t>(k);
        // The chosen category wears its pressed picture.
        if (k == m_nButtonSel)
            m_Buttons[static_cast<size_t>(k)].LoadBitmaps(pressed, face);
        else
            m_Buttons[static_cast<size_t>(k)].LoadBitmaps(face, pressed);
    }
    if (Exists()) Invalidate(true);
}

// Without a node, or with an index out of range, the current list and m_nTemplate stay as they
// are. Otherwise scrolling restarts at the top, since the old first row could lie beyond the end
// of a shorter list.
void CNewsView33::ApplyTemplate(int index) {
    CTree* node = Node();
    if (!node || index < 0 || static_cast<size_t>(index) >= node->m_NewsTemplate.size()) return;
    m_nTemplate = index;
    m_nFirstRow = 0;
    const tag_news_template chosen = node->m_NewsTemplate[static_cast<size_t>(index)];
    if (chosen.m_nKind == 1) {
        SearchTitles(chosen.m_strText);
    } else {
        node->m_BigNewsCategory = chosen.m_aBig;
        m_Entries.clear();
        BuildHistoryList(0, HistoryTitleStore().TitleCount());
        if (const int live = RealTimeTitleStore().Count(); live > 0) BuildTitleList(0, live);
    }
    UpdateVertBar(RowPosition());
    if (Exists()) Invalidate(false);
}

void CNewsView33::OnCategoryButton(int index) {
    ShowButtonSelection(index);
    // The selection is reset before the list is rebuilt, so that it and the article sent below
    // both refer to the first entry. With an empty list nothing is sent.
    m_nSelRow = 0;
    ApplyTemplate(index);
    if (!m_Entries.empty()) ShowArticle(m_Entries.front().substr(0, kIdLength));
}

void CNewsView33::OnSearch() {
    CTree* node = Node();
    if (!node) return;
    m_nSelRow = 0;
    // A slash ends the stored text: "gold" becomes "gold/", and an empty box gives "/".
    const std::string keywords = m_wndKeyword.Text() + "/";
    if (m_nSearchTemplate >= 0 && static_cast<size_t>(m_nSearchTemplate) < node->m_NewsTemplate.size()) {
        node->m_NewsTemplate[static_cast<size_t>(m_nSearchTemplate)].m_strText = keywords;
    } else {
        tag_news_template search;
        search.m_nKind = 1;
        search.m_strText = keywords;
        search.m_strName = kSearchName;
        node->m_NewsTemplate.push_back(search);
        m_nSearchTemplate = static_cast<int>(node->m_NewsTemplate.size()) - 1;
    }
    // The keywords have to be in the template by now, because ApplyTemplate reads them from there
    // and not from the box.
    ApplyTemplate(m_nSearchTemplate);
    ShowButtonSelection(-1);
    if (!m_Entries.empty()) ShowArticle(m_Entries.front().substr(0, kIdLength));
}

void CNewsView33::ShowArticle(const std::string& id) {
    Window* target = Window::FromHandle(m_hTarget);
    // An entry shorter than 17 characters yields a shorter id and is dropped here, as is any id
    // while no window belongs to the target handle.
    if (id.size() != kIdLength || !target) return;
    // NOTE: the send is synchronous, so the id is lent to the article view
    // for the call instead of handed over on the heap.
    target->SendMessage(WM_SHOW_NEWS, 0, reinterpret_cast<LParam>(&id));
}

void CNewsView33::OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) {
    struct KeyScroll {
        uint32_t key;
        int code;
    };
    static constexpr KeyScroll kKeys[] = {{VK_PRIOR, SB_PAGEUP}, {VK_NEXT, SB_PAGEDOWN}, {VK_END, SB_BOTTOM},
                                          {VK_HOME, SB_TOP},     {VK_UP, SB_LINEUP},     {VK_DOWN, SB_LINEDOWN}};
    for (const KeyScroll& each : kKeys)
        if (each.key == key) {
            // During auto cycling the scroll keys are swallowed; they don't reach the base class
            // either.
            if (!AutoCycling()) OnVScroll(each.code, 0);
            return;
        }
    CNewsView4::OnKeyDown(key, repeatCount, flags);
}

void CNewsView33::OnLButtonDown(uint32_t, Point point) {
    ActivatePane();
    if (point.x < kPanelWidth) return;
    // The scroll offset is added in pixels before the division. With m_nFirstRow at 3, a click at
    // y 32 gives row 3, and one kRowHeight lower gives row 4.
    int row = (m_nFirstRow * kRowHeight + point.y - kHeaderHeight) / kRowHeight;
    if (point.y < kHeaderHeight) return;
    // A click below the last entry counts as one on the selected row, which the next test drops
    // when the point is inside the client area, so nothing is sent or redrawn.
    if (row >= static_cast<int>(m_Entries.size())) row = m_nSelRow;
    if (row == m_nSelRow && ClientRect().Contains(point)) return;
    if (row < 0 || row >= static_cast<int>(m_Entries.size())) return;
    m_nSelRow = row;
    ShowArticle(m_Entries[static_cast<size_t>(row)].substr(0, kIdLength));
    Invalidate(false);
}

bool CNewsView33::OnCommand(uint32_t id, uint32_t notifyCode) {
    // Ids 61457 to 61463 become indexes 0 to 6. The upper bound is exclusive because 61464 is the
    // search button.
    if (id >= kFirstCategoryButton && id < kFirstCategoryButton + kButtonCount) {
        OnCategoryButton(static_cast<int>(id - kFirstCategoryButton));
        return true;
    }
    if (id == kSearchButton) {
        OnSearch();
        return true;
    }
    if (id == kSettingsCommand) {
        EditNewsPage();
        return true;
    }
    return CNewsView4::OnCommand(id, notifyCode);
}

bool CNewsView33::OnUpdateCommand(CommandState& state) {
    if (state.id == kSettingsCommand) {
        // This mirrors the guard in EditNewsPage, which ignores the command if it still arrives
        // during auto cycling.
        state.Enable(!AutoCycling());
        return true;
    }
    return CNewsView4::OnUpdateCommand(state);
}

void CNewsView33::OnPaint(DeviceContext& dc) {
    UpdateVertBar(VerticalBar().GetScrollInfo().position);
    const Rect client = ClientRect();
    dc.FillSolidRect(Rect{0, 0, kPanelWidth, client.bottom}, 0);
    dc.FillSolidRect(Rect{kPanelWidth + 1, 0, client.right, kHeaderHeight}, kHeaderColor);
    for (int band = 0; band < 11; ++band)
        dc.FillSolidRect(Rect{kPanelWidth + 1, kHeaderHeight + band * kRowHeight, client.right - 10,
                              kHeaderHeight + (band + 1) * kRowHeight},
                         band % 2 == 0 ? kEvenBand : kOddBand);
    dc.FillSolidRect(Rect{kPanelWidth, 0, kPanelWidth + 2, client.bottom}, kEdgeColor);
    dc.FillSolidRect(Rect{0, 1, client.right, 3}, kEdgeColor);
    if (m_bmpTitle) dc.BitBlt(31, 12, m_bmpTitle->Width(), m_bmpTitle->Height(), *m_bmpTitle, 0, 0, SRCCOPY);
    Font header;
    header.face = "楷体";
    header.height = 14;
    header.weight = 600;
    DrawStateSaver saved(dc);
    dc.SelectFont(header);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(Rgb(255, 255, 255));
    dc.DrawText("资讯检索", Rect{kPanelWidth + 1, 0, kPanelWidth + 91, kHeaderHeight}, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The list stops short of the bar once it has more than a screen of rows.
    const int right = m_Entries.size() > 11 ? client.right - 10 : client.right;
    // Both sides are at least 1, so a pane smaller than its panel still asks for a bitmap with a
    // real size. The rows are drawn off screen and copied in one step to avoid flicker. With a
    // client width of 500 and 12 entries, the bitmap is 320 wide but only 310 columns are copied,
    // leaving 10 for the bar.
    const Size list{std::max(1, client.Width() - kPanelWidth), std::max(1, client.Height() - kHeaderHeight)};
    Bitmap rows(list.width, list.height);
    DeviceContext memory(rows);
    PaintRows(memory, Rect{0, 0, list.width, list.height});
    dc.BitBlt(kPanelWidth, kHeaderHeight, right - kPanelWidth, list.height, rows, 0, 0, SRCCOPY);
}
