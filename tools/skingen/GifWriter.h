#pragma once
// Writes an endlessly looping animated GIF (Qt reads the format but does not
// write it). Every frame is mapped onto one palette of at most 256 colours;
// the pixels go out as 9-bit literal codes with a clear code often enough
// that the code width never grows: larger than a compressing writer's
// output, and readable by every decoder.
#include <QColor>
#include <QImage>
#include <QString>
#include <vector>

namespace skingen {

struct GifFrame {
    QImage image;   // every frame the size of the first
    int delayCentiseconds = 10;
};

// Each pixel takes the palette's nearest colour. False when the file could
// not be written or the frames are unusable.
bool WriteAnimatedGif(const QString& path, const std::vector<GifFrame>& frames, const std::vector<QColor>& palette);

}  // namespace skingen
