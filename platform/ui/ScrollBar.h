#pragma once
// A plain scroll bar control. A press on an arrow or on the track is told to
// the bar itself first (OnScrollAction), which by default sends its parent
// WM_HSCROLL or WM_VSCROLL with the scroll code and the bar's handle.
#include "platform/ui/Control.h"

namespace platform::ui {

class ScrollBar : public Control {
public:
    explicit ScrollBar(bool vertical = false) : vertical_(vertical) {}

    // The range holds `maximum` - `minimum` + 1 steps, `page` of them shown.
    void SetScrollInfo(int minimum, int maximum, int page, int position);
    int GetScrollPos() const;
    int GetScrollPage() const;
    bool IsVertical() const { return vertical_; }

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    // `code` is an SB_ code of ScrollCodes.h.
    virtual void OnScrollAction(int code, int position);

private:
    bool vertical_;
};

}  // namespace platform::ui
