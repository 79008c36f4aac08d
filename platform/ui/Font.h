#pragma once
// A font as the program describes it (the fields of a logical font). Height
// follows the logical font's rule: negative is the character height in
// pixels, positive the cell height, 0 a default. The faces the program names
// map to installed fonts of the same kind.
#include <string>
#include <string_view>

namespace platform::ui {

inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;

struct Font {
    int height = 0;
    int width = 0;  // average character width; 0 keeps the face's own
    int weight = FW_NORMAL;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::string face;  // GBK; "@" before it names the face's vertical-writing form
    // Turns in tenths of a degree, counterclockwise: of the text's baseline
    // and of each character (honoured by DeviceContext::TextOut).
    int escapement = 0;
    int orientation = 0;

    // A font of a point size given in tenths of a point, on a 96-dpi screen.
    static Font FromPoints(std::string_view face, int tenthsOfPoint, int weight = FW_NORMAL);
    friend bool operator==(const Font&, const Font&) = default;
};

// The font a device context and a control start with.
Font DefaultGuiFont();

// A face's vertical-writing form: its double-byte characters stand a
// quarter turn counterclockwise, upright in a line turned downwards.
bool IsVerticalFace(std::string_view face);

// The installed family that stands in for a face: Chinese faces take
// WenQuanYi Zen Hei, the Latin ones Liberation Sans, Serif or Mono.
std::string InstalledFamily(std::string_view face);

}  // namespace platform::ui
