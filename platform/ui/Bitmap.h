#pragma once
// An image in memory, 32 bits a pixel: what a memory device context draws
// on, a BMP file from the install folder, a window's own image.
#include <memory>
#include <optional>
#include <string_view>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

class QImage;

namespace platform::ui {

// Drawing a context holds back to hand over in one call; it is done before
// anyone reads or changes the bitmap otherwise.
class HeldDrawing {
public:
    virtual void Settle() = 0;

protected:
    ~HeldDrawing() = default;
};

// NOTE: the image itself stays inside the platform layer (ImageOf in
// BitmapImage.h); callers see sizes, pixels and fills only.
class Bitmap {
public:
    Bitmap();
    Bitmap(const Bitmap& other);
    Bitmap(Bitmap&& other) noexcept;
    Bitmap& operator=(const Bitmap& other);
    Bitmap& operator=(Bitmap&& other) noexcept;
    ~Bitmap();
    // A new bitmap is black, as a new compatible bitmap is.
    Bitmap(int width, int height, ColorRef fill = Rgb(0, 0, 0));
    // A BMP file by the program's path; empty when it is missing or not a bitmap.
    static std::optional<Bitmap> LoadFile(std::string_view programPath);
    // A BMP file's bytes; empty when they are not a bitmap.
    static std::optional<Bitmap> FromFileBytes(std::string_view bytes);
    // Writes a 24-bit BMP file.
    bool SaveFile(std::string_view programPath) const;

    bool IsNull() const;
    int Width() const;
    int Height() const;
    Size Extent() const { return Size{Width(), Height()}; }
    // CLR_INVALID outside the bitmap.
    ColorRef GetPixel(int x, int y) const;
    // Ignored outside the bitmap.
    void SetPixel(int x, int y, ColorRef color);
    void Fill(ColorRef color);
    bool operator==(const Bitmap& other) const;
    // The context drawing on the bitmap, or none; a copy never takes it.
    void HoldDrawing(HeldDrawing* drawing) { held_ = drawing; }
    const HeldDrawing* Drawing() const { return held_; }

private:
    friend QImage& ImageOf(Bitmap& bitmap);
    friend const QImage& ImageOf(const Bitmap& bitmap);
    friend Bitmap BitmapOf(QImage image);
    // Never null: a null bitmap holds a null image.
    std::unique_ptr<QImage> image_;
    HeldDrawing* held_ = nullptr;  // Not owned.
    void Settle() const {
        if (held_) held_->Settle();
    }
};

}  // namespace platform::ui
