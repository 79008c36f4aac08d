#include "platform/ui/DeviceContext.h"

#include <QFontMetrics>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/ui/DeviceContextState.h"
#include "platform/ui/FontMapping.h"
#include "platform/ui/QtText.h"

namespace platform::ui {

namespace {

QColor ToQColor(ColorRef color) { return QColor(RedOf(color), GreenOf(color), BlueOf(color)); }

QRect ToQRect(const Rect& rect) { return QRect(rect.left, rect.top, rect.Width(), rect.Height()); }

Rect FromQRect(const QRect& rect) { return Rect::FromSize(rect.x(), rect.y(), rect.width(), rect.height()); }

// On and off runs of the styled one-pixel pens.
struct DashPattern {
    std::array<int, 6> runs{};
    int count = 0;
    int Length() const {
        int total = 0;
        for (int i = 0; i < count; ++i) total += runs[i];
        return total;
    }
    // Whether position `p` of the pattern draws (the even runs do).
    bool IsOn(int p) const {
        for (int i = 0; i < count; ++i) {
            if (p < runs[i]) return i % 2 == 0;
            p -= runs[i];
        }
        return true;
    }
};

DashPattern PatternOf(int style) {
    switch (style) {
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
    case R2_COPYPEN: return QPainter::CompositionMode_Source;
    default:
        std::fprintf(stderr, "DeviceContext: raster mode %d is drawn as R2_COPYPEN\n", rop2);
        return QPainter::CompositionMode_Source;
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
    if (!painter.isActive()) return;
    if (!paintRegion && !clipRegion) {
        painter.setClipping(false);
        return;
    }
    QRegion region = paintRegion ? *paintRegion : QRegion(target->Image().rect());
    if (clipRegion) region &= *clipRegion;
    painter.setClipRegion(region);
}

DeviceContext::DeviceContext(Bitmap& target) : impl_(std::make_unique<Impl>()) {
    impl_->target = &target;
    impl_->font = DefaultGuiFont();
    impl_->qtFont = ToQFont(impl_->font);
    if (!target.IsNull() && impl_->painter.begin(&target.Image())) {
        impl_->painter.setRenderHint(QPainter::Antialiasing, false);
        impl_->painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        impl_->painter.setRenderHint(QPainter::TextAntialiasing, false);
    }
}

DeviceContext::~DeviceContext() {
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
    impl_->font = font;
    impl_->qtFont = ToQFont(font);
    return previous;
}

const Pen& DeviceContext::CurrentPen() const { return impl_->pen; }
const Brush& DeviceContext::CurrentBrush() const { return impl_->brush; }
const Font& DeviceContext::CurrentFont() const { return impl_->font; }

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

// One pixel-wide segment, its end point left out, into the pixel lists.
void CollectSegment(DeviceContext::Impl& s, Point from, Point to, const DashPattern& pattern) {
    int x = from.x, y = from.y;
    const int dx = std::abs(to.x - x), sx = x < to.x ? 1 : -1;
    const int dy = -std::abs(to.y - y), sy = y < to.y ? 1 : -1;
    const int length = pattern.Length();
    int error = dx + dy;
    while (x != to.x || y != to.y) {
        if (length == 0 || pattern.IsOn(s.dashPosition % length))
            s.onPixels.append(QPoint(x, y));
        else
            s.gapPixels.append(QPoint(x, y));
        if (length) s.dashPosition = (s.dashPosition + 1) % length;
        int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            x += sx;
        }
        if (doubled <= dx) {
            error += dx;
            y += sy;
        }
    }
}

void FlushPixels(DeviceContext::Impl& s) {
    if (!s.painter.isActive()) {
        s.onPixels.clear();
        s.gapPixels.clear();
        return;
    }
    s.painter.setCompositionMode(ModeOfRop2(s.rop2));
    s.painter.setBrush(Qt::NoBrush);
    if (!s.onPixels.isEmpty()) {
        s.painter.setPen(QPen(ToQColor(s.pen.color), 1));
        s.painter.drawPoints(s.onPixels.constData(), static_cast<int>(s.onPixels.size()));
    }
    // The gaps of a styled pen take the background colour in OPAQUE mode.
    if (!s.gapPixels.isEmpty() && s.backgroundMode == OPAQUE) {
        s.painter.setPen(QPen(ToQColor(s.backgroundColor), 1));
        s.painter.drawPoints(s.gapPixels.constData(), static_cast<int>(s.gapPixels.size()));
    }
    s.onPixels.clear();
    s.gapPixels.clear();
}

void StrokeWide(DeviceContext::Impl& s, const QPainterPath& path) {
    if (!s.painter.isActive()) return;
    s.painter.setCompositionMode(ModeOfRop2(s.rop2));
    s.painter.setPen(QPen(ToQColor(s.pen.color), s.pen.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    s.painter.setBrush(Qt::NoBrush);
    s.painter.drawPath(path);
}

void FillWithRop2(DeviceContext::Impl& s, const QRect& rect, const Brush& brush) {
    if (brush.style == BS_NULL || rect.isEmpty() || !s.painter.isActive()) return;
    s.painter.setCompositionMode(ModeOfRop2(s.rop2));
    s.painter.fillRect(rect, ToQColor(brush.color));
}

void FillCopy(DeviceContext::Impl& s, const QRect& rect, ColorRef color) {
    if (rect.isEmpty() || !s.painter.isActive()) return;
    s.painter.setCompositionMode(QPainter::CompositionMode_Source);
    s.painter.fillRect(rect, ToQColor(color));
}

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
    CollectSegment(s, from, Point{x, y}, PatternOf(s.pen.style));
    FlushPixels(s);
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
    const DashPattern pattern = PatternOf(s.pen.style);
    int savedDash = std::exchange(s.dashPosition, 0);
    for (size_t i = 1; i < points.size(); ++i) CollectSegment(s, points[i - 1], points[i], pattern);
    s.dashPosition = savedDash;
    FlushPixels(s);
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
    if (r.Width() == 1 || r.Height() == 1) {
        // A degenerate outline: the one row or column, each pixel once.
        CollectSegment(s, corners[0], Point{r.right - 1 + (r.Height() == 1), r.bottom - 1 + (r.Width() == 1)},
                       PatternOf(s.pen.style));
    } else {
        int savedDash = std::exchange(s.dashPosition, 0);
        for (int i = 1; i < 5; ++i) CollectSegment(s, corners[i - 1], corners[i], PatternOf(s.pen.style));
        s.dashPosition = savedDash;
    }
    FlushPixels(s);
}

void DeviceContext::Ellipse(const Rect& given) {
    Impl& s = *impl_;
    Rect r = given.Normalized();
    if (r.IsEmpty() || !s.painter.isActive()) return;
    s.painter.setCompositionMode(ModeOfRop2(s.rop2));
    if (s.pen.style == PS_NULL)
        s.painter.setPen(Qt::NoPen);
    else
        s.painter.setPen(QPen(ToQColor(s.pen.color), s.pen.width > 1 ? s.pen.width : 0));
    if (s.brush.style == BS_NULL)
        s.painter.setBrush(Qt::NoBrush);
    else
        s.painter.setBrush(ToQColor(s.brush.color));
    s.painter.drawEllipse(QRectF(r.left, r.top, r.Width() - 1, r.Height() - 1));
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
    FillCopy(s, QRect(r.left, r.top, r.Width(), 1), brush.color);
    FillCopy(s, QRect(r.left, r.bottom - 1, r.Width(), 1), brush.color);
    FillCopy(s, QRect(r.left, r.top, 1, r.Height()), brush.color);
    FillCopy(s, QRect(r.right - 1, r.top, 1, r.Height()), brush.color);
}

void DeviceContext::PatBlt(const Rect& rect, uint32_t rop) {
    if (rop != PATCOPY) {
        std::fprintf(stderr, "DeviceContext: PatBlt raster operation %#x is not supported\n", rop);
        return;
    }
    FillRect(rect, impl_->brush);
}

void DeviceContext::SetPixel(int x, int y, ColorRef color) { FillCopy(*impl_, QRect(x, y, 1, 1), color); }

ColorRef DeviceContext::GetPixel(int x, int y) const { return impl_->target->GetPixel(x, y); }

void DeviceContext::TextOut(int x, int y, std::string_view gbk) {
    Impl& s = *impl_;
    if (!s.painter.isActive() || gbk.empty()) return;
    QString text = ToQString(gbk);
    QFontMetrics metrics(s.qtFont);
    int width = metrics.horizontalAdvance(text);
    int height = metrics.ascent() + metrics.descent();
    int left = x;
    if ((s.textAlign & TA_CENTER) == TA_CENTER)
        left = x - width / 2;
    else if (s.textAlign & TA_RIGHT)
        left = x - width;
    int top = y;
    if ((s.textAlign & TA_BASELINE) == TA_BASELINE)
        top = y - metrics.ascent();
    else if (s.textAlign & TA_BOTTOM)
        top = y - height;
    if (s.backgroundMode == OPAQUE) FillCopy(s, QRect(left, top, width, height), s.backgroundColor);
    s.painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    s.painter.setFont(s.qtFont);
    s.painter.setPen(ToQColor(s.textColor));
    s.painter.drawText(QPoint(left, top + metrics.ascent()), text);
}

int DeviceContext::DrawText(std::string_view gbk, const Rect& rect, uint32_t format) {
    Rect copy = rect;
    return DrawText(gbk, copy, format);
}

int DeviceContext::DrawText(std::string_view gbk, Rect& rect, uint32_t format) {
    Impl& s = *impl_;
    QFontMetrics metrics(s.qtFont);
    const int lineHeight = metrics.ascent() + metrics.descent();
    PrefixedText prefixed{ToQString(gbk), -1};
    if (!(format & DT_NOPREFIX)) prefixed = StripPrefixes(prefixed.text);

    std::vector<QString> lines;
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
        int widest = 0;
        for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
        rect.right = rect.left + widest;
        rect.bottom = rect.top + totalHeight;
        return result;
    }
    if (!s.painter.isActive()) return result;

    std::optional<QRegion> savedClip = s.clipRegion;
    if (!(format & DT_NOCLIP)) {
        QRegion limit(ToQRect(rect));
        s.clipRegion = savedClip ? (*savedClip & limit) : limit;
        s.ApplyClip();
    }
    s.painter.setFont(s.qtFont);
    int y = top;
    for (size_t i = 0; i < lines.size(); ++i, y += lineHeight) {
        const QString& line = lines[i];
        int width = metrics.horizontalAdvance(line);
        int x = rect.left;
        if (format & DT_CENTER)
            x = rect.left + (rect.Width() - width) / 2;
        else if (format & DT_RIGHT)
            x = rect.right - width;
        if (s.backgroundMode == OPAQUE) FillCopy(s, QRect(x, y, width, lineHeight), s.backgroundColor);
        s.painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        s.painter.setPen(ToQColor(s.textColor));
        s.painter.drawText(QPoint(x, y + metrics.ascent()), line);
        if (i == 0 && prefixed.underlined >= 0 && prefixed.underlined < line.size()) {
            int from = x + metrics.horizontalAdvance(line.left(prefixed.underlined));
            int to = from + metrics.horizontalAdvance(line.mid(prefixed.underlined, 1));
            FillCopy(s, QRect(from, y + metrics.ascent() + 1, to - from, 1), s.textColor);
        }
    }
    s.clipRegion = savedClip;
    s.ApplyClip();
    return result;
}

Size DeviceContext::GetTextExtent(std::string_view gbk) const {
    QFontMetrics metrics(impl_->qtFont);
    return Size{metrics.horizontalAdvance(ToQString(gbk)), metrics.ascent() + metrics.descent()};
}

TextMetrics DeviceContext::GetTextMetrics() const {
    QFontMetrics metrics(impl_->qtFont);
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
    if (!s.painter.isActive() || source.IsNull()) return false;
    if (destination.IsEmpty() || sourceRect.IsEmpty()) return true;
    s.painter.setCompositionMode(rop == SRCCOPY ? QPainter::CompositionMode_Source
                                                : QPainter::RasterOp_SourceXorDestination);
    if (&source == s.target) {
        // A copy within one bitmap reads the pixels as they were before it.
        QImage part = source.Image().copy(ToQRect(sourceRect));
        s.painter.drawImage(ToQRect(destination), part, part.rect());
    } else {
        s.painter.drawImage(ToQRect(destination), source.Image(), ToQRect(sourceRect));
    }
    return true;
}

void DeviceContext::SelectClipRect(const Rect& rect) {
    impl_->clipRegion = QRegion(ToQRect(rect.Normalized()));
    impl_->ApplyClip();
}

void DeviceContext::IntersectClipRect(const Rect& rect) {
    QRegion limit(ToQRect(rect.Normalized()));
    impl_->clipRegion = impl_->clipRegion ? (*impl_->clipRegion & limit) : limit;
    impl_->ApplyClip();
}

void DeviceContext::ResetClip() {
    impl_->clipRegion.reset();
    impl_->ApplyClip();
}

Rect DeviceContext::GetClipBox() const {
    QRegion region(impl_->target->Image().rect());
    if (impl_->paintRegion) region &= *impl_->paintRegion;
    if (impl_->clipRegion) region &= *impl_->clipRegion;
    return FromQRect(region.boundingRect());
}

}  // namespace platform::ui
