#pragma once
// A dialog template laid out in pixels: its dialog units are a quarter of
// the template font's average character width and an eighth of its height.
// Dialogs and dialog bars make their controls through it.
#include <map>
#include <memory>
#include <vector>

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

namespace platform::ui {

class Window;

class DialogLayout {
public:
    explicit DialogLayout(const DialogTemplate& dialogTemplate);

    Rect ToPixels(const Rect& dialogUnits) const;
    Size ClientSize() const;
    const Font& TemplateFont() const { return font_; }
    // Makes the template's items as children of `parent`: a window bound to
    // an item's id takes its place, the others are made into `owned`.
    void CreateItems(Window& parent, const std::map<uint32_t, Window*>& bound,
                     std::vector<std::unique_ptr<Window>>& owned) const;

private:
    const DialogTemplate& template_;
    Font font_;
    Size baseUnits_;
};

}  // namespace platform::ui
