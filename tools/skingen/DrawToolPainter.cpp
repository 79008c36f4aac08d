/*
 * Paints the drawing palette's small pictures in memory with QPainter and returns them as opaque
 * RGB images. A tool button is built in layers: the face colour, the figure chosen by glyph name,
 * then a frame. The other functions draw line samples, arrows, signals and the background, each on
 * an image of its own, and share nothing but the title font's name with the buttons. Coordinates
 * are pixels with y growing downwards, so a smaller y is higher up.
 */
#include "DrawToolPainter.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace skingen {

namespace {

const QColor kFace(36, 40, 50);
const QColor kFaceSelected(60, 92, 150);
const QColor kInk(220, 226, 236);
const QColor kGold(236, 190, 70);
// The figures below use literal coordinates meant for this size, so changing it alone would move
// the frame but not the figures.
constexpr int kSize = 26;

void Line(QPainter& p, double x0, double y0, double x1, double y1) { p.drawLine(QPointF(x0, y0), QPointF(x1, y1)); }

void Polyline(QPainter& p, std::initializer_list<QPointF> points) {
    QPolygonF polygon;
    for (const QPointF& point : points) polygon << point;
    p.drawPolyline(polygon);
}

// The figure of each tool, in a 26-pixel square.
void Glyph(QPainter& p, const QString& g) {
    // Draws with the caller's pen and brush unless a branch sets its own, and does not restore
    // them afterwards. An unknown name matches no branch and leaves the button with only its face
    // and frame.
    if (g == "line") {
        Line(p, 4, 21, 22, 5);
    } else if (g == "ray") {
        Line(p, 5, 20, 23, 6);
        p.drawEllipse(QPointF(5, 20), 1.5, 1.5);
    } else if (g == "segment") {
        Line(p, 6, 19, 20, 7);
        p.drawEllipse(QPointF(6, 19), 1.5, 1.5);
        p.drawEllipse(QPointF(20, 7), 1.5, 1.5);
    } else if (g == "horizontal") {
        Line(p, 3, 13, 23, 13);
    } else if (g == "vertical") {
        Line(p, 13, 3, 13, 23);
    } else if (g == "channel") {
        Line(p, 3, 17, 19, 5);
        Line(p, 7, 23, 23, 11);
    } else if (g == "fivewaves") {
        Polyline(p, {{3, 20}, {7, 10}, {11, 15}, {15, 5}, {19, 11}, {23, 3}});
    } else if (g == "threewaves") {
        Polyline(p, {{3, 20}, {9, 8}, {15, 15}, {23, 4}});
    } else if (g == "headshoulders") {
        Polyline(p, {{2, 20}, {6, 12}, {9, 17}, {13, 5}, {17, 17}, {20, 12}, {24, 20}});
    } else if (g == "wm") {
        Polyline(p, {{3, 6}, {8, 20}, {13, 10}, {18, 20}, {23, 6}});
    } else if (g == "cycle") {
        for (double x : {5.0, 11.0, 17.0, 23.0}) Line(p, x, 4, x, 22);
    } else if (g == "symmetric") {
        for (double x : {5.0, 13.0, 21.0}) Line(p, x, 4, x, 22);
        Line(p, 5, 13, 21, 13);
    } else if (g == "golden" || g == "percent" || g == "target") {
        // One row of line heights for each of the three names. The golden row also gets a diagonal
        // from its first level at 4 to its last at 17.
        const double levels[][4] = {{4, 9, 13, 17}, {5, 10, 15, 20}, {4, 12, 18, 22}};
        const int row = g == "golden" ? 0 : g == "percent" ? 1 : 2;
        for (double y : levels[row]) Line(p, 4, y, 22, y);
        if (g == "golden") {
            p.setPen(QPen(kGold, 1.4));
            Line(p, 4, 4, 22, 17);
        }
    } else if (g == "fibonacci") {
        // The gaps widen as 2, 2, 3, 5 and 8 pixels.
        for (double x : {3.0, 5.0, 7.0, 10.0, 15.0, 23.0}) Line(p, x, 4, x, 22);
    } else if (g == "ruler") {
        Line(p, 4, 6, 22, 6);
        Line(p, 4, 20, 22, 20);
        Line(p, 13, 6, 13, 20);
    } else if (g == "gann" || g == "speed") {
        const int rays = g == "gann" ? 5 : 3;
        for (int i = 0; i < rays; ++i) {
            // Spreads the rays evenly from 10 to 80 degrees: five give steps of 17.5 degrees,
            // three give 10, 45 and 80. The sine is subtracted because y grows downwards, so the
            // 45 degree ray runs from (4, 22) to about (18.1, 7.9). The divisor needs at least two
            // rays.
            const double a = (10.0 + 70.0 * i / (rays - 1)) * 3.14159265 / 180.0;
            Line(p, 4, 22, 4 + 20 * std::cos(a), 22 - 20 * std::sin(a));
        }
    } else if (g == "regression") {
        Line(p, 3, 17, 23, 7);
        p.setPen(QPen(kInk, 1, Qt::DotLine));
        Line(p, 3, 12, 23, 2);
        Line(p, 3, 22, 23, 12);
    } else if (g == "box") {
        p.drawRect(QRectF(5, 7, 16, 12));
    } else if (g == "semicircle") {
        // Qt measures arcs in sixteenths of a degree, counter-clockwise from three o'clock, so
        // this is the upper half of the circle.
        p.drawArc(QRectF(4, 6, 18, 18), 0, 180 * 16);
    } else if (g == "circle") {
        p.drawEllipse(QRectF(5, 5, 16, 16));
    } else if (g == "label") {
        p.fillRect(QRectF(10, 4, 13, 8), QColor(255, 192, 0));
        Line(p, 4, 20, 10, 12);
    } else if (g == "text") {
        QFont font("WenQuanYi Zen Hei");
        font.setPixelSize(16);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRectF(0, 0, kSize, kSize), Qt::AlignCenter, "A");
    } else if (g == "up" || g == "down") {
        const bool up = g == "up";
        p.setBrush(kInk);
        // The head's base stays at y 13 both ways; only the tip moves, to 4 or 22, and the shaft
        // goes to the other side.
        p.drawPolygon(QPolygonF({QPointF(13, up ? 4 : 22), QPointF(6, up ? 13 : 13), QPointF(20, 13)}));
        p.drawRect(QRectF(10, up ? 13 : 5, 6, 8));
    } else if (g == "palette") {
        const QColor colours[] = {QColor(230, 60, 60), QColor(60, 200, 90), QColor(70, 120, 240), QColor(240, 220, 60)};
        // Two columns and two rows, 9 pixels apart with squares of 8, which leaves a gap of one
        // pixel.
        for (int i = 0; i < 4; ++i) p.fillRect(QRectF(4 + 9 * (i % 2), 4 + 9 * (i / 2), 8, 8), colours[i]);
    } else if (g == "delete" || g == "deleteall") {
        p.setPen(QPen(QColor(230, 80, 80), 2));
        Line(p, 6, 6, 20, 20);
        Line(p, 20, 6, 6, 20);
        if (g == "deleteall") p.drawRect(QRectF(3, 3, 20, 20));
    } else if (g == "on" || g == "off") {
        p.setBrush(g == "on" ? QColor(60, 200, 90) : QColor(120, 120, 120));
        p.drawEllipse(QRectF(6, 6, 14, 14));
    } else if (g == "close") {
        p.setPen(QPen(kInk, 2));
        Line(p, 7, 7, 19, 19);
        Line(p, 19, 7, 7, 19);
    }
}

}  // namespace

QImage DrawToolButton(const QString& glyph, bool selected) {
    QImage image(kSize, kSize, QImage::Format_RGB888);
    image.fill(selected ? kFaceSelected : kFace);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(selected ? QColor(255, 255, 255) : kInk, 1.4));
    p.setBrush(Qt::NoBrush);
    Glyph(p, glyph);
    p.setPen(QPen(selected ? QColor(140, 180, 240) : QColor(70, 76, 90), 1));
    // Some figures leave a solid brush behind, and the frame's rectangle would then be filled and
    // cover the picture.
    p.setBrush(Qt::NoBrush);
    p.setRenderHint(QPainter::Antialiasing, false);
    // A one-pixel outline reaches one pixel beyond the given width and height, so 25 puts the far
    // edges on the last row and column.
    p.drawRect(0, 0, kSize - 1, kSize - 1);
    return image;
}

QImage LineStyleIcon(int style) {
    QImage image(49, 12, QImage::Format_RGB888);
    image.fill(QColor(255, 255, 255));
    QPainter p(&image);
    // Indexed by style, which must be 0 to 4.
    const int widths[] = {1, 2, 3, 1, 2};
    QPen pen(QColor(0, 0, 0), widths[style]);
    // Square caps would lengthen each dash by half the pen width at both ends and close the gaps
    // of the dashed style.
    pen.setCapStyle(Qt::FlatCap);
    if (style == 3) pen.setStyle(Qt::DotLine);
    // Dash lengths count in pen widths: at 2 pixels this is a dash of 5 and a gap of 2.
    if (style == 4) pen.setDashPattern({2.5, 1.0});
    p.setPen(pen);
    p.drawLine(QPointF(3, 6), QPointF(46, 6));
    return image;
}

QImage ArrowIcon(bool up) {
    QImage image(32, 32, QImage::Format_RGB888);
    image.fill(QColor(0, 0, 0));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = up ? QColor(230, 50, 50) : QColor(40, 190, 80);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // The two arrows mirror each other about y 16, where head and shaft meet, and both cover 2 to
    // 30.
    if (up) {
        p.drawPolygon(QPolygonF({QPointF(16, 2), QPointF(4, 16), QPointF(28, 16)}));
        p.drawRect(QRectF(11, 16, 10, 14));
    } else {
        p.drawPolygon(QPolygonF({QPointF(16, 30), QPointF(4, 16), QPointF(28, 16)}));
        p.drawRect(QRectF(11, 2, 10, 14));
    }
    return image;
}

QImage SignalIcon(bool up) {
    QImage image(20, 20, QImage::Format_RGB888);
    image.fill(QColor(0, 0, 0));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(up ? QColor(230, 40, 40) : QColor(30, 170, 70));
    p.drawEllipse(QRectF(1, 1, 18, 18));
    p.setBrush(QColor(255, 255, 255));
    // Mirrored about the centre at y 10: tip 4 becomes 16 and base 11 becomes 9. The shaft starts
    // at the base and runs 5 pixels away from the tip.
    const qreal tip = up ? 4 : 16, base = up ? 11 : 9;
    p.drawPolygon(QPolygonF({QPointF(10, tip), QPointF(5, base), QPointF(15, base)}));
    p.drawRect(up ? QRectF(8, 11, 4, 5) : QRectF(8, 4, 4, 5));
    return image;
}

QImage DrawToolBackground(int width, int height) {
    QImage image(width, height, QImage::Format_RGB888);
    QPainter p(&image);
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, QColor(52, 58, 72));
    gradient.setColorAt(1, QColor(28, 31, 40));
    // Covers the whole image, whose pixels are not initialised by the constructor.
    p.fillRect(image.rect(), gradient);
    p.setPen(QColor(90, 98, 118));
    p.drawRect(0, 0, width - 1, height - 1);
    QFont font("WenQuanYi Zen Hei");
    font.setPixelSize(13);
    p.setFont(font);
    p.setPen(QColor(210, 216, 228));
    // The title starts 8 pixels in and leaves 32 free at the right edge.
    p.drawText(QRect(8, 4, width - 40, 20), Qt::AlignLeft | Qt::AlignVCenter, "画线工具");
    return image;
}

}  // namespace skingen
