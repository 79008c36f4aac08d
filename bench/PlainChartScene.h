/*
 * Draws a fixed set of bars into an image it owns, recomputing each series and repainting the
 * whole picture on every pass. Compute fills the series vectors; the method of each data pane then
 * finds its own value range among the visible bars and turns values into pixel rows. First, Pitch
 * and X give a bar the same column in each pane, and Polyline draws the lines with the range its
 * caller worked out. The drawing methods read what Compute left behind, and the scene needs at
 * least one bar.
 */
#pragma once
// The plain reference of the chart repaint: the primitives of a three-pane
// chart (candles with six averages, volume columns with two averages, MACD
// sticks and lines, grids, scale labels, titles and time marks) drawn with
// bare QPainter straight into one 1600 x 900 image, the averages computed by
// plain loops, as a new quote would make them. As in the chart, as many of
// the newest bars as the plot has pixel columns are shown, a pixel wide.
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPolygon>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdint>
#include <vector>

namespace plainchart {

struct Bar {
    int32_t open, high, low, close;
    int64_t volume;
};

class Scene {
public:
    explicit Scene(std::vector<Bar> bars) : bars_(std::move(bars)), image_(1600, 900, QImage::Format_RGB32) {
        font_.setFamily("WenQuanYi Zen Hei");
        font_.setPixelSize(12);
    }

    // Compute goes first because the panes read its series, and the frames go before the data so
    // that candles and columns lie over the grid. The painter ends as it leaves scope, which
    // completes the image for Image().
    void Repaint() {
        Compute();
        QPainter painter(&image_);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(font_);
        painter.fillRect(image_.rect(), Qt::black);
        const int left = 60, right = 1540;
        const std::array<QRect, 3> panes = {QRect(left, 20, right - left, 460), QRect(left, 500, right - left, 150),
                                            QRect(left, 670, right - left, 190)};
        for (const QRect& pane : panes) Frame(painter, pane);
        Candles(painter, panes[0]);
        Volumes(painter, panes[1]);
        Macd(painter, panes[2]);
        Titles(painter, panes);
        TimeMarks(painter, panes[2]);
    }
    // The pixels are undefined until the first Repaint, since QImage does not clear the memory it
    // allocates.
    const QImage& Image() const { return image_; }

private:
    // Index of the oldest visible bar: with 5000 bars and a pane 1480 wide it is 3520. The size
    // test also keeps the unsigned subtraction from wrapping when there are fewer bars than
    // columns.
    size_t First(const QRect& pane) const {
        return bars_.size() > static_cast<size_t>(pane.width()) ? bars_.size() - pane.width() : 0;
    }
    // Comes to 1 once the bars fill the pane; 740 bars in 1480 columns are spaced 2 pixels apart.
    float Pitch(const QRect& pane) const {
        return static_cast<float>(pane.width()) / static_cast<float>(bars_.size() - First(pane));
    }
    int X(const QRect& pane, size_t bar) const {
        return pane.left() + static_cast<int>(Pitch(pane) * static_cast<float>(bar - First(pane)));
    }

    // A running sum, so the cost does not grow with days. Until the window fills, it divides by
    // the bars seen so far: with days 5, index 2 averages three values, while index 5 adds in[5],
    // drops in[0] and divides by 5.
    static void Average(const std::vector<double>& in, int days, std::vector<double>& out) {
        out.assign(in.size(), 0.0);
        double sum = 0;
        for (size_t i = 0; i < in.size(); ++i) {
            sum += in[i];
            if (i >= static_cast<size_t>(days)) sum -= in[i - days];
            out[i] = sum / std::min<double>(days, i + 1);
        }
    }
    // The seed is the first value, so out[0] equals in[0]; with days 12 each step weighs the new
    // value 2/13 and the old average 11/13. The two vectors must differ, as assign would wipe the
    // input.
    static void Ema(const std::vector<double>& in, int days, std::vector<double>& out) {
        out.assign(in.size(), 0.0);
        double value = in.empty() ? 0 : in[0];
        for (size_t i = 0; i < in.size(); ++i) out[i] = value = (2 * in[i] + (days - 1) * value) / (days + 1);
    }
    void Compute() {
        closes_.resize(bars_.size());
        volumes_.resize(bars_.size());
        for (size_t i = 0; i < bars_.size(); ++i) {
            closes_[i] = bars_[i].close;
            volumes_[i] = static_cast<double>(bars_[i].volume);
        }
        const int days[6] = {5, 10, 20, 30, 60, 120};
        for (int k = 0; k < 6; ++k) Average(closes_, days[k], averages_[k]);
        // Takes the first two entries of days, so the volume lines cover 5 and 10 bars.
        for (int k = 0; k < 2; ++k) Average(volumes_, days[k], volumeAverages_[k]);
        Ema(closes_, 12, fast_);
        Ema(closes_, 26, slow_);
        // The order matters: fast_ turns from the 12-bar average into the difference of the two,
        // and only then may slow_ be overwritten with the 9-bar average of that difference.
        for (size_t i = 0; i < fast_.size(); ++i) fast_[i] -= slow_[i];
        Ema(fast_, 9, slow_);
    }

    void Frame(QPainter& painter, const QRect& pane) {
        painter.setPen(QPen(QColor(128, 0, 0), 0));
        painter.drawRect(pane);
        QPen grid(QColor(128, 0, 0), 0, Qt::DotLine);
        painter.setPen(grid);
        // The grid skips 0 and 5, which fall on the frame; a pane at 20 and 460 high gets lines at
        // 112, 204, 296 and 388.
        for (int k = 1; k < 5; ++k) {
            const int y = pane.top() + pane.height() * k / 5;
            painter.drawLine(pane.left(), y, pane.right(), y);
        }
        painter.setPen(QColor(192, 192, 192));
        for (int k = 0; k <= 5; ++k)
            painter.drawText(QPoint(4, pane.top() + pane.height() * k / 5 + 6), QString::number(1000 + 37 * k));
    }

    // The top argument is the value at the pane's upper edge and scale the value per pixel. The
    // series must be as long as bars_, because First and X count in bars.
    void Polyline(QPainter& painter, const QRect& pane, const std::vector<double>& values, double top, double scale,
                  QColor color) {
        points_.clear();
        for (size_t i = First(pane); i < values.size(); ++i)
            points_.push_back(QPoint(X(pane, i), pane.top() + static_cast<int>((top - values[i]) / scale)));
        painter.setPen(QPen(color, 0));
        painter.drawPolyline(points_.data(), static_cast<int>(points_.size()));
    }

    void Candles(QPainter& painter, const QRect& pane) {
        int32_t high = bars_[First(pane)].high, low = bars_[First(pane)].low;
        for (size_t i = First(pane); i < bars_.size(); ++i) {
            high = std::max(high, bars_[i].high);
            low = std::min(low, bars_[i].low);
        }
        // Price per pixel: a range of 460 over 460 rows gives 1, so a price 100 below the high
        // lands 100 rows under the pane's top.
        const double scale = static_cast<double>(high - low) / pane.height();
        auto y = [&](double value) { return pane.top() + static_cast<int>((high - value) / scale); };
        const QColor rise(255, 60, 57), fall(0, 230, 0);
        for (size_t i = First(pane); i < bars_.size(); ++i) {
            const Bar& bar = bars_[i];
            const int x = X(pane, i);
            const bool rising = bar.close > bar.open;
            const int top = y(std::max(bar.open, bar.close)), bottom = y(std::min(bar.open, bar.close));
            painter.setPen(QPen(rising ? rise : fall, 0));
            painter.drawLine(x, y(bar.high), x, top);
            painter.drawLine(x, bottom, x, y(bar.low));
            // A bar that closes where it opened has no body height, so the minimum of 1 keeps it
            // visible; it counts as falling.
            painter.fillRect(QRect(x, top, 1, std::max(bottom - top, 1)), rising ? rise : fall);
        }
        const QColor colors[6] = {Qt::white, Qt::yellow, Qt::magenta, Qt::green, Qt::cyan, Qt::gray};
        for (int k = 0; k < 6; ++k) Polyline(painter, pane, averages_[k], high, scale, colors[k]);
    }

    void Volumes(QPainter& painter, const QRect& pane) {
        const double most = *std::max_element(volumes_.begin() + First(pane), volumes_.end());
        const double scale = most / pane.height();
        const QColor rise(255, 60, 57), fall(0, 230, 0);
        for (size_t i = First(pane); i < bars_.size(); ++i) {
            const int top = pane.top() + static_cast<int>((most - volumes_[i]) / scale);
            // The colour follows the previous close here, not the bar's own open as in Candles;
            // the very first bar has no predecessor and counts as falling.
            const bool rising = i > 0 && bars_[i].close > bars_[i - 1].close;
            // The tallest column starts at the pane's top, and a zero volume gives height 0 and
            // draws nothing.
            painter.fillRect(QRect(X(pane, i), top, 1, pane.bottom() - top + 1), rising ? rise : fall);
        }
        Polyline(painter, pane, volumeAverages_[0], most, scale, Qt::white);
        Polyline(painter, pane, volumeAverages_[1], most, scale, Qt::yellow);
    }

    void Macd(QPainter& painter, const QRect& pane) {
        // Starting both at 0 keeps the zero line inside the pane even when the values all have one
        // sign.
        double high = 0, low = 0;
        for (size_t i = First(pane); i < fast_.size(); ++i) {
            high = std::max({high, fast_[i], slow_[i], fast_[i] - slow_[i]});
            low = std::min({low, fast_[i], slow_[i], fast_[i] - slow_[i]});
        }
        const double scale = (high - low) / pane.height();
        const int zero = pane.top() + static_cast<int>(high / scale);
        for (size_t i = First(pane); i < fast_.size(); ++i) {
            const double stick = fast_[i] - slow_[i];
            const int end = pane.top() + static_cast<int>((high - stick) / scale);
            // Sticks grow up or down from the zero row and include it. With zero at 820, an end at
            // 795 fills 26 rows from 795, and an end at 840 fills 21 rows from 820.
            painter.fillRect(QRect(X(pane, i), std::min(zero, end), 1, std::abs(end - zero) + 1),
                             stick > 0 ? QColor(255, 60, 57) : QColor(0, 230, 0));
        }
        Polyline(painter, pane, fast_, high, scale, Qt::white);
        Polyline(painter, pane, slow_, high, scale, Qt::yellow);
    }

    void Titles(QPainter& painter, const std::array<QRect, 3>& panes) {
        const char* names[3] = {"MA", "VOL", "MACD"};
        for (int p = 0; p < 3; ++p) {
            painter.setPen(QColor(192, 192, 192));
            painter.drawText(QPoint(panes[p].left() + 2, panes[p].top() - 4), names[p]);
            const int lines = p == 0 ? 6 : 2;
            for (int k = 0; k < lines; ++k) {
                painter.setPen(QColor(255, 255 - 40 * k, 40 * k));
                painter.drawText(QPoint(panes[p].left() + 80 + 110 * k, panes[p].top() - 4),
                                 QString("MA%1: %2").arg(5 * (k + 1)).arg(1234.5 + k, 0, 'f', 2));
            }
        }
    }

    void TimeMarks(QPainter& painter, const QRect& pane) {
        painter.setPen(QColor(192, 192, 192));
        for (int k = 0; k < 12; ++k) {
            // Multiplying before dividing keeps the rounding from adding up: at width 1480 the
            // last mark is 1356 from the left, where eleven steps of 123 would give 1353.
            const int x = pane.left() + pane.width() * k / 12;
            painter.drawLine(x, pane.bottom(), x, pane.bottom() + 4);
            painter.drawText(QPoint(x + 2, pane.bottom() + 18), QString("2%1/%2").arg(k % 10).arg(1 + k % 12));
        }
    }

    std::vector<Bar> bars_;
    QImage image_;
    QFont font_;
    // After Compute, fast_ holds the MACD difference and slow_ its signal line. These vectors keep
    // their capacity, so repaints after the first reuse the memory.
    std::vector<double> closes_, volumes_, fast_, slow_;
    std::array<std::vector<double>, 6> averages_;
    std::array<std::vector<double>, 2> volumeAverages_;
    // Scratch for Polyline, refilled for each line.
    std::vector<QPoint> points_;
};

}  // namespace plainchart
