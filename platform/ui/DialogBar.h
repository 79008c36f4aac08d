#pragma once
// A bar built from a dialog template and docked on a frame's side. Its
// controls' commands go to the frame's route, and the frame's command states
// enable its buttons.
#include <map>
#include <memory>
#include <vector>

#include "platform/ui/CommandBar.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Window.h"

namespace platform::ui {

class FrameWindow;
enum class BarSide;

class DialogBar : public Window, public CommandBar {
public:
    explicit DialogBar(DialogTemplate dialogTemplate);
    ~DialogBar() override;

    // Before the bar is made, as Dialog::BindControl.
    void BindControl(uint32_t id, Window& control);
    // Makes the bar and its controls on `frame`, at `side`; OnInitDialog runs last.
    bool CreateBar(FrameWindow& frame, uint32_t barId, BarSide side);
    Rect MapDialogRect(const Rect& dialogUnits) const { return layout_.ToPixels(dialogUnits); }
    void UpdateCommandStates(Window& route) override;

protected:
    virtual void OnInitDialog();
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;

private:
    DialogTemplate template_;
    DialogLayout layout_;
    std::map<uint32_t, Window*> bound_;  // Not owned.
    std::vector<std::unique_ptr<Window>> items_;
};

}  // namespace platform::ui
