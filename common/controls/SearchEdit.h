#pragma once
// A search box whose focus tells its dialog, which clears its grey prompt.
#include <functional>

#include "platform/ui/Edit.h"

class CSearchEdit : public platform::ui::Edit {
public:
    std::function<void()> onFocus;

protected:
    void OnSetFocus() override {
        Edit::OnSetFocus();
        if (onFocus) onFocus();
    }
};
