#pragma once
// A tip of up to two lines painted as two bands: the first line centred on
// light grey, the second on yellow below it, in a black frame. The owner
// sets the text ("line 1\r\nline 2") and shows it.
#include <string>
#include <string_view>

#include "platform/ui/Window.h"

class CMyToolTipCtrl : public platform::ui::Window {
public:
    static constexpr platform::ui::ColorRef kUpperBand = platform::ui::Rgb(200, 200, 200);
    static constexpr platform::ui::ColorRef kLowerBand = platform::ui::Rgb(255, 255, 0);

    // The two lines of a tip text: before the first carriage return, and
    // from two characters after it.
    static std::pair<std::string, std::string> SplitLines(std::string_view text);
    // Paints the tip over `client`; returns the width painted (at least the
    // second line's width plus 2).
    static int PaintTip(platform::ui::DeviceContext& dc, std::string_view text, const platform::ui::Rect& client);

protected:
    void OnPaint(platform::ui::DeviceContext& dc) override;
    bool OnEraseBackground(platform::ui::DeviceContext&) override { return true; }
};
