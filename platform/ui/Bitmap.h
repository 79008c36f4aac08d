#pragma once
// An image in memory, 32 bits a pixel: what a memory device context draws
// on, a BMP file from the install folder, a window's own image.
#include <QImage>
#include <optional>
#include <string_view>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

namespace platform::ui {

// Drawing a context holds back to hand over in one call; it is done before
// anyone reads the bitmap.
class HeldDrawing {
public:
    virtual void Settle() = 0;

protected:
    ~HeldDrawing() = default;
};

class Bitmap {
public:
    Bitmap() = default;
    // A copy takes the pixels, never the drawing held for the original.
    Bitmap(const Bitmap& other) : image_(other.Image()) {}
    Bitmap(Bitmap&& other) noexcept : image_((other.Settle(), std::move(other.image_))) {}
    Bitmap& operator=(const Bitmap& other) {
        if (this != &other) image_ = other.Image();
        return *this;
    }
    Bitmap& operator=(Bitmap&& other) noexcept {
        other.Settle();
        image_ = std::move(other.image_);
        return *this;
    }
    ~Bitmap() = default;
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

    QImage& Image() {
        Settle();
        return image_;
    }
    const QImage& Image() const {
        Settle();
        return image_;
    }
    // The context drawing on the bitmap, or none.
    void HoldDrawing(HeldDrawing* drawing) { held_ = drawing; }
    const HeldDrawing* Drawing() const { return held_; }

private:
    explicit Bitmap(QImage image) : image_(std::move(image)) {}
    void Settle() const {
        if (held_) held_->Settle();
    }
    QImage image_;
    HeldDrawing* held_ = nullptr;  // Not owned.
};

}  // namespace platform::ui
