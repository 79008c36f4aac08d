#include "common/controls/PromptMessage.h"

#include "common/controls/DlgWarn1.h"
#include "platform/ui/Messaging.h"

using namespace platform::ui;

namespace {

int ShowBox(const std::string& text, const std::string& caption, int okOnly, int buttonStyle) {
    int result = IDCANCEL;
    // The box belongs to the user-interface thread; a worker waits for it.
    CallOnUiThread([&] {
        CDlgWarn1 box;
        box.m_strMessage = text;
        if (!caption.empty()) box.m_strCaption = caption;
        box.m_nOkOnly = okOnly;
        box.m_nButtonStyle = buttonStyle;
        result = box.DoModal();
    });
    return result;
}

}  // namespace

void PromptMessage(const std::string& text, std::string caption) { ShowBox(text, caption, 1, 0); }

int PromptChoice(const std::string& text, std::string caption, int buttonStyle) {
    return ShowBox(text, caption, 0, buttonStyle);
}
