#pragma once
// A dialog template's controls on a child window (a part of a view or panel):
// made at once in the template's size, with no run and no OK or Cancel of
// its own.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/ui/DialogLayout.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Window.h"

namespace platform::ui {

class ChildDialog : public Window {
public:
    explicit ChildDialog(DialogTemplate dialogTemplate);
    ~ChildDialog() override;

    // Before the window is made, as Dialog::BindControl.
    void BindControl(uint32_t id, Window& control) { bound_[id] = &control; }
    Window* Item(uint32_t id) const { return FindChild(id); }
    const DialogTemplate& Template() const { return template_; }
    // A child of `parent` at (0, 0); OnInitDialog runs last. False when it
    // exists already or `parent` is null.
    bool CreateChild(Window* parent);

protected:
    // After the controls exist.
    virtual void OnInitDialog();

private:
    DialogTemplate template_;
    DialogLayout layout_;
    std::map<uint32_t, Window*> bound_;  // Not owned.
    std::vector<std::unique_ptr<Window>> items_;
};

}  // namespace platform::ui
