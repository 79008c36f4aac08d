#include "platform/ui/DeviceContext.h"
#include "platform/ui/BitmapImage.h"

#include <QFontMetrics>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>
#include <QTransform>
#include <algorithm>
#include <cwchar>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/LookFaults.h"
#include "platform/ui/DeviceContextState.h"
#include "platform/ui/FontMapping.h"
#include "platform/ui/QtText.h"
#include "platform/ui/StrokerWalk.h"

namespace platform::ui {

namespace {

QColor ToQColor(ColorRef color) { return QColor(RedOf(color), GreenOf(color), BlueOf(color)); }
// The pixel an opaque colour gives, without a QColor's making.
QRgb PixelOf(ColorRef color) { return qRgb(RedOf(color), GreenOf(color), BlueOf(color)); }

QRect ToQRect(const Rect& rect) { return QRect(rect.left, rect.top, rect.Width(), rect.Height()); }

Rect FromQRect(const QRect& rect) { return Rect::FromSize(rect.x(), rect.y(), rect.width(), rect.height()); }

// On and off runs of the styled one-pixel pens, in pixels.
struct DashPattern {
    std::array<int, 6> runs{};
    int count = 0;
    int Length() const {
        int total = 0;
        for (int i = 0; i < count; ++i) total += runs[i];
        return total;
    }
    QList<qreal> On() const { return QList<qreal>(runs.begin(), runs.begin() + count); }
    // The gaps as a pattern of their own: its runs start with the first gap.
    QList<qreal> Gaps() const {
        QList<qreal> gaps(runs.begin() + 1, runs.begin() + count);
        gaps.append(runs[0]);
        return gaps;
    }
};

DashPattern PatternOf(const Pen& pen) {
    // NOTE: a user style's runs stay within what the upright writer counts.
    if (pen.style == PS_USERSTYLE)
        return pen.dashOn > 0 && pen.dashOff > 0
                   ? DashPattern{{std::min(pen.dashOn, 32), std::min(pen.dashOff, 32)}, 2}
                   : DashPattern{};
    switch (pen.style) {
    case PS_DASH: return DashPattern{{18, 6}, 2};
    case PS_DOT: return DashPattern{{3, 3}, 2};
    case PS_DASHDOT: return DashPattern{{9, 6, 3, 6}, 4};
    case PS_DASHDOTDOT: return DashPattern{{9, 3, 3, 3, 3, 3}, 6};
    default: return DashPattern{};
    }
}

QPainter::CompositionMode ModeOfRop2(int rop2) {
    switch (rop2) {
    case R2_XORPEN: return QPainter::RasterOp_SourceXorDestination;
    case R2_NOT: return QPainter::RasterOp_NotDestination;
    // NOTE: every colour is opaque, so SourceOver copies as Source does, and
    // it is the mode Qt's stroker writes pixels straight in.
    case R2_COPYPEN: return QPainter::CompositionMode_SourceOver;
    default:
        std::fprintf(stderr, "DeviceContext: raster mode %d is drawn as R2_COPYPEN\n", rop2);
        return QPainter::CompositionMode_SourceOver;
    }
}

// The text after prefix processing: "&&" shows one "&", "&x" underlines x.
struct PrefixedText {
    QString text;
    int underlined = -1;
};

PrefixedText StripPrefixes(const QString& text) {
    PrefixedText result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != u'&' && result.underlined < 0) result.underlined = static_cast<int>(result.text.size());
        }
        result.text.append(text[i]);
    }
    return result;
}

bool IsBreakableAfter(QChar c) { return c == u' ' || c.unicode() >= 0x2E80; }
bool IsBreakableBefore(QChar c) { return c.unicode() >= 0x2E80; }

// Lines of a paragraph wrapped at blanks and around Chinese characters; a
// word wider than the width stays whole.
std::vector<QString> WrapParagraph(const QString& paragraph, const QFontMetrics& metrics, int width) {
    std::vector<QString> lines;
    QString rest = paragraph;
    while (!rest.isEmpty()) {
        if (metrics.horizontalAdvance(rest) <= width) {
            lines.push_back(rest);
            break;
        }
        qsizetype breakAt = -1;
        for (qsizetype i = 1; i <= rest.size(); ++i) {
            bool canBreak = i == rest.size() || IsBreakableAfter(rest[i - 1]) || IsBreakableBefore(rest[i]);
            if (!canBreak) continue;
            if (metrics.horizontalAdvance(rest.left(i)) > width && breakAt > 0) break;
            breakAt = i;
            if (metrics.horizontalAdvance(rest.left(i)) > width) break;
        }
        if (breakAt <= 0) breakAt = rest.size();
        QString line = rest.left(breakAt);
        while (line.endsWith(u' ')) line.chop(1);
        lines.push_back(line);
        rest = rest.mid(breakAt);
        while (rest.startsWith(u' ')) rest.remove(0, 1);
    }
    if (lines.empty()) lines.emplace_back();
    return lines;
}

std::vector<QString> SplitParagraphs(const QString& text) {
    std::vector<QString> paragraphs;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            paragraphs.push_back(current);
            current.clear();
        } else {
            current.append(text[i]);
        }
    }
    paragraphs.push_back(current);
    return paragraphs;
}

}  // namespace

void DeviceContext::Impl::ApplyClip() {
    Settle();
    if (!painter.isActive()) return;
    if (!paintRegion && !clipRegion) {
        painter.setClipping(false);
        return;
    }
    QRegion region = paintRegion ? *paintRegion : QRegion(ImageOf(*target).rect());
    if (clipRegion) region &= *clipRegion;
    painter.setClipRegion(region.translated(-origin));
}

bool DeviceContext::Impl::MayShow(const QRect& rect) const {
    if (!image) return false;
    QRect shown = image->rect();
    if (paintRegion) shown &= paintRegion->boundingRect();
    if (clipRegion) shown &= clipRegion->boundingRect();
    return rect.translated(origin).intersects(shown);
}

namespace {

// Which way Qt's stroker walks a line: down, up, right or left.
int WalkOf(const QLineF& line) {
    const int dx = static_cast<int>(line.x2() * 64.0) - static_cast<int>(line.x1() * 64.0);
    const int dy = static_cast<int>(line.y2() * 64.0) - static_cast<int>(line.y1() * 64.0);
    if (std::abs(dx) < std::abs(dy)) return dy > 0 ? 0 : 1;
    return dx > 0 ? 2 : 3;
}

}  // namespace

void DeviceContext::Impl::Settle() {
    if (held.empty()) return;
    if (painter.isActive()) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        UseNoBrush();
        UseThinPen(heldColor);
        // NOTE: within one call the stroker lengthens a line that runs the
        // other way from the line before it; one call per way keeps every
        // segment's pixels those it has drawn alone. One colour, so the
        // order does not show.
        for (std::vector<QLineF>& way : ways) way.clear();
        for (const QLineF& line : held) ways[static_cast<size_t>(WalkOf(line))].push_back(line);
        for (const std::vector<QLineF>& way : ways)
            if (!way.empty()) painter.drawLines(way.data(), static_cast<int>(way.size()));
    }
    held.clear();
}

void DeviceContext::Impl::UseNoBrush() {
    if (appliedNoBrush) return;
    painter.setBrush(Qt::NoBrush);
    appliedNoBrush = true;
}

void DeviceContext::Impl::UseCurrentFont() {
    if (appliedFont == current.get()) return;
    painter.setFont(qtFont);
    appliedFont = current.get();
}

namespace {

// The fonts a thread has painted in, newest last; bounded, a context keeps
// the one it uses while it lives.
std::vector<std::shared_ptr<DeviceContext::Impl::FontTexts>>& ThreadFonts() {
    thread_local std::vector<std::shared_ptr<DeviceContext::Impl::FontTexts>> fonts;
    return fonts;
}

}  // namespace

void DeviceContext::Impl::UseFont(const Font& given) {
    font = given;
    if (current && current->font == given) return;
    auto& fonts = ThreadFonts();
    auto known = std::find_if(fonts.begin(), fonts.end(), [&](const auto& f) { return f->font == given; });
    if (known == fonts.end()) {
        constexpr size_t kKeptFonts = 64;
        if (fonts.size() >= kKeptFonts) fonts.erase(fonts.begin());
        QFont made = ToQFont(given);
        QFontMetrics metrics(made);
        fonts.push_back(std::make_shared<FontTexts>(FontTexts{given, std::move(made), std::move(metrics), {}, {}}));
        known = fonts.end() - 1;
    }
    current = *known;
    qtFont = current->qtFont;
}

DeviceContext::Impl::MeasuredText& DeviceContext::Impl::Measure(std::string_view gbk) {
    // Bounded, for a context that lives long and draws ever new texts.
    constexpr size_t kKeptTexts = 4096;
    auto found = current->texts.find(std::string(gbk));
    if (found != current->texts.end()) return found->second;
    if (current->texts.size() >= kKeptTexts) current->texts.clear();
    QString text = ToQString(gbk);
    const int width = current->metrics.horizontalAdvance(text);
    MeasuredText measured;
    measured.text = std::move(text);
    measured.width = width;
    return current->texts.emplace(std::string(gbk), std::move(measured)).first->second;
}

DeviceContext::DeviceContext(Bitmap& target) : impl_(std::make_unique<Impl>()) {
    impl_->target = &target;
    impl_->UseFont(DefaultGuiFont());
    if (!target.IsNull() && impl_->painter.begin(&ImageOf(target))) {
        impl_->image = &ImageOf(target);
        impl_->painter.setRenderHint(QPainter::Antialiasing, false);
        impl_->painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        impl_->painter.setRenderHint(QPainter::TextAntialiasing, false);
        target.HoldDrawing(impl_.get());
    }
}

DeviceContext::~DeviceContext() {
    impl_->Settle();
    if (impl_->target->Drawing() == impl_.get()) impl_->target->HoldDrawing(nullptr);
    if (impl_->painter.isActive()) impl_->painter.end();
}

Bitmap& DeviceContext::Target() const { return *impl_->target; }

Pen DeviceContext::SelectPen(const Pen& pen) {
    Pen previous = impl_->pen;
    impl_->pen = pen;
    impl_->dashPosition = 0;
    return previous;
}

Brush DeviceContext::SelectBrush(const Brush& brush) {
    Brush previous = impl_->brush;
    impl_->brush = brush;
    return previous;
}

Font DeviceContext::SelectFont(const Font& font) {
    Font previous = impl_->font;
    impl_->UseFont(font);
    return previous;
}

const Pen& DeviceContext::CurrentPen() const { return impl_->pen; }
const Brush& DeviceContext::CurrentBrush() const { return impl_->brush; }
const Font& DeviceContext::CurrentFont() const { return impl_->font; }
ColorRef DeviceContext::CurrentTextColor() const { return impl_->textColor; }
int DeviceContext::CurrentBkMode() const { return impl_->backgroundMode; }
int DeviceContext::CurrentROP2() const { return impl_->rop2; }

ColorRef DeviceContext::SetTextColor(ColorRef color) { return std::exchange(impl_->textColor, color); }
ColorRef DeviceContext::SetBkColor(ColorRef color) { return std::exchange(impl_->backgroundColor, color); }
int DeviceContext::SetBkMode(int mode) { return std::exchange(impl_->backgroundMode, mode); }
int DeviceContext::SetROP2(int mode) { return std::exchange(impl_->rop2, mode); }
uint32_t DeviceContext::SetTextAlign(uint32_t align) { return std::exchange(impl_->textAlign, align); }

Point DeviceContext::MoveTo(int x, int y) {
    Point previous = impl_->position;
    impl_->position = Point{x, y};
    impl_->dashPosition = 0;
    return previous;
}

Point DeviceContext::CurrentPosition() const { return impl_->position; }

namespace {

// A one-pixel segment as the line Qt's aliased stroker draws over the same
// pixels. The stroker walks from the lower end of the longer axis and leaves
// out the upper end, so a segment running toward lower coordinates is moved
// one step back along itself: it then starts at `from` and leaves out `to`.
// Handed over from `from`'s side, the dash pattern starts at `from` too.
// The moved ends are rounded up to the stroker's 1/64 grid (it truncates):
// the line then passes on or just past `from`, never below it.
double UpToStrokerGrid(double value) {
    const double sixtyFourths = std::ceil(value * 64.0);
    return (sixtyFourths + (sixtyFourths < 0 ? -0.25 : 0.25)) / 64.0;
}

QLineF ThinSegment(Point from, Point to) {
    const int dx = to.x - from.x;
    const int dy = to.y - from.y;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    if ((xMajor ? dx : dy) > 0) return QLineF(from.x, from.y, to.x, to.y);
    const double steps = std::max(std::abs(dx), std::abs(dy));
    const double backX = -dx / steps;
    const double backY = -dy / steps;
    return QLineF(UpToStrokerGrid(from.x + backX), UpToStrokerGrid(from.y + backY), UpToStrokerGrid(to.x + backX),
                  UpToStrokerGrid(to.y + backY));
}

int StepsOf(Point from, Point to) { return std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)); }

QPen ThinPen(ColorRef color) {
    QPen pen(ToQColor(color), 0);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// Keys of the pens the painter may hold: the kind above the colour.
constexpr uint64_t kThinPenKey = uint64_t{1} << 32;
constexpr uint64_t kTextPenKey = uint64_t{2} << 32;

// How many held segments at most: the list stays in the cache.
constexpr size_t kHeldSegments = 4096;

// An upright segment of a raster operation as the fills of its pixels, the
// end point left out, in bands of few rows.
// NOTE: Qt hands a blend of many rows to its thread pool and waits for it;
// the pane outlines are drawn in NOT-XOR on every composition, and bands
// keep that work on this thread.
bool FillUpright(DeviceContext::Impl& s, Point from, Point to) {
    constexpr int kBandRows = 64;
    QRect pixels;
    if (from.y == to.y)
        pixels = to.x > from.x ? QRect(from.x, from.y, to.x - from.x, 1) : QRect(to.x + 1, from.y, from.x - to.x, 1);
    else if (from.x == to.x)
        pixels = to.y > from.y ? QRect(from.x, from.y, 1, to.y - from.y) : QRect(from.x, to.y + 1, 1, from.y - to.y);
    else
        return false;
    const QColor color = ToQColor(s.pen.color);
    for (int top = pixels.top(); top <= pixels.bottom(); top += kBandRows)
        s.painter.fillRect(QRect(pixels.left(), top, pixels.width(), std::min(kBandRows, pixels.bottom() + 1 - top)),
                           color);
    return true;
}

// The pixels of the target that drawing may change, for writing them
// straight: there when the image holds 32-bit pixels and no more than one
// rectangle clips it.
struct PixelWindow {
    uchar* bits;
    qsizetype stride;
    QRect clip;  // in drawing coordinates
    QPoint origin;
    QSize size;  // of the image
    QRgb& At(int x, int y) const {
        return reinterpret_cast<QRgb*>(bits + (y + origin.y()) * stride)[x + origin.x()];
    }
    // The steps 0 to `steps` - 1 of a walk from `from` by (dx, dy) that fall in the clip.
    std::pair<int, int> Inside(Point from, int dx, int dy, int steps) const {
        int first = 0, end = steps;
        auto limit = [&](int start, int step, int low, int high) {
            if (step == 0) {
                if (start < low || start > high) end = 0;
                return;
            }
            const int a = step > 0 ? low - start : start - high;
            const int b = step > 0 ? high - start : start - low;
            first = std::max(first, a);
            end = std::min(end, b + 1);
        };
        limit(from.x, dx, clip.left(), clip.right());
        limit(from.y, dy, clip.top(), clip.bottom());
        return {first, std::max(first, end)};
    }
};

std::optional<PixelWindow> DirectPixels(DeviceContext::Impl& s) {
    // NOTE: the image itself, not through the bitmap: reading the bitmap
    // would hand over what this context holds.
    if (!s.painter.isActive() || !s.image) return std::nullopt;
    QImage& image = *s.image;
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32) return std::nullopt;
    QRect clip = image.rect();
    for (const std::optional<QRegion>* region : {&s.paintRegion, &s.clipRegion}) {
        if (!*region) continue;
        if ((*region)->rectCount() > 1) return std::nullopt;
        clip &= (*region)->boundingRect();
    }
    return PixelWindow{image.bits(), image.bytesPerLine(), clip.translated(-s.origin), s.origin, image.size()};
}

QRegion DrawableRegion(const DeviceContext::Impl& s);

// The pixels of the target drawing may change, one window a rectangle of
// the clip, for writing them straight; none where the image does not hold
// 32-bit colours without alpha.
std::vector<PixelWindow> DirectPixelsByRectangle(DeviceContext::Impl& s) {
    std::vector<PixelWindow> windows;
    if (!s.painter.isActive() || !s.image || s.image->format() != QImage::Format_RGB32) return windows;
    QImage& image = *s.image;
    for (const QRect& rect : DrawableRegion(s))
        windows.push_back(PixelWindow{image.bits(), image.bytesPerLine(), rect.translated(-s.origin), s.origin, image.size()});
    return windows;
}

// The step from `from` toward `to` along an upright segment; false for a slanted one.
bool UprightStep(Point from, Point to, int& dx, int& dy, int& steps) {
    if (from.x != to.x && from.y != to.y) return false;
    dx = to.x > from.x ? 1 : to.x < from.x ? -1 : 0;
    dy = to.y > from.y ? 1 : to.y < from.y ? -1 : 0;
    steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
    return true;
}

// Each pixel of an upright segment within the window, its end point left
// out, handed to `write`; false for a slanted one.
template <typename Write>
bool WriteUpright(const PixelWindow& window, Point from, Point to, Write write) {
    int dx = 0, dy = 0, steps = 0;
    if (!UprightStep(from, to, dx, dy, steps)) return false;
    const auto [first, end] = window.Inside(from, dx, dy, steps);
    for (int k = first; k < end; ++k) write(window.At(from.x + k * dx, from.y + k * dy));
    return true;
}

// A solid upright segment's pixels, its end point left out.
bool WriteUprightSolid(const PixelWindow& window, Point from, Point to, QRgb color) {
    return WriteUpright(window, from, to, [color](QRgb& pixel) { pixel = color; });
}

// An upright segment of an XOR pen: each pixel's colour bits flipped by the
// pen's, as Qt's raster operation does (it leaves the alpha byte alone).
bool WriteUprightXor(const PixelWindow& window, Point from, Point to, QRgb color) {
    const QRgb flip = color & 0x00FFFFFFu;
    return WriteUpright(window, from, to, [flip](QRgb& pixel) { pixel ^= flip; });
}

// A solid slanted segment's pixels: those the stroker gives the line
// ThinSegment hands it, so its end point left out; false where the line's
// ends leave the image, where the stroker clips the line and so moves them.
bool WriteSlantedSolid(const PixelWindow& window, const QLineF& line, QRgb color) {
    const double left = window.origin.x(), top = window.origin.y();
    const double x1 = line.x1() + left, y1 = line.y1() + top, x2 = line.x2() + left, y2 = line.y2() + top;
    const double width = window.size.width(), height = window.size.height();
    auto inside = [&](double x, double y) { return x >= 0.0 && x <= width && y >= 0.0 && y <= height; };
    if (!inside(x1, y1) || !inside(x2, y2)) return false;
    const QRect clip = window.clip.translated(window.origin);
    WalkStrokerLine(x1, y1, x2, y2, [&](int x, int y) {
        if (clip.contains(x, y)) reinterpret_cast<QRgb*>(window.bits + y * window.stride)[x] = color;
    });
    return true;
}

// A solid one-pixel segment written straight where the image allows it.
bool WriteSolid(const std::optional<PixelWindow>& window, Point from, Point to, QRgb color) {
    if (!window) return false;
    return WriteUprightSolid(*window, from, to, color) || WriteSlantedSolid(*window, ThinSegment(from, to), color);
}

// An upright segment of a styled pen written straight into the image, the
// pattern counted from `from` on whatever clips it; false where the stroker
// must draw it (a slanted segment, a raster operation, a clip of several
// rectangles).
// NOTE: the stroker starts the pattern afresh where a clip cuts the line;
// a dotted grid line must keep its dots where the scale's clip cuts it.
// NOTE: the stroker tests the pattern pixel by pixel; the scale grid draws
// some eighty such lines on every composition.
bool WriteUprightPattern(DeviceContext::Impl& s, Point from, Point to, const DashPattern& pattern) {
    int stepX = 0, stepY = 0, steps = 0;
    if (s.rop2 != R2_COPYPEN || !UprightStep(from, to, stepX, stepY, steps)) return false;
    const std::optional<PixelWindow> window = DirectPixels(s);
    if (!window) return false;
    const QRgb on = PixelOf(s.pen.color);
    const QRgb off = PixelOf(s.backgroundColor);
    const bool gaps = s.backgroundMode == OPAQUE;
    const int length = pattern.Length();
    std::array<bool, 64> lit{};
    for (int run = 0, at = 0; run < pattern.count; at += pattern.runs[run], ++run)
        for (int k = 0; k < pattern.runs[run] && at + k < static_cast<int>(lit.size()); ++k) lit[at + k] = run % 2 == 0;
    const auto [first, end] = window->Inside(from, stepX, stepY, steps);
    int phase = (s.dashPosition + first) % length;
    for (int k = first; k < end; ++k) {
        const bool shown = lit[static_cast<size_t>(phase)];
        if (++phase == length) phase = 0;
        if (shown || gaps) window->At(from.x + k * stepX, from.y + k * stepY) = shown ? on : off;
    }
    return true;
}

// Joined segments of a one-pixel pen, each leaving out its end point, drawn
// in one call for a solid pen; a styled pen's pattern runs on from one
// segment to the next, its gaps in the background colour when OPAQUE.
void DrawThinSegments(DeviceContext::Impl& s, std::span<const Point> points) {
    if (!s.painter.isActive() || points.size() < 2) return;
    if (s.recording) {
        auto [left, right] = std::minmax_element(points.begin(), points.end(), [](Point a, Point b) { return a.x < b.x; });
        auto [top, bottom] = std::minmax_element(points.begin(), points.end(), [](Point a, Point b) { return a.y < b.y; });
        s.Reach(QRect(QPoint(left->x, top->y), QPoint(right->x, bottom->y)));
    }
    const DashPattern pattern = PatternOf(s.pen);
    if (pattern.count == 0 && s.rop2 == R2_COPYPEN) {
        if (!s.held.empty() && s.heldColor != s.pen.color) s.Settle();
        s.heldColor = s.pen.color;
        // NOTE: what is held has the pen's colour, so a segment written at
        // once gives the pixels the same colours as in order.
        const std::optional<PixelWindow> window = DirectPixels(s);
        const QRgb color = PixelOf(s.pen.color);
        for (size_t i = 1; i < points.size(); ++i)
            if (points[i] != points[i - 1] && !WriteSolid(window, points[i - 1], points[i], color))
                s.held.push_back(ThinSegment(points[i - 1], points[i]));
        if (s.held.size() >= kHeldSegments) s.Settle();
        return;
    }
    s.Settle();
    s.painter.setCompositionMode(ModeOfRop2(s.rop2));
    s.UseNoBrush();
    if (pattern.count == 0) {
        // Inverting raster operations give one result in any order.
        // NOTE: an XOR pen's upright segments are written straight, each
        // rectangle of the clip in turn: Qt's raster operation fills went a
        // row at a time through its general span path (the chart's pane
        // marks, twice on every live trade), and in the chart's tail, under a
        // clip of several rectangles, they changed a pixel beyond it.
        const std::vector<PixelWindow> windows = s.rop2 == R2_XORPEN ? DirectPixelsByRectangle(s) : std::vector<PixelWindow>{};
        const QRgb color = PixelOf(s.pen.color);
        s.lines.clear();
        for (size_t i = 1; i < points.size(); ++i) {
            if (points[i] == points[i - 1]) continue;
            const Point from = points[i - 1], to = points[i];
            if (!windows.empty() && (from.x == to.x || from.y == to.y)) {
                for (const PixelWindow& window : windows) WriteUprightXor(window, from, to, color);
                continue;
            }
            if (!FillUpright(s, from, to)) s.lines.push_back(ThinSegment(from, to));
        }
        s.UseThinPen(s.pen.color);
        s.painter.drawLines(s.lines.data(), static_cast<int>(s.lines.size()));
        return;
    }
    s.appliedPen = 0;
    const int length = pattern.Length();
    const bool gaps = s.backgroundMode == OPAQUE;
    // The stroker's pens, made for the first segment it draws.
    std::optional<QPen> on, off;
    for (size_t i = 1; i < points.size(); ++i) {
        if (points[i] == points[i - 1]) continue;
        if (WriteUprightPattern(s, points[i - 1], points[i], pattern)) {
            s.dashPosition = (s.dashPosition + StepsOf(points[i - 1], points[i])) % length;
            continue;
        }
        if (!on) {
            on = ThinPen(s.pen.color);
            on->setDashPattern(pattern.On());
            off = ThinPen(s.backgroundColor);
            off->setDashPattern(pattern.Gaps());
        }
        const QLineF line = ThinSegment(points[i - 1], points[i]);
        on->setDashOffset(s.dashPosition);
        s.painter.setPen(*on);
        s.painter.drawLine(line);
        if (gaps) {
            off->setDashOffset((s.dashPosition + length - pattern.runs[0]) % length);
            s.painter.setPen(*off);
            s.painter.drawLine(line);
        }
        s.dashPosition = (s.dashPosition + StepsOf(points[i - 1], points[i])) % length;
    }
}

void StrokeWide(DeviceContext::Impl& s, const QPainterPath& path) {
    s.Settle();
    if (!s.painter.isActive()) return;
    s.Reach(path.boundingRect().toAlignedRect().adjusted(-s.pen.width, -s.pen.width, s.pen.width, s.pen.width));
    s.painter.setCompositionMode(ModeOfRop2(s.rop2));
    const DashPattern pattern = s.pen.style == PS_USERSTYLE ? PatternOf(s.pen) : DashPattern{};
    if (pattern.count == 0) {
        s.painter.setPen(QPen(ToQColor(s.pen.color), s.pen.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    } else {
        // Qt counts dashes in pen widths.
        QPen dashed(ToQColor(s.pen.color), s.pen.width, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        QList<qreal> runs;
        for (int i = 0; i < pattern.count; ++i) runs.append(static_cast<qreal>(pattern.runs[i]) / s.pen.width);
        dashed.setDashPattern(runs);
        s.painter.setPen(dashed);
    }
    s.appliedPen = 0;
    s.UseNoBrush();
    s.painter.drawPath(path);
}

void FillWithRop2(DeviceContext::Impl& s, const QRect& rect, const Brush& brush) {
    s.Settle();
    if (brush.style == BS_NULL || rect.isEmpty() || !s.painter.isActive()) return;
    s.Reach(rect);
    s.painter.setCompositionMode(ModeOfRop2(s.rop2));
    s.painter.fillRect(rect, ToQColor(brush.color));
}

// NOTE: the C library's wide-character fill is a vectorised store of 32-bit
// words, which a plain loop is not without the compiler's vectoriser.
void FillPixels(QRgb* from, int count, QRgb value) {
    static_assert(sizeof(wchar_t) == sizeof(QRgb));
    if (count > 0) std::wmemset(reinterpret_cast<wchar_t*>(from), static_cast<wchar_t>(value), static_cast<size_t>(count));
}

// A text painted over is gone: no later text piles on it.
void ForgetTextsUnder(DeviceContext::Impl& s, const QRect& rect) {
    if (s.shownTexts.empty()) return;
    const QRect covered = rect.translated(s.origin);
    std::erase_if(s.shownTexts, [&](const std::pair<QRect, std::string>& shown) { return covered.intersects(shown.first); });
}

// The place a text's glyphs take, on the target's pixels: its line less the
// leading above and below, where neighbouring lines may touch, within the
// clip (a ticker's line scrolls through its own pane only).
QRect InkOf(const DeviceContext::Impl& s, const QRect& cell) {
    const int inset = cell.height() / 4;
    const QRect ink = cell.adjusted(1, inset, -1, -inset).translated(s.origin);
    return s.clipRegion ? ink & s.clipRegion->boundingRect() : ink;
}

void NoteTextOverText(const DeviceContext::Impl& s, const QRect& cell, std::string_view gbk) {
    if (!IsTextFitRecording() || cell.isEmpty()) return;
    const QRect ink = InkOf(s, cell);
    if (ink.isEmpty()) return;
    for (const auto& [place, text] : s.shownTexts)
        // The same text again a little aside is one label drawn anew (a
        // header laid out afresh on the same pixels), not two piled up.
        if (ink.intersects(place) && text != gbk) {
            NoteLookFault({LookFaultKind::TextOverflow, std::string(gbk), "drawn over \"" + text + "\""});
            return;
        }
}

void RememberShownText(DeviceContext::Impl& s, const QRect& cell, std::string_view gbk) {
    if (!IsTextFitRecording() || cell.isEmpty()) return;
    constexpr size_t kMostShownTexts = 512;
    const QRect ink = InkOf(s, cell);
    if (ink.isEmpty()) return;
    if (s.shownTexts.size() == kMostShownTexts) s.shownTexts.erase(s.shownTexts.begin());
    s.shownTexts.emplace_back(ink, std::string(gbk));
}

void FillCopy(DeviceContext::Impl& s, const QRect& rect, ColorRef color) {
    s.Settle();
    if (rect.isEmpty() || !s.painter.isActive()) return;
    ForgetTextsUnder(s, rect);
    s.Reach(rect);
    // NOTE: a fill is a run of stores a row; Qt's fill costs more in setting
    // up than a column of a chart's bars has pixels.
    if (const std::optional<PixelWindow> window = DirectPixels(s)) {
        const QRect part = rect & window->clip;
        const QRgb value = PixelOf(color);
        // NOTE: the rows of a column a few pixels wide (a chart's bars, one
        // to a pixel) are stored by hand: the wide fill's call and set-up
        // cost more than such a row has pixels.
        constexpr int kNarrowRow = 8;
        if (part.width() <= kNarrowRow) {
            for (int y = part.top(); y <= part.bottom(); ++y) {
                QRgb* row = &window->At(part.left(), y);
                for (int k = 0; k < part.width(); ++k) row[k] = value;
            }
            return;
        }
        for (int y = part.top(); y <= part.bottom(); ++y) FillPixels(&window->At(part.left(), y), part.width(), value);
        return;
    }
    s.painter.setCompositionMode(QPainter::CompositionMode_Source);
    s.painter.fillRect(rect, ToQColor(color));
}

}  // namespace

namespace {

bool HasControlCharacters(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20; });
}

// NOTE: shaping a text costs more than drawing its glyphs, so a text is laid
// out once and its glyphs drawn again after; a text with control characters
// is left to the painter, which treats them its own way.
void LayOut(DeviceContext::Impl& s, DeviceContext::Impl::MeasuredText& measured) {
    if (measured.laidOut) return;
    measured.laidOut = true;
    if (HasControlCharacters(measured.text)) return;
    QTextLayout layout(measured.text, s.qtFont, s.painter.device());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid()) return;
    measured.runs = layout.glyphRuns();
    measured.ascent = line.ascent();
    QRectF glyphs;
    for (const QGlyphRun& run : measured.runs) {
        const QRawFont font = run.rawFont();
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < std::min(indexes.size(), positions.size()); ++i)
            glyphs |= font.boundingRect(indexes[i]).translated(positions[i]);
    }
    measured.ink = glyphs.translated(0, -measured.ascent).toAlignedRect();
}

// A box around every pixel of a laid out text in its cell, drawn on the
// baseline given: its glyphs' box a pixel wider every way, with the cell
// where a line runs under or through it, or the cell widened by its height
// where the painter draws the text itself.
QRect TextReach(const DeviceContext::Impl& s, const DeviceContext::Impl::MeasuredText& measured, const QRect& cell,
                int baseline) {
    const int height = cell.height();
    if (measured.runs.isEmpty()) return cell.adjusted(-height, -height, height, height);
    QRect reach = measured.ink.isEmpty() ? QRect() : measured.ink.translated(cell.left(), baseline).adjusted(-1, -1, 1, 1);
    if (s.font.underline || s.font.strikeOut) reach |= cell.adjusted(-1, -1, 1, 1);
    return reach;
}

// Draws a measured text with its baseline at (x, baseline).
void DrawMeasured(DeviceContext::Impl& s, int x, int baseline, DeviceContext::Impl::MeasuredText& measured) {
    LayOut(s, measured);
    if (measured.runs.isEmpty()) {
        s.painter.drawText(QPoint(x, baseline), measured.text);
        return;
    }
    const QPointF origin(x, baseline - measured.ascent);
    for (const QGlyphRun& run : measured.runs) s.painter.drawGlyphRun(origin, run);
}

bool IsTurned(const Font& font) { return font.escapement != 0 || font.orientation != 0 || IsVerticalFace(font.face); }

// Qt turns clockwise on a screen whose y runs down; the font's tenths of a
// degree turn counterclockwise.
QTransform Turned(QTransform transform, int tenths) { return transform.rotate(-tenths / 10.0); }

// Draws a text whose line is turned by the font's escapement about the
// reference point; `line` is the text's box in the unturned line, relative to
// that point. NOTE: each character turns by the orientation (a font turned
// as a whole gives both the same), so a character that turns otherwise than
// its line is drawn on its own about its cell's centre.
void DrawTurned(DeviceContext::Impl& s, QPoint reference, QRect line, DeviceContext::Impl::MeasuredText& measured) {
    const QFontMetrics& metrics = s.Metrics();
    const QTransform turn = Turned(QTransform::fromTranslate(reference.x(), reference.y()), s.font.escapement);
    // The characters turn about their cells' centres, within a line height of the turned line.
    s.Reach(turn.mapRect(QRectF(line)).toAlignedRect().adjusted(-line.height(), -line.height(), line.height(),
                                                                   line.height()));
    const QTransform lineTransform = turn * s.OriginTransform();
    s.painter.setWorldTransform(lineTransform);
    if (s.backgroundMode == OPAQUE) {
        s.painter.setCompositionMode(QPainter::CompositionMode_Source);
        s.painter.fillRect(line, ToQColor(s.backgroundColor));
    }
    s.painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    s.UseCurrentFont();
    s.UseTextPen(s.textColor);
    const bool vertical = IsVerticalFace(s.font.face);
    const int ownTurn = s.font.orientation - s.font.escapement;
    if (!vertical && ownTurn == 0) {
        DrawMeasured(s, line.left(), line.top() + metrics.ascent(), measured);
    } else {
        // Whole pixels, so that a character standing upright is the one drawn unturned.
        const QPoint half(0, line.height() / 2);
        int advance = line.left();
        for (const char32_t code : measured.text.toUcs4()) {
            const QString character = QString::fromUcs4(&code, 1);
            const int width = metrics.horizontalAdvance(character);
            // The double-byte characters of the program's text are the ones a vertical face stands up.
            const int turn = ownTurn + (vertical && code >= 0x80 ? 900 : 0);
            const QPoint centre = QPoint(advance + width / 2, line.top()) + half;
            QTransform cell = lineTransform;
            cell.translate(centre.x(), centre.y());
            s.painter.setWorldTransform(Turned(cell, turn));
            s.painter.drawText(QPoint(-width / 2, metrics.ascent()) - half, character);
            advance += width;
        }
    }
    s.painter.setWorldTransform(s.OriginTransform());
}

}  // namespace

void DeviceContext::Impl::UseThinPen(ColorRef color) {
    if (appliedPen == (kThinPenKey | color)) return;
    painter.setPen(ThinPen(color));
    appliedPen = kThinPenKey | color;
}

void DeviceContext::Impl::UseTextPen(ColorRef color) {
    if (appliedPen == (kTextPenKey | color)) return;
    painter.setPen(ToQColor(color));
    appliedPen = kTextPenKey | color;
}

namespace {

}  // namespace

void DeviceContext::LineTo(int x, int y) {
    Impl& s = *impl_;
    Point from = s.position;
    s.position = Point{x, y};
    if (s.pen.style == PS_NULL) return;
    if (s.pen.width > 1) {
        QPainterPath path(QPointF(from.x, from.y));
        path.lineTo(x, y);
        StrokeWide(s, path);
        return;
    }
    const Point segment[] = {from, Point{x, y}};
    DrawThinSegments(s, segment);
}

void DeviceContext::Polyline(std::span<const Point> points) {
    if (points.size() < 2) return;
    Impl& s = *impl_;
    if (s.pen.style == PS_NULL) return;
    if (s.pen.width > 1) {
        QPainterPath path(QPointF(points[0].x, points[0].y));
        for (size_t i = 1; i < points.size(); ++i) path.lineTo(points[i].x, points[i].y);
        StrokeWide(s, path);
        return;
    }
    int savedDash = std::exchange(s.dashPosition, 0);
    DrawThinSegments(s, points);
    s.dashPosition = savedDash;
}

void DeviceContext::Rectangle(const Rect& given) {
    Impl& s = *impl_;
    Rect r = given.Normalized();
    if (r.IsEmpty()) return;
    if (s.pen.style == PS_NULL) {
        // Without a pen the filled figure is one pixel narrower and lower.
        FillWithRop2(s, QRect(r.left, r.top, r.Width() - 1, r.Height() - 1), s.brush);
        return;
    }
    FillWithRop2(s, QRect(r.left + 1, r.top + 1, r.Width() - 2, r.Height() - 2), s.brush);
    if (s.pen.width > 1) {
        QPainterPath path;
        path.addRect(QRectF(r.left, r.top, r.Width() - 1, r.Height() - 1));
        StrokeWide(s, path);
        return;
    }
    const Point corners[] = {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1},
                             {r.left, r.bottom - 1}, {r.left, r.top}};
    int savedDash = std::exchange(s.dashPosition, 0);
    if (r.Width() == 1 || r.Height() == 1) {
        // A degenerate outline: the one row or column, each pixel once.
        const Point row[] = {corners[0], Point{r.right - 1 + (r.Height() == 1), r.bottom - 1 + (r.Width() == 1)}};
        DrawThinSegments(s, row);
    } else {
        DrawThinSegments(s, corners);
    }
    s.dashPosition = savedDash;
}

namespace {
// The painter set for a curved figure: outline with the pen, inside with the
// brush; false when there is nothing to draw.
bool BeginFigure(DeviceContext::Impl& s, const Rect& r) {
    s.Settle();
    if (r.IsEmpty() || !s.painter.isActive()) return false;
    const int width = s.pen.style == PS_NULL ? 0 : s.pen.width;
    s.Reach(ToQRect(r).adjusted(-width, -width, width, width));
    s.painter.setCompositionMode(ModeOfRop2(s.rop2));
    s.ForgetPenAndBrush();
    if (s.pen.style == PS_NULL)
        s.painter.setPen(Qt::NoPen);
    else
        s.painter.setPen(QPen(ToQColor(s.pen.color), s.pen.width > 1 ? s.pen.width : 0));
    if (s.brush.style == BS_NULL)
        s.painter.setBrush(Qt::NoBrush);
    else
        s.painter.setBrush(ToQColor(s.brush.color));
    return true;
}
}  // namespace

void DeviceContext::Ellipse(const Rect& given) {
    const Rect r = given.Normalized();
    if (!BeginFigure(*impl_, r)) return;
    impl_->painter.drawEllipse(QRectF(r.left, r.top, r.Width() - 1, r.Height() - 1));
}

void DeviceContext::RoundRect(const Rect& given, Size corner) {
    const Rect r = given.Normalized();
    if (!BeginFigure(*impl_, r)) return;
    impl_->painter.drawRoundedRect(QRectF(r.left, r.top, r.Width() - 1, r.Height() - 1), corner.width / 2.0,
                                   corner.height / 2.0);
}

void DeviceContext::FillRect(const Rect& rect, const Brush& brush) {
    if (brush.style == BS_NULL) return;
    FillCopy(*impl_, ToQRect(rect.Normalized()), brush.color);
}

void DeviceContext::FillSolidRect(const Rect& rect, ColorRef color) {
    // NOTE: this fill sets the background colour as a side effect, and the
    // program's later opaque text relies on it.
    impl_->backgroundColor = color;
    FillCopy(*impl_, ToQRect(rect.Normalized()), color);
}

void DeviceContext::FrameRect(const Rect& given, const Brush& brush) {
    Rect r = given.Normalized();
    if (brush.style == BS_NULL || r.IsEmpty()) return;
    Impl& s = *impl_;
    if (r.Width() >= 2 && r.Height() >= 2 && s.painter.isActive()) {
        // One outline call: an aliased one-pixel outline of a rectangle
        // covers it and one more pixel right and down.
        s.Settle();
        s.Reach(ToQRect(r));
        s.painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        s.UseThinPen(brush.color);
        s.UseNoBrush();
        s.painter.drawRect(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1));
        return;
    }
    // A frame one pixel wide or high covers the whole rectangle.
    FillCopy(s, ToQRect(r), brush.color);
}

void DeviceContext::PatBlt(const Rect& rect, uint32_t rop) {
    if (rop != PATCOPY) {
        std::fprintf(stderr, "DeviceContext: PatBlt raster operation %#x is not supported\n", rop);
        return;
    }
    FillRect(rect, impl_->brush);
}

void DeviceContext::DrawFocusRect(const Rect& given) {
    const Rect r = given.Normalized();
    if (r.IsEmpty()) return;
    const Rect clip = GetClipBox();
    const auto invert = [&](int x, int y) {
        if (x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom) return;
        SetPixel(x, y, GetPixel(x, y) ^ 0xFFFFFF);
    };
    for (int x = r.left; x < r.right; x += 2) {
        invert(x, r.top);
        if (r.bottom - 1 > r.top) invert(x, r.bottom - 1);
    }
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        if ((y - r.top) % 2) continue;
        invert(r.left, y);
        if (r.right - 1 > r.left) invert(r.right - 1, y);
    }
}

void DeviceContext::SetPixel(int x, int y, ColorRef color) { FillCopy(*impl_, QRect(x, y, 1, 1), color); }

ColorRef DeviceContext::GetPixel(int x, int y) const {
    return impl_->target->GetPixel(x + impl_->origin.x(), y + impl_->origin.y());
}

void DeviceContext::TextOut(int x, int y, std::string_view gbk) {
    Impl& s = *impl_;
    s.Settle();
    if (!s.painter.isActive() || gbk.empty()) return;
    Impl::MeasuredText& measured = s.Measure(gbk);
    const int width = measured.width;
    const int height = s.Ascent() + s.Descent();
    int left = x;
    if ((s.textAlign & TA_CENTER) == TA_CENTER)
        left = x - width / 2;
    else if (s.textAlign & TA_RIGHT)
        left = x - width;
    int top = y;
    if ((s.textAlign & TA_BASELINE) == TA_BASELINE)
        top = y - s.Ascent();
    else if (s.textAlign & TA_BOTTOM)
        top = y - height;
    if (IsTurned(s.font)) {
        DrawTurned(s, QPoint(x, y), QRect(left - x, top - y, width, height), measured);
        return;
    }
    NoteTextOverText(s, QRect(left, top, width, height), gbk);
    if (s.backgroundMode == OPAQUE) FillCopy(s, QRect(left, top, width, height), s.backgroundColor);
    RememberShownText(s, QRect(left, top, width, height), gbk);
    LayOut(s, measured);
    const QRect reach = TextReach(s, measured, QRect(left, top, width, height), top + s.Ascent());
    s.Reach(reach);
    // NOTE: a text that cannot show is not handed to the painter, which
    // takes about as long to find that out as to draw it.
    if (!s.MayShow(reach)) return;
    s.painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    s.UseCurrentFont();
    s.UseTextPen(s.textColor);
    DrawMeasured(s, left, top + s.Ascent(), measured);
}

namespace {

// A boxed text is cut where it is wider than its box, or where one of its
// lines falls more than half out of it. A box with no room at all shows
// nothing, and is no cut text.
void NoteCutText(std::string_view gbk, const Rect& rect, int widest, size_t lineCount, int lineHeight, int top) {
    if (rect.Width() <= 0 || rect.Height() <= 0) return;
    if (gbk.find_first_not_of(" \t\r\n") == std::string_view::npos) return;
    constexpr int kAntialiasSlack = 1;
    std::string detail;
    if (widest > rect.Width() + kAntialiasSlack)
        detail = std::to_string(widest) + " px wide in a box of " + std::to_string(rect.Width());
    else if (lineCount > 1 && top + static_cast<int>(lineCount) * lineHeight - lineHeight / 2 > rect.bottom)
        detail = std::to_string(lineCount) + " lines of " + std::to_string(lineHeight) + " px in a box of " +
                 std::to_string(rect.Height());
    if (!detail.empty()) NoteLookFault({LookFaultKind::TextOverflow, std::string(gbk), detail});
}

}  // namespace

int DeviceContext::DrawText(std::string_view gbk, const Rect& rect, uint32_t format) {
    Rect copy = rect;
    return DrawText(gbk, copy, format);
}

int DeviceContext::DrawText(std::string_view gbk, Rect& rect, uint32_t format) {
    Impl& s = *impl_;
    const QFontMetrics& metrics = s.Metrics();
    const int lineHeight = s.Ascent() + s.Descent();
    PrefixedText prefixed;
    std::vector<QString> lines;
    std::vector<int> widths;
    Impl::MeasuredText* plain = nullptr;
    const bool unbroken = !(format & DT_END_ELLIPSIS) &&
                          gbk.find_first_of((format & DT_NOPREFIX) ? "\r\n" : "\r\n&") == std::string_view::npos;
    const bool plainLine = (format & DT_SINGLELINE) && unbroken;
    // A text to wrap that fits the width is its one line, as the wrap would
    // make it. NOTE: measured once per font, as a label is: a list's rows
    // are measured and then drawn on every paint. It is drawn as wrapped
    // text is.
    Impl::MeasuredText* fitting = nullptr;
    if (!plainLine && unbroken && !gbk.empty() && (format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
        fitting = &s.Measure(gbk);
        if (fitting->width > rect.Width()) fitting = nullptr;
    }
    if (plainLine) {
        // The common case, a label on one line, measured once per font.
        plain = &s.Measure(gbk);
        lines.push_back(plain->text);
        widths.push_back(plain->width);
    } else if (fitting) {
        lines.push_back(fitting->text);
        widths.push_back(fitting->width);
    } else {
        prefixed.text = ToQString(gbk);
        if (!(format & DT_NOPREFIX)) prefixed = StripPrefixes(prefixed.text);
        if (format & DT_SINGLELINE) {
            QString line = prefixed.text;
            line.remove(u'\r');
            line.remove(u'\n');
            lines.push_back(line);
        } else {
            for (const QString& paragraph : SplitParagraphs(prefixed.text)) {
                if (format & DT_WORDBREAK) {
                    for (QString& line : WrapParagraph(paragraph, metrics, rect.Width())) lines.push_back(line);
                } else {
                    lines.push_back(paragraph);
                }
            }
        }
        if (format & DT_END_ELLIPSIS)
            for (QString& line : lines) line = metrics.elidedText(line, Qt::ElideRight, std::max(0, rect.Width()));
        for (const QString& line : lines) widths.push_back(metrics.horizontalAdvance(line));
    }

    const int totalHeight = lineHeight * static_cast<int>(lines.size());
    int top = rect.top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = rect.top + (rect.Height() - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            top = rect.bottom - lineHeight;
    }
    const int result =
        ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM))) ? top - rect.top + lineHeight : totalHeight;

    if (format & DT_CALCRECT) {
        const int widest = *std::max_element(widths.begin(), widths.end());
        rect.right = rect.left + widest;
        rect.bottom = rect.top + totalHeight;
        return result;
    }
    s.Settle();
    if (!s.painter.isActive()) return result;

    const std::optional<QRegion> savedClip = s.clipRegion;
    const bool boxed = !(format & DT_NOCLIP);
    if (boxed && IsTextFitRecording()) NoteCutText(gbk, rect, *std::max_element(widths.begin(), widths.end()), lines.size(), lineHeight, top);
    bool clipped = false;
    int y = top;
    for (size_t i = 0; i < lines.size(); ++i, y += lineHeight) {
        const QString& line = lines[i];
        const int width = widths[i];
        int x = rect.left;
        if (format & DT_CENTER)
            x = rect.left + (rect.Width() - width) / 2;
        else if (format & DT_RIGHT)
            x = rect.right - width;
        const QRect cell(x, y, width, lineHeight);
        QRect reach = cell.adjusted(-lineHeight, -lineHeight, lineHeight, lineHeight);
        if (plain) {
            LayOut(s, *plain);
            reach = TextReach(s, *plain, cell, y + s.Ascent());
        }
        if (boxed) reach &= ToQRect(rect);
        s.Reach(reach);
        // A line that cannot show is left out, and the box's clip is set for the first that can.
        if (!s.MayShow(reach)) continue;
        if (boxed && !clipped) {
            const QRegion limit(ToQRect(rect).translated(s.origin));
            s.clipRegion = savedClip ? (*savedClip & limit) : limit;
            s.ApplyClip();
            clipped = true;
        }
        s.UseCurrentFont();
        const bool recording = IsTextFitRecording();
        const std::string shownLine = !recording ? std::string() : lines.size() == 1 ? std::string(gbk) : FromQString(line);
        if (recording) NoteTextOverText(s, cell, shownLine);
        if (s.backgroundMode == OPAQUE) FillCopy(s, QRect(x, y, width, lineHeight), s.backgroundColor);
        if (recording) RememberShownText(s, cell, shownLine);
        s.painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        s.UseTextPen(s.textColor);
        if (plain)
            DrawMeasured(s, x, y + s.Ascent(), *plain);
        else
            s.painter.drawText(QPoint(x, y + s.Ascent()), line);
        if (i == 0 && prefixed.underlined >= 0 && prefixed.underlined < line.size()) {
            int from = x + metrics.horizontalAdvance(line.left(prefixed.underlined));
            int to = from + metrics.horizontalAdvance(line.mid(prefixed.underlined, 1));
            FillCopy(s, QRect(from, y + s.Ascent() + 1, to - from, 1), s.textColor);
        }
    }
    if (clipped) {
        s.clipRegion = savedClip;
        s.ApplyClip();
    }
    return result;
}

Size DeviceContext::GetTextExtent(std::string_view gbk) const {
    return Size{impl_->Measure(gbk).width, impl_->Ascent() + impl_->Descent()};
}

TextMetrics DeviceContext::GetTextMetrics() const {
    const QFontMetrics& metrics = impl_->Metrics();
    TextMetrics result;
    result.ascent = metrics.ascent();
    result.descent = metrics.descent();
    result.height = result.ascent + result.descent;
    result.internalLeading = std::max(0, result.height - impl_->qtFont.pixelSize());
    result.externalLeading = std::max(0, metrics.leading());
    result.averageCharWidth = metrics.averageCharWidth();
    result.maxCharWidth = metrics.maxWidth();
    return result;
}

bool DeviceContext::BitBlt(int x, int y, int width, int height, const DeviceContext& source, int sourceX,
                           int sourceY, uint32_t rop) {
    return BitBlt(x, y, width, height, *source.impl_->target, sourceX, sourceY, rop);
}

bool DeviceContext::BitBlt(int x, int y, int width, int height, const Bitmap& source, int sourceX, int sourceY,
                           uint32_t rop) {
    return StretchBlt(Rect::FromSize(x, y, width, height), source, Rect::FromSize(sourceX, sourceY, width, height),
                      rop);
}

bool DeviceContext::StretchBlt(const Rect& destination, const Bitmap& source, const Rect& sourceRect, uint32_t rop) {
    Impl& s = *impl_;
    if (rop != SRCCOPY && rop != SRCINVERT) {
        std::fprintf(stderr, "DeviceContext: blit raster operation %#x is not supported\n", rop);
        return false;
    }
    s.Settle();
    if (!s.painter.isActive() || source.IsNull()) return false;
    if (destination.IsEmpty() || sourceRect.IsEmpty()) return true;
    s.Reach(ToQRect(destination));
    if (rop == SRCCOPY) ForgetTextsUnder(s, ToQRect(destination));
    s.painter.setCompositionMode(rop == SRCCOPY ? QPainter::CompositionMode_Source
                                                : QPainter::RasterOp_SourceXorDestination);
    if (&source == s.target) {
        // A copy within one bitmap reads the pixels as they were before it.
        QImage part = ImageOf(source).copy(ToQRect(sourceRect));
        s.painter.drawImage(ToQRect(destination), part, part.rect());
    } else {
        s.painter.drawImage(ToQRect(destination), ImageOf(source), ToQRect(sourceRect));
    }
    return true;
}

void DeviceContext::SelectClipRect(const Rect& rect) {
    impl_->clipRegion = QRegion(ToQRect(rect.Normalized()).translated(impl_->origin));
    impl_->ApplyClip();
}

void DeviceContext::SelectClipRects(std::span<const Rect> rects) {
    QRegion region;
    for (const Rect& rect : rects) region |= QRegion(ToQRect(rect.Normalized()).translated(impl_->origin));
    impl_->clipRegion = region;
    impl_->ApplyClip();
}

void DeviceContext::IntersectClipRect(const Rect& rect) {
    QRegion limit(ToQRect(rect.Normalized()).translated(impl_->origin));
    impl_->clipRegion = impl_->clipRegion ? (*impl_->clipRegion & limit) : limit;
    impl_->ApplyClip();
}

void DeviceContext::ResetClip() {
    impl_->clipRegion.reset();
    impl_->ApplyClip();
}

namespace {
// The target's pixels that drawing may reach: the image less what the paint
// and the clip leave out.
QRegion DrawableRegion(const DeviceContext::Impl& s) {
    QRegion region(ImageOf(*s.target).rect());
    if (s.paintRegion) region &= *s.paintRegion;
    if (s.clipRegion) region &= *s.clipRegion;
    return region;
}
}  // namespace

Rect DeviceContext::GetClipBox() const {
    return FromQRect(DrawableRegion(*impl_).boundingRect().translated(-impl_->origin));
}

Point DeviceContext::SetOrigin(Point origin) {
    Impl& s = *impl_;
    const Point previous{s.origin.x(), s.origin.y()};
    if (previous == origin) return previous;
    // What is held was placed by the old origin.
    s.Settle();
    s.origin = QPoint(origin.x, origin.y);
    if (s.painter.isActive()) {
        s.painter.setWorldTransform(s.OriginTransform());
        s.ApplyClip();
    }
    return previous;
}

bool DeviceContext::Covers(const Rect& rect) const {
    return (QRegion(ToQRect(rect.Normalized()).translated(impl_->origin)) - DrawableRegion(*impl_)).isEmpty();
}

bool DeviceContext::PaintsAWindow() const { return impl_->windowPaint; }
bool DeviceContext::KeepsLastPaint() const { return impl_->keepsLastPaint; }

void DeviceContext::RecordReach() {
    impl_->recording = true;
    impl_->reached = QRect();
}

Rect DeviceContext::TakeReach() {
    impl_->recording = false;
    const QRect reached = std::exchange(impl_->reached, QRect());
    return reached.isEmpty() ? Rect{} : FromQRect(reached);
}

}  // namespace platform::ui
