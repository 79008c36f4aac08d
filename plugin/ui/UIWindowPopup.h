#pragma once
// The base of the modal popups: a skinned window shown over its owner on
// the owner's thread until one of its buttons closes it; the close result
// is the button's (1 "closebtn", 2 "cancelbtn", 0 the system close).
#include <string>

#include "plugin/ui/UIFrame.h"

namespace plugin::ui {

class UIWindowPopup {
public:
    explicit UIWindowPopup(std::string skinFile);
    virtual ~UIWindowPopup();
    UIWindowPopup(const UIWindowPopup&) = delete;
    UIWindowPopup& operator=(const UIWindowPopup&) = delete;

    virtual const char* ClassName() const { return "UIWindowPopup"; }
    // The message form: the caption and the text sized to fit, then the
    // modal run. `unused` is kept for the callers' sake.
    virtual int ShowMessage(platform::skin::SkinWindow* parent, const std::string& text, const std::string& caption,
                            int unused, bool hideCancel);
    platform::skin::SkinWindow& Window() { return m_window; }

protected:
    // Creates the window hidden over `parent` and runs InitWindow; false
    // when the skin cannot be read.
    bool CreatePopup(platform::skin::SkinWindow* parent);
    // The setting popups' show: the cancel button hidden on request, then
    // centred and run modally.
    int ShowSettingPopup(platform::skin::SkinWindow* parent, bool hideCancel);
    virtual void InitWindow();
    virtual void OnNotify(const Notification& notification);
    // Ends the modal run with `result` (the popup's WM_CLOSE).
    void CloseWith(int result);

    platform::skin::SkinWindow m_window;
    Control* m_cancel = nullptr;  // Not owned: the skin's.

private:
    std::string m_skinFile;
};

}  // namespace plugin::ui
