/*
 * Shows one fixed-width text file as a scrollable, printable pane. Choosing a name or changing the
 * font reads nothing by itself: it clears m_bLoaded, and the next paint or print run loads the
 * file and measures it with the current font. The measured width and height then set the scroll
 * ranges and the print size. Double-click, Enter, a typed digit or binding a pane without a name
 * leads to ChooseLayout, which stores the chosen name in the pane's node. Bars and keys both
 * scroll through OnScroll and ScrollTo.
 */
#include "news/FullPageNews.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "chart/ViewServices.h"
#include "lists/GridGeometry.h"
#include "news/MyFullPage.h"
#include "news/NewsView.h"
#include "pages/ChildFrame.h"
#include "pages/PageViews.h"
#include "pages/PanelPaneCommands.h"
#include "pages/Tree.h"
#include "platform/Files.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/DrawStateSaver.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NumberedBitmap.h"
#include "platform/ui/ScrollCodes.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {

constexpr size_t kRecordSize = 82;
constexpr size_t kLineBytes = 80;
constexpr uint32_t ID_PRINT = 57607;
constexpr uint32_t ID_PRINT_PREVIEW = 57609;
constexpr uint32_t kMaxButtonCommand = 5058;

std::string FilePathOf(const std::string& name) { return "fullpage\\" + name + ".fpg"; }

}  // namespace

// Steps by whole records and keeps the first 80 bytes of each. For 200 bytes, records start at 0
// and 82; a third would end at 246, so the last 36 bytes are dropped.
std::vector<std::string> FullPageLines(std::string_view bytes) {
    std::vector<std::string> lines;
    for (size_t at = 0; at + kRecordSize <= bytes.size(); at += kRecordSize) {
        std::string line(bytes.substr(at, kLineBytes));
        // NOTE: one blank is kept after the last character, so a blank line
        // still has one.
        while (line.size() >= 2 && line[line.size() - 1] == ' ' && line[line.size() - 2] == ' ') line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

// The scale passed on is one and a half inches in printer dots, 900 at 600 dpi, which is 90 view
// units of a 60th of an inch. The width is at least 1 even when no line was measured, and the
// added 90 matches the height of the bitmap made in MakePrintDocument.
PrintLayout FullPagePrintLayout(Size printable, int dotsPerInch, int widest, int contentHeight) {
    // NOTE: pages across are as many as the widest line needs: counting
    // them from (widest - 10) / page left a line just wider than a page, or
    // exactly two pages wide, short of its last page.
    return grid::PrintLayoutOf(printable, dotsPerInch * 3 / 2, std::max(widest, 1), contentHeight + 90);
}

CFullPageNews::CFullPageNews() {
    m_font.face = "Tahoma";
    m_font.height = -14;
}

int CFullPageNews::OnCreate() {
    UpdateColors();
    UpdateFont();
    // The skin is loaded before the loop because the bars are given a pointer to the bitmap held
    // in m_BarSkin; replacing that member later means setting the bars' bitmap again.
    m_BarSkin = LoadNumberedBitmap(kBarSkin);
    for (CMyScrollBar1* bar : {&m_wndVertBar, &m_wndHorzBar}) {
        bar->CreateBar(this, this, bar == &m_wndVertBar, bar == &m_wndVertBar ? kVertBarId : kHorzBarId);
        bar->SetBitmap(m_BarSkin ? &*m_BarSkin : nullptr);
    }
    return 0;
}

bool CFullPageNews::BindPane(const PaneBinding& pane) {
    CBlankView::BindPane(pane);
    CTree* node = Node();
    // NOTE: the layout name is kept in the node's code field, which the
    // page template saves; a page number has four characters.
    m_strName.assign(node->m_szCode, strnlen(node->m_szCode, sizeof node->m_szCode));
    m_bLoaded = false;
    if (Exists()) Invalidate(true);
    // The chooser is modal, so it is posted and runs from the message loop after binding has
    // finished. A wParam of 0 means that no digit was typed.
    if (m_strName.empty()) PostMessage(WM_CHOOSE_FULLPAGE, 0, 0);
    return true;
}

void CFullPageNews::UpdateFont() {
    if (const CChildFrame* page = CChildFrame::Holding(*this)) m_font = page->m_Colors.m_PageFont[2];
    // The font height is negative and the escapement serves as extra line spacing: -14 and -4 give
    // a line of 18. The floor of 1 keeps the line height positive.
    m_nLineHeight = std::max(1, -(m_font.height + m_font.escapement));
    // The widest line and the content height were measured with the old font, so the layout has to
    // be loaded again.
    m_bLoaded = false;
    if (Exists()) Invalidate(false);
}

void CFullPageNews::UpdateColors() {
    if (const CChildFrame* page = CChildFrame::Holding(*this)) {
        m_crText = static_cast<ColorRef>(page->m_Colors.m_NewsFormat[3].m_crTitle);
        // NOTE: the news background goes with the news text: the plain views'
        // background is light in the dark schemes too, where that text is white.
        m_crBack = static_cast<ColorRef>(page->m_Colors.m_NewsFormat[0].m_crColor);
    }
    if (Exists()) Invalidate(false);
}

void CFullPageNews::RefreshPanes() {
    UpdateColors();
    UpdateFont();
}

bool CFullPageNews::LoadLayout() {
    // The old text and extents go first, so a failed load leaves an empty layout instead of the
    // previous one's sizes.
    m_Lines.clear();
    m_nWidest = 0;
    m_nContentHeight = 0;
    if (m_strName.empty()) return false;
    const std::optional<std::string> bytes = platform::ReadWholeFile(FilePathOf(m_strName));
    if (!bytes) return false;
    m_Lines = FullPageLines(*bytes);
    // The one-pixel bitmap serves only to give a device context in which the text can be measured.
    Bitmap scratch(1, 1);
    DeviceContext measure(scratch);
    measure.SelectFont(m_font);
    for (const std::string& line : m_Lines) m_nWidest = std::max(m_nWidest, measure.GetTextExtent(line).width);
    // The two extra lines are the bracketed name at the top and a blank one at the bottom: 24
    // lines of 22 pixels make 26 * 22 = 572.
    m_nContentHeight = m_nLineHeight * (static_cast<int>(m_Lines.size()) + 2);
    return true;
}

int CFullPageNews::PageWidth() const { return std::max(1, ClientRect().Width() / 2); }

// A page is one line short of the client height, so some text stays in sight after paging; it is
// never less than one line.
int CFullPageNews::PageHeight() const { return std::max(m_nLineHeight, ClientRect().Height() - m_nLineHeight); }

void CFullPageNews::OnSize(uint32_t, int, int) { LayoutBars(); }

void CFullPageNews::LayoutBars() {
    // A size message can arrive before OnCreate has made the bars.
    if (!m_wndVertBar.Exists()) return;
    // NOTE: the bars stand inside the view along its right and bottom
    // edges, so they go wherever the pane goes.
    const Rect client = ClientRect();
    m_wndVertBar.Move(Rect{client.right - kBarSize, client.top, client.right, client.bottom - kBarSize});
    m_wndVertBar.Show(client.Width() > 10 ? ShowCommand::Show : ShowCommand::Hide);
    m_wndHorzBar.Move(Rect{client.left, client.bottom - kBarSize, client.right - kBarSize, client.bottom});
    m_wndHorzBar.Show(client.Height() > 10 ? ShowCommand::Show : ShowCommand::Hide);
    UpdateBars();
}

void CFullPageNews::UpdateBars() {
    if (!m_wndVertBar.Exists()) return;
    const Rect client = ClientRect();
    const int viewHeight = std::max(1, client.Height() - kBarSize);
    const int viewWidth = std::max(1, client.Width() - kBarSize);
    // With a content height of 572 and 388 visible, the range is 0 to 571 and the page 388, so the
    // last position is 184, the same limit that ScrollTo computes.
    m_wndVertBar.SetScrollInfo(0, std::max(0, m_nContentHeight - 1), std::min(viewHeight, std::max(m_nContentHeight, 1)),
                               m_nScrollY);
    m_wndHorzBar.SetScrollInfo(0, std::max(0, TotalWidth() - 1), std::min(viewWidth, TotalWidth()), m_nScrollX);
}

void CFullPageNews::ScrollTo(int x, int y) {
    const Rect client = ClientRect();
    // Content smaller than the visible part gives a limit of 0, which pins that axis to its start.
    const int maxX = std::max(0, TotalWidth() - (client.Width() - kBarSize));
    const int maxY = std::max(0, m_nContentHeight - (client.Height() - kBarSize));
    x = std::clamp(x, 0, maxX);
    y = std::clamp(y, 0, maxY);
    if (x == m_nScrollX && y == m_nScrollY) return;
    m_nScrollX = x;
    m_nScrollY = y;
    UpdateBars();
    Invalidate(false);
}

void CFullPageNews::OnScroll(bool vertical, int code, int position) {
    const int total = vertical ? m_nContentHeight : TotalWidth();
    // A line step is a hundredth of the extent, not a text line: 5 pixels for a height of 572.
    const int line = std::max(1, total / 100);
    const int page = vertical ? PageHeight() : PageWidth();
    int at = vertical ? m_nScrollY : m_nScrollX;
    switch (code) {
    case SB_LINEUP: at -= line; break;
    case SB_LINEDOWN: at += line; break;
    case SB_PAGEUP: at -= page; break;
    case SB_PAGEDOWN: at += page; break;
    case SB_TOP: at = 0; break;
    // This overshoots the last valid position on purpose; ScrollTo clamps it, as it does the steps
    // above.
    case SB_BOTTOM: at = total; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: at = position; break;
    default: return;
    }
    if (vertical)
        ScrollTo(m_nScrollX, at);
    else
        ScrollTo(at, m_nScrollY);
}

void CFullPageNews::OnPaint(DeviceContext& dc) {
    const Rect client = ClientRect();
    dc.FillSolidRect(client, m_crBack);
    if (!m_bLoaded) {
        // Set before the load, so an unreadable file is not tried again at each paint, but only
        // after the name or font has changed.
        m_bLoaded = true;
        m_bReadable = LoadLayout();
        // The extents are known only after the load, so the bars take their ranges here.
        UpdateBars();
    }
    if (m_bReadable) {
        DrawStateSaver saved(dc);
        dc.SelectFont(m_font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(m_crText);
        dc.TextOut(5 - m_nScrollX, -m_nScrollY, "[" + m_strName + "]");
        for (size_t i = 0; i < m_Lines.size(); ++i) {
            const int y = static_cast<int>(i + 1) * m_nLineHeight - m_nScrollY;
            // Rows wholly outside the view are skipped. With 22-pixel lines scrolled by 100, index
            // 2 lies at -34 and ends at -12, so it is skipped; index 3 at -12 is still partly
            // visible and drawn.
            if (y + m_nLineHeight < 0 || y > client.bottom) continue;
            dc.TextOut(10 - m_nScrollX, y, m_Lines[i]);
        }
    }
    DrawActiveFrame(dc);
}

void CFullPageNews::ChooseLayout(std::string first) {
    CMyFullPage dialog(this);
    dialog.m_strName = std::move(first);
    if (dialog.DoModal() != IDOK) return;
    m_strName = dialog.m_strName;
    if (CTree* node = Node()) {
        // Zeroing the field and copying at most one byte less than its size leaves a terminator
        // after the name.
        std::memset(node->m_szCode, 0, sizeof node->m_szCode);
        std::memcpy(node->m_szCode, m_strName.data(), std::min(m_strName.size(), sizeof node->m_szCode - 1));
        if (PageHost* host = TheChartServices().pageHost) host->MarkPageModified();
    }
    // The old offsets could lie beyond the end of the new text, so it starts at the top left.
    m_nScrollX = m_nScrollY = 0;
    m_bLoaded = false;
    Invalidate(false);
}

bool CFullPageNews::PreTranslateMessage(const Message& message) {
    // A typed digit names a page here, not a code for the keyboard wizard.
    if (message.number == WM_CHAR && message.wParam >= '0' && message.wParam <= '9') return Window::PreTranslateMessage(message);
    return CBlankView::PreTranslateMessage(message);
}

void CFullPageNews::OnChar(uint32_t character, uint32_t, uint32_t) {
    if (AutoCycling()) return;
    if (character >= '0' && character <= '9') ChooseLayout(std::string(1, static_cast<char>(character)));
}

void CFullPageNews::OnLButtonDblClk(uint32_t, Point) { PostMessage(WM_CHOOSE_FULLPAGE, 0, 0); }

void CFullPageNews::OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) {
    if (AutoCycling()) return;
    switch (key) {
    case VK_RETURN: PostMessage(WM_CHOOSE_FULLPAGE, 0, 0); return;
    case VK_PRIOR: OnScroll(true, SB_PAGEUP, 0); return;
    case VK_NEXT: OnScroll(true, SB_PAGEDOWN, 0); return;
    case VK_HOME: OnScroll(true, SB_TOP, 0); return;
    case VK_END: OnScroll(true, SB_BOTTOM, 0); return;
    case VK_UP: OnScroll(true, SB_LINEUP, 0); return;
    case VK_DOWN: OnScroll(true, SB_LINEDOWN, 0); return;
    case VK_LEFT: OnScroll(false, SB_LINEUP, 0); return;
    case VK_RIGHT: OnScroll(false, SB_LINEDOWN, 0); return;
    // F4 is swallowed here and does not reach the base view.
    case VK_F4: return;
    case VK_F10:
        if (ShortcutSet() == 2) TogglePanelMaximize(PaneCommands());
        return;
    default: CBlankView::OnKeyDown(key, repeatCount, flags);
    }
}

LResult CFullPageNews::OnMessage(uint32_t number, WParam wParam, LParam lParam) {
    if (number == WM_CHOOSE_FULLPAGE) {
        ChooseLayout(wParam == 0 ? std::string() : std::string(1, static_cast<char>(wParam)));
        return 0;
    }
    if (number == WM_VSCROLL || number == WM_HSCROLL) {
        // The low word holds the scroll code and the high word the thumb position, so a dragged
        // position cannot exceed 65535.
        OnScroll(number == WM_VSCROLL, static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF));
        return 0;
    }
    return CBlankView::OnMessage(number, wParam, lParam);
}

PanelPane CFullPageNews::PaneCommands() {
    PanelPane pane{*this, "CFullPageNews", kMaxButtonCommand, [] {}, [] {}, [] { return true; }, [] { return true; }};
    pane.restoreTrail = "恢复窗口";
    return pane;
}

bool CFullPageNews::OnCommand(uint32_t id, uint32_t notifyCode) {
    // The first handler that accepts the command ends the search: pane commands, then printing,
    // then the base view.
    if (OnPanelPaneCommand(PaneCommands(), id)) return true;
    if (OnNewsPrintCommand(*this, id, [this] { return MakePrintDocument(); })) return true;
    return CBlankView::OnCommand(id, notifyCode);
}

bool CFullPageNews::OnUpdateCommand(CommandState& state) {
    if (OnUpdatePanelPaneCommand(PaneCommands(), state)) return true;
    if (state.id == ID_PRINT || state.id == ID_PRINT_PREVIEW) {
        state.Enable(true);
        return true;
    }
    return CBlankView::OnUpdateCommand(state);
}

PrintDocument CFullPageNews::MakePrintDocument() {
    PrintDocument document;
    document.title = "CFullPageNews";
    // The callbacks capture this view, so it must outlive the document. The whole text is drawn
    // once into m_bmpPrint, each page copies its tile from there, and the end callback releases
    // the bitmap.
    document.begin = [this](Size printable, int dotsPerInch) {
        // Printing may come before the first paint, so the layout is loaded here when needed; its
        // measures must be known before the pages are counted.
        if (!m_bLoaded) {
            m_bLoaded = true;
            m_bReadable = LoadLayout();
        }
        m_PrintLayout = FullPagePrintLayout(printable, dotsPerInch, m_nWidest, m_nContentHeight);
        m_bmpPrint = Bitmap(std::max(m_nWidest + 10, 1), m_nContentHeight + 90, Rgb(255, 255, 255));
        DeviceContext dc(m_bmpPrint);
        dc.SelectFont(m_font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(Rgb(0, 0, 0));
        if (m_bReadable) dc.TextOut(5, 0, "[" + m_strName + "]");
        for (size_t i = 0; i < m_Lines.size(); ++i) dc.TextOut(10, static_cast<int>(i + 1) * m_nLineHeight, m_Lines[i]);
        return m_PrintLayout.Pages();
    };
    document.page = [this](Bitmap& page, int number) { DrawNewsPrintTile(page, m_bmpPrint, m_PrintLayout, number); };
    document.end = [this] { m_bmpPrint = Bitmap(); };
    return document;
}

CFullPageNews* MakeFullPageNews(CTree& node, CTree& root, Window* parent, const Rect& rect) {
    return MakeNewsPaneView<CFullPageNews>(node, root, parent, rect);
}
