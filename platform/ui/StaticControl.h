#pragma once
// A static text or (SS_BITMAP) picture; it draws over its parent's own
// background, as a static whose background is left hollow does.
#include "platform/ui/Bitmap.h"
#include "platform/ui/Control.h"

namespace platform::ui {

class StaticControl : public Control {
public:
    void SetText(std::string_view gbk) override;
    std::string Text() const override;
    void SetBitmap(const Bitmap& bitmap);
    void SetTextColor(ColorRef color);
    // A filled background of its own instead of the parent's.
    void SetBackColor(ColorRef color);
    // The height its text takes wrapped at `width`, as it draws it: lines
    // break where the text's script allows, Chinese between characters.
    int HeightForWidth(int width) const;
    // The height a text takes in the given width, wrapped as this static
    // wraps and draws its own; 0 before the static is made.
    int TextHeightForWidth(std::string_view gbk, int width) const;
    // The width of the text's widest piece this static cannot break (a long
    // path, a word); a narrower static cuts it at its edge.
    int WidestUnbrokenWidth(std::string_view gbk) const;

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
};

}  // namespace platform::ui
