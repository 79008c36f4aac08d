#include "common/controls/PromptMessage.h"

#include <atomic>
#include <memory>

#include "common/controls/DlgWarn1.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Messaging.h"

using namespace platform::ui;

namespace {

int ShowBox(const std::string& text, const std::string& caption, int okOnly, int buttonStyle) {
    // The box belongs to the user-interface thread; a worker waits for it.
    // What the box uses is its own: it may outlive a worker that stopped waiting.
    auto result = std::make_shared<std::atomic<int>>(IDCANCEL);
    CallOnUiThread(
        [result, text, caption, okOnly, buttonStyle] {
            CDlgWarn1 box;
            box.m_strMessage = text;
            if (!caption.empty()) box.m_strCaption = caption;
            box.m_nOkOnly = okOnly;
            box.m_nButtonStyle = buttonStyle;
            *result = box.DoModal();
        },
        platform::ui::kWorkerAnswerWaitMs);
    return *result;
}

}  // namespace

void PromptMessage(const std::string& text, std::string caption) { ShowBox(text, caption, 1, 0); }

int PromptChoice(const std::string& text, std::string caption, int buttonStyle) {
    return ShowBox(text, caption, 0, buttonStyle);
}
