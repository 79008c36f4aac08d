#pragma once
// The state behind a DeviceContext (not part of the program's interface).
#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QList>
#include <QLineF>
#include <QPainter>
#include <QRegion>
#include <QString>
#include <QTransform>
#include <array>
#include <optional>
#include <string>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/ui/DeviceContext.h"

namespace platform::ui {

struct DeviceContext::Impl final : HeldDrawing {
    Bitmap* target = nullptr;  // Not owned.
    QImage* image = nullptr;   // The target's, while the painter is on it.
    QPainter painter;
    Pen pen;
    Brush brush;
    Font font;
    QFont qtFont;
    ColorRef textColor = Rgb(0, 0, 0);
    ColorRef backgroundColor = Rgb(255, 255, 255);
    int backgroundMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    uint32_t textAlign = TA_LEFT | TA_TOP;
    Point position;
    int dashPosition = 0;
    std::optional<QRegion> paintRegion;  // set while a window paints
    bool windowPaint = false;            // a window's paint
    bool keepsLastPaint = false;         // its pixels as its last paint left them
    std::optional<QRegion> clipRegion;   // on the target's pixels
    QPoint origin;                       // where the drawing's (0, 0) lies on the target
    // The reach recorded, in drawing coordinates, while `recording`.
    bool recording = false;
    QRect reached;
    std::vector<QLineF> lines;  // reused by every batch of segments
    // While text fits are recorded: the texts drawn and not painted over
    // since, on the target's pixels, so that one drawn over another is seen.
    std::vector<std::pair<QRect, std::string>> shownTexts;
    // NOTE: one-pixel solid segments of one colour in R2_COPYPEN are held
    // and handed to Qt in one call (a curve of 2,000 bars is one call, not
    // 2,000): they are drawn before any other drawing, clip change or read
    // of the bitmap, so the order of what lands on the pixels is kept.
    std::vector<QLineF> held;
    std::array<std::vector<QLineF>, 4> ways;  // `held` by the way the stroker walks
    ColorRef heldColor = 0;
    // What the painter holds, so that an unchanged pen, brush or font is not
    // handed to it again: 0 when unknown.
    uint64_t appliedPen = 0;
    bool appliedNoBrush = false;
    const void* appliedFont = nullptr;

    // NOTE: the same texts come back in every composition and every paint
    // (scale labels, titles, time marks, a grid's names and prices), so each
    // font keeps its metrics and the texts converted, measured and laid out
    // in it, for all the contexts of a thread (a context lives one paint).
    struct MeasuredText {
        QString text;
        int width = 0;
        // Laid out once, when first drawn: its glyphs, its line's ascent and
        // a box around the glyphs' pixels, from the reference point on the
        // baseline where the text starts.
        bool laidOut = false;
        QList<QGlyphRun> runs;
        qreal ascent = 0;
        QRect ink;
    };
    struct FontTexts {
        Font font;
        QFont qtFont;
        QFontMetrics metrics;
        std::unordered_map<std::string, MeasuredText> texts;
        // The metrics' own, asked of it once, when first needed.
        std::optional<std::pair<int, int>> ascentAndDescent;
        const std::pair<int, int>& AscentAndDescent() {
            if (!ascentAndDescent) ascentAndDescent.emplace(metrics.ascent(), metrics.descent());
            return *ascentAndDescent;
        }
    };
    std::shared_ptr<FontTexts> current;  // Shared with the thread's store.

    void Settle() override;
    void UseThinPen(ColorRef color);
    void UseTextPen(ColorRef color);
    void UseNoBrush();
    void UseCurrentFont();
    void ForgetPenAndBrush() {
        appliedPen = 0;
        appliedNoBrush = false;
    }
    void ApplyClip();
    void Reach(const QRect& rect) {
        if (recording && !rect.isEmpty()) reached |= rect;
    }
    // Whether anything drawn within `rect` (drawing coordinates) can land
    // on the target through the clip.
    bool MayShow(const QRect& rect) const;
    QTransform OriginTransform() const { return QTransform::fromTranslate(origin.x(), origin.y()); }
    void UseFont(const Font& font);
    const QFontMetrics& Metrics() const { return current->metrics; }
    int Ascent() const { return current->AscentAndDescent().first; }
    int Descent() const { return current->AscentAndDescent().second; }
    MeasuredText& Measure(std::string_view gbk);
};

}  // namespace platform::ui
