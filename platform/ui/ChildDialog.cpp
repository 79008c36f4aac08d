/*
 * Makes a child window in the size of a dialog template and fills it with the template's controls.
 */
#include "platform/ui/ChildDialog.h"

#include <utility>

namespace platform::ui {

// The layout is built from the member, as the parameter is already moved from; template_ must
// therefore stay declared before layout_.
ChildDialog::ChildDialog(DialogTemplate dialogTemplate)
    : template_(std::move(dialogTemplate)), layout_(template_) {}

ChildDialog::~ChildDialog() = default;

bool ChildDialog::CreateChild(Window* parent) {
    if (Exists() || !parent) return false;
    const Size size = layout_.ClientSize();
    SetFont(layout_.TemplateFont());
    if (!Create(parent, Rect{0, 0, size.width, size.height}, WS_CHILD | WS_VISIBLE, template_.id)) return false;
    items_.clear();
    layout_.CreateItems(*this, bound_, items_);
    OnInitDialog();
    return true;
}

void ChildDialog::OnInitDialog() {}

}  // namespace platform::ui
