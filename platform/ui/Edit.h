#pragma once
// A single-line or (ES_MULTILINE) multi-line edit; changes of its text reach
// the parent as EN_CHANGE. A multi-line edit's text has "\r\n" line breaks.
#include "platform/ui/Control.h"

namespace platform::ui {

class Edit : public Control {
public:
    void SetText(std::string_view gbk) override;
    std::string Text() const override;
    void SetReadOnly(bool readOnly);
    // The most characters the user may type; 0 for no limit.
    void SetLimitText(int characters);
    // A single-line edit's selection, in characters; an end of -1 selects to
    // the end. The caret goes to the end of the selection.
    void SetSel(int start, int end);
    void GetSel(int& start, int& end) const;
    // The text and the field's background.
    void SetColors(ColorRef text, ColorRef background);
    // Whether typing may go through the input method (composed characters).
    void SetInputMethodEnabled(bool enabled);
    bool IsInputMethodEnabled() const;

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
};

}  // namespace platform::ui
