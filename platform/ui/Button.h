#pragma once
// Push buttons, check boxes, radio buttons and group boxes by their style;
// a click reaches the parent as BN_CLICKED.
#include <optional>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Control.h"

namespace platform::ui {

inline constexpr int BST_UNCHECKED = 0;
inline constexpr int BST_CHECKED = 1;

class Button : public Control {
public:
    void SetText(std::string_view gbk) override;
    std::string Text() const override;
    void SetCheck(int state);
    int GetCheck() const;
    // A bitmap button shows `normal`, `pressed` while held down, and
    // `disabled` (or `normal`) while disabled.
    void SetBitmaps(const Bitmap& normal, const Bitmap& pressed, const std::optional<Bitmap>& disabled = {});
    // A check box drawn by its pictures alone: one while clear, one while checked.
    void SetCheckBitmaps(const Bitmap& clear, const Bitmap& checked);
    // Presses the button as a click of the user does.
    void Click();
    // A check box or radio button drawn on a skin: its label colour, and the
    // face and mark of its box. Its background stays see-through.
    void SetSkinColors(ColorRef text, ColorRef boxFace, ColorRef boxMark);

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
};

}  // namespace platform::ui
