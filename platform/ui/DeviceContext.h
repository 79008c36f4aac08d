#pragma once
// A device context with the drawing rules the program's painting code was
// written for, drawing on any bitmap: lines leave out their end point,
// rectangles leave out their right and bottom edges, drawing is aliased,
// R2_XORPEN and R2_NOT (and SRCINVERT) invert pixels so that drawing twice
// restores the image. Text is GBK; it meets Qt in one conversion.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

namespace platform::ui {

inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DASH = 1;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_DASHDOT = 3;
inline constexpr int PS_DASHDOTDOT = 4;
inline constexpr int PS_NULL = 5;
inline constexpr int PS_USERSTYLE = 7;

inline constexpr int BS_SOLID = 0;
inline constexpr int BS_NULL = 1;

inline constexpr int R2_NOT = 6;
inline constexpr int R2_XORPEN = 7;
inline constexpr int R2_COPYPEN = 13;

inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

inline constexpr uint32_t TA_LEFT = 0;
inline constexpr uint32_t TA_RIGHT = 2;
inline constexpr uint32_t TA_CENTER = 6;
inline constexpr uint32_t TA_TOP = 0;
inline constexpr uint32_t TA_BOTTOM = 8;
inline constexpr uint32_t TA_BASELINE = 24;

inline constexpr uint32_t DT_TOP = 0x0;
inline constexpr uint32_t DT_LEFT = 0x0;
inline constexpr uint32_t DT_CENTER = 0x1;
inline constexpr uint32_t DT_RIGHT = 0x2;
inline constexpr uint32_t DT_VCENTER = 0x4;
inline constexpr uint32_t DT_BOTTOM = 0x8;
inline constexpr uint32_t DT_WORDBREAK = 0x10;
inline constexpr uint32_t DT_SINGLELINE = 0x20;
inline constexpr uint32_t DT_NOCLIP = 0x100;
inline constexpr uint32_t DT_CALCRECT = 0x400;
inline constexpr uint32_t DT_NOPREFIX = 0x800;
inline constexpr uint32_t DT_END_ELLIPSIS = 0x8000;

inline constexpr uint32_t SRCCOPY = 0x00CC0020;
inline constexpr uint32_t SRCINVERT = 0x00660046;
inline constexpr uint32_t PATCOPY = 0x00F00021;

// A pen wider than one pixel draws solid whatever its style, as such pens
// do, except a user style: its own dashes, `dashOn` pixels lit then
// `dashOff` left, counted from each line's first point; wide, with flat ends.
struct Pen {
    int style = PS_SOLID;
    int width = 1;
    ColorRef color = Rgb(0, 0, 0);
    int dashOn = 0;
    int dashOff = 0;
    static Pen UserStyle(int width, ColorRef color, int on, int off) {
        return Pen{PS_USERSTYLE, width, color, on, off};
    }
    friend bool operator==(const Pen&, const Pen&) = default;
};

struct Brush {
    int style = BS_SOLID;
    ColorRef color = Rgb(255, 255, 255);
    static Brush Solid(ColorRef color) { return Brush{BS_SOLID, color}; }
    static Brush Hollow() { return Brush{BS_NULL, 0}; }
    friend bool operator==(const Brush&, const Brush&) = default;
};

struct TextMetrics {
    int height = 0;  // ascent + descent
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int averageCharWidth = 0;
    int maxCharWidth = 0;
};

class DeviceContext {
public:
    // Draws on `target`, which must outlive the context and keep its size.
    // One context at a time draws on a bitmap.
    explicit DeviceContext(Bitmap& target);
    virtual ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    Bitmap& Target() const;

    // Selecting returns what was selected before, to select it back.
    Pen SelectPen(const Pen& pen);
    Brush SelectBrush(const Brush& brush);
    Font SelectFont(const Font& font);
    const Pen& CurrentPen() const;
    const Brush& CurrentBrush() const;
    const Font& CurrentFont() const;
    ColorRef CurrentTextColor() const;
    int CurrentBkMode() const;
    int CurrentROP2() const;
    ColorRef SetTextColor(ColorRef color);
    ColorRef SetBkColor(ColorRef color);
    int SetBkMode(int mode);
    int SetROP2(int mode);
    uint32_t SetTextAlign(uint32_t align);

    // Lines: from the current position to the point, the point itself left
    // out; a dash pattern runs on from one segment to the next.
    Point MoveTo(int x, int y);
    void LineTo(int x, int y);
    Point CurrentPosition() const;
    void Polyline(std::span<const Point> points);
    // Outline with the pen, inside with the brush; the right and bottom edges
    // are outside the figure.
    void Rectangle(const Rect& rect);
    void Ellipse(const Rect& rect);
    // A rectangle with corners rounded by ellipses of `corner`'s size.
    void RoundRect(const Rect& rect, Size corner);
    void FillRect(const Rect& rect, const Brush& brush);
    void FillSolidRect(const Rect& rect, ColorRef color);
    // A one-pixel frame just inside the rectangle.
    void FrameRect(const Rect& rect, const Brush& brush);
    // Every other pixel of a one-pixel frame just inside the rectangle is
    // inverted, so that drawing it twice takes it away.
    void DrawFocusRect(const Rect& rect);
    // Fills with the selected brush (PATCOPY).
    void PatBlt(const Rect& rect, uint32_t rop = PATCOPY);
    void SetPixel(int x, int y, ColorRef color);
    ColorRef GetPixel(int x, int y) const;

    void TextOut(int x, int y, std::string_view gbk);
    // Returns the text's height, or with DT_VCENTER or DT_BOTTOM the offset
    // from the rectangle's top to the bottom of the text. DT_CALCRECT only
    // measures, into `rect`.
    int DrawText(std::string_view gbk, Rect& rect, uint32_t format);
    int DrawText(std::string_view gbk, const Rect& rect, uint32_t format);
    Size GetTextExtent(std::string_view gbk) const;
    TextMetrics GetTextMetrics() const;

    // Copies SRCCOPY or inverts with SRCINVERT; the source may be this context.
    bool BitBlt(int x, int y, int width, int height, const DeviceContext& source, int sourceX, int sourceY,
                uint32_t rop);
    bool BitBlt(int x, int y, int width, int height, const Bitmap& source, int sourceX, int sourceY,
                uint32_t rop);
    // Scales by repeating or dropping pixels, never smoothing.
    bool StretchBlt(const Rect& destination, const Bitmap& source, const Rect& sourceRect, uint32_t rop);

    // Clipping; a paint context is also limited to the part being painted.
    void SelectClipRect(const Rect& rect);
    // The clip is the union of the rectangles.
    void SelectClipRects(std::span<const Rect> rects);
    void IntersectClipRect(const Rect& rect);
    void ResetClip();
    Rect GetClipBox() const;
    // Whether drawing may reach every pixel of `rect`: no clip and no limit
    // of a paint leaves any of it out.
    bool Covers(const Rect& rect) const;

    // A window's paint: whether this context paints a window, and whether
    // the window's pixels are still all that its last paint left there (no
    // erase, no drawing from outside its paints, no new size since), so that
    // a paint may redraw only what changed since.
    bool PaintsAWindow() const;
    bool KeepsLastPaint() const;

    // Where the point (0, 0) of the drawing lies on the bitmap, (0, 0) at
    // first: drawing, clip rectangles and reads move with it, a copy's
    // source does not (it is in its bitmap's pixels). Returns the old one.
    Point SetOrigin(Point origin);
    // Records the reach of what is drawn from now on: a box around every
    // pixel the drawing would set with nothing clipping it (a text's own box
    // with DrawText), in drawing coordinates. TakeReach() ends it.
    void RecordReach();
    Rect TakeReach();

    // The layer's state behind the context.
    struct Impl;

private:
    friend class EventDispatcher;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::ui
