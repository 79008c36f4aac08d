/*
 * Draws a pane with the support and resistance levels of one instrument, chosen by a row of
 * buttons. A choice is stored in the pane's node, starts a download and asks for a repaint; the
 * message that ends the download asks for another. Painting takes the levels from the local file,
 * which is read again only if it changed, and composes the table off screen. The scroll handlers
 * set two pixel offsets that the drawing subtracts.
 */
#include "webpanels/SupportResistantDisplay.h"

#include <algorithm>
#include <tuple>

#include "chart/ChartSettings.h"
#include "chart/ViewServices.h"
#include "common/controls/BitmapButton.h"
#include "pages/DrawGraphDoc.h"
#include "pages/PanelPaneCommands.h"
#include "pages/Tree.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/NumberedBitmap.h"
#include "platform/ui/ScrollCodes.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/VirtualKeys.h"
#include "webpanels/PanelDownloads.h"
#include "webpanels/SupportColours.h"
#include "webpanels/SupportLevels.h"

using namespace platform::ui;

namespace {

// An instrument's number is its place in the table plus one, so 1 is EUR and 7 is XAU. Nodes keep
// that number, so reordering the rows would change what a stored choice means. The code also forms
// the local file's name and selects the download. `left` and `right` are the button's edges in
// pixels, `up` and `down` the numbers of its bitmaps.
struct InstrumentEntry {
    const char* name;  // GBK
    const char* code;
    int left, right;
    uint32_t up, down;
};
// 英磅 and 瑞郞 are the names as the program has always shown them.
const InstrumentEntry kInstrumentTable[CSupportResistantDisplay::kInstruments] = {
    {"\xC5\xB7\xD4\xAA", "EUR", 0, 58, 377, 371},      {"\xD3\xA2\xB0\xF5", "GBP", 59, 117, 378, 372},
    {"\xB0\xC4\xD4\xAA", "AUD", 118, 176, 379, 868},   {"\xC8\xD5\xD4\xAA", "JPY", 177, 235, 380, 374},
    {"\xC8\xF0\xC0\xC9", "CHF", 236, 294, 381, 375},   {"\xBC\xD3\xD4\xAA", "CAD", 295, 353, 382, 376},
    {"\xBB\xC6\xBD\xF0", "XAU", 354, 412, 558, 559},
};
constexpr uint32_t kBarSkin = 616;
constexpr int kButtonTop = 2;
constexpr int kButtonBottom = 31;
constexpr int kButtonStep = 58;
constexpr int kBarThickness = 10;

// The range check for instrument numbers: null below 1 or above kInstruments, so callers given a
// number from outside test the result before using it.
const InstrumentEntry* EntryOf(int instrument) {
    if (instrument < 1 || instrument > CSupportResistantDisplay::kInstruments) return nullptr;
    return &kInstrumentTable[instrument - 1];
}

// The highest position leaves a full page in view: maximum 9 with page 10 gives 0, so nothing
// scrolls, while maximum 300 with page 0, counted as 1, gives 300. The inner max holds the limit
// at the minimum when the page is larger than the range.
int Clamp(int value, const CMyScrollBar1& bar) {
    const CMyScrollBar1::ScrollInfo& info = bar.GetScrollInfo();
    const int highest = info.maximum - std::max(info.page, 1) + 1;
    return std::max(info.minimum, std::min(value, std::max(info.minimum, highest)));
}

}  // namespace

CSupportResistantDisplay::CSupportResistantDisplay() {
    m_font.face = "Tahoma";
    m_font.height = -12;
    m_font.weight = FW_NORMAL;
}

CSupportResistantDisplay::~CSupportResistantDisplay() = default;

// A number out of range leaves the former choice. Nothing is fetched or redrawn here; BindPane
// later downloads for the number it finds.
void CSupportResistantDisplay::SetInstrument(int instrument) {
    if (EntryOf(instrument)) m_nInstrument = instrument;
}

std::string CSupportResistantDisplay::GetInstrumentName(int instrument, bool chinese) {
    const InstrumentEntry* entry = EntryOf(instrument);
    if (!entry) return {};
    return chinese ? entry->name : entry->code;
}

std::string CSupportResistantDisplay::GetLevelsFilePath(int instrument) {
    const InstrumentEntry* entry = EntryOf(instrument);
    return entry ? std::string("S&R\\") + entry->code + ".dat" : std::string();
}

// The job reports to this window's handle, so the window must exist first. The waiting flag is set
// only when there is no local file; with one, the old levels stay on show while the download runs.
void CSupportResistantDisplay::DownloadLevels(int instrument) {
    const InstrumentEntry* entry = EntryOf(instrument);
    if (!entry) return;
    const std::optional<PanelFile> file = LevelsFileOf(entry->code, platform::NowLocal().year);
    if (!file) return;
    m_Download.Start(Handle(), kLevelsFetchedMessage, PanelFileJob(*file));
    m_bWaitingForFile = !platform::FileExists(GetLevelsFilePath(instrument));
}

// The node must be set once the base call returns, as its two bar flags are read without a test.
// They are copied into the view, and the toggles below change only that copy.
bool CSupportResistantDisplay::BindPane(const PaneBinding& pane) {
    CBlankView::BindPane(pane);
    CTree* node = Node();
    UpdateInstrumentButtons();
    m_bShowHorzBar = node->m_bShowHScroll;
    m_bShowVertBar = node->m_bShowVScroll;
    DownloadLevels(m_nInstrument);
    return true;
}

int CSupportResistantDisplay::OnCreate() {
    if (CBlankView::OnCreate() < 0) return -1;
    for (int k = 1; k <= kInstruments; ++k) {
        const InstrumentEntry& entry = *EntryOf(k);
        auto button = std::make_unique<CBitmapButton>();
        const Rect place{entry.left, kButtonTop, entry.right, kButtonBottom};
        // Command ids run with the instrument numbers: kFirstInstrumentCommand is instrument 1,
        // and OnCommand reverses the sum.
        if (!button->Create(this, place, WS_CHILD | WS_VISIBLE, kFirstInstrumentCommand + k - 1)) return -1;
        button->LoadBitmaps(entry.up, entry.down, entry.down);
        m_pInstrumentButton[k - 1] = std::move(button);
    }
    UpdateInstrumentButtons();
    m_BarSkin = LoadNumberedBitmap(kBarSkin);
    for (auto [bar, vertical, id] : {std::tuple{&m_wndHorzBar, false, kHorzBarId}, std::tuple{&m_wndVertBar, true, kVertBarId}}) {
        bar->CreateBar(this, this, vertical, id);
        bar->SetBitmap(m_BarSkin ? &*m_BarSkin : nullptr);
        bar->Show(ShowCommand::Show);
    }
    m_wndHorzBar.SetScrollInfo(0, 10, 0, 5, false);
    m_pMaxButton = std::make_unique<CBitmapButton>();
    const Rect client = ClientRect();
    if (!m_pMaxButton->Create(this, Rect{client.right - 20, 0, client.right, 20}, WS_CHILD, kMaxButtonCommand)) return -1;
    m_pMaxButton->SetText("\xB7\xC5\xB4\xF3/\xBB\xB9\xD4\xAD");
    return 0;
}

// A button counts as 58 pixels, and 20 are kept free. A width of 300 gives 280 / 58 = 4, so
// buttons 1 to 4 are shown and the fifth is hidden; from 426 on, seven fit.
void CSupportResistantDisplay::LayoutInstrumentButtons(int cx) {
    const int n = (cx - 20) / kButtonStep;
    if (n >= kInstruments) {
        for (auto& button : m_pInstrumentButton) button->Show(ShowCommand::Show);
        return;
    }
    // NOTE: only button n+1 is hidden; those after it keep their state.
    for (int k = 1; k <= n; ++k) m_pInstrumentButton[k - 1]->Show(ShowCommand::Show);
    if (n >= 0) m_pInstrumentButton[n]->Show(ShowCommand::Hide);
}

void CSupportResistantDisplay::UpdateInstrumentButtons() {
    for (int k = 1; k <= kInstruments; ++k)
        if (m_pInstrumentButton[k - 1]) m_pInstrumentButton[k - 1]->SetCheck(k == m_nInstrument ? 1 : 0);
}

bool CSupportResistantDisplay::ButtonShown(int instrument) const {
    return EntryOf(instrument) && m_pInstrumentButton[instrument - 1] && m_pInstrumentButton[instrument - 1]->IsVisible();
}

bool CSupportResistantDisplay::ButtonPushed(int instrument) const {
    return EntryOf(instrument) && m_pInstrumentButton[instrument - 1] &&
           m_pInstrumentButton[instrument - 1]->GetCheck() == 1;
}

// The bar starts below the tab strip, and its height depends on whether the horizontal bar is
// wanted, so a change of that flag needs a new call. In a very low pane the height is held at 0.
void CSupportResistantDisplay::PlaceVertBar() {
    const Rect client = ClientRect();
    const int height = client.Height() - (m_bShowHorzBar ? 43 : kTabHeight);
    m_wndVertBar.Move(Rect{client.right - kBarThickness, kTabHeight, client.right, kTabHeight + std::max(height, 0)});
}

// Both bars are shown here whatever their flags say; UpdateScrollBars, at the end of the next full
// paint, hides those turned off. The horizontal offset goes back to 0, the vertical one is kept.
void CSupportResistantDisplay::OnSize(uint32_t type, int cx, int cy) {
    CBlankView::OnSize(type, cx, cy);
    m_wndHorzBar.Move(Rect{0, cy - kBarThickness, cx, cy});
    m_wndHorzBar.Show(ShowCommand::Show);
    PlaceVertBar();
    m_wndVertBar.Show(ShowCommand::Show);
    if (cx > 0 && cy > 0) {
        if (m_pMaxButton) m_pMaxButton->Move(Rect{cx - 20, 5, cx, 25});
        LayoutInstrumentButtons(cx);
    }
    m_nHScroll = 0;
}

// True reports the background as done, so it is not cleared before OnDraw covers it, which would
// flicker.
bool CSupportResistantDisplay::OnEraseBackground(DeviceContext&) { return true; }

void CSupportResistantDisplay::OnPaint(DeviceContext& dc) { OnDraw(dc); }

void CSupportResistantDisplay::OnDraw(DeviceContext& dc) {
    // A page that is not the shown one paints nothing.
    const ChartServices& services = TheChartServices();
    if (Node() && services.pageHost && !services.pageHost->IsOnShownPage(*Node())) return;
    const Rect client = ClientRect();
    const Bitmap* tab = m_TabStrip.Get();
    if (!tab) return;
    dc.StretchBlt(Rect{0, 0, client.right, kTabHeight}, *tab, Rect{0, 0, tab->Width(), tab->Height()}, SRCCOPY);
    const int width = client.Width() - (m_bShowVertBar ? kBarThickness : 0);
    const int height = client.Height() - kTableTop;
    if (width > 0 && height > 0) {
        // The table is composed in a bitmap and copied in one go, so half-drawn bands are not
        // seen. The inner block ends the drawing context before the copy is made.
        Bitmap table(width, height, Rgb(0, 0, 0));
        {
            DeviceContext off(table);
            DrawTable(off, width, client.Height());
            // The active pane of a split page is marked across its top.
            if (Node() && Node()->m_bActive == 1 && Node()->Parent())
                off.FillSolidRect(Rect{0, 0, width, 2}, SupportColours().activePane);
        }
        dc.BitBlt(0, kTableTop, width, height, table, 0, 0, SRCCOPY);
    }
    UpdateScrollBars();
}

void CSupportResistantDisplay::DrawTable(DeviceContext& dc, int width, int clientHeight) {
    const SupportPalette palette = SupportPaletteFor(g_nSkinType);
    dc.SelectFont(m_font);
    dc.SetBkMode(TRANSPARENT);
    const std::string name = GetInstrumentName(m_nInstrument);
    // Fills a row's band and returns the height for its text, 2 pixels under the band's top. The
    // vertical offset enters here and the horizontal one in `text`, so bands keep the full width
    // while words move sideways.
    const auto band = [&](int i, ColorRef fill) {
        dc.FillSolidRect(Rect{0, kRowHeight * i - m_nVScroll, width, 53 + kRowHeight * i}, fill);
        return kRowHeight * i - m_nVScroll + 2;
    };
    const auto text = [&](int x, int y, const std::string& gbk, ColorRef color) {
        dc.SetTextColor(color);
        dc.TextOut(x - m_nHScroll, y, gbk);
    };
    int y = band(0, palette.titleBand);
    text(10, y, name + LoadResourceString(61530), palette.resistanceTitle);
    text(210, y, LoadResourceString(61531), palette.resistanceTitle);
    // NOTE: the file is read again once it has changed, as a new one may have arrived.
    const std::optional<std::string>& stored = m_LevelsFile.Read(GetLevelsFilePath(m_nInstrument));
    // A file that cannot be read gives eight empty levels, so bands and titles are still drawn.
    const SupportLevelTable levels = stored ? ParseLevelsFile(*stored) : SupportLevelTable{};
    if (m_bWaitingForFile) text(10, band(1, palette.evenRow), kPanelWaitingText, palette.resistanceText);
    for (int row = 0; row < 4; ++row) {
        y = band(1 + row, row % 2 == 0 ? palette.evenRow : palette.oddRow);
        text(10, y, levels[row].price, palette.resistancePrice);
        text(210, y, levels[row].description, palette.resistanceText);
    }
    y = band(5, palette.titleBand);
    text(10, y, name + LoadResourceString(62005), palette.supportTitle);
    text(210, y, LoadResourceString(62006), palette.supportTitle);
    // The striped bands go on past the four support levels to fill the pane, and the scrolled
    // distance adds to the height they must cover.
    const int quotient = (clientHeight + m_nVScroll - 153) / kRowHeight;
    const int supportBands = quotient < 0 ? 0 : quotient + 1;
    for (int row = 0; row < supportBands; ++row) {
        y = band(6 + row, row % 2 == 0 ? palette.evenRow : palette.oddRow);
        // Past the fourth row there is only a band; reading on would index beyond the eight
        // levels.
        if (row >= 4) continue;
        text(10, y, levels[4 + row].price, palette.supportPrice);
        text(210, y, levels[4 + row].description, palette.supportText);
    }
}

// Called at the end of a full paint, so the ranges follow the pane's size. A view smaller than the
// content gets a range taken from its own size and keeps the bar's position; a larger one goes
// back to position 0.
void CSupportResistantDisplay::UpdateScrollBars() {
    const Rect client = ClientRect();
    m_nViewHeight = client.Height() - kTabHeight;
    m_nViewWidth = client.Width();
    if (m_nViewHeight < kContentHeight) m_wndVertBar.SetScrollInfo(0, m_nViewHeight, 0, m_wndVertBar.GetScrollInfo().position);
    else m_wndVertBar.SetScrollInfo(0, 9, 10, 0);
    if (m_nViewWidth < kContentWidth) m_wndHorzBar.SetScrollInfo(0, m_nViewWidth, 0, m_wndHorzBar.GetScrollInfo().position);
    else m_wndHorzBar.SetScrollInfo(0, 9, 10, 0);
    if (!m_bShowVertBar) m_wndVertBar.Show(ShowCommand::Hide);
    if (!m_bShowHorzBar) m_wndHorzBar.Show(ShowCommand::Hide);
}

// Steps start from the bar's position and move 10 pixels, snapping to 0 near the top: a line up
// takes 13 to 3 but 12 to 0. Near the bottom the aim is the client height: with 300, a line down
// from 280 aims at 300, and Clamp brings that into the bar's range. A code not listed, such as
// SB_ENDSCROLL, keeps the position.
void CSupportResistantDisplay::OnVScroll(int code, int position) {
    const int v = ClientRect().Height();
    m_nViewHeight = v;
    const int p = m_wndVertBar.GetScrollInfo().position;
    int next = p;
    switch (code) {
    case SB_LINEUP: next = p < 13 ? 0 : p - 10; break;
    case SB_LINEDOWN: next = p < v - 20 ? p + 10 : v; break;
    case SB_PAGEUP: next = p < 12 ? 0 : p - 10; break;
    case SB_PAGEDOWN: next = p < v - 10 ? p + 10 : v; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: next = position; break;
    default: break;
    }
    m_nVScroll = Clamp(next, m_wndVertBar);
    m_wndVertBar.SetScrollPos(m_nVScroll);
    Invalidate(false);
}

// Like the vertical handler but with its own limits: a line left takes 11 to 1 and 10 to 0. SB_TOP
// and SB_BOTTOM have the same values as SB_LEFT and SB_RIGHT, so they stand for the two ends here.
void CSupportResistantDisplay::OnHScroll(int code, int position) {
    const int w = ClientRect().Width();
    m_nViewWidth = w;
    const CMyScrollBar1::ScrollInfo& info = m_wndHorzBar.GetScrollInfo();
    const int p = info.position;
    int next = p;
    switch (code) {
    case SB_LINELEFT: next = p <= 10 ? 0 : p - 10; break;
    case SB_LINERIGHT: next = p < w - 11 ? p + 10 : w; break;
    case SB_PAGELEFT: next = 11 < p && p < w - 20 ? p - 10 : 0; break;
    case SB_PAGERIGHT: next = 0 < p && p < w - 11 ? p + 10 : w; break;
    case SB_TOP: next = info.minimum; break;
    case SB_BOTTOM: next = info.maximum; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: next = position; break;
    default: break;
    }
    m_nHScroll = Clamp(next, m_wndHorzBar);
    Invalidate(false);
    m_wndHorzBar.SetScrollPos(m_nHScroll);
}

LResult CSupportResistantDisplay::OnMessage(uint32_t number, WParam wParam, LParam lParam) {
    // The low 16 bits carry the scroll code and the high 16 the thumb's position, which therefore
    // lies between 0 and 65535.
    const int code = static_cast<int>(wParam & 0xFFFF);
    const int position = static_cast<int>((wParam >> 16) & 0xFFFF);
    if (number == WM_VSCROLL) {
        OnVScroll(code, position);
        return 0;
    }
    if (number == WM_HSCROLL) {
        OnHScroll(code, position);
        return 0;
    }
    if (number == kLevelsFetchedMessage) {
        if (m_Download.Finished(lParam)) {
            m_bWaitingForFile = false;
            Invalidate(false);
        }
        return 0;
    }
    // A levels file of the feed: redrawn when it is this view's instrument.
    if (number == CDrawGraphDoc::kLevelsFileMessage) {
        // A file for another instrument needs no repaint but still counts as handled; the stamp
        // notices it when that instrument is drawn.
        if (static_cast<int>(wParam) == m_nInstrument) Invalidate(false);
        return 0;
    }
    return CBlankView::OnMessage(number, wParam, lParam);
}

// One call moves one line however large the delta is, and a delta of 0 counts as down. The closing
// SB_ENDSCROLL leaves the position alone.
bool CSupportResistantDisplay::OnMouseWheel(uint32_t, int delta, Point) {
    OnVScroll(delta <= 0 ? SB_LINEDOWN : SB_LINEUP, 0);
    OnVScroll(SB_ENDSCROLL, 0);
    return true;
}

// Keys are dropped while AutoCycling holds. F10 is used up even when the shortcut set is not 2,
// and F4 does nothing; the rest go straight to Window, passing over CBlankView.
void CSupportResistantDisplay::OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) {
    if (AutoCycling()) return;
    if (key == VK_F10) {
        if (ShortcutSet() == 2) ToggleMaximize();
        return;
    }
    if (key == VK_F4) return;
    Window::OnKeyDown(key, repeatCount, flags);
}

void CSupportResistantDisplay::OnInstrument(int instrument) {
    if (!EntryOf(instrument)) return;
    // The node keeps the choice, so a reopened page shows it again.
    if (Node()) Node()->m_nCountry = instrument;
    // Must be set before UpdateInstrumentButtons, which checks the button by it. The repaint below
    // shows the file already on disk without waiting for the download.
    m_nInstrument = instrument;
    DownloadLevels(instrument);
    UpdateInstrumentButtons();
    ActivatePane();
    Invalidate(false);
}

void CSupportResistantDisplay::ToggleHorzScrollBar() {
    m_bShowHorzBar = m_bShowHorzBar ? 0 : 1;
    m_wndHorzBar.Show(m_bShowHorzBar ? ShowCommand::Show : ShowCommand::Hide);
    if (m_bShowVertBar) PlaceVertBar();
}

void CSupportResistantDisplay::ToggleVertScrollBar() {
    m_bShowVertBar = m_bShowVertBar ? 0 : 1;
    if (!m_bShowVertBar) {
        m_wndVertBar.Show(ShowCommand::Hide);
        return;
    }
    PlaceVertBar();
    m_wndVertBar.Show(ShowCommand::Show);
}

void CSupportResistantDisplay::ToggleMaximize() { TogglePanelMaximize(Pane()); }

// Describes this view to the shared pane commands. The callbacks hold `this`, so the record must
// not outlive the view; it is built afresh for each use.
PanelPane CSupportResistantDisplay::Pane() {
    PanelPane pane{*this,
                   "CSupportResistantDisplay",
                   kMaxButtonCommand,
                   [this] { ToggleHorzScrollBar(); },
                   [this] { ToggleVertScrollBar(); },
                   [this] { return m_bShowHorzBar != 0; },
                   [this] { return m_bShowVertBar != 0; }};
    pane.restoreTrail = "恢复窗口";
    return pane;
}

// Must name the ids that OnCommand answers, one per instrument and then those of the pane
// commands.
CommandSpans CSupportResistantDisplay::HandledCommands() {
    CommandSpans spans;
    AddCommandRun(spans, kFirstInstrumentCommand, kInstruments);
    AddPanelPaneCommands(spans, kMaxButtonCommand);
    return spans;
}

bool CSupportResistantDisplay::OnCommand(uint32_t id, uint32_t notifyCode) {
    if (id >= kFirstInstrumentCommand && id < kFirstInstrumentCommand + kInstruments) {
        OnInstrument(static_cast<int>(id - kFirstInstrumentCommand) + 1);
        return true;
    }
    // NOTE: the hidden maximise button's press first makes its pane the active one.
    if (id == kMaxButtonCommand && !AutoCycling()) ActivatePane();
    // The shared commands get the first chance; the base class sees only what they turn down.
    return OnPanelPaneCommand(Pane(), id) || CBlankView::OnCommand(id, notifyCode);
}

bool CSupportResistantDisplay::OnUpdateCommand(CommandState& state) {
    return OnUpdatePanelPaneCommand(Pane(), state) || CBlankView::OnUpdateCommand(state);
}

// The local pointer owns the view until Create succeeds; from then on the view is deleted with its
// window, and the node holds a plain pointer. The instrument is set before Create, and a node
// number out of range leaves the view's own default. On failure the result is null and the node's
// view pointer is not set here.
PaneView* MakeSupportResistantDisplay(CTree& node, CTree& root, Window* parent, const Rect& rect) {
    auto view = std::make_unique<CSupportResistantDisplay>();
    view->SetLifetime(Window::Lifetime::DeletedWithWindow);
    view->SetInstrument(node.m_nCountry);
    if (!view->Create(parent, rect, WS_CHILD | WS_VISIBLE)) return nullptr;
    CSupportResistantDisplay* display = view.release();
    display->SetCyclingTest([] { return AutoCycling(); });
    display->SetActiveTest([](const CBlankView& blank) { return blank.Node() && blank.Node()->m_bActive == 1; });
    node.m_pView = display;
    return display;
}
