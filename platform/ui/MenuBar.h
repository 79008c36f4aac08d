#pragma once
// A menu bar as a child window, for a window that lays out its own bars
// instead of being a FrameWindow. Chosen items reach the owner as WM_COMMAND.
#include <memory>

#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"

namespace platform::ui {

class MenuBar : public Window {
public:
    MenuBar();
    ~MenuBar() override;
    // Makes the bar as a child of `owner`, which receives its commands.
    bool CreateBar(Window& owner, uint32_t id = 0);
    void SetMenu(const Menu& menu);
    const Menu& GetMenu() const { return *menu_; }
    // The height the bar needs.
    int FittingHeight() const;
    // Puts `corner`, a window made as a child of this bar, at the bar's right
    // end with the size given; called again, it takes the new size.
    void SetCornerWindow(Window& corner, Size size);

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    void OnSize(uint32_t type, int width, int height) override;

private:
    void PlaceCorner();

    std::unique_ptr<Menu> menu_;
    WindowHandle corner_{};  // by handle: the corner may go before the bar
};

}  // namespace platform::ui
