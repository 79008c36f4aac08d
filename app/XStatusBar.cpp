/*
 * Paints a status bar pane by pane from infos_, which holds one look for each indicator given to
 * SetIndicators. The setters change a look and invalidate, and OnPaint later picks the drawing
 * routine by the kind bits of the pane's mode. Painting only reads the scroll offsets; the scroll
 * timer moves them and also offers waiting headlines to the ring. A second timer steps the
 * connection image. SetIndicators has to come before the setters, which throw for a pane that does
 * not exist, and it discards every look set earlier.
 */
#include "app/XStatusBar.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DrawStateSaver.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/NumberedBitmap.h"
#include "platform/ui/WindowStyles.h"

using namespace platform::ui;

namespace {

// The skin's menu colours stand in for the system's.
constexpr ColorRef kMenuColor = Rgb(32, 35, 42);
constexpr ColorRef kMenuTextColor = Rgb(220, 222, 228);
constexpr ColorRef kFaceColor = Rgb(24, 26, 32);
constexpr ColorRef kHighlightColor = Rgb(70, 76, 90);
constexpr ColorRef kShadowColor = Rgb(8, 9, 12);
// DT_LEFT and DT_TOP are zero and so cannot be tested as flags; a picture with none of these bits
// goes to the top left corner.
constexpr uint32_t kBitmapAlignMask = DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM;

// Integer halves of each channel: the menu colour (32, 35, 42) becomes (16, 17, 21), the default
// for disabled text.
ColorRef Halved(ColorRef color) { return Rgb(RedOf(color) / 2, GreenOf(color) / 2, BlueOf(color) / 2); }

Size MeasureText(const Font& font, std::string_view text) {
    // A one-pixel bitmap is enough to measure on, since a text extent depends on the font and not
    // on the surface. It lets text be measured outside a paint.
    static Bitmap scratch(1, 1);
    DeviceContext dc(scratch);
    dc.SelectFont(font);
    return dc.GetTextExtent(text);
}

// A text pane's band: centred on the height of a digit in the bar's own font.
Rect CentredOnDigit(DeviceContext& dc, Rect rect) {
    // Measures with the font selected in `dc` at the time, so callers use it before PaintTextPane
    // selects the pane's own font. A band 20 high with a digit 12 high loses 4 pixels at the top
    // and at the bottom.
    const int margin = (rect.Height() - dc.GetTextExtent("8").height) / 2;
    rect.top += margin;
    rect.bottom -= margin;
    return rect;
}

std::string ShownTextOf(const XPaneInfo& info, bool enabled, const std::string& baseText) {
    const std::string& own = enabled ? info.enabledText : info.disabledText;
    return own.empty() ? baseText : own;
}

// A bitmap pane's text is the bitmap's number, "#" before it allowed.
std::optional<Bitmap> LoadPaneBitmap(std::string_view name) {
    if (!name.empty() && name.front() == '#') name.remove_prefix(1);
    uint32_t id = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
    // The whole text has to be a number: "12" and "#12" load bitmap 12, while "#", "12a" and a
    // number too large for 32 bits give no bitmap.
    if (name.empty() || error != std::errc{} || end != name.data() + name.size()) return std::nullopt;
    return LoadNumberedBitmap(id);
}

// Copies `step` apart from `origin`: along a row while `across`, down a
// column while `down`, as long as a copy starts inside `bounds`.
template <typename Draw>
void Tile(const Rect& bounds, Point origin, Size step, bool across, bool down, Draw draw) {
    // An empty text or picture has a zero extent; without the minimum of 1 the loops below would
    // never advance.
    const int dx = std::max(1, step.width);
    const int dy = std::max(1, step.height);
    // The first copy is drawn even when it starts outside `bounds`, as a scrolled one does. With
    // origin -30, step 40 and right edge 100, copies start at -30, 10, 50 and 90.
    for (int y = origin.y; y == origin.y || (down && y <= bounds.bottom); y += dy)
        for (int x = origin.x; x == origin.x || (across && x <= bounds.right); x += dx) draw(x, y);
}

}  // namespace

XPaneInfo::XPaneInfo()
    : disabledTextColor(Halved(kMenuColor)),
      enabledTextColor(kMenuTextColor),
      disabledBackColor(kMenuColor),
      enabledBackColor(kMenuColor),
      font(DefaultGuiFont()) {}

// Written out because the unique_ptr rules out a default copy. A field added to the struct has to
// be added here and in operator= too, or copies lose it without an error.
XPaneInfo::XPaneInfo(const XPaneInfo& other)
    : disabledTextColor(other.disabledTextColor),
      enabledTextColor(other.enabledTextColor),
      disabledBackColor(other.disabledBackColor),
      enabledBackColor(other.enabledBackColor),
      disabledText(other.disabledText),
      enabledText(other.enabledText),
      font(other.font),
      mode(other.mode),
      horizontalOffset(other.horizontalOffset),
      verticalOffset(other.verticalOffset) {}

XPaneInfo& XPaneInfo::operator=(const XPaneInfo& other) {
    // Without this test, assigning a pane to itself would destroy its progress control below.
    if (this == &other) return *this;
    disabledTextColor = other.disabledTextColor;
    enabledTextColor = other.enabledTextColor;
    disabledBackColor = other.disabledBackColor;
    enabledBackColor = other.enabledBackColor;
    disabledText = other.disabledText;
    enabledText = other.enabledText;
    progress.reset();
    font = other.font;
    mode = other.mode;
    horizontalOffset = other.horizontalOffset;
    verticalOffset = other.verticalOffset;
    return *this;
}

XPaneInfo::~XPaneInfo() = default;

XStatusBar::XStatusBar() { SetBackgroundColor(kFaceColor); }

bool XStatusBar::CreateStatusBar(Window* parent, const uint32_t* ids, int count, uint32_t firstPaneStyle) {
    // The order matters: the panes are set only once the bar's window exists, and the first pane
    // can take its style only after the panes are there.
    if (!parent || !CreateBar(*parent, WS_CHILD | WS_VISIBLE, kStatusBarId) ||
        !SetIndicators(ids, count)) {
        ShowMessageBox("Unable to create Statusbar.", "deva", MB_OK);
        return false;
    }
    SetPaneStyle(0, firstPaneStyle);
    return true;
}

bool XStatusBar::SetIndicators(const std::vector<uint32_t>& ids) {
    const bool result = StatusBar::SetIndicators(ids);
    // Fresh looks drop every colour, text, offset and progress control, so modes have to be set
    // again after this call. No default look animates, so the update that follows stops a running
    // scroll timer. Looks held in saved_ stay.
    infos_.assign(ids.size(), XPaneInfo{});
    UpdateScrollTimer();
    Invalidate(false);
    return result;
}

bool XStatusBar::SetIndicators(const uint32_t* ids, int count) {
    // A null pointer is accepted together with a count of 0, which leaves the bar without panes.
    if (count < 0 || (count > 0 && !ids)) return false;
    return SetIndicators(std::vector<uint32_t>(ids, ids + count));
}

void XStatusBar::CheckIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(infos_.size())) throw std::out_of_range("status bar pane");
}

bool XStatusBar::IsPaneEnabled(int index) const { return !(GetPaneStyle(index) & SBPS_DISABLED); }

XPaneInfo& XStatusBar::PaneInfo(int index) {
    CheckIndex(index);
    return infos_[index];
}

const XPaneInfo& XStatusBar::PaneInfo(int index) const {
    CheckIndex(index);
    return infos_[index];
}

ProgressBar* XStatusBar::PaneProgressCtrl(int index) const { return PaneInfo(index).progress.get(); }

void XStatusBar::SetPaneTextColors(int index, ColorRef enabled, ColorRef disabled) {
    XPaneInfo& info = PaneInfo(index);
    info.enabledTextColor = enabled;
    // CLR_INVALID asks for the default disabled colour; the enabled colour is stored as it comes.
    info.disabledTextColor = disabled == CLR_INVALID ? Halved(kMenuColor) : disabled;
    Invalidate(false);
}

void XStatusBar::SetPaneBackColors(int index, ColorRef enabled, ColorRef disabled) {
    XPaneInfo& info = PaneInfo(index);
    info.enabledBackColor = enabled;
    info.disabledBackColor = disabled == CLR_INVALID ? kMenuColor : disabled;
    Invalidate(false);
}

void XStatusBar::SetPaneTexts(int index, std::string_view enabled, std::string_view disabled) {
    XPaneInfo& info = PaneInfo(index);
    info.enabledText = enabled;
    info.disabledText = disabled;
    Invalidate(false);
}

void XStatusBar::SetPaneNumbers(int index, int enabled, int disabled) {
    // Stored as plain texts, and the mode stays as it is: a pane in bitmap mode takes these values
    // as its bitmap numbers.
    SetPaneTexts(index, std::to_string(enabled), std::to_string(disabled));
}

void XStatusBar::SetPaneFont(int index, std::string_view face, int pointSizeTenths) {
    SetPaneFont(index, Font::FromPoints(face, pointSizeTenths));
}

void XStatusBar::SetPaneFont(int index, const Font& font) {
    PaneInfo(index).font = font;
    Invalidate(false);
}

void XStatusBar::SetPaneFontHeight(int index, int height) {
    PaneInfo(index).font.height = height;
    Invalidate(false);
}

void XStatusBar::SetPaneMode(int index, uint32_t flags) {
    XPaneInfo& info = PaneInfo(index);
    // The whole mode is replaced, so kind, alignment and scroll flags have to be passed together.
    // The scroll offsets keep their values.
    info.mode = flags;
    if (!(flags & PANE_PROGRESS)) {
        info.progress.reset();
    } else if (!info.progress) {
        auto control = std::make_unique<ProgressBar>();
        const uint32_t style = WS_CHILD | WS_VISIBLE | ((flags & PANE_SMOOTH) ? PBS_SMOOTH : 0);
        // The control starts with an empty rectangle and gets its place from PaintPane. It is kept
        // only if its window was created, so progress can be null in progress mode. A control that
        // already exists keeps its style, even if PANE_SMOOTH has changed.
        if (control->Create(this, Rect{}, style, kProgressControlId)) info.progress = std::move(control);
    }
    UpdateScrollTimer();
    Invalidate(false);
}

int XStatusBar::HitTestPane(Point point) const {
    if (Window* parent = Parent(); parent && dynamic_cast<Dialog*>(parent))
        point = ScreenToClient(parent->ClientToScreen(point));
    for (int i = 0; i < PaneCount(); ++i)
        if (ItemRect(i).Contains(point)) return i;
    return -1;
}

int XStatusBar::HeadlineTextWidth(std::string_view text) const {
    if (kHeadlinePane >= static_cast<int>(infos_.size())) return GetTextWidth(text);
    // Measured in the pane's own font, the one PaintTextPane draws with, so that the ring's
    // reckoning fits what is shown. Without the pane the bar's own measure has to do.
    return MeasureText(infos_[kHeadlinePane].font, text).width;
}

void XStatusBar::SavePaneState(int index) {
    CheckIndex(index);
    // emplace keeps an entry that is already there: a second save before the restore does not
    // overwrite the first look. The entry has no progress control, as copies never do.
    saved_.emplace(index, infos_[index]);
}

void XStatusBar::RestorePaneState(int index) {
    auto found = saved_.find(index);
    if (found == saved_.end()) return;
    XPaneInfo& pane = PaneInfo(index);
    // A copy carries no control: the pane keeps its own, or gets or loses
    // one as the restored mode says.
    std::unique_ptr<ProgressBar> live = std::move(pane.progress);
    pane = found->second;
    pane.progress = std::move(live);
    // The entry serves once: a second restore finds nothing and returns, and the next
    // SavePaneState can store again.
    saved_.erase(found);
    // Going through the setter also brings the scroll timer in line with the restored mode and
    // repaints the bar.
    SetPaneMode(index, pane.mode);
}

// Unlike SavePaneState this replaces a look already saved, and the index is not checked until
// RestorePaneState uses it.
void XStatusBar::StorePaneState(int index, const XPaneInfo& info) { saved_[index] = info; }

void XStatusBar::SetConnectionState(int state) {
    connectionState_ = state;
    if (state == 1) {
        // Frame 0 has no place in the cycle of 1 to 5, so the first entry into state 1 lifts it to
        // 1. Later entries go on from the frame last shown.
        if (connectionFrame_ == 0) connectionFrame_ = 1;
        // The flag takes SetTimer's result, so a failed start is tried again at the next call, and
        // a repeated state 1 does not restart a running timer.
        if (!connectionTimerRunning_) connectionTimerRunning_ = SetTimer(kConnectionTimer, kConnectionPeriodMs);
    } else if (connectionTimerRunning_) {
        KillTimer(kConnectionTimer);
        connectionTimerRunning_ = false;
    }
    InvalidateRect(ItemRect(kConnectionPane), false);
}

HeadlinePaneView XStatusBar::HeadlineView() const {
    HeadlinePaneView view;
    view.textWidth = [this](std::string_view text) { return HeadlineTextWidth(text); };
    view.paneWidth = ItemRect(kHeadlinePane).Width();
    if (kHeadlinePane < static_cast<int>(infos_.size())) {
        view.scrollOffset = infos_[kHeadlinePane].horizontalOffset;
        view.text = infos_[kHeadlinePane].enabledText;
    }
    return view;
}

void XStatusBar::ApplyHeadlineView(const HeadlinePaneView& view) {
    if (kHeadlinePane >= static_cast<int>(infos_.size())) return;
    XPaneInfo& info = infos_[kHeadlinePane];
    info.horizontalOffset = view.scrollOffset;
    info.enabledText = view.text;
    // With its own disabled text empty, a disabled headline pane falls back to the bar's base text
    // in ShownTextOf and not to an outdated line.
    info.disabledText.clear();
    Invalidate(false);
}

int XStatusBar::AddHeadline(const std::string& line, bool fromQueue) {
    HeadlinePaneView view = HeadlineView();
    // The ring works on a snapshot of the pane; its changes reach the pane only when it reports a
    // non-zero result.
    const int placed = ring_.AddHeadline(line, fromQueue, view);
    if (placed) ApplyHeadlineView(view);
    return placed;
}

void XStatusBar::AdvanceOffsets(XPaneInfo& info, int textWidth, int textHeight, int paneWidth, int paneHeight) {
    const bool repeat = info.mode & PANE_REPEAT;
    // Takes a text 100 wide in a pane 60 wide. Repeating, the offset runs to 100, where the second
    // copy stands exactly where the first began, so the next step is 1 and no jump shows.
    // Otherwise the text has left on the left at 100, and -60 brings it in again from the right.
    if (info.mode & PANE_HSCROLL)
        if (++info.horizontalOffset > textWidth) info.horizontalOffset = repeat ? 1 : -paneWidth;
    if (info.mode & PANE_VSCROLL)
        if (++info.verticalOffset > textHeight) info.verticalOffset = repeat ? 1 : -paneHeight;
}

Size XStatusBar::AnimationExtent(int index) const {
    const XPaneInfo& info = infos_[index];
    const bool enabled = IsPaneEnabled(index);
    if ((info.mode & kPaneKindMask) == PANE_BITMAP) {
        const Bitmap* image = PaneBitmap(enabled ? info.enabledText : info.disabledText);
        return image ? image->Extent() : Size{};
    }
    std::string text = ShownTextOf(info, enabled, GetPaneText(index));
    // Has to match the blanks PaintTextPane adds, or the offset would wrap at another width than
    // the copies' spacing and the text would jump.
    if (info.mode & PANE_REPEAT) text += "  ";
    return MeasureText(info.font, text);
}

const Bitmap* XStatusBar::PaneBitmap(const std::string& name) const {
    auto it = paneBitmaps_.find(name);
    // A failed load is stored as well, so a bad name is not tried again at every paint. Entries
    // are not erased, and a map does not move its nodes, so the returned pointer stays valid while
    // the bar lives.
    if (it == paneBitmaps_.end()) it = paneBitmaps_.emplace(name, LoadPaneBitmap(name)).first;
    return it->second ? &*it->second : nullptr;
}

void XStatusBar::ScrollTick() {
    // NOTE: the scroll moves one pixel a tick, not a paint, so that a repaint
    // for any other reason does not speed it up.
    for (int i = 0; i < static_cast<int>(infos_.size()); ++i) {
        XPaneInfo& info = infos_[i];
        if (!(info.mode & kPaneAnimationMask)) continue;
        const Size extent = AnimationExtent(i);
        const Rect rect = ItemRect(i);
        AdvanceOffsets(info, extent.width, extent.height, rect.Width(), rect.Height());
        InvalidateRect(rect, false);
    }
    std::string waiting;
    // Comes after the offsets have moved, so the ring sees this tick's position. At most one
    // waiting headline is offered a tick, and the timer makes no offers while no pane animates.
    if (ring_.FirstQueued(waiting)) AddHeadline(waiting, true);
    InvalidateRect(ItemRect(kHeadlinePane), false);
}

void XStatusBar::UpdateScrollTimer() {
    bool animated = false;
    // PANE_REPEAT lies outside the animation mask: a pane that repeats without a scroll flag does
    // not keep the timer running.
    for (const XPaneInfo& info : infos_) animated = animated || (info.mode & kPaneAnimationMask);
    if (animated && !scrollTimerRunning_) {
        scrollTimerRunning_ = SetTimer(kScrollTimer, kScrollPeriodMs);
    } else if (!animated && scrollTimerRunning_) {
        KillTimer(kScrollTimer);
        scrollTimerRunning_ = false;
    }
}

void XStatusBar::OnTimer(uint32_t id) {
    if (id == kScrollTimer) {
        ScrollTick();
    } else if (id == kConnectionTimer) {
        // Steps 1, 2, 3, 4, 5 and back to 1, matching the numbered contact images.
        if (connectionState_ == 1) connectionFrame_ = connectionFrame_ % 5 + 1;
        InvalidateRect(ItemRect(kConnectionPane), false);
    }
}

void XStatusBar::OnDestroy() {
    if (scrollTimerRunning_) KillTimer(kScrollTimer);
    if (connectionTimerRunning_) KillTimer(kConnectionTimer);
    scrollTimerRunning_ = connectionTimerRunning_ = false;
}

// Reports the background as done: OnPaint fills the whole client area itself, and a separate erase
// before it would flicker.
bool XStatusBar::OnEraseBackground(DeviceContext&) { return true; }

void XStatusBar::OnPaint(DeviceContext& dc) {
    dc.FillSolidRect(ClientRect(), kFaceColor);
    for (int i = 0; i < static_cast<int>(infos_.size()); ++i) PaintPane(dc, i);
    // PaneInfo hands out a look that callers can change directly; a scroll flag set that way
    // starts or stops the timer here, at the next paint.
    UpdateScrollTimer();
    if (!Parent() || !Parent()->IsMaximized()) PaintSizeGrip(dc);
}

void XStatusBar::PaintPane(DeviceContext& dc, int index) {
    const Rect item = ItemRect(index);
    DrawPaneBorder(dc, item, GetPaneStyle(index), kHighlightColor, kShadowColor);
    const bool enabled = IsPaneEnabled(index);
    XPaneInfo& info = infos_[index];
    Rect inner = item.Inflate(-1, -1);
    dc.FillSolidRect(inner, enabled ? info.enabledBackColor : info.disabledBackColor);
    // Keeps scrolled or oversized content off the border and the neighbouring panes. The drawing
    // routines may set a clip of their own, so the reset at the end has to follow them all.
    dc.SelectClipRect(inner);
    switch (info.mode & kPaneKindMask) {
    case PANE_TEXT:
    case PANE_NUMBER: PaintTextPane(dc, index, enabled, CentredOnDigit(dc, inner)); break;
    case PANE_BITMAP:
        if (index == kConnectionPane)
            PaintConnectionPane(dc, index, enabled, item);
        else
            PaintBitmapPane(dc, index, enabled, inner);
        break;
    case PANE_PROGRESS:
        // The control is a child window that draws itself; each paint only puts it over the pane,
        // border included, and so it follows a change of the layout.
        if (info.progress) info.progress->Move(item.Inflate(1, 1));
        break;
    default: break;
    }
    dc.ResetClip();
}

void XStatusBar::PaintTextPane(DeviceContext& dc, int index, bool enabled, Rect rect) {
    const XPaneInfo& info = infos_[index];
    std::string text = ShownTextOf(info, enabled, GetPaneText(index));
    if (text.empty()) return;
    DrawStateSaver saved(dc);
    dc.SelectFont(info.font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(enabled ? info.enabledTextColor : info.disabledTextColor);
    uint32_t format = info.mode & kPaneFormatMask;
    const bool horizontal = info.mode & PANE_HSCROLL;
    const bool vertical = info.mode & PANE_VSCROLL;
    // Scroll offsets count from the left edge; centring or right alignment would shift the text a
    // second time.
    if (horizontal) format &= ~(DT_CENTER | DT_RIGHT);
    // Sets the row again by the pane's own font, measured up from the band's bottom: bottom 18 and
    // a digit 12 high give top 5.
    rect.top = rect.bottom - dc.GetTextExtent("8").height - 1;
    if (info.mode & PANE_REPEAT) {
        text += "  ";
        const Size extent = dc.GetTextExtent(text);
        const Point origin{rect.left - info.horizontalOffset, rect.top - info.verticalOffset};
        auto draw = [&](int x, int y) {
            // Each rectangle is exactly as large as the text, so DT_NOCLIP keeps DrawText from
            // cutting glyphs that reach past it; the pane's clip still holds.
            dc.DrawText(text, Rect{x, y, x + extent.width, y + extent.height}, format | DT_SINGLELINE | DT_NOCLIP);
        };
        if (horizontal || vertical) {
            Tile(rect, origin, extent, horizontal, vertical, draw);
        } else {
            // Unscrolled, a second copy follows the first while it starts inside.
            draw(origin.x, origin.y);
            if (origin.x + extent.width < rect.right) draw(origin.x + extent.width, origin.y);
        }
    } else {
        dc.DrawText(text, rect.Offset(-info.horizontalOffset, -info.verticalOffset), format | DT_SINGLELINE);
    }
}

void XStatusBar::PaintBitmapPane(DeviceContext& dc, int index, bool enabled, const Rect& rect) {
    const XPaneInfo& info = infos_[index];
    const Bitmap* image = PaneBitmap(enabled ? info.enabledText : info.disabledText);
    if (!image) return;
    const int w = image->Width();
    const int h = image->Height();
    const bool horizontal = info.mode & PANE_HSCROLL;
    const bool vertical = info.mode & PANE_VSCROLL;
    const Point shifted{rect.left - info.horizontalOffset, rect.top - info.verticalOffset};
    auto blit = [&](int x, int y) { dc.BitBlt(x, y, w, h, *image, 0, 0, SRCCOPY); };
    if (info.mode & PANE_REPEAT) {
        // One scroll direction tiles one row or column; both or neither tile the pane.
        const bool both = horizontal == vertical;
        Tile(rect, shifted, image->Extent(), both || horizontal, both || vertical, blit);
    } else if (horizontal || vertical) {
        // Scrolling goes before stretching and alignment: the offsets count from the top left
        // corner, and both of the others are ignored here.
        blit(shifted.x, shifted.y);
    } else if (info.mode & PANE_STRETCH) {
        dc.StretchBlt(rect, *image, Rect{0, 0, w, h}, SRCCOPY);
    } else {
        const uint32_t align = info.mode & kBitmapAlignMask;
        int left = rect.left;
        int top = rect.top;
        if (align & DT_RIGHT) left = rect.right - w;
        // Tested after the right edge, so centring wins when both bits are set. In a pane from 0
        // to 100 a picture 20 wide starts at 40, and one 120 wide at -10, cut equally on both
        // sides.
        if (align & DT_CENTER) left = (rect.left + rect.right - w) / 2;
        if (align & DT_BOTTOM) top = rect.bottom - h;
        if (align & DT_VCENTER) top = (rect.top + rect.bottom - h) / 2;
        blit(left, top);
    }
}

void XStatusBar::PaintConnectionPane(DeviceContext& dc, int index, bool enabled, const Rect& item) {
    // A pane from 100 to 160 gives the image 100 to 113 and the words 115 to 159. A pane no wider
    // than 13 shows the image alone.
    const int imageRight = std::min(item.right, item.left + kConnectionImageWidth);
    PaintConnectionImage(dc, Rect{item.left, item.top, imageRight, item.bottom});
    if (imageRight >= item.right) return;
    Rect words = item.Inflate(-1, -1);
    words.left = imageRight + 2;
    // PaintConnectionImage may have left the clip on the image's part, where the words would not
    // show.
    dc.SelectClipRect(words);
    PaintTextPane(dc, index, enabled, CentredOnDigit(dc, words));
}

void XStatusBar::PaintConnectionImage(DeviceContext& dc, Rect item) {
    std::string file;
    switch (connectionState_) {
    case 0: file = "IMAGE\\ConnStatus\\close.bmp"; break;
    case 1: {
        char name[64];
        // Two digits with a leading zero: frames 1 to 5 name contact01.bmp to contact05.bmp.
        std::snprintf(name, sizeof name, "IMAGE\\ConnStatus\\contact%02d.bmp", connectionFrame_);
        file = name;
        break;
    }
    case 2: file = "IMAGE\\ConnStatus\\connecting.bmp"; break;
    case 3: file = "IMAGE\\ConnStatus\\contact_percent.bmp"; break;
    default: return;
    }
    // Read from disk at each paint, unlike the numbered bitmaps. The path is relative, so it
    // depends on the current directory; when the file does not load, the pane keeps its plain
    // background.
    std::optional<Bitmap> image = Bitmap::LoadFile(file);
    if (!image) return;
    dc.SelectClipRect(item);
    // Leaves 2 pixels free on each side: a part 13 wide shows 9 columns of the image, unscaled.
    dc.BitBlt(item.left + 2, item.top + 2, item.Width() - 4, item.Height() - 4, *image, 0, 0, SRCCOPY);
}

void XStatusBar::PaintSizeGrip(DeviceContext& dc) {
    const Rect client = ClientRect();
    for (int i = 1; i <= 17; ++i) {
        // Diagonals in groups of four from the corner: 1 is light, 2 is left out, 3 and 4 are
        // dark, 5 is light again, up to a last light one at 17.
        if (i % 4 == 2) continue;
        dc.SelectPen(Pen{PS_SOLID, 1, i % 4 == 1 ? kHighlightColor : kShadowColor});
        dc.MoveTo(client.right - i, client.bottom);
        dc.LineTo(client.right, client.bottom - i);
    }
}

void XStatusBar::ForwardToParent(uint32_t number, uint32_t flags, Point point) {
    // SendMessage returns only after the parent has handled the message, so the parent's reaction
    // runs inside the bar's own handler.
    if (Window* parent = Parent()) parent->SendMessage(number, flags, MakeLParam(point.x, point.y));
}

// None of these handlers calls the base class, so the parent alone acts on the mouse over the bar.
void XStatusBar::OnLButtonDown(uint32_t flags, Point point) { ForwardToParent(WM_LBUTTONDOWN, flags, point); }
void XStatusBar::OnLButtonUp(uint32_t flags, Point point) { ForwardToParent(WM_LBUTTONUP, flags, point); }
void XStatusBar::OnLButtonDblClk(uint32_t flags, Point point) { ForwardToParent(WM_LBUTTONDBLCLK, flags, point); }
void XStatusBar::OnRButtonDown(uint32_t flags, Point point) { ForwardToParent(WM_RBUTTONDOWN, flags, point); }
void XStatusBar::OnRButtonUp(uint32_t flags, Point point) { ForwardToParent(WM_RBUTTONUP, flags, point); }
void XStatusBar::OnMButtonDown(uint32_t flags, Point point) { ForwardToParent(WM_MBUTTONDOWN, flags, point); }
void XStatusBar::OnMButtonUp(uint32_t flags, Point point) { ForwardToParent(WM_MBUTTONUP, flags, point); }
void XStatusBar::OnMouseMove(uint32_t flags, Point point) { ForwardToParent(WM_MOUSEMOVE, flags, point); }
