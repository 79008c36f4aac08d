#pragma once
// An image in memory, 32 bits a pixel: what a memory device context draws
// on, a BMP file from the install folder, a window's own image.
#include <QImage>
#include <optional>
#include <string_view>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

namespace platform::ui {

class Bitmap {
public:
    Bitmap() = default;
    // A new bitmap is black, as a new compatible bitmap is.
    Bitmap(int width, int height, ColorRef fill = Rgb(0, 0, 0));
    // A BMP file by the program's path; empty when it is missing or not a bitmap.
    static std::optional<Bitmap> LoadFile(std::string_view programPath);
    // A BMP file's bytes; empty when they are not a bitmap.
    static std::optional<Bitmap> FromFileBytes(std::string_view bytes);
    // Writes a 24-bit BMP file.
    bool SaveFile(std::string_view programPath) const;

    bool IsNull() const { return image_.isNull(); }
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    Size Extent() const { return Size{Width(), Height()}; }
    // CLR_INVALID outside the bitmap.
    ColorRef GetPixel(int x, int y) const;

    QImage& Image() { return image_; }
    const QImage& Image() const { return image_; }

private:
    explicit Bitmap(QImage image) : image_(std::move(image)) {}
    QImage image_;
};

}  // namespace platform::ui
