#pragma once
// For tests: the texts of the message boxes shown while the recorder lives,
// each answered with OK.
#include <string>
#include <vector>

#include "common/controls/DlgWarn1.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/Window.h"

class PromptRecorder {
public:
    PromptRecorder()
        : answer_([this](platform::ui::Window& window) {
              if (auto* box = dynamic_cast<CDlgWarn1*>(&window)) texts.push_back(box->m_strMessage);
              return platform::ui::IDOK;
          }) {}
    std::vector<std::string> texts;

private:
    platform::ui::ScopedModalAnswer answer_;
};
