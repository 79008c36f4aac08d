/*
 * Builds a strip of controls from a dialog template and docks it at one side of a frame window.
 * Clicks are handed to the parent frame, and the enabled state of the bar's buttons is asked of a
 * route window. Controls must be bound before CreateBar, which reads the bindings.
 */
#include "platform/ui/DialogBar.h"

#include <QWidget>

#include "platform/ui/Button.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/FrameWindow.h"

namespace platform::ui {

DialogBar::DialogBar(DialogTemplate dialogTemplate) : template_(std::move(dialogTemplate)), layout_(template_) {
    SetBackgroundColor(Rgb(240, 240, 240));
}

DialogBar::~DialogBar() = default;

void DialogBar::BindControl(uint32_t id, Window& control) { bound_[id] = &control; }

bool DialogBar::CreateBar(FrameWindow& frame, uint32_t barId, BarSide side) {
    const Size size = layout_.ClientSize();
    SetFont(layout_.TemplateFont());
    if (!Create(&frame, Rect{0, 0, size.width, size.height}, WS_CHILD | WS_VISIBLE, barId)) return false;
    // Keeps the frame's layout from squeezing the bar below the size its template needs.
    Widget()->setMinimumSize(size.width, size.height);
    layout_.CreateItems(*this, bound_, items_);
    frame.AddBar(*this, side);
    OnInitDialog();
    return true;
}

void DialogBar::OnInitDialog() {}

bool DialogBar::OnCommand(uint32_t id, uint32_t notifyCode) {
    Window* frame = Parent();
    return frame && frame->RouteCommand(id, notifyCode);
}

void DialogBar::UpdateCommandStates(Window& route) {
    for (Window* child : Children()) {
        auto* button = dynamic_cast<Button*>(child);
        if (!button) continue;
        CommandState state;
        state.id = child->ControlId();
        state.enabled = child->IsEnabled();
        // A button whose command nobody answers for keeps its present state.
        if (!route.RouteCommandUpdate(state) && !state.handled) continue;
        child->Enable(state.enabled);
    }
}

}  // namespace platform::ui
