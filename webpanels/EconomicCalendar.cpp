/*
 * Runs the calendar pane's input and state: the date, the section and two scroll offsets, which
 * painting then turns into a picture. BindPane sets the starting state, taking the date from the
 * feed clock or leaving a timer to wait for it. A new date or section goes through
 * DownloadDayFile, whose worker reports back to OnMessage for a repaint. Buttons, keys, scroll
 * bars and the wheel change the section or the offsets and invalidate the window. The content and
 * page sizes are only read here, as the bounds for scrolling.
 */
#include "webpanels/EconomicCalendar.h"

#include <cstdio>
#include <memory>

#include "chart/ViewServices.h"
#include "common/controls/BitmapButton.h"
#include "feed/FeedDateTime.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "pages/DrawGraphDoc.h"
#include "pages/PageViews.h"
#include "pages/Tree.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/NumberedBitmap.h"
#include "platform/ui/ScrollCodes.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/WindowStyles.h"
#include "webpanels/DlgEconomicTime.h"
#include "webpanels/EconomyDayFile.h"
#include "webpanels/PanelDownloads.h"
#include "pages/PanelPaneCommands.h"

using namespace platform::ui;

namespace {

constexpr int kButtonWidth = 60;
constexpr int kButtonHeight = 26;
constexpr int kButtonTop = 2;
constexpr int kAllButtonsWidth = 420;
constexpr int kFewestButtonsWidth = 110;
constexpr int kLineStep = 20;
constexpr int kColumnStep = 10;
// Key presses repaint below the date box.
constexpr int kBelowTabs = 30;

// Sections count from 1, so 0 can mean that the id belongs to no section; OnCommand relies on that
// in its test.
int SectionOfCommand(uint32_t id) {
    for (int section = 1; section <= kEconomySections; ++section)
        if (SectionOf(section)->command == id) return section;
    return 0;
}

// Zero padding keeps the text at eight digits, so 2024, 3, 5 gives "20240305", the form
// OnEconomyFile compares with.
std::string DateText(int year, int month, int day) {
    char date[32];
    std::snprintf(date, sizeof date, "%04d%02d%02d", year, month, day);
    return date;
}

}  // namespace

// From 420 pixels all five buttons show, and at 110 or less the layout is left alone. Between
// them, 300 gives (300 - 130) / 60 = 2: buttons 1 and 2 show and button 3 is placed but hidden. At
// 111 the division truncates to 0, so only button 1 is placed, hidden. The highest result is 4, at
// 419, so the hidden button's number stays within five.
SectionButtonLayout SectionButtonsFor(int clientWidth) {
    if (clientWidth >= kAllButtonsWidth) return {true, kEconomySections, 0};
    if (clientWidth <= kFewestButtonsWidth) return {};
    const int shown = (clientWidth - 130) / kButtonWidth;
    return {true, shown, shown + 1};
}

CEconomicCalendar::CEconomicCalendar() {
    const platform::LocalTime now = platform::NowLocal();
    m_strDate = DateText(now.year, now.month, now.day);
}

CEconomicCalendar::~CEconomicCalendar() = default;

int CEconomicCalendar::OnCreate() {
    m_BarSkin = LoadNumberedBitmap(kBarSkin);
    m_wndHorzBar.CreateBar(this, this, false, kHorzBarId);
    m_wndVertBar.CreateBar(this, this, true, kVertBarId);
    for (CMyScrollBar1* bar : {&m_wndHorzBar, &m_wndVertBar}) {
        // The bars get a pointer into the m_BarSkin member, so the bitmap must not be replaced
        // while they use it; null is passed when loading failed.
        bar->SetBitmap(m_BarSkin ? &*m_BarSkin : nullptr);
        bar->Show(ShowCommand::Show);
    }
    SetFont(m_font);
    return CBlankView::OnCreate();
}

bool CEconomicCalendar::BindPane(const PaneBinding& pane) {
    CBlankView::BindPane(pane);
    m_nSection = 1;
    if (!TakeFeedDate()) {
        // The local date from the constructor is dropped when the feed has none yet. The empty
        // date makes the DownloadDayFile call below return at once, and OnTimer repeats it when a
        // date arrives.
        m_strDate.clear();
        SetTimer(kDateTimer, kDateTimerMs);
    }
    CTree* node = Node();
    m_bShowHorzBar = node->m_bShowHScroll;
    m_bShowVertBar = node->m_bShowVScroll;
    node->m_pView = this;
    if (!m_bShowHorzBar) m_wndHorzBar.Show(ShowCommand::Hide);
    if (!m_bShowVertBar) m_wndVertBar.Show(ShowCommand::Hide);
    UpdateSectionButtons();
    DownloadDayFile(m_nSection);
    Invalidate();
    return true;
}

void CEconomicCalendar::DownloadDayFile(int section) {
    if (m_strDate.empty()) return;
    const std::optional<PanelFile> file = DayFileOf(m_strDate, GetSectionExt(section));
    if (!file) return;
    m_Download.Start(Handle(), kDayFileFetchedMessage, PanelFileJob(*file));
    // A day already kept shows while the newer copy is asked for.
    const std::optional<std::string> path = DayFilePath(m_strDate, section);
    // Waiting is reported only when there is nothing local to draw; OnMessage clears the flag when
    // the fetch ends.
    m_bWaitingForFile = !path || !platform::FileExists(*path);
}

// On false m_strDate is left untouched, so a caller that wants it empty must clear it itself, as
// BindPane does.
bool CEconomicCalendar::TakeFeedDate() {
    const FEED_DATE_TIME feed = TheFeedClock().ServerTime();
    if (feed.state <= 0) return false;
    m_strDate = DateText(feed.year, feed.month, feed.day);
    return true;
}

void CEconomicCalendar::OnTimer(uint32_t id) {
    if (id != kDateTimer) return CBlankView::OnTimer(id);
    // The clock is asked only while the date is empty, so a date set in the meantime is not
    // overwritten. Until the feed has one, the timer keeps running and tries again every ten
    // seconds.
    if (!m_strDate.empty() || !TakeFeedDate()) return;
    DownloadDayFile(m_nSection);
    Invalidate();
    KillTimer(kDateTimer);
}

// Null has two meanings here: a number out of range, or a button that no layout has needed yet.
// Callers have to test for it.
CBitmapButton* CEconomicCalendar::SectionButton(int section) const {
    if (section < 1 || section > kEconomySections) return nullptr;
    return m_pSectionButton[static_cast<size_t>(section - 1)];
}

// Makes buttons on demand: one comes into being the first time a layout shows or places it, and
// afterwards it is only moved, shown or hidden. After narrowing from 420 to 300 pixels, button 3
// is moved and hidden, while 4 and 5 are hidden where they stand.
void CEconomicCalendar::LayoutSectionButtons(int clientWidth) {
    const SectionButtonLayout layout = SectionButtonsFor(clientWidth);
    if (!layout.changes) return;
    for (int section = 1; section <= kEconomySections; ++section) {
        CBitmapButton*& button = m_pSectionButton[static_cast<size_t>(section - 1)];
        const EconomySection& entry = *SectionOf(section);
        const Rect place{entry.buttonX, kButtonTop, entry.buttonX + kButtonWidth, kButtonTop + kButtonHeight};
        const bool wanted = section <= layout.shown || section == layout.placedHidden;
        if (!button && wanted) {
            auto made = std::make_unique<CBitmapButton>();
            made->SetLifetime(Window::Lifetime::DeletedWithWindow);
            // On failure the unique_ptr deletes the button and the slot stays null, so the next
            // layout tries again. After a success the button's window owns it, and the slot keeps
            // a plain pointer.
            if (!made->Create(this, place, WS_CHILD | BS_PUSHBUTTON, entry.command)) continue;
            made->SetText(LoadResourceString(entry.captionString));
            button = made.release();
        }
        if (!button) continue;
        if (wanted) button->Move(place);
        button->Show(section <= layout.shown ? ShowCommand::Show : ShowCommand::Hide);
    }
    // Buttons just made have no pictures yet; this call loads them and marks the current section.
    UpdateSectionButtons();
}

// Brings pictures and check marks in line with m_nSection, so it has to run after each change of
// section and after new buttons are made.
void CEconomicCalendar::UpdateSectionButtons() {
    for (int section = 1; section <= kEconomySections; ++section) {
        CBitmapButton* button = SectionButton(section);
        if (!button) continue;
        const EconomySection& entry = *SectionOf(section);
        // NOTE: the down picture stands for pushed, focused and disabled alike.
        if (section == m_nSection)
            button->LoadBitmaps(entry.downBitmap, entry.downBitmap, entry.downBitmap);
        else
            button->LoadBitmaps(entry.upBitmap, entry.downBitmap, entry.downBitmap);
        button->SetCheck(section == m_nSection ? BST_CHECKED : BST_UNCHECKED);
    }
}

void CEconomicCalendar::OnSize(uint32_t type, int width, int height) {
    LayoutSectionButtons(width);
    if (m_bShowHorzBar) {
        m_wndHorzBar.Move(Rect{0, height - kBarWidth, width, height});
        m_wndHorzBar.Show(ShowCommand::Show);
    } else {
        m_wndHorzBar.Show(ShowCommand::Hide);
    }
    if (m_bShowVertBar) {
        // The vertical bar ends 10 pixels early to leave the corner to the horizontal one. Content
        // nearly as wide as the pane has the same effect: with a content width of 400, a pane of
        // 404 shortens the bar and one of 405 does not, unless the horizontal bar is on.
        const bool shortened = m_nContentWidth + 5 > width || m_bShowHorzBar;
        m_wndVertBar.Move(Rect{width - kBarWidth, 26, width, height - (shortened ? 10 : 0)});
        m_wndVertBar.Show(ShowCommand::Show);
    } else {
        m_wndVertBar.Show(ShowCommand::Hide);
    }
    Invalidate();
    CBlankView::OnSize(type, width, height);
}

void CEconomicCalendar::PlaceVertBar(bool horzShown) {
    const Rect client = ClientRect();
    m_wndVertBar.Move(Rect{client.right - kBarWidth, 26, client.right, client.bottom - (horzShown ? 10 : 0)});
    m_wndVertBar.Show(ShowCommand::Show);
}

void CEconomicCalendar::ToggleHorzScrollBar() {
    m_bShowHorzBar = !m_bShowHorzBar;
    m_wndHorzBar.Show(m_bShowHorzBar ? ShowCommand::Show : ShowCommand::Hide);
    // The vertical bar's length depends on the horizontal one, so it is placed again whenever that
    // one appears or goes.
    if (m_bShowVertBar) PlaceVertBar(m_bShowHorzBar);
}

void CEconomicCalendar::ToggleVertScrollBar() {
    m_bShowVertBar = !m_bShowVertBar;
    if (m_bShowVertBar)
        PlaceVertBar(m_bShowHorzBar);
    else
        m_wndVertBar.Show(ShowCommand::Hide);
}

// Content that fits gets the range 0 to 9 with a page of 10, which covers the whole range and
// leaves nothing to scroll. Otherwise the vertical range leaves out the 26 pixels above the bar's
// top: a content height of 400 gives a maximum of 374.
void CEconomicCalendar::UpdateScrollBars() {
    const Rect client = ClientRect();
    if (client.Height() < m_nContentHeight)
        m_wndVertBar.SetScrollInfo(0, m_nContentHeight - 26, 0, m_nVScroll);
    else
        m_wndVertBar.SetScrollInfo(0, 9, 10, 0);
    if (client.Width() < m_nContentWidth)
        m_wndHorzBar.SetScrollInfo(0, m_nContentWidth, 0, m_nHScroll);
    else
        m_wndHorzBar.SetScrollInfo(0, 9, 10, 0);
}

// Offset at which stepping down stops, 20 pixels sooner in section 1: a content height of 400
// gives 340 there and 360 in the other sections.
int CEconomicCalendar::BottomLimit() const { return m_nContentHeight - (m_nSection == 1 ? 60 : 40); }

bool CEconomicCalendar::CanScrollDown() const { return m_nContentHeight > (m_nSection == 1 ? 40 : 20); }

// Leaves the top 30 pixels valid, so the tab strip is not redrawn when only the rows move.
void CEconomicCalendar::RedrawBelowTabs() {
    const Rect client = ClientRect();
    InvalidateRect(Rect{client.left, kBelowTabs, client.right, client.bottom});
}

void CEconomicCalendar::LineUp() {
    if (m_nVScroll > 0) m_nVScroll -= kLineStep;
    Invalidate();
}

void CEconomicCalendar::LineDown() {
    if (CanScrollDown() && m_nVScroll < BottomLimit()) m_nVScroll += kLineStep;
    RedrawBelowTabs();
}

void CEconomicCalendar::PageUp() {
    // Clamped at the top: from 120 with a page of 300 the result is 0, not -180.
    if (m_nVScroll > 0) m_nVScroll = std::max(0, m_nVScroll - m_nPageHeight);
    RedrawBelowTabs();
}

void CEconomicCalendar::PageDown() {
    if (CanScrollDown() && m_nVScroll < BottomLimit()) {
        m_nVScroll += m_nPageHeight;
        // Pulls a jump beyond the content back to the limit: in section 1 with height 400 and page
        // 300, going down from 200 gives 500, which becomes 340.
        if (m_nVScroll >= m_nContentHeight) m_nVScroll = BottomLimit();
    }
    RedrawBelowTabs();
}

void CEconomicCalendar::ScrollHome() {
    if (m_nVScroll > 0) m_nVScroll = 0;
    RedrawBelowTabs();
}

void CEconomicCalendar::ScrollEnd() {
    m_nVScroll = BottomLimit();
    RedrawBelowTabs();
}

void CEconomicCalendar::ScrollLeft() {
    if (m_nHScroll > 0) m_nHScroll -= kColumnStep;
    RedrawBelowTabs();
}

void CEconomicCalendar::ScrollRight() {
    if (m_nHScroll < m_nContentWidth - 20) m_nHScroll += kColumnStep;
    RedrawBelowTabs();
}

// Follows the same step rules as the key methods but repaints only when the offset has changed.
// Only the two thumb codes use the position; codes without a case, such as SB_ENDSCROLL, change
// nothing.
void CEconomicCalendar::OnVScroll(int code, int position) {
    const int before = m_nVScroll;
    switch (code) {
    case SB_LINEUP:
        if (m_nVScroll > 0) m_nVScroll -= kLineStep;
        break;
    case SB_LINEDOWN:
        if (CanScrollDown() && m_nVScroll < BottomLimit()) m_nVScroll += kLineStep;
        break;
    case SB_PAGEUP:
        if (m_nVScroll > 0) m_nVScroll = std::max(0, m_nVScroll - m_nPageHeight);
        break;
    case SB_PAGEDOWN:
        if (CanScrollDown() && m_nVScroll < BottomLimit()) {
            m_nVScroll += m_nPageHeight;
            if (m_nVScroll >= m_nContentHeight) m_nVScroll = BottomLimit();
        }
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: m_nVScroll = position; break;
    case SB_TOP:
        if (m_nVScroll > 0) m_nVScroll = 0;
        break;
    case SB_BOTTOM: m_nVScroll = BottomLimit(); break;
    default: break;
    }
    if (m_nVScroll != before) {
        Invalidate();
        // Paints at once instead of waiting for the queue, so the rows keep up with a dragged
        // thumb.
        UpdateWindow();
    }
}

void CEconomicCalendar::OnHScroll(int code, int position) {
    const int before = m_nHScroll;
    // Keeps the last 20 pixels of the content in reach: a width of 400 stops steps to the right at
    // 380.
    const int limit = m_nContentWidth - 20;
    switch (code) {
    case SB_LINELEFT:
        if (m_nHScroll > 0) m_nHScroll -= kColumnStep;
        break;
    case SB_LINERIGHT:
        if (m_nHScroll < limit) m_nHScroll += kColumnStep;
        break;
    case SB_PAGELEFT:
        if (m_nHScroll > 0) m_nHScroll = std::max(0, m_nHScroll - m_nPageWidth);
        break;
    case SB_PAGERIGHT:
        if (m_nHScroll < limit) {
            m_nHScroll += m_nPageWidth;
            if (m_nHScroll >= m_nContentWidth) m_nHScroll = limit;
        }
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: m_nHScroll = position; break;
    default: break;
    }
    if (m_nHScroll != before) {
        Invalidate();
        UpdateWindow();
    }
}

bool CEconomicCalendar::OnMouseWheel(uint32_t flags, int delta, Point screenPoint) {
    // One wheel message moves one line, whatever the size of delta: 120 goes up by 20 pixels, and
    // zero or less goes down.
    OnVScroll(delta <= 0 ? SB_LINEDOWN : SB_LINEUP, 0);
    OnVScroll(SB_ENDSCROLL, 0);
    return true;
}

// While the pages cycle by themselves all keys are dropped, without reaching the base class. F10
// is also consumed here under every shortcut set, though only set 2 toggles the maximized pane.
// Keys missing from the table go on to CBlankView.
void CEconomicCalendar::OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) {
    if (AutoCycling()) return;
    if (key == VK_F10) {
        if (ShortcutSet() == 2) TogglePanelMaximize(Pane());
        return;
    }
    using Step = void (CEconomicCalendar::*)();
    static constexpr struct {
        uint32_t key;
        Step step;
    } kKeys[] = {{VK_PRIOR, &CEconomicCalendar::PageUp},    {VK_NEXT, &CEconomicCalendar::PageDown},
                 {VK_END, &CEconomicCalendar::ScrollEnd},   {VK_HOME, &CEconomicCalendar::ScrollHome},
                 {VK_LEFT, &CEconomicCalendar::ScrollLeft}, {VK_UP, &CEconomicCalendar::LineUp},
                 {VK_RIGHT, &CEconomicCalendar::ScrollRight}, {VK_DOWN, &CEconomicCalendar::LineDown}};
    for (const auto& entry : kKeys)
        if (entry.key == key) {
            (this->*entry.step)();
            return;
        }
    CBlankView::OnKeyDown(key, repeatCount, flags);
}

void CEconomicCalendar::OnSection(int section) {
    if (!SectionOf(section)) return;
    // Set before the calls below, since the button pictures depend on it.
    m_nSection = section;
    DownloadDayFile(section);
    UpdateSectionButtons();
    ActivatePane();
    OnVScroll(SB_TOP, 0);
    // Needed besides the scroll to the top, which repaints only if the offset was not already 0.
    Invalidate();
}

void CEconomicCalendar::OnLButtonDown(uint32_t flags, Point point) {
    // The icon's hit box takes in both edges, so it is 15 by 15 pixels.
    const bool onIcon = point.x >= 75 && point.x <= 89 && point.y >= 8 && point.y <= 22;
    if (onIcon) {
        // Without a date the picker has nothing to start from, and the click ends here instead of
        // reaching the base class.
        if (m_strDate.empty()) return;
        CDlgEconomicTime picker;
        picker.SetOwner(this);
        picker.SetDate(m_strDate);
        const Point screen = ClientToScreen(point);
        picker.SetPosition(screen.x, screen.y);
        // DoModal returns once the picker is closed; anything but IDOK keeps the old date and
        // starts no fetch.
        if (picker.DoModal() == IDOK) {
            m_strDate = picker.GetDate();
            DownloadDayFile(m_nSection);
            Invalidate();
        }
    }
    CBlankView::OnLButtonDown(flags, point);
}

void CEconomicCalendar::OnLButtonDblClk(uint32_t flags, Point point) { ActivatePane(); }

// Has to stay in step with OnCommand: an id handled there needs to be listed here as well.
CommandSpans CEconomicCalendar::HandledCommands() {
    CommandSpans spans;
    for (int section = 1; section <= kEconomySections; ++section) AddCommand(spans, SectionOf(section)->command);
    AddPanelPaneCommands(spans, kMaxButtonCommand);
    return spans;
}

// Section buttons come first, then the commands shared by panel panes; what neither takes goes to
// the base class.
bool CEconomicCalendar::OnCommand(uint32_t id, uint32_t notifyCode) {
    if (const int section = SectionOfCommand(id)) {
        OnSection(section);
        return true;
    }
    if (OnPanelPaneCommand(Pane(), id)) return true;
    return CBlankView::OnCommand(id, notifyCode);
}

bool CEconomicCalendar::OnUpdateCommand(CommandState& state) {
    return OnUpdatePanelPaneCommand(Pane(), state) || CBlankView::OnUpdateCommand(state);
}

// Built anew for each call. The callbacks capture this view, so the result must not outlive it.
PanelPane CEconomicCalendar::Pane() {
    return PanelPane{*this,
                     "CEconomicCalendar",
                     kMaxButtonCommand,
                     [this] { ToggleHorzScrollBar(); },
                     [this] { ToggleVertScrollBar(); },
                     [this] { return m_bShowHorzBar != 0; },
                     [this] { return m_bShowVertBar != 0; }};
}

// The last digit is the section and the rest the date: 202403052 stands for "20240305", section 2.
// Other days and sections are ignored, and a repaint is enough for a match because painting reads
// the file again.
void CEconomicCalendar::OnEconomyFile(int32_t value) {
    if (value < 0) return;
    const std::string date = std::to_string(value / 10);
    if (date == m_strDate && value % 10 == m_nSection) Invalidate();
}

LResult CEconomicCalendar::OnMessage(uint32_t number, WParam wParam, LParam lParam) {
    switch (number) {
    // The low word carries the scroll code and the high word the thumb position, so positions
    // arrive as 0 to 65535.
    case WM_VSCROLL: OnVScroll(static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF)); return 0;
    case WM_HSCROLL: OnHScroll(static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF)); return 0;
    case CDrawGraphDoc::kEconomyFileMessage: OnEconomyFile(static_cast<int32_t>(wParam)); return 0;
    case kDayFileFetchedMessage:
        // A result that Finished turns down leaves both the waiting flag and the picture as they
        // are.
        if (m_Download.Finished(lParam)) {
            m_bWaitingForFile = false;
            Invalidate();
        }
        return 0;
    default: return CBlankView::OnMessage(number, wParam, lParam);
    }
}

PaneView* MakeEconomicCalendar(CTree& node, CTree& root, Window* parent, const Rect& rect) {
    auto view = std::make_unique<CEconomicCalendar>();
    // If the window cannot be made, the unique_ptr deletes the view; on success release gives up
    // ownership, and the caller still has to bind the view.
    if (!CreateBlankBased(*view, node, root, parent, rect)) return nullptr;
    return view.release();
}
