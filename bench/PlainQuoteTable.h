/*
 * Holds one 1600 x 900 image and redraws it whole on each call. Construction fixes the column
 * layout and the font; Repaint then clears the image, draws the titles, the rows that fit and last
 * the grid lines, taking rectangles from Cell and number texts from Format. Only the pixels stay
 * between repaints, so Image shows the rows of the latest Repaint.
 */
#pragma once
// The plain reference of the quote grid's repaint: a table of the rows that
// fit a 1600 x 900 image, each cell's text formatted from its instrument's
// numbers with snprintf and drawn with bare QPainter, over a title row and
// the grid lines.
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace plaintable {

// Prices are whole hundredths: a latest of 12345 is drawn as 123.45. previousClose is the base of
// the change, its percentage and the row's colour.
struct Row {
    std::string code;
    std::string name;  // UTF-8
    int32_t latest, previousClose, open, high, low;
    int64_t totalVolume;
};

class Table {
public:
    Table(int columns, int columnWidth, int rowHeight, int titleHeight)
        : columns_(columns), columnWidth_(columnWidth), rowHeight_(rowHeight), titleHeight_(titleHeight),
          image_(1600, 900, QImage::Format_RGB32) {
        font_.setFamily("WenQuanYi Zen Hei");
        font_.setPixelSize(14);
    }

    void Repaint(const std::vector<Row>& rows, const std::vector<QString>& titles) {
        QPainter painter(&image_);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(font_);
        painter.fillRect(image_.rect(), Qt::black);
        painter.setPen(QColor(192, 192, 192));
        for (int column = 0; column < columns_ && column < static_cast<int>(titles.size()); ++column)
            painter.drawText(Cell(column, 0, titleHeight_), Qt::AlignCenter, titles[column]);
        // Only whole rows count: a title and rows of 20 pixels each give (900 - 20) / 20 = 44.
        // rowHeight_ must not be zero.
        const int visible = (image_.height() - titleHeight_) / rowHeight_;
        for (int r = 0; r < visible && r < static_cast<int>(rows.size()); ++r) {
            const int top = titleHeight_ + r * rowHeight_;
            const Row& row = rows[r];
            painter.setPen(QColor(255, 255, 0));
            painter.drawText(Cell(0, top, rowHeight_), Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(row.code));
            painter.drawText(Cell(1, top, rowHeight_), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(row.name));
            for (int column = 2; column < columns_; ++column) {
                char text[32];
                Format(row, column, text, sizeof text);
                // An unchanged price takes the red pen too, since the comparison includes
                // equality.
                painter.setPen(row.latest >= row.previousClose ? QColor(255, 80, 80) : QColor(0, 230, 0));
                painter.drawText(Cell(column, top, rowHeight_), Qt::AlignRight | Qt::AlignVCenter,
                                 QString::fromLatin1(text));
            }
        }
        painter.setPen(QColor(128, 0, 0));
        // One line more than the rows that fit, so that the last one gets its bottom edge; the
        // grid is drawn in full even when fewer rows are given.
        for (int r = 0; r <= visible; ++r)
            painter.drawLine(0, titleHeight_ + r * rowHeight_, image_.width(), titleHeight_ + r * rowHeight_);
    }
    const QImage& Image() const { return image_; }

private:
    // The two pixels taken off the width keep right-aligned numbers clear of the next column.
    QRect Cell(int column, int top, int height) const { return {column * columnWidth_, top, columnWidth_ - 2, height}; }
    // Prices with two decimals, the change and its percentage, the volume.
    static void Format(const Row& row, int column, char* text, size_t size) {
        // Repaint starts at column 2, so the numbers begin with the percentage: 2 percentage, 3
        // high, 4 low, 5 volume, 6 latest, 7 change, then the percentage again at 8.
        switch (column % 6) {
        case 0: std::snprintf(text, size, "%.2f", row.latest / 100.0); break;
        case 1: std::snprintf(text, size, "%+.2f", (row.latest - row.previousClose) / 100.0); break;
        case 2: std::snprintf(text, size, "%.2f%%", 100.0 * (row.latest - row.previousClose) / row.previousClose); break;
        case 3: std::snprintf(text, size, "%.2f", row.high / 100.0); break;
        case 4: std::snprintf(text, size, "%.2f", row.low / 100.0); break;
        default: std::snprintf(text, size, "%lld", static_cast<long long>(row.totalVolume));
        }
    }

    int columns_, columnWidth_, rowHeight_, titleHeight_;
    QImage image_;
    QFont font_;
};

}  // namespace plaintable
