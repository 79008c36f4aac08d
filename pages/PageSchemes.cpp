#include "pages/PageSchemes.h"

#include "common/LogWriters.h"
#include "chart/PaneView.h"
#include "common/controls/PromptMessage.h"
#include "pages/ChildFrame.h"
#include "pages/ColorSet.h"
#include "pages/MyColorDlg.h"
#include "pages/MyFontDlg.h"
#include "pages/PageViewType.h"
#include "pages/Tree.h"
#include "platform/ui/CommandSpans.h"
#include "platform/ui/CommandState.h"

using namespace platform::ui;

namespace {

struct SchemeCommand {
    uint32_t id;
    int skin;
};

constexpr SchemeCommand kSchemeCommands[] = {
    {33184, 0},  // 紫色之都
    {33183, 1},  // 黑色风暴
    {33212, 2},  // 红色地带
    {33213, 3},  // 蓝色海洋
    {33235, 4},  // 海洋靛蓝
    {33236, 5},  // 海洋炫蓝
    {33654, 6},  // 灰白地带
    {33691, 7},  // 素雅纯白(TV版)
    {33714, 8},  // 黑色风暴33
};

const SchemeCommand* FindSchemeCommand(uint32_t id) {
    for (const SchemeCommand& command : kSchemeCommands)
        if (command.id == id) return &command;
    return nullptr;
}

constexpr const char* kTeleTextFile = "teletextcol.ini";

// The page view type the colour and font dialogs open on: the one whose
// schemes the active view is drawn with; 0 leaves the dialog's own choice,
// the charts'.
int DialogViewType(Window* view) {
    const PaneView* pane = PaneViewOf(view);
    switch (pane ? pane->TakesScheme() : SchemePart::Chart) {
    case SchemePart::Quotes: return PageViewType::QuoteList;
    case SchemePart::News: return PageViewType::News;
    case SchemePart::TeleText: return PageViewType::TeletextForm;
    case SchemePart::Chart: break;
    }
    return 0;
}

}  // namespace

void CPageSchemes::RegisterCommands(CommandTable& table) {
    CommandSpans ids;
    AddCommandRows(ids, kSchemeCommands, [](const SchemeCommand& command) { return command.id; });
    for (uint32_t id : {ID_STOCK_COLOR, ID_FONT_STOCK}) AddCommand(ids, id);
    table.Add({std::move(ids), [this](uint32_t id, uint32_t) { return RunColorCommand(id); },
               [this](CommandState& state) { return UpdateSchemeCommand(state); }, "colour schemes"});
}

bool CPageSchemes::RunColorCommand(uint32_t id) {
    if (id == ID_STOCK_COLOR || id == ID_FONT_STOCK) {
        id == ID_STOCK_COLOR ? OnStockColor() : OnFontStock();
        return true;
    }
    const SchemeCommand* command = FindSchemeCommand(id);
    if (!command) return false;
    try {
        ApplyScheme(command->skin);
    } catch (const std::exception& error) {
        // A failed scheme ends here; what was applied stays.
        WriteDroppedError("CMainFrame::RunColorCommand", error);
    }
    return true;
}

bool CPageSchemes::UpdateSchemeCommand(CommandState& state) const {
    const SchemeCommand* command = FindSchemeCommand(state.id);
    if (!command) return false;
    state.SetCheck(m_Links.skin() == command->skin);
    return true;
}

void CPageSchemes::ApplyScheme(int skin) {
    m_Links.setSkin(skin);
    CChildFrame* shown = m_Links.shownFrame();
    if (shown) shown->SetColor();
    // The hidden pages take the scheme now and repaint when shown.
    for (CTreeList* page : m_Links.pages())
        if (page->m_pRoot && page->m_pRoot.get() != m_Links.shownRoot() && page->m_pFrame) page->m_pFrame->SetColor();
    if (shown)
        if (Window* window = PageWindowToRefresh(true)) shown->UpdateWindowColor(window);
    m_Links.schemeApplied();
}

Window* CPageSchemes::PageWindowToRefresh(bool withTabs) {
    // NOTE: a zoomed page or a page of one pane shows only its active view.
    const CTree* root = m_Links.shownRoot();
    const bool onePane = root && (root->m_nZoom != 0 || (!root->m_pFirstChild && !root->Parent()));
    if (onePane)
        if (Window* active = m_Links.shownFrame()->ActiveView()) return active;
    if (withTabs) m_Links.repaintPageTabs();
    Window* first = m_Links.shownFrame()->FirstChildWindow();
    if (!first) PromptMessage("error in get child view");
    return first;
}

void CPageSchemes::OnStockColor() {
    try {
        CTreeList* page = m_Links.shownPage();
        if (!page || !m_Links.shownFrame()) {
            PromptMessage("can't find plist");
            return;
        }
        CPageColors& colors = m_Links.shownFrame()->m_Colors;
        colors.LoadTeleTextCol(kTeleTextFile);
        CMyColor_dlg dialog;
        dialog.SetOwner(m_Links.dialogOwner);
        dialog.m_Set = ColorSetOfPage(colors);
        dialog.m_nInitCategory = DialogViewType(m_Links.shownFrame()->ActiveView());
        dialog.DoModal();
        if (dialog.m_bApply != 1) return;
        ApplyColorSet(dialog.m_Set, colors);
        colors.SaveTeleTextCol(kTeleTextFile);
        m_Links.shownFrame()->RefreshChartPalette();
        // NOTE: the page's frame lives as long as its record, so the record
        // keeps no copies of the colours.
        page->m_bModify = 1;
        m_Links.markShownChanged();
        if (Window* window = PageWindowToRefresh(true)) m_Links.shownFrame()->UpdateWindowColor(window);
    } catch (const std::exception& error) {
        // Ends the command; what was applied stays.
        WriteDroppedError("CMainFrame::OnStockColor", error);
    }
}

void CPageSchemes::OnFontStock() {
    try {
        if (!m_Links.shownFrame()) return;
        std::array<Font, kPageFontCount>& fonts = m_Links.shownFrame()->m_Colors.m_PageFont;
        // The dialog's seven records are page fonts 0 and 3 to 8, its two
        // the news fonts 1 and 2; font 9 is never offered.
        constexpr size_t kSevenOf[7] = {0, 3, 4, 5, 6, 7, 8};
        CMyFontDlg dialog;
        dialog.SetOwner(m_Links.dialogOwner);
        for (size_t i = 0; i < 7; ++i) dialog.m_Fonts[i] = fonts[kSevenOf[i]];
        dialog.m_NewsFonts = {fonts[1], fonts[2]};
        dialog.m_nInitCategory = DialogViewType(m_Links.shownFrame()->ActiveView());
        if (dialog.DoModal() != IDOK) return;
        for (size_t i = 0; i < 7; ++i) fonts[kSevenOf[i]] = dialog.m_Fonts[i];
        m_Links.markShownChanged();
        CTreeList* page = m_Links.shownPage();
        if (!page) {
            PromptMessage("can't find plist");
            return;
        }
        page->m_bModify = 1;
        fonts[1] = dialog.m_NewsFonts[0];
        fonts[2] = dialog.m_NewsFonts[1];
        m_Links.shownFrame()->RefreshChartPalette();
        if (Window* window = PageWindowToRefresh(false)) m_Links.shownFrame()->UpdateWindowFont(window);
    } catch (const std::exception& error) {
        // Ends the command; the fonts taken stay.
        WriteDroppedError("CMainFrame::OnFontStock", error);
    }
}
