/*
 * Draws the pictures of a skin in code, from button faces, icons and cursors to whole dialog
 * backgrounds, and returns them as finished QImages. A drawing function starts from a filled
 * canvas, usually an opaque one from Blank, then paints gradients, shapes and text over it from
 * back to front, so later steps cover earlier ones. Helpers in the unnamed namespaces hold what
 * the pictures share: colours, the font, centred text, shaded bands and the form layout. Nothing
 * is remembered between calls, so they may come in any order, but Qt needs its GUI application
 * object to exist before text is drawn.
 */
#include "SkinPainter.h"

#include <cmath>

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace skingen {

namespace {

// The ground ToolStrip lays behind its glyphs. Its painter leaves antialiasing off, so lines and
// shapes keep hard edges instead of mixing with this grey.
const QColor kMask(192, 192, 192);
const QColor kPanel(24, 27, 34);
const QColor kPanelLight(44, 49, 60);
const QColor kText(226, 230, 238);
const QColor kBlue(38, 110, 196);

// The size is in pixels, not points, so text keeps its proportion to the fixed pixel layouts
// whatever the screen's resolution. Where this family is not installed Qt picks another one, and
// text widths change with it.
QFont UiFont(int pixelSize, bool bold = false) {
    QFont font("WenQuanYi Zen Hei");
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// A new QImage holds undefined pixels until it is filled, so the fill is needed even when a
// gradient will cover it. The format has no alpha: whatever a rounded shape leaves uncovered shows
// the fill colour, which therefore has to suit the surface the picture lies on. A zero width or
// height gives a null image.
QImage Blank(int width, int height, const QColor& fill) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(fill);
    return image;
}

// Leaves the painter with this pen and font, so a caller that goes on drawing has to set its own
// again. No word wrap is asked for: a long text stays on one line unless it carries line breaks
// itself.
void CentredText(QPainter& painter, const QRect& rect, const QString& text, const QColor& color, int pixelSize) {
    painter.setPen(color);
    painter.setFont(UiFont(pixelSize));
    painter.drawText(rect, Qt::AlignCenter, text);
}

// One glyph of a tool-bar image: text for short labels, a shape for the rest.
// A cross of two strokes inside the square: a close mark.
void CloseCross(QPainter& painter, const QRectF& square, const QColor& color) {
    // The strokes run from corner to corner, so half the pen's width falls outside the square. The
    // pen stays set on the painter afterwards.
    painter.setPen(QPen(color, 1.5));
    painter.drawLine(square.topLeft(), square.bottomRight());
    painter.drawLine(square.topRight(), square.bottomLeft());
}

// Shapes use coordinates inside one 20 x 20 cell and rely on ToolStrip having moved the painter to
// the cell's left edge. A label that matches no shape name is not an error: it is drawn as text,
// so a mistyped name shows up as letters in the tool bar.
void ToolGlyph(QPainter& painter, const QRect& cell, const QString& label, const QColor& color) {
    painter.setPen(QPen(color, 1.6));
    // Without a brush the ellipses and rectangles below stay outlines. In the candle glyph that
    // makes the difference between the first body, filled with fillRect, and the second, hollow
    // one.
    painter.setBrush(Qt::NoBrush);
    if (label == "back") {
        painter.drawLine(QPointF(14, 10), QPointF(5, 10));
        painter.drawLine(QPointF(5, 10), QPointF(9, 6));
        painter.drawLine(QPointF(5, 10), QPointF(9, 14));
    } else if (label == "pen") {
        painter.drawLine(QPointF(5, 15), QPointF(14, 6));
        painter.drawLine(QPointF(4, 16), QPointF(6, 16));
    } else if (label == "zoomin" || label == "zoomout") {
        painter.drawEllipse(QRectF(4, 4, 9, 9));
        painter.drawLine(QPointF(12, 12), QPointF(16, 16));
        // Both zoom glyphs share the lens, the handle and this bar through the lens centre (8.5,
        // 8.5). Only zoomin adds the upright stroke that turns the minus into a plus.
        painter.drawLine(QPointF(6, 8.5), QPointF(11, 8.5));
        if (label == "zoomin") painter.drawLine(QPointF(8.5, 6), QPointF(8.5, 11));
    } else if (label == "candle") {
        painter.drawLine(QPointF(7, 3), QPointF(7, 17));
        painter.fillRect(QRectF(5, 6, 4, 7), color);
        painter.drawLine(QPointF(13, 4), QPointF(13, 16));
        painter.drawRect(QRectF(11, 8, 4, 5));
    } else if (label == "line") {
        painter.drawPolyline(QPolygonF({QPointF(3, 15), QPointF(8, 9), QPointF(12, 12), QPointF(17, 4)}));
    } else if (label == "grid") {
        painter.drawRect(QRectF(3.5, 3.5, 13, 13));
        painter.drawLine(QPointF(3.5, 10), QPointF(16.5, 10));
        painter.drawLine(QPointF(10, 3.5), QPointF(10, 16.5));
    } else if (label == "list") {
        for (int y = 5; y <= 15; y += 5) painter.drawLine(QPointF(4, y), QPointF(16, y));
    } else if (label == "bell") {
        // Qt counts arc angles in sixteenths of a degree, so 180 * 16 is the upper half of the
        // ellipse. That half ends at y = 10, at x = 5 and x = 15, just where the two side lines
        // start.
        painter.drawArc(QRectF(5, 4, 10, 12), 0, 180 * 16);
        painter.drawLine(QPointF(5, 10), QPointF(5, 14));
        painter.drawLine(QPointF(15, 10), QPointF(15, 14));
        painter.drawLine(QPointF(3, 14), QPointF(17, 14));
    } else if (label == "side") {
        painter.drawRect(QRectF(3.5, 4.5, 13, 11));
        painter.fillRect(QRectF(12, 5, 4, 10), color);
    } else {
        painter.setPen(color);
        painter.setFont(UiFont(label.size() > 1 ? 10 : 13, true));
        // The painter has already been moved by cell.left(), so the cell is moved back to x = 0
        // first. For the third cell, with its left at 40, the text would otherwise land at 80.
        painter.drawText(cell.translated(-cell.left(), 0), Qt::AlignCenter, label);
    }
}

// A band shaded from top to bottom with one ruled line across it.
QImage ShadedBand(int width, int height, const QColor& top, const QColor& bottom, const QColor& rule, int ruleY) {
    // The gradient covers the whole fill, then the rule goes on top. A ruleY of 0 marks the top
    // row and height - 1 the bottom row; a value outside the picture is clipped and simply shows
    // no line.
    QImage image = Blank(width, height, bottom);
    QPainter painter(&image);
    QLinearGradient band(0, 0, 0, height);
    band.setColorAt(0, top);
    band.setColorAt(1, bottom);
    painter.fillRect(image.rect(), band);
    painter.setPen(rule);
    painter.drawLine(0, ruleY, width, ruleY);
    return image;
}

// A picture shaded from top to bottom through the stops.
QImage VerticalShade(int width, int height, std::initializer_list<QGradientStop> stops) {
    // Stop positions are fractions of the height from 0 to 1: in a band 100 pixels high a stop at
    // 0.6 lies at y = 60. Between two stops the colours blend evenly.
    QImage image = Blank(width, height, Qt::black);
    QPainter painter(&image);
    QLinearGradient shade(0, 0, 0, height);
    for (const QGradientStop& stop : stops) shade.setColorAt(stop.first, stop.second);
    painter.fillRect(image.rect(), shade);
    return image;
}

}  // namespace

// Any type outside 0 to 8 gets the first colour instead of reading past the table. The table's
// nine entries and the bound 8 belong together: a new colour needs both changed. Types 2 and 6
// share one green.
QColor SkinAccent(int skinType) {
    static const QColor accents[] = {QColor(80, 170, 255),  QColor(255, 170, 60),  QColor(90, 210, 140),
                                     QColor(240, 90, 90),   QColor(180, 130, 255), QColor(80, 200, 210),
                                     QColor(90, 210, 140),  QColor(230, 200, 80),  QColor(160, 170, 185)};
    return accents[(skinType >= 0 && skinType <= 8) ? skinType : 0];
}

// The path is inset by half a pixel so that the one-pixel outline falls on whole pixels. With a
// width of 80 it runs from 0.5 to 79.5 and its stroke fills exactly columns 0 to 79. Pressing
// darkens the face and moves the label's rectangle, and with it the label, one pixel down.
QImage PushButton(int width, int height, const QString& label, bool pressed) {
    QImage image = Blank(width, height, QColor(50, 56, 68));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient face(0, 0, 0, height);
    face.setColorAt(0, pressed ? kBlue.darker(130) : kBlue.lighter(125));
    face.setColorAt(1, pressed ? kBlue.darker(160) : kBlue);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0.5, 0.5, width - 1, height - 1), 4, 4);
    painter.fillPath(shape, face);
    painter.setPen(QPen(kBlue.darker(180), 1));
    painter.drawPath(shape);
    CentredText(painter, QRect(0, pressed ? 1 : 0, width, height), label, Qt::white, 13);
    return image;
}

QImage CheckSquare(bool checked) {
    QImage image = Blank(14, 14, Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(QColor(90, 96, 110), 1));
    // drawRect outlines one pixel more than the rectangle's size, so 13 x 13 reaches the last row
    // and column of the 14-pixel picture. It is drawn before antialiasing goes on, which keeps the
    // frame crisp while the tick is smoothed.
    painter.drawRect(QRect(0, 0, 13, 13));
    if (checked) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(kBlue, 2));
        painter.drawPolyline(QPolygonF({QPointF(3, 7), QPointF(6, 10), QPointF(11, 3)}));
    }
    return image;
}

QImage SmallButton(int width, int height, const QString& label, bool pressed) {
    QImage image = Blank(width, height, QColor(50, 56, 68));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0.5, 0.5, width - 1, height - 1), 3, 3);
    painter.fillPath(shape, pressed ? kBlue.darker(150) : kBlue);
    // The label's pixel size: as large as fits, from 12 down to 8.
    int size = 12;
    // Sizes 12 down to 9 are measured against the width less four pixels, 36 for a button 40 wide,
    // and the first one short enough is kept. Size 8 ends the loop without being measured, so it
    // is the floor even for a label that is still too long.
    for (; size > 8; --size) {
        QFont font = painter.font();
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(label) <= width - 4) break;
    }
    CentredText(painter, QRect(0, pressed ? 1 : 0, width, height), label, Qt::white, size);
    return image;
}

QImage CommunityButton(int width, int height, const QString& label, bool selected) {
    QImage image = Blank(width, height, QColor(0, 0, 0));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0.5, 0.5, width - 1, height - 1), 3, 3);
    // The panel's own dark red, its lines' colour, marks the chosen one.
    painter.fillPath(shape, selected ? QColor(178, 0, 0) : QColor(44, 44, 44));
    painter.setPen(QPen(selected ? QColor(230, 90, 90) : QColor(90, 90, 90), 1));
    painter.drawPath(shape);
    CentredText(painter, QRect(0, 0, width, height), label, selected ? Qt::white : QColor(200, 200, 200), 13);
    return image;
}

// The inset of 1.5 leaves about a pixel of panel colour around the face, so neighbouring buttons
// look separate. The outline is drawn only when hovered; otherwise the face alone marks the
// button.
QImage BarButton(int width, int height, const QString& label, bool hovered) {
    QImage image = Blank(width, height, kPanel);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(1.5, 1.5, width - 3, height - 3), 3, 3);
    painter.fillPath(shape, hovered ? kPanelLight.lighter(130) : kPanelLight);
    if (hovered) {
        painter.setPen(QPen(SkinAccent(0), 1));
        painter.drawPath(shape);
    }
    // Two text sizes by height: a bar 39 pixels high still gets 12, one of 40 gets 15.
    const int size = height >= 40 ? 15 : 12;
    CentredText(painter, QRect(0, 0, width, height), label, hovered ? SkinAccent(0).lighter(140) : kText, size);
    return image;
}

// One 20 x 20 cell for each label, left to right in list order, so a cell's place is its label's
// index. An empty list makes a picture of no width, which is a null image.
QImage ToolStrip(const QStringList& labels, const QColor& accent, bool disabled) {
    QImage image = Blank(20 * static_cast<int>(labels.size()), 20, kMask);
    QPainter painter(&image);
    for (int i = 0; i < labels.size(); ++i) {
        const QRect cell(i * 20, 0, 20, 20);
        // Saving and restoring undoes the move and the pen, brush and font ToolGlyph leaves
        // behind. Without it the moves would add up: the third cell would start at 20 + 40 = 60
        // instead of 40.
        painter.save();
        painter.translate(cell.left(), 0);
        ToolGlyph(painter, cell, labels[i], disabled ? QColor(110, 114, 122) : accent);
        painter.restore();
    }
    return image;
}

// A light line beside a dark one looks like a groove. Both leave six rows free at each end: with a
// height of 20 they run from row 6 to row 13.
QImage Divider(int height) {
    QImage image = Blank(4, height, kPanel);
    QPainter painter(&image);
    painter.setPen(QColor(70, 76, 90));
    painter.drawLine(1, 6, 1, height - 7);
    painter.setPen(QColor(10, 11, 14));
    painter.drawLine(2, 6, 2, height - 7);
    return image;
}

// The picture is a sheet of 10-pixel cells, nine columns by three rows, and each row is one look
// with its own face and mark colours. Columns 0, 1, 4 and 5 are for arrows, 2 and 6 for thumbs, 3
// and 7 for tracks; column 8 keeps the plain fill. Code that cuts cells out of the sheet depends
// on this order.
QImage ScrollBarSkin() {
    constexpr int kCell = 10;
    QImage image = Blank(9 * kCell, 3 * kCell, QColor(20, 22, 28));
    QPainter painter(&image);
    const QColor faces[] = {QColor(58, 64, 80), QColor(84, 94, 120), QColor(40, 110, 190)};
    const QColor marks[] = {QColor(190, 196, 210), QColor(240, 240, 250), QColor(255, 255, 255)};
    for (int look = 0; look < 3; ++look) {
        const int top = look * kCell;
        // Arrows: up, down, then left, right; a triangle on a raised face.
        const int arrows[][2] = {{0, 0}, {1, 1}, {4, 2}, {5, 3}};
        for (const auto& [column, direction] : arrows) {
            const QRect cell(column * kCell, top, kCell, kCell);
            painter.fillRect(cell, faces[look]);
            painter.setPen(QColor(10, 11, 14));
            painter.drawRect(cell.adjusted(0, 0, -1, -1));
            const QPointF c = QRectF(cell).center();
            const QPointF points[4][3] = {{{c.x() - 3, c.y() + 2}, {c.x() + 3, c.y() + 2}, {c.x(), c.y() - 2}},
                                          {{c.x() - 3, c.y() - 2}, {c.x() + 3, c.y() - 2}, {c.x(), c.y() + 2}},
                                          {{c.x() + 2, c.y() - 3}, {c.x() + 2, c.y() + 3}, {c.x() - 2, c.y()}},
                                          {{c.x() - 2, c.y() - 3}, {c.x() - 2, c.y() + 3}, {c.x() + 2, c.y()}}};
            painter.setPen(Qt::NoPen);
            painter.setBrush(marks[look]);
            painter.drawPolygon(points[direction], 3);
        }
        // Thumbs: a block with a grip line; tracks: a dark groove.
        for (int column : {2, 6}) {
            const QRect cell(column * kCell, top, kCell, kCell);
            painter.fillRect(cell, faces[look]);
            painter.setPen(marks[look]);
            // The grip line lies across the direction of travel: level in column 2, the upright
            // bar's thumb, and upright in column 6, the level bar's. Both stay three pixels clear
            // of the cell's edges, covering offsets 3 to 6.
            if (column == 2)
                painter.drawLine(cell.left() + 3, cell.top() + 5, cell.right() - 3, cell.top() + 5);
            else
                painter.drawLine(cell.left() + 5, cell.top() + 3, cell.left() + 5, cell.bottom() - 3);
        }
        for (int column : {3, 7}) painter.fillRect(QRect(column * kCell, top, kCell, kCell), QColor(24, 26, 34));
    }
    return image;
}

QImage DialogBottomBar() {
    return ShadedBand(240, 38, QColor(52, 58, 72), QColor(30, 34, 42), QColor(80, 170, 255), 0);
}

QImage PanelCaption() {
    return ShadedBand(1000, 36, QColor(26, 34, 54), QColor(11, 16, 32), QColor(255, 208, 96), 0);
}

QImage MessageBody() {
    QImage image = Blank(240, 100, QColor(236, 238, 242));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The disc and the mark below share one 40 x 40 square at (30, 30), which is what keeps the
    // exclamation mark in the middle of the disc. Move both together.
    painter.setBrush(QColor(38, 110, 196));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(30, 30, 40, 40));
    CentredText(painter, QRect(30, 30, 40, 40), "!", Qt::white, 26);
    return image;
}

// The whole dialog background, with title, close mark and question painted in. The picture has
// only the marks: whatever answers a click must sit over the cross, which spans x 294 to 304 and y
// 10 to 20.
QImage ExitBody() {
    QImage image = Blank(318, 150, kPanel);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient top(0, 0, 0, 150);
    top.setColorAt(0, QColor(40, 46, 58));
    top.setColorAt(1, QColor(24, 27, 34));
    painter.fillRect(image.rect(), top);
    painter.setPen(QColor(226, 230, 238));
    painter.setFont(UiFont(13));
    // QString reads a plain literal as UTF-8, so these texts come out right only while the file is
    // saved in that encoding.
    painter.drawText(QRect(14, 8, 200, 20), Qt::AlignLeft | Qt::AlignVCenter, "退出系统");
    painter.setPen(QPen(QColor(150, 156, 170), 1.5));
    painter.drawLine(QPointF(294, 10), QPointF(304, 20));
    painter.drawLine(QPointF(304, 10), QPointF(294, 20));
    CentredText(painter, QRect(0, 50, 318, 60), "您确定要退出系统吗?", QColor(226, 230, 238), 16);
    return image;
}

QImage SheetBody() {
    QImage image = Blank(400, 260, kPanel);
    QPainter painter(&image);
    // The gradient runs from the top left corner to the bottom right one, so its colours change in
    // slanting bands, with the darkest stop across the middle.
    QLinearGradient shade(0, 0, 400, 260);
    shade.setColorAt(0, QColor(46, 60, 84));
    shade.setColorAt(0.5, QColor(30, 36, 48));
    shade.setColorAt(1, QColor(52, 40, 70));
    painter.fillRect(image.rect(), shade);
    return image;
}

QImage AboutBody() {
    QImage image = Blank(460, 220, QColor(240, 244, 248));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Only the top 28 rows get the band, shaded from left to right; the light fill below stays
    // bare.
    QLinearGradient band(0, 0, 460, 0);
    band.setColorAt(0, QColor(38, 110, 196));
    band.setColorAt(1, QColor(70, 150, 220));
    painter.fillRect(QRect(0, 0, 460, 28), band);
    CentredText(painter, QRect(0, 0, 460, 28), "衡川", Qt::white, 14);
    return image;
}

// Also the base of AlertListBody and AlertSetupBody, which paint their bands and rules over it. A
// change of shade here changes those two as well.
QImage LightPanel(int width, int height) {
    QImage image = Blank(width, height, QColor(222, 243, 255));
    QPainter painter(&image);
    QLinearGradient shade(0, 0, 0, height);
    shade.setColorAt(0, QColor(236, 248, 255));
    shade.setColorAt(1, QColor(214, 236, 250));
    painter.fillRect(image.rect(), shade);
    return image;
}

QImage PageBody() {
    QImage image = Blank(370, 380, QColor(70, 90, 112));
    QPainter painter(&image);
    QLinearGradient shade(0, 0, 0, image.height());
    shade.setColorAt(0, QColor(84, 106, 130));
    shade.setColorAt(1, QColor(60, 78, 100));
    painter.fillRect(image.rect(), shade);
    return image;
}

QImage TitleBand(int width, int height) {
    QImage image = Blank(width, height, QColor(38, 110, 196));
    QPainter painter(&image);
    QLinearGradient band(0, 0, 0, height);
    band.setColorAt(0, QColor(70, 150, 220));
    band.setColorAt(1, QColor(38, 110, 196));
    painter.fillRect(image.rect(), band);
    return image;
}

QImage FadingBand(int width, int height) {
    return VerticalShade(width, height, {{0, QColor(196, 222, 246)}, {0.6, QColor(228, 240, 252)}, {1, Qt::white}});
}

// Three layers: the colours from left to right, a white gloss, then a pale line along the bottom
// row. The gloss fades from alpha 70 at the top to 0 at half height and stays clear below, since a
// gradient holds its last colour. In a band 40 pixels high row 10 still has about half the gloss.
QImage ColourfulBand(int width, int height) {
    QImage image = Blank(width, height, QColor(38, 110, 196));
    QPainter painter(&image);
    QLinearGradient across(0, 0, width, 0);
    across.setColorAt(0, QColor(38, 110, 196));
    across.setColorAt(0.5, QColor(40, 150, 170));
    across.setColorAt(1, QColor(96, 86, 176));
    painter.fillRect(image.rect(), across);
    QLinearGradient gloss(0, 0, 0, height);
    gloss.setColorAt(0, QColor(255, 255, 255, 70));
    gloss.setColorAt(0.5, QColor(255, 255, 255, 0));
    painter.fillRect(image.rect(), gloss);
    painter.setPen(QColor(255, 255, 255, 120));
    painter.drawLine(0, height - 1, width, height - 1);
    return image;
}

// Here the rule goes on the last row instead of the first, so it closes the band off from what
// lies below.
QImage ToolRowBand(int width, int height) {
    return ShadedBand(width, height, QColor(70, 80, 98), QColor(44, 50, 62), QColor(96, 110, 134), height - 1);
}

// The same colours and rule as DialogBottomBar, only with a free height: 38 gives the same
// picture. Change the two together or the dialogs' bottom bars will differ.
QImage TallBottomBar(int height) {
    return ShadedBand(240, height, QColor(52, 58, 72), QColor(30, 34, 42), QColor(80, 170, 255), 0);
}

QImage TitledBand(int width, int height, const QString& label) {
    QImage image = TitleBand(width, height);
    // A second painter on the finished band. TitleBand's own painter ended when it returned, which
    // matters because an image takes only one active painter at a time.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    CentredText(painter, image.rect(), label, Qt::white, 15);
    return image;
}

// The picture has room for three stars whatever the count, so the result is 42 x 14 each time. A
// count of 0 leaves just the row colour, and stars past the third fall outside and are clipped.
// The fill is the row's colour because the format has no transparency.
QImage WeightStars(int count, const QColor& row) {
    constexpr int kStar = 14;
    QImage image = Blank(3 * kStar, kStar, row);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 196, 0));
    for (int n = 0; n < count; ++n) {
        QPolygonF star;
        for (int corner = 0; corner < 10; ++corner) {
            // Ten corners, 36 degrees apart, switch between the outer radius 6.5 and the inner
            // 2.8. The first angle is -90 degrees, straight up because y grows downwards: the
            // first star's top point is at (7, 0.5), and corner 5, the notch opposite, is at (7,
            // 9.8).
            const double radius = corner % 2 == 0 ? 6.5 : 2.8;
            const double angle = -M_PI / 2 + corner * M_PI / 5;
            star << QPointF(n * kStar + kStar / 2.0 + radius * std::cos(angle), kStar / 2.0 + radius * std::sin(angle));
        }
        painter.drawPolygon(star);
    }
    return image;
}

QImage CalendarIcon() {
    QImage image = Blank(16, 16, QColor(38, 110, 196));
    QPainter painter(&image);
    painter.fillRect(QRect(1, 2, 14, 13), Qt::white);
    // The red header covers the top four rows of the white sheet, so it has to follow it. The grid
    // lines then stay below it: uprights at x = 4, 7, 10 and 13, level lines at y = 9 and 12.
    painter.fillRect(QRect(1, 2, 14, 4), QColor(200, 30, 30));
    painter.setPen(QColor(120, 120, 120));
    for (int x = 4; x < 15; x += 3) painter.drawLine(x, 7, x, 14);
    for (int y = 9; y < 15; y += 3) painter.drawLine(2, y, 14, y);
    return image;
}

// Outline, sheet and text lines are all derived from one base colour, so a new kind of page needs
// only another base. The user's page is green instead of blue and gets a red stroke, drawn last so
// that it crosses the text lines.
QImage PageIcon(bool user) {
    QImage image = Blank(16, 16, Qt::white);
    QPainter painter(&image);
    const QColor sheet = user ? QColor(46, 150, 80) : kBlue;
    painter.setPen(QPen(sheet.darker(150), 1));
    painter.setBrush(sheet.lighter(170));
    painter.drawPolygon(QPolygon({QPoint(2, 1), QPoint(10, 1), QPoint(13, 4), QPoint(13, 14), QPoint(2, 14)}));
    painter.drawPolyline(QPolygon({QPoint(10, 1), QPoint(10, 4), QPoint(13, 4)}));
    painter.setPen(QPen(sheet.darker(120), 1));
    for (int y : {6, 8, 10}) painter.drawLine(4, y, 11, y);
    if (user) {
        painter.setPen(QPen(QColor(200, 60, 40), 2));
        painter.drawLine(7, 13, 14, 6);
    }
    return image;
}

// Lines are drawn along the top and both sides but not along the bottom, so the tab stays open
// towards whatever lies beneath it. The sides come after the top line and cover its ends.
QImage SheetTab(bool selected) {
    constexpr int kWidth = 80, kHeight = 24;
    QImage image = Blank(kWidth, kHeight, selected ? QColor(232, 240, 240) : QColor(58, 64, 76));
    QPainter painter(&image);
    painter.setPen(QPen(selected ? QColor(27, 96, 101) : QColor(90, 96, 110), selected ? 2 : 1));
    painter.drawLine(0, 0, kWidth, 0);
    painter.setPen(QPen(QColor(90, 96, 110), 1));
    painter.drawLine(0, 0, 0, kHeight);
    painter.drawLine(kWidth - 1, 0, kWidth - 1, kHeight);
    return image;
}

// Two pictures on one frame. The detail one is a sheet with three text lines and returns early;
// the other is a price line with a red square centred on its point (6, 6) and a green one on its
// end (13, 3).
QImage TradeRowButton(bool detail) {
    constexpr int kWidth = 16, kHeight = 13;
    QImage image = Blank(kWidth, kHeight, QColor(52, 52, 52));
    QPainter painter(&image);
    painter.setPen(QPen(QColor(150, 150, 150), 1));
    painter.drawRect(QRect(0, 0, kWidth - 1, kHeight - 1));
    if (detail) {
        painter.fillRect(QRect(4, 2, 8, 9), QColor(235, 235, 235));
        painter.setPen(QPen(QColor(60, 60, 60), 1));
        for (int y : {4, 6, 8}) painter.drawLine(5, y, 10, y);
        return image;
    }
    painter.setPen(QPen(QColor(235, 235, 235), 1));
    painter.drawPolyline(QPolygon({QPoint(2, 10), QPoint(6, 6), QPoint(9, 8), QPoint(13, 3)}));
    painter.fillRect(QRect(5, 5, 3, 3), QColor(255, 60, 60));
    painter.fillRect(QRect(12, 2, 3, 3), QColor(60, 200, 90));
    return image;
}

QImage SpinArrow(int width, int height, bool up, bool pressed) {
    QImage image = Blank(width, height, Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient face(0, 0, 0, height);
    face.setColorAt(0, pressed ? QColor(190, 205, 225) : QColor(246, 249, 253));
    face.setColorAt(1, pressed ? QColor(160, 180, 210) : QColor(214, 224, 238));
    painter.fillRect(QRect(0, 0, width, height), face);
    painter.setPen(QPen(QColor(120, 136, 160), 1));
    painter.drawRect(QRectF(0.5, 0.5, width - 1, height - 1));
    // The arrow: a triangle pointing up or down, centred.
    const double cx = width / 2.0, half = std::min(width, height * 2) / 4.0;
    // The triangle is twice as wide as it is high, and half is both its height and half its width.
    // For 16 x 10, half is min(16, 20) / 4 = 4, so it spans y 3 to 7, or 4 to 8 when pressed.
    // Taking the height into account keeps it inside a low, wide button: 16 x 6 gives 3.
    const double top = height / 2.0 - half / 2.0 + (pressed ? 1 : 0), bottom = top + half;
    QPolygonF arrow = up ? QPolygonF({QPointF(cx - half, bottom), QPointF(cx + half, bottom), QPointF(cx, top)})
                         : QPolygonF({QPointF(cx - half, top), QPointF(cx + half, top), QPointF(cx, bottom)});
    QPainterPath path;
    path.addPolygon(arrow);
    painter.fillPath(path, QColor(40, 60, 96));
    return image;
}

// Only two states are told apart by name: "invalid" greys the ink and "restore" draws two windows.
// Any other text, and "invalid" too, gets the single large window. The comparison is exact, so a
// misspelt state silently looks like the normal one.
QImage MaxButtonFace(int skinType, const QString& state) {
    constexpr int kSide = 20;
    const QColor ink = state == "invalid" ? QColor(96, 102, 114) : SkinAccent(skinType);
    QImage image = ShadedBand(kSide, kSide, kPanelLight, kPanel, ink.darker(160), 0);
    QPainter painter(&image);
    painter.setPen(QPen(ink.darker(160), 1));
    painter.drawRect(QRect(0, 0, kSide - 1, kSide - 1));
    // A window: its outline and a thick title bar along its top.
    const auto window = [&painter, &ink](const QRect& rect) {
        // Filling the window with the panel colour first lets it hide what lies behind. That is
        // what makes the second restore window, drawn lower left, cover part of the first;
        // swapping the two calls would swap which one is in front.
        painter.fillRect(rect, QColor(kPanel));
        painter.setPen(QPen(ink, 1));
        painter.drawRect(rect);
        // The outline reaches one pixel past the rectangle, so the bar is one wider than the
        // rectangle: at x = 4 and width 11 the frame covers columns 4 to 15, twelve in all.
        painter.fillRect(QRect(rect.left(), rect.top(), rect.width() + 1, 3), ink);
    };
    if (state == "restore") {
        window(QRect(7, 4, 8, 7));
        window(QRect(4, 8, 8, 7));
    } else {
        window(QRect(4, 4, 11, 11));
    }
    return image;
}

QImage ComboFacePiece(int width, int height, bool arrow) {
    QImage image = Blank(width, height, Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient face(0, 0, 0, height);
    face.setColorAt(0, QColor(236, 241, 248));
    face.setColorAt(1, QColor(196, 208, 226));
    painter.fillRect(QRect(0, 0, width, height), face);
    // The frame's top and bottom lines run through every piece; its sides
    // belong to the ends.
    painter.setPen(QColor(120, 136, 160));
    painter.drawLine(0, 0, width - 1, 0);
    painter.drawLine(0, height - 1, width - 1, height - 1);
    // Without an arrow, a piece up to two pixels wide counts as the middle of the face and gets no
    // side line, so it can be repeated without showing seams. A wider one is the left end. The
    // arrow piece is the right end and gets its line further down.
    if (width > 2 && !arrow) painter.drawLine(0, 0, 0, height - 1);
    if (!arrow) return image;
    painter.drawLine(width - 1, 0, width - 1, height - 1);
    // The arrow scales with the width and is centred in the height: for 16 x 20 it spans x 4 to 12
    // and y 8 to 12.
    const double cx = width / 2.0, half = width / 4.0, top = height / 2.0 - half / 2.0;
    QPainterPath path;
    path.addPolygon(QPolygonF({QPointF(cx - half, top), QPointF(cx + half, top), QPointF(cx, top + half)}));
    painter.fillPath(path, QColor(40, 60, 96));
    return image;
}

// The same grey as the frame lines in ComboFacePiece, so the open list's edge matches the closed
// box.
QImage ComboListEdge(int width, int height) { return Blank(width, height, QColor(120, 136, 160)); }

QImage HeaderStrip(int width, int height) {
    return VerticalShade(width, height, {{0, QColor(78, 96, 128)}, {1, QColor(38, 50, 72)}});
}

// NOTE: as large as the notice dialog's client (139 x 76 dialog units make
// 209 x 152 pixels): a wider picture would cut its centred lines.
QImage OrderNotice() {
    // The notice's own size: 139 x 76 dialog units of its template.
    constexpr int kWidth = 209, kHeight = 152;
    // The close area of 128, 3, 8 x 8 units is 192, 6, 12 x 16 pixels at 1.5 x 2 pixels a unit.
    // Its middle, (198, 14), is also the middle of the 8-pixel cross at (194, 10). If the
    // template's area moves, the cross must move with it.
    QImage image = Blank(kWidth, kHeight, kPanel);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient top(0, 0, 0, kHeight);
    top.setColorAt(0, QColor(40, 46, 58));
    top.setColorAt(1, QColor(24, 27, 34));
    painter.fillRect(image.rect(), top);
    // The cross in the dialog's close area (128, 3, 8 x 8 units).
    CloseCross(painter, QRectF(194, 10, 8, 8), QColor(150, 156, 170));
    CentredText(painter, QRect(0, 32, kWidth, 28), "还没有设置下单程序", QColor(226, 230, 238), 14);
    CentredText(painter, QRect(0, 64, kWidth, 28), "请在\"关联交易\"中设置委托", QColor(180, 186, 198), 12);
    return image;
}

// The shape, corner radius and canvas colour are those of PushButton, so a button does not change
// its outline when it is disabled. Only the face goes flat and grey and the label pale.
QImage DimmedPushButton(int width, int height, const QString& label) {
    QImage image = Blank(width, height, QColor(50, 56, 68));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0.5, 0.5, width - 1, height - 1), 4, 4);
    painter.fillPath(shape, QColor(150, 160, 176));
    painter.setPen(QPen(QColor(120, 128, 142), 1));
    painter.drawPath(shape);
    CentredText(painter, QRect(0, 0, width, height), label, QColor(214, 218, 226), 13);
    return image;
}

QImage CloseButtonFace(int width, int height, bool pressed) {
    // The unpressed fill equals the bottom shade of LightPanel, so the button blends into such a
    // panel near its lower end.
    QImage image = Blank(width, height, pressed ? QColor(196, 64, 64) : QColor(214, 236, 250));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The cross takes half the shorter side and is centred: a button of 30 x 20 gets a 10-pixel
    // cross at (10, 5).
    const qreal side = std::min(width, height) * 0.5;
    CloseCross(painter, QRectF((width - side) / 2, (height - side) / 2, side, side),
               pressed ? Qt::white : QColor(60, 72, 96));
    return image;
}

QImage AlertListBody(int width, int height) {
    QImage image = LightPanel(width, height);
    QPainter painter(&image);
    // The band behind the buttons, ruled off from the list below it.
    const int bandHeight = height * 3 / 16;
    // The gradient ends at the band's own height, not the picture's, so the full shade is reached
    // just above the gold rule. With a height of 320 the band takes rows 0 to 59 and the rule rows
    // 60 and 61. The product is formed before the division, so a height of 250 gives 46 and not
    // 45.
    QLinearGradient band(0, 0, 0, bandHeight);
    band.setColorAt(0, QColor(70, 150, 220));
    band.setColorAt(1, QColor(38, 110, 196));
    painter.fillRect(QRect(0, 0, width, bandHeight), band);
    painter.fillRect(QRect(0, bandHeight, width, 2), QColor(255, 208, 96));
    return image;
}

QImage AlertSetupBody(int width, int height, int buttonsTop) {
    QImage image = LightPanel(width, height);
    QPainter painter(&image);
    // The list's blue and gold along the top; a rule above the buttons.
    painter.fillRect(QRect(0, 0, width, 3), QColor(38, 110, 196));
    painter.fillRect(QRect(0, 3, width, 1), QColor(255, 208, 96));
    // buttonsTop is the y of the buttons in this picture's own pixels. The rule lies eight pixels
    // above it and stops 12 pixels short of both sides.
    painter.fillRect(QRect(12, buttonsTop - 8, width - 24, 1), QColor(176, 200, 224));
    return image;
}

QImage Workspace() {
    QImage image = Blank(800, 600, kPanel);
    QPainter painter(&image);
    QLinearGradient shade(0, 0, 0, 600);
    shade.setColorAt(0, QColor(26, 30, 38));
    shade.setColorAt(1, QColor(14, 16, 21));
    painter.fillRect(image.rect(), shade);
    painter.setPen(QColor(32, 37, 47));
    // A faint grid every 40 pixels, only slightly lighter than the shade so that it does not
    // compete with what lies on top. The lines end at 600 and 800, one past the edge, where the
    // extra pixel is clipped.
    for (int x = 0; x < 800; x += 40) painter.drawLine(x, 0, x, 600);
    for (int y = 0; y < 600; y += 40) painter.drawLine(0, y, 800, y);
    return image;
}

QImage TQCodePicture() {
    constexpr int kModules = 21, kModule = 4, kQuiet = 3;
    // 21 modules and a white margin of three on each side, at four pixels a module, make (21 + 6)
    // * 4 = 108 pixels. The picture is 20 pixels higher than that, 108 x 128, to leave room for
    // the caption.
    const int side = (kModules + 2 * kQuiet) * kModule;
    QImage image = Blank(side, side + 20, QColor(255, 255, 255));
    QPainter painter(&image);
    // Three finder squares in the corners, the rest a fixed scatter.
    const auto finder = [&](int column, int row) {
        // Three nested squares, black 28, white 20 and black 12 pixels wide. Each covers the
        // middle of the one before, so the order makes the rings.
        painter.fillRect((kQuiet + column) * kModule, (kQuiet + row) * kModule, 7 * kModule, 7 * kModule, Qt::black);
        painter.fillRect((kQuiet + column + 1) * kModule, (kQuiet + row + 1) * kModule, 5 * kModule, 5 * kModule, Qt::white);
        painter.fillRect((kQuiet + column + 2) * kModule, (kQuiet + row + 2) * kModule, 3 * kModule, 3 * kModule, Qt::black);
    };
    // A fixed start value makes the scatter the same in every run, so the picture can be rebuilt
    // without changes. The arithmetic is unsigned on purpose of wrapping: overflow is well defined
    // here, where a signed type would not be.
    uint32_t state = 20240611u;
    for (int row = 0; row < kModules; ++row)
        for (int column = 0; column < kModules; ++column) {
            state = state * 1103515245u + 12345u;
            // Each finder takes seven modules, and the eighth row or column next to it is kept
            // white as a separator. The state moves on before this test, so modules that are
            // skipped use up a step too.
            const bool inFinder = (row < 8 && column < 8) || (row < 8 && column >= kModules - 8) ||
                                  (row >= kModules - 8 && column < 8);
            // With an odd factor and an odd addend the lowest bit of the state just flips at every
            // step, which would give a regular pattern. Bit 16 is used instead because it changes
            // less predictably.
            if (!inFinder && (state >> 16) % 2 == 0)
                painter.fillRect((kQuiet + column) * kModule, (kQuiet + row) * kModule, kModule, kModule, Qt::black);
        }
    finder(0, 0);
    finder(kModules - 7, 0);
    finder(0, kModules - 7);
    CentredText(painter, QRect(0, side, side, 18), QString::fromUtf8("扫码关注"), QColor(40, 40, 40), 12);
    return image;
}

QImage ButtonBarSkin() { return ShadedBand(64, 27, QColor(34, 38, 48), QColor(18, 20, 26), QColor(60, 66, 80), 26); }

// The frame number counts only for a state other than "close", "connecting" and "percent"; there
// it is the number of lit bars, from none at 0 to all at 5 or more. The three named states have a
// fixed look, so for them every frame gives the same picture.
QImage ConnectionImage(const QString& state, int frame) {
    QImage image = Blank(15, 16, QColor(0, 0, 0));
    QPainter painter(&image);
    const QColor lit = state == "close" ? QColor(200, 60, 60)
                       : state == "connecting" ? QColor(230, 190, 60)
                       : state == "percent" ? QColor(240, 140, 50)
                                            : QColor(80, 210, 120);
    const int litBars = state == "close" ? 0 : state == "connecting" ? 2 : state == "percent" ? 2 : frame;
    for (int bar = 0; bar < 5; ++bar) {
        // The bars are 3, 6, 9, 12 and 15 pixels high and all stand on row 14. Each is two pixels
        // wide with one between, so the last covers columns 13 and 14 and just fits the width of
        // 15.
        const int height = 3 + bar * 3;
        const QRect rect(1 + bar * 3, 15 - height, 2, height);
        painter.fillRect(rect, bar < litBars ? lit : QColor(60, 64, 72));
    }
    if (state == "close") {
        painter.setPen(QPen(lit, 1.5));
        painter.drawLine(2, 2, 8, 8);
        painter.drawLine(8, 2, 2, 8);
    }
    return image;
}

namespace {

// The login controls' pixel rectangles: template units at 1.5 x 2 pixels.
const QRect kLoginAccount(513, 164, 198, 30);
// These rectangles have to match the dialog template, because the real edit controls are laid over
// the places painted here. In template units this one is 342, 115, 132 x 15.
const QRect kLoginPassword(513, 230, 198, 30);
const int kLoginLeft = 470;
const int kLoginRight = 768;
// The brand side covers columns 0 to 439, and LoginFace draws its dividing line at this x, the
// first column beyond it. BrandPanel and BrandLettering centre and space their parts by it.
const int kBrandWidth = 440;

// A place drawn a few pixels around a control so its frame stays visible
// when the control covers the inside.
void Field(QPainter& painter, const QRect& control, int grow, const QColor& fill, const QColor& frame) {
    // Grows the control's rectangle on all sides, then pulls it in by half a pixel so the outline
    // falls on whole pixels. The account field, 513, 164, 198 x 30, grown by 3 becomes 510, 161,
    // 204 x 36, leaving a visible rim around the edit control.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(control.adjusted(-grow, -grow, grow, grow)).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    painter.fillPath(shape, fill);
    painter.setPen(QPen(frame, 1));
    painter.drawPath(shape);
}

void BrandPanel(QPainter& painter, int height) {
    QLinearGradient shade(0, 0, kBrandWidth, height);
    shade.setColorAt(0, QColor(22, 44, 78));
    shade.setColorAt(1, QColor(14, 17, 24));
    painter.fillRect(QRect(0, 0, kBrandWidth, height), shade);
    painter.setPen(QColor(255, 255, 255, 10));
    // The grid lies only between y 300 and 480, the area the price walk uses, and its alpha of 10
    // keeps it barely visible.
    for (int x = 20; x < kBrandWidth; x += 40) painter.drawLine(x, 300, x, 480);
    for (int y = 300; y <= 480; y += 30) painter.drawLine(0, y, kBrandWidth, y);

    // A made-up price walk behind the lettering, faint so it stays a backdrop (red rises).
    static const int closes[] = {430, 418, 424, 404, 410, 392, 398, 380, 386, 366,
                                 374, 358, 364, 344, 352, 336, 342, 328, 334, 320};
    // 440 / 20 gives 22 pixels a candle, with the first centred at x = 11 and the last at 429. The
    // loop count and this 20 must both match the length of closes.
    const int step = kBrandWidth / 20;
    QPolygonF walk;
    for (int i = 0; i < 20; ++i) {
        const int x = step / 2 + i * step;
        // The numbers are screen heights, so a smaller close is a higher price and counts as a
        // rise. Each candle opens where the one before closed. The second opens at 430 and closes
        // at 418: a red body from 418 to 430 with a wick from 410 to 438.
        const int open = i == 0 ? 440 : closes[i - 1];
        const int close = closes[i];
        const QColor body = close < open ? QColor(220, 80, 80, 70) : QColor(80, 200, 130, 70);
        painter.setPen(QPen(body, 1));
        painter.drawLine(x, std::min(open, close) - 8, x, std::max(open, close) + 8);
        painter.fillRect(QRect(x - 5, std::min(open, close), 10, std::max(2, std::abs(open - close))), body);
        // The blue line follows the closes 18 pixels above them. Its points are gathered here and
        // drawn after the loop, so that it lies over all the candles.
        walk << QPointF(x, close - 18);
    }
    painter.setPen(QPen(QColor(80, 170, 255, 150), 2));
    painter.drawPolyline(walk);
}

void BrandLettering(QPainter& painter) {
    // The mark: a rounded tile with three rising bars.
    const QRectF tile(kBrandWidth / 2 - 28, 118, 56, 56);
    QPainterPath mark;
    mark.addRoundedRect(tile, 12, 12);
    QLinearGradient markFill(tile.topLeft(), tile.bottomRight());
    markFill.setColorAt(0, kBlue.lighter(140));
    markFill.setColorAt(1, kBlue.darker(120));
    painter.fillPath(mark, markFill);
    for (int bar = 0; bar < 3; ++bar) {
        // Bars 14, 23 and 32 pixels high share one foot, 11 pixels above the tile's lower edge.
        // Since y grows downwards, each top is found by taking the height off that foot.
        const qreal h = 14 + bar * 9;
        painter.fillRect(QRectF(tile.left() + 13 + bar * 11, tile.bottom() - 11 - h, 7, h), Qt::white);
    }
    painter.setPen(kText);
    painter.setFont(UiFont(32, true));
    painter.drawText(QRect(0, 190, kBrandWidth, 46), Qt::AlignCenter, "deva 行情分析系统");
    painter.setPen(QColor(150, 172, 205));
    painter.setFont(UiFont(16));
    painter.drawText(QRect(0, 244, kBrandWidth, 28), Qt::AlignCenter, "实时行情 · 图表分析 · 模拟交易");
}

}  // namespace

// Paints the login dialog's background: brand side first, then the form side, and the outer frame
// last so that nothing covers it. Antialiasing is turned off for the dividing line and the frame,
// because a one-pixel line at whole coordinates would otherwise smear over two rows or columns.
QImage LoginFace() {
    const int width = 800, height = 532;
    QImage image = Blank(width, height, kPanel);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    BrandPanel(painter, height);
    BrandLettering(painter);
    // NOTE: the status line and the progress bar stay hidden in this dialog,
    // so nothing marks their places.

    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(52, 58, 72));
    painter.drawLine(kBrandWidth, 0, kBrandWidth, height);
    painter.setRenderHint(QPainter::Antialiasing);

    painter.setPen(kText);
    painter.setFont(UiFont(22, true));
    painter.drawText(QRect(kLoginLeft, 72, 200, 32), Qt::AlignLeft | Qt::AlignVCenter, "账号登录");
    painter.fillRect(QRect(kLoginLeft, 110, 36, 3), SkinAccent(0));

    painter.setFont(UiFont(16));
    painter.setPen(kText);
    // The label's box is 40 pixels wide and ends at x = 510, exactly where the painted field
    // begins. A longer label needs the field moved or a smaller font. Taking top and height from
    // the control keeps both on one line.
    painter.drawText(QRect(kLoginLeft, kLoginAccount.top(), 40, kLoginAccount.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, "账号");
    painter.drawText(QRect(kLoginLeft, kLoginPassword.top(), 40, kLoginPassword.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, "密码");
    // The edits are white and shown only once used, so their places are
    // white too and hold a hint until then. The check box and the link draw
    // themselves in the skin's colours, straight on the panel.
    const QColor inputFrame(70, 78, 94);
    Field(painter, kLoginAccount, 3, Qt::white, inputFrame);
    Field(painter, kLoginPassword, 3, Qt::white, inputFrame);
    painter.setPen(QColor(150, 156, 168));
    painter.setFont(UiFont(15));
    // The hint is set in 8 pixels from the control's edge and lies inside its rectangle, so the
    // edit control hides it completely once it is shown.
    painter.drawText(kLoginAccount.adjusted(8, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, "请输入手机号码");
    painter.drawText(kLoginPassword.adjusted(8, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, "请输入密码");

    // The other ways in, under a divider.
    painter.setPen(QColor(52, 58, 72));
    // Line, text and line meet without overlap: 470 to 590, the text's box from 590 to 648, then
    // 648 to 768.
    painter.drawLine(kLoginLeft, 440, 590, 440);
    painter.drawLine(648, 440, kLoginRight, 440);
    painter.setPen(QColor(120, 128, 142));
    painter.setFont(UiFont(13));
    painter.drawText(QRect(590, 430, 58, 20), Qt::AlignCenter, "其他方式");

    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(0, 0, width, 2), SkinAccent(0));
    painter.setPen(QColor(60, 66, 80));
    painter.drawRect(0, 0, width - 1, height - 1);
    return image;
}

// Returns 33 colours, 32 steps and white, far below the 256 WriteAnimatedGif accepts.
// LoginBusyFrame mixes its dots between the same two ends, so their colours lie close to a palette
// entry; if either end changes there, it must change here too.
std::vector<QColor> LoginBusyPalette() {
    // The dialog's panel shading into the accent, and white.
    std::vector<QColor> palette;
    const QColor accent = SkinAccent(0);
    constexpr int kSteps = 32;
    for (int i = 0; i < kSteps; ++i) {
        // Dividing by kSteps - 1 makes the first entry exactly the panel colour and the last
        // exactly the accent. Red, for example, runs from 24 to 80, and step 15 gives 51.
        const double t = static_cast<double>(i) / (kSteps - 1);
        palette.emplace_back(static_cast<int>(kPanel.red() + (accent.red() - kPanel.red()) * t),
                             static_cast<int>(kPanel.green() + (accent.green() - kPanel.green()) * t),
                             static_cast<int>(kPanel.blue() + (accent.blue() - kPanel.blue()) * t));
    }
    palette.emplace_back(Qt::white);
    return palette;
}

// One picture of a ring of eight dots with a bright one going round. frame counts from 0 and
// frames, the length of a full turn, must be above zero because it divides. Frame number frames
// would equal frame 0, so a loop should stop one before it.
QImage LoginBusyFrame(int frame, int frames) {
    constexpr int kWidth = 54, kHeight = 50, kDots = 8;
    QImage image = Blank(kWidth, kHeight, kPanel);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QPointF centre(kWidth / 2.0, kHeight / 2.0);
    const double lead = 2 * M_PI * frame / frames;
    for (int dot = 0; dot < kDots; ++dot) {
        const double angle = 2 * M_PI * dot / kDots;
        // The dots behind the bright one fade out.
        double behind = std::fmod(lead - angle + 4 * M_PI, 2 * M_PI) / (2 * M_PI);
        const QColor accent = SkinAccent(0);
        // behind is the part of a turn by which a dot trails the lead, from 0 to just under 1; the
        // added full turns keep the remainder positive. In frame 2 of 8 the lead is at 90 degrees:
        // the dot at 45 trails by 0.125 and gets 0.91 of the accent, the one at 135 trails by
        // 0.875 and gets 0.34.
        const double strength = 1.0 - behind;
        QColor colour(static_cast<int>(kPanel.red() + (accent.red() - kPanel.red()) * (0.25 + 0.75 * strength)),
                      static_cast<int>(kPanel.green() + (accent.green() - kPanel.green()) * (0.25 + 0.75 * strength)),
                      static_cast<int>(kPanel.blue() + (accent.blue() - kPanel.blue()) * (0.25 + 0.75 * strength)));
        // White goes only to a dot the lead has just reached, within a hundredth of a turn. With
        // 16 frames every second picture has the lead halfway between two dots, and then no dot is
        // white.
        if (behind < 0.01) colour = Qt::white;
        painter.setBrush(colour);
        // Sine for x and minus cosine for y put dot 0 at the top and let the angles grow clockwise
        // on the screen; dot 2 is at the right, (43, 25).
        const QPointF at(centre.x() + 16 * std::sin(angle), centre.y() - 16 * std::cos(angle));
        painter.drawEllipse(at, 4.0, 4.0);
    }
    return image;
}

// The two branches fill the face and choose the pen and the text colour; the outline is stroked
// once after them, so a new branch must set a pen as well. The main button has a shaded face and
// bold, larger text, the other a flat face that shows pressing by an accent outline. CodeButton
// uses the second kind.
QImage LoginButton(int width, int height, const QString& label, bool primary, bool pressed) {
    QImage image = Blank(width, height, kPanel);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0.5, 0.5, width - 1, height - 1), 5, 5);
    QColor textColor = kText;
    if (primary) {
        QLinearGradient face(0, 0, 0, height);
        face.setColorAt(0, pressed ? kBlue.darker(130) : kBlue.lighter(130));
        face.setColorAt(1, pressed ? kBlue.darker(160) : kBlue);
        painter.fillPath(shape, face);
        painter.setPen(QPen(kBlue.darker(pressed ? 200 : 170), 1));
        textColor = pressed ? QColor(200, 215, 235) : Qt::white;
    } else {
        painter.fillPath(shape, pressed ? kPanelLight.darker(130) : kPanelLight);
        painter.setPen(QPen(pressed ? SkinAccent(0) : QColor(74, 82, 98), 1));
        if (pressed) textColor = SkinAccent(0).lighter(130);
    }
    painter.drawPath(shape);
    painter.setPen(textColor);
    painter.setFont(UiFont(primary ? 20 : 15, primary));
    painter.drawText(QRect(0, pressed ? 1 : 0, width, height), Qt::AlignCenter, label);
    return image;
}

QImage LoginClose(int width, int height, bool pressed) {
    QImage image = Blank(width, height, pressed ? QColor(196, 60, 60) : kPanel);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(pressed ? Qt::white : QColor(160, 166, 180), 1.6));
    // The cross fills the shorter side less two pixels at each edge: a 20 x 20 button gets 16
    // pixels starting at (2, 2).
    const qreal side = std::min(width, height) - 4;
    const QRectF cross((width - side) / 2.0, (height - side) / 2.0, side, side);
    painter.drawLine(cross.topLeft(), cross.bottomRight());
    painter.drawLine(cross.topRight(), cross.bottomLeft());
    return image;
}

QImage ProviderLogo() {
    QImage image = Blank(200, 80, kPanel);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kPanelLight, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(2, 2, 196, 76), 8, 8);
    const QPointF rise[] = {{14, 62}, {34, 48}, {50, 54}, {70, 30}, {86, 38}, {104, 16}};
    painter.setPen(QPen(kBlue.lighter(130), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The 6 is the number of points in rise and has to follow any change to the array.
    painter.drawPolyline(rise, 6);
    painter.setPen(kText);
    painter.setFont(UiFont(30, true));
    painter.drawText(QRect(104, 14, 90, 56), Qt::AlignCenter, QString::fromUtf8("衡川"));
    return image;
}

// Unlike the pictures from Blank this one has an alpha channel, so the corners outside the rounded
// square stay see-through. The transparent fill is needed, since a new image's pixels are
// undefined.
QImage FrameIcon() {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBlue);
    painter.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    const QPointF rise[] = {{6, 24}, {12, 17}, {17, 20}, {26, 8}};
    painter.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(rise, 4);
    return image;
}

QImage DrawingCursor() {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // A thin cross with a gap at the hot spot, outlined so it shows on any chart.
    for (const auto& [colour, width] : {std::pair{QColor(0, 0, 0), 3}, std::pair{QColor(255, 255, 255), 1}}) {
        // The same four strokes are drawn twice, three pixels black and then one pixel white, so
        // the white line keeps a black rim. The order matters: the other way round the black would
        // hide the white. The white strokes leave pixels 14 to 18 free around the centre at 16.
        painter.setPen(QPen(colour, width));
        painter.drawLine(16, 3, 16, 13);
        painter.drawLine(16, 19, 16, 29);
        painter.drawLine(3, 16, 13, 16);
        painter.drawLine(19, 16, 29, 16);
    }
    return image;
}

QImage VertexCursor() {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // A small square over the point being moved, with four arrow heads.
    painter.setPen(QPen(QColor(0, 0, 0), 3));
    // No brush is set yet, so the square stays hollow and the point under it can be seen. The
    // white brush comes after both squares and fills only the arrow heads.
    painter.drawRect(12, 12, 8, 8);
    painter.setPen(QPen(QColor(255, 255, 255), 1));
    painter.drawRect(12, 12, 8, 8);
    painter.setBrush(QColor(255, 255, 255));
    const QPolygon heads[] = {QPolygon({QPoint(16, 2), QPoint(12, 8), QPoint(20, 8)}),
                              QPolygon({QPoint(16, 30), QPoint(12, 24), QPoint(20, 24)}),
                              QPolygon({QPoint(2, 16), QPoint(8, 12), QPoint(8, 20)}),
                              QPolygon({QPoint(30, 16), QPoint(24, 12), QPoint(24, 20)})};
    painter.setPen(QPen(QColor(0, 0, 0), 1));
    for (const QPolygon& head : heads) painter.drawPolygon(head);
    return image;
}

namespace {

// An account dialog's form: rows of a label and a white field with its hint,
// in pixels of the template's rows (1.5 x 2 pixels a unit).
struct FormRow {
    // The vertical start and the width are in the dialog template's units and are turned into
    // pixels by AccountForm. The texts are bare pointers that are not copied, so they must outlive
    // the row; the callers here pass literals.
    int unitsY;
    int unitsWidth;
    const char* label;
    const char* hint;
};

// Draws the common look of the account dialogs, so RegisterFace and FindPwdFace differ only in
// size, title and rows. Rows are painted where their units put them, without a check against the
// height: the caller must make the picture tall enough.
QImage AccountForm(int width, int height, const QString& title, const std::vector<FormRow>& rows) {
    QImage image = Blank(width, height, kPanel);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, 0, 40);
    band.setColorAt(0, QColor(30, 52, 88));
    band.setColorAt(1, kPanel);
    painter.fillRect(QRect(0, 0, width, 40), band);
    painter.setPen(kText);
    painter.setFont(UiFont(17, true));
    painter.drawText(QRect(16, 6, 240, 28), Qt::AlignLeft | Qt::AlignVCenter, title);
    painter.fillRect(QRect(16, 34, 32, 3), SkinAccent(0));
    const QColor inputFrame(70, 78, 94);
    for (const FormRow& row : rows) {
        // Units become pixels at 2 down and 1.5 across; multiplying by 3 before halving keeps
        // whole numbers exact for even widths. The code row, 66 and 90, gives a field at y = 132
        // that is 135 wide. Left edge and height are the same for every row.
        const QRect field(113, row.unitsY * 2, row.unitsWidth * 3 / 2, 30);
        painter.setPen(kText);
        painter.setFont(UiFont(14));
        painter.drawText(QRect(20, field.top(), 88, field.height()), Qt::AlignRight | Qt::AlignVCenter,
                         QString::fromUtf8(row.label));
        Field(painter, field, 3, Qt::white, inputFrame);
        painter.setPen(QColor(150, 156, 168));
        painter.setFont(UiFont(13));
        painter.drawText(field.adjusted(8, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(row.hint));
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(0, 0, width, 2), SkinAccent(0));
    painter.setPen(QColor(60, 66, 80));
    painter.drawRect(0, 0, width - 1, height - 1);
    return image;
}

}  // namespace

QImage RegisterFace() {
    // Rows are 26 units, or 52 pixels, apart; a field with its rim takes 36 of them. The last row
    // starts at 288 and ends at 318, so the part below is left free for the dialog's controls.
    return AccountForm(420, 472, "免费注册",
                       {{40, 150, "手机号码", "请输入11位手机号码"},
                        {66, 90, "验证码", "短信验证码"},
                        {92, 150, "设置密码", "6-20位，不能有空格"},
                        {118, 150, "确认密码", "请再次输入密码"},
                        {144, 150, "昵称", "请输入昵称"}});
}

QImage FindPwdFace() {
    return AccountForm(420, 332, "密码重置",
                       {{40, 150, "手机号码", "注册时的手机号码"},
                        {66, 90, "验证码", "短信验证码"},
                        {92, 150, "新密码", "6-20位，不能有空格"}});
}

// A result page: a disc with a tick when good, otherwise an orange disc with an exclamation mark,
// above a headline and one smaller line. The marks are laid out around the disc's centre at (150,
// 50) and do not follow it if it moves.
QImage NoticeFace(const QString& headline, const QString& line, bool good) {
    QImage image = Blank(300, 220, kPanel);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor mark = good ? QColor(70, 190, 120) : SkinAccent(1);
    painter.setBrush(mark);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(128, 28, 44, 44));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 3));
    if (good) {
        painter.drawPolyline(QPolygonF({QPointF(139, 50), QPointF(147, 58), QPointF(162, 42)}));
    } else {
        painter.drawLine(QPointF(150, 38), QPointF(150, 54));
        // A single point takes the pen's width, so this is a three-pixel dot under the stroke.
        painter.drawPoint(QPointF(150, 62));
    }
    CentredText(painter, QRect(0, 82, 300, 30), headline, kText, 17);
    CentredText(painter, QRect(10, 112, 280, 40), line, QColor(150, 160, 176), 13);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(0, 0, 300, 2), SkinAccent(0));
    painter.setPen(QColor(60, 66, 80));
    painter.drawRect(0, 0, 299, 219);
    return image;
}

// When not busy it is simply the plain LoginButton. When busy it is flat grey, pressed has no
// effect, and the label is centred in what remains after 22 free pixels at the left and 2 at the
// right: x 22 to 98 in a button 100 wide.
QImage CodeButton(int width, int height, const QString& label, bool pressed, bool busy) {
    if (!busy) return LoginButton(width, height, label, false, pressed);
    QImage image = Blank(width, height, QColor(64, 68, 78));
    QPainter painter(&image);
    painter.setPen(QColor(150, 154, 162));
    painter.setFont(UiFont(12));
    painter.drawText(QRect(22, 0, width - 24, height), Qt::AlignCenter, label);
    return image;
}

QImage ProgressTrack(int width, int height) {
    QImage image = Blank(width, height, QColor(38, 44, 56));
    QPainter painter(&image);
    painter.setPen(QColor(70, 80, 98));
    // One less than the size each way, because the outline reaches a pixel further; with the full
    // size the right and bottom lines would fall outside.
    painter.drawRect(0, 0, width - 1, height - 1);
    return image;
}

// Paints the full width it is given, so showing partial progress is up to the caller. The light
// top row is the only shading.
QImage ProgressFill(int width, int height) {
    QImage image = Blank(width, height, QColor(64, 150, 230));
    QPainter painter(&image);
    painter.setPen(QColor(120, 190, 250));
    painter.drawLine(0, 0, width - 1, 0);
    return image;
}

}  // namespace skingen
