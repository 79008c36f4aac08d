#include "platform/ui/Bitmap.h"

#include <QBuffer>
#include <QByteArray>

#include "platform/Files.h"

namespace platform::ui {

Bitmap::Bitmap(int width, int height, ColorRef fill) : image_(width, height, QImage::Format_RGB32) {
    image_.fill(QColor(RedOf(fill), GreenOf(fill), BlueOf(fill)));
}

std::optional<Bitmap> Bitmap::LoadFile(std::string_view programPath) {
    const std::optional<std::string> bytes = ReadWholeFile(programPath);
    if (!bytes) return std::nullopt;
    return FromFileBytes(*bytes);
}

std::optional<Bitmap> Bitmap::FromFileBytes(std::string_view bytes) {
    if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
    QImage image =
        QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()), "BMP");
    if (image.isNull()) return std::nullopt;
    return Bitmap(image.convertToFormat(QImage::Format_RGB32));
}

bool Bitmap::SaveFile(std::string_view programPath) const {
    if (Image().isNull()) return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image_.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP")) return false;
    return WriteWholeFile(programPath, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

ColorRef Bitmap::GetPixel(int x, int y) const {
    const QImage& image = Image();
    if (!image.valid(x, y)) return CLR_INVALID;
    QRgb pixel = image.pixel(x, y);
    return Rgb(qRed(pixel), qGreen(pixel), qBlue(pixel));
}

}  // namespace platform::ui
