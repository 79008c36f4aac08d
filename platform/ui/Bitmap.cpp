/*
 * Implements the bitmap as a value over its own QImage, with conversion from and to BMP bytes. A
 * device context may hold back drawing meant for a bitmap, so code that reads or changes pixels
 * goes through ImageOf, which settles that drawing first. Size and null queries read the image
 * directly.
 */
#include "platform/ui/Bitmap.h"

#include <utility>

#include <QBuffer>
#include <QByteArray>

#include "platform/Files.h"
#include "platform/LookFaults.h"
#include "platform/ui/BitmapImage.h"

namespace platform::ui {

namespace {

QColor QtColor(ColorRef color) { return QColor(RedOf(color), GreenOf(color), BlueOf(color)); }

}  // namespace

QImage& ImageOf(Bitmap& bitmap) {
    bitmap.Settle();
    return *bitmap.image_;
}
const QImage& ImageOf(const Bitmap& bitmap) {
    bitmap.Settle();
    return *bitmap.image_;
}

Bitmap BitmapOf(QImage image) {
    Bitmap bitmap;
    *bitmap.image_ = std::move(image);
    return bitmap;
}

Bitmap::Bitmap() : image_(std::make_unique<QImage>()) {}
Bitmap::Bitmap(const Bitmap& other) : image_(std::make_unique<QImage>(ImageOf(other))) {}
// Settles the source, then swaps images, which leaves the source a null image and not a null
// pointer. The source's held context is not taken over.
Bitmap::Bitmap(Bitmap&& other) noexcept : image_(std::make_unique<QImage>()) { image_->swap(ImageOf(other)); }
Bitmap& Bitmap::operator=(const Bitmap& other) {
    // Held drawing is done now so that it lands on the old image; later it would mark the new one.
    Settle();
    *image_ = ImageOf(other);
    return *this;
}
Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
    Settle();
    // The swap hands the old image to the source, where the next line drops it.
    image_->swap(ImageOf(other));
    *other.image_ = QImage();
    return *this;
}
Bitmap::~Bitmap() = default;

Bitmap::Bitmap(int width, int height, ColorRef fill)
    : image_(std::make_unique<QImage>(width, height, QImage::Format_RGB32)) {
    image_->fill(QtColor(fill));
}

bool Bitmap::IsNull() const { return image_->isNull(); }
int Bitmap::Width() const { return image_->width(); }
int Bitmap::Height() const { return image_->height(); }
bool Bitmap::operator==(const Bitmap& other) const { return ImageOf(*this) == ImageOf(other); }

void Bitmap::SetPixel(int x, int y, ColorRef color) {
    QImage& image = ImageOf(*this);
    if (image.valid(x, y)) image.setPixel(x, y, QtColor(color).rgb());
}

void Bitmap::Fill(ColorRef color) { ImageOf(*this).fill(QtColor(color)); }

std::optional<Bitmap> Bitmap::LoadFile(std::string_view programPath) {
    const std::optional<std::string> bytes = ReadWholeFile(programPath);
    std::optional<Bitmap> bitmap = bytes ? FromFileBytes(*bytes) : std::nullopt;
    // An unreadable file and a file with the wrong content are both recorded, each with its own
    // reason.
    if (!bitmap) NotePictureNotLoaded(programPath, bytes ? "not a bitmap" : "missing");
    return bitmap;
}

std::optional<Bitmap> Bitmap::FromFileBytes(std::string_view bytes) {
    // The length test comes first, so input shorter than the two signature bytes is never indexed.
    if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
    QImage image =
        QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()), "BMP");
    if (image.isNull()) return std::nullopt;
    // Whatever depth the file had, the bitmap ends up with 32-bit pixels and no alpha.
    return BitmapOf(image.convertToFormat(QImage::Format_RGB32));
}

bool Bitmap::SaveFile(std::string_view programPath) const {
    const QImage& image = ImageOf(*this);
    if (image.isNull()) return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The conversion makes a copy, so the bitmap itself stays at its own depth.
    if (!image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP")) return false;
    return WriteWholeFile(programPath, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

ColorRef Bitmap::GetPixel(int x, int y) const {
    const QImage& image = ImageOf(*this);
    if (!image.valid(x, y)) return CLR_INVALID;
    QRgb pixel = image.pixel(x, y);
    // QRgb keeps red above blue and ColorRef the reverse: 0xFF112233 becomes 0x00332211, without
    // the alpha.
    return Rgb(qRed(pixel), qGreen(pixel), qBlue(pixel));
}

}  // namespace platform::ui
