#pragma once
// A page window inside the MDI client. Commands reach its active view first,
// then the window itself; activation arrives as OnMdiActivate.
#include "platform/ui/Window.h"

namespace platform::ui {

class MdiChildWindow : public Window {
public:
    void SetText(std::string_view gbk) override;
    void SetActiveView(Window* view);
    Window* ActiveView() const;
    bool RouteCommand(uint32_t id, uint32_t notifyCode) override;
    bool RouteCommandUpdate(CommandState& state) override;

protected:
    virtual void OnMdiActivate(bool active);
    LResult OnMessage(uint32_t number, WParam wParam, LParam lParam) override;
    // Made as a child of an MdiClient.
    QWidget* CreateWidget(QWidget* parentWidget) override;

private:
    WindowHandle activeView_;
};

}  // namespace platform::ui
