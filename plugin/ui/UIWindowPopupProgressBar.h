#pragma once
// The popup that shows how far a request batch has come, hidden between
// batches. Its progress notices come on the hub's business thread and reach
// its controls on the window's own thread.
#include "plugin/ui/UIFrame.h"

namespace plugin::ui {

inline constexpr const char* kProgressStatusName = "DEF_7A4F85A9975D3B0286D0F192EC490773";
inline constexpr const char* kProgressBarName = "DEF_4FBB4E5CA6E2B661C8341B40698DB07B";

class UIWindowPopupProgressBar : public UIFrame {
public:
    UIWindowPopupProgressBar() : UIFrame("plugin::ui::UIWindowPopupProgressBar::UIWindowPopupProgressBar") {}
    const char* ClassName() const override { return "UIWindowPopupProgressBar"; }
    const char* SkinFile() const override { return "UIWindowPopupProgressBar.xml"; }
    void OnBusinessNotice(const char* notice, int length) override;
    // The progress of one notice, on the window's thread.
    void ShowProgress(int value);

protected:
    void OnCreate() override;
    void OnNotify(const Notification&) override {}

private:
    // Not owned: the skin's controls.
    Control* m_progress = nullptr;
    Control* m_status = nullptr;
};

// A notice's progress text as a number: no number reads as 0.
int ProgressValue(std::string_view payload);

}  // namespace plugin::ui
