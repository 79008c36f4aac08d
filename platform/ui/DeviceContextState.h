#pragma once
// The state behind a DeviceContext (not part of the program's interface).
#include <QFont>
#include <QPainter>
#include <QRegion>
#include <QVector>
#include <optional>

#include "platform/ui/DeviceContext.h"

namespace platform::ui {

struct DeviceContext::Impl {
    Bitmap* target = nullptr;  // Not owned.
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
    std::optional<QRegion> clipRegion;
    QVector<QPoint> onPixels;
    QVector<QPoint> gapPixels;

    void ApplyClip();
};

}  // namespace platform::ui
