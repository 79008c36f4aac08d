#pragma once
// Inside the platform layer only: the Qt image behind a bitmap.
#include <QImage>

#include "platform/ui/Bitmap.h"

namespace platform::ui {

QImage& ImageOf(Bitmap& bitmap);
const QImage& ImageOf(const Bitmap& bitmap);
Bitmap BitmapOf(QImage image);

}  // namespace platform::ui
