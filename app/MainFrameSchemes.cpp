#include "app/FrameCommandSpans.h"
#include "app/MainFrame.h"
#include "chart/ChartSettings.h"
#include "common/LogWriters.h"
#include "common/controls/PromptMessage.h"
#include "hkscreen/DlsFromView.h"
#include "lists/MyStockView.h"
#include "news/NewsView.h"
#include "pages/BlankView.h"
#include "pages/ChildFrame.h"
#include "pages/ColorSet.h"
#include "pages/MyColorDlg.h"
#include "pages/MyFontDlg.h"
#include "chart/DrawGraphView.h"
#include "pages/RealTimeView.h"
#include "pages/TikView.h"
#include "pages/TimeView.h"
#include "pages/TodayView.h"
#include "pages/Tree.h"
#include "pages/XGView.h"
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

// The page view type the colour and font dialogs open on, by the active
// view's class; 0 leaves the dialog's own choice.
template <class View>
bool Is(Window* view) {
    return dynamic_cast<View*>(view) != nullptr;
}

struct DialogViewKind {
    bool (*is)(Window* view);
    int viewType;
};
// First match in this order: the news view is a blank view too. The font
// dialog has no teletext fonts and opens its default for the form's 9.
constexpr DialogViewKind kDialogViewKinds[] = {
    {Is<CNewsView>, 3},  {Is<CBlankView>, 1},   {Is<CMyStockView>, 2}, {Is<CDrawGraphView>, 6},
    {Is<CRealTimeView>, 5}, {Is<CXGView>, 7},   {Is<CTodayView>, 8},   {Is<CDlsFromView>, 9},
    {Is<CTikView>, 18},  {Is<CTimeView>, 19},
};

int DialogViewType(Window* view) {
    for (const DialogViewKind& kind : kDialogViewKinds)
        if (kind.is(view)) return kind.viewType;
    return 0;
}

}  // namespace

bool CMainFrame::RunColorCommand(uint32_t id) {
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

bool CMainFrame::UpdateSchemeCommand(CommandState& state) const {
    const SchemeCommand* command = FindSchemeCommand(state.id);
    if (!command) return false;
    state.SetCheck(m_nSkinType == command->skin);
    return true;
}

void CMainFrame::ApplyScheme(int skin) {
    m_nSkinType = skin;
    g_nSkinType = skin;
    m_ToolBars.ChangeToolIcon(skin);
    if (m_PageBook.ShownFrame()) m_PageBook.ShownFrame()->SetColor();
    // The hidden pages take the scheme now and repaint when shown.
    for (const auto& page : m_PageBook.Pages())
        if (page->m_pRoot && page->m_pRoot.get() != m_PageBook.ShownRoot() && page->m_pFrame) page->m_pFrame->SetColor();
    if (m_PageBook.ShownFrame())
        if (Window* window = PageWindowToRefresh(true)) m_PageBook.ShownFrame()->UpdateWindowColor(window);
    PlaceTitleBox();
}

Window* CMainFrame::PageWindowToRefresh(bool withTabs) {
    // NOTE: a zoomed page or a page of one pane shows only its active view.
    const CTree* root = m_PageBook.ShownRoot();
    const bool onePane = root && (root->m_nZoom != 0 || (!root->m_pFirstChild && !root->Parent()));
    if (onePane)
        if (Window* active = m_PageBook.ShownFrame()->ActiveView()) return active;
    if (withTabs) m_wndTabStatus.Tabs().Invalidate(true);
    Window* first = m_PageBook.ShownFrame()->FirstChildWindow();
    if (!first) PromptMessage("error in get child view");
    return first;
}

void CMainFrame::OnStockColor() {
    try {
        CTreeList* page = m_PageBook.CurrentPageRecord();
        if (!page || !m_PageBook.ShownFrame()) {
            PromptMessage("can't find plist");
            return;
        }
        CPageColors& colors = m_PageBook.ShownFrame()->m_Colors;
        colors.LoadTeleTextCol(kTeleTextFile);
        CMyColor_dlg dialog;
        dialog.SetOwner(this);
        dialog.m_Set = ColorSetOfPage(colors);
        dialog.m_nInitCategory = DialogViewType(m_PageBook.ShownFrame()->ActiveView());
        dialog.DoModal();
        if (dialog.m_bApply != 1) return;
        ApplyColorSet(dialog.m_Set, colors);
        colors.SaveTeleTextCol(kTeleTextFile);
        m_PageBook.ShownFrame()->RefreshChartPalette();
        // NOTE: the page's frame lives as long as its record, so the record
        // keeps no copies of the colours.
        page->m_bModify = 1;
        m_PageBook.SetShownModify(1);
        if (Window* window = PageWindowToRefresh(true)) m_PageBook.ShownFrame()->UpdateWindowColor(window);
    } catch (const std::exception& error) {
        // Ends the command; what was applied stays.
        WriteDroppedError("CMainFrame::OnStockColor", error);
    }
}

void CMainFrame::OnFontStock() {
    try {
        if (!m_PageBook.ShownFrame()) return;
        std::array<Font, kPageFontCount>& fonts = m_PageBook.ShownFrame()->m_Colors.m_PageFont;
        // The dialog's seven records are page fonts 0 and 3 to 8, its two
        // the news fonts 1 and 2; font 9 is never offered.
        constexpr size_t kSevenOf[7] = {0, 3, 4, 5, 6, 7, 8};
        CMyFontDlg dialog;
        dialog.SetOwner(this);
        for (size_t i = 0; i < 7; ++i) dialog.m_Fonts[i] = fonts[kSevenOf[i]];
        dialog.m_NewsFonts = {fonts[1], fonts[2]};
        dialog.m_nInitCategory = DialogViewType(m_PageBook.ShownFrame()->ActiveView());
        if (dialog.DoModal() != IDOK) return;
        for (size_t i = 0; i < 7; ++i) fonts[kSevenOf[i]] = dialog.m_Fonts[i];
        m_PageBook.SetShownModify(1);
        CTreeList* page = m_PageBook.CurrentPageRecord();
        if (!page) {
            PromptMessage("can't find plist");
            return;
        }
        page->m_bModify = 1;
        fonts[1] = dialog.m_NewsFonts[0];
        fonts[2] = dialog.m_NewsFonts[1];
        m_PageBook.ShownFrame()->RefreshChartPalette();
        if (Window* window = PageWindowToRefresh(false)) m_PageBook.ShownFrame()->UpdateWindowFont(window);
    } catch (const std::exception& error) {
        // Ends the command; the fonts taken stay.
        WriteDroppedError("CMainFrame::OnFontStock", error);
    }
}

void AddSchemeCommandSpans(platform::ui::CommandSpans& spans) {
    platform::ui::AddCommandRows(spans, kSchemeCommands, [](const SchemeCommand& command) { return command.id; });
}
