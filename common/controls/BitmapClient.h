#pragma once
// The area of the main frame behind the page windows: "IMAGE\bkground.bmp"
// stretched over it. The picture is read once, when the frame is made.
#include <optional>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Color.h"
#include "platform/ui/Window.h"

class CBitmapClient : public platform::ui::Window {
public:
    // The plain colour of the area where no picture is drawn.
    static constexpr platform::ui::ColorRef kWorkspaceColor = platform::ui::Rgb(28, 31, 38);

    // Reads the picture. A missing file leaves the plain colour; a file that
    // is not a readable bitmap says so in the plain message box and in the
    // program's own, and does the same.
    CBitmapClient();

    bool HasPicture() const { return picture_.has_value(); }

protected:
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnSize(uint32_t type, int width, int height) override;

private:
    std::optional<platform::ui::Bitmap> picture_;
};
