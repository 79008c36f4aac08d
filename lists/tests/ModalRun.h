#pragma once
// Runs a modal dialog for a test: its steps on the first showing, then a
// button; the notices and message boxes it opens are noted and closed.
#include <functional>
#include <string>
#include <vector>

#include "common/controls/DlgWarn1.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalAnswer.h"

struct ModalRun {
    std::vector<std::string> prompts;

    // A dialog that refuses `press` is cancelled at its next showing.
    template <typename DialogType>
    int RunModal(DialogType& dialog, std::function<void(DialogType&)> steps, int press = platform::ui::IDOK) {
        int shown = 0;
        platform::ui::ScopedModalAnswer answer([&](platform::ui::Window& window) {
            if (auto* box = dynamic_cast<CDlgWarn1*>(&window)) {
                prompts.push_back(box->m_strMessage);
                return platform::ui::IDOK;
            }
            auto* other = dynamic_cast<platform::ui::Dialog*>(&window);
            if (other && other->Template().id == platform::ui::kMessageBoxTemplateId) {
                prompts.push_back(other->ShownTexts());
                return platform::ui::IDOK;
            }
            if (shown++ == 0 && steps) steps(dynamic_cast<DialogType&>(window));
            return shown > 1 ? platform::ui::IDCANCEL : press;
        });
        return dialog.DoModal();
    }
};
