#pragma once
// A progress bar with a range and a position.
#include "platform/ui/Control.h"

namespace platform::ui {

class ProgressBar : public Control {
public:
    void SetRange(int lower, int upper);
    // The previous position.
    int SetPos(int position);
    int GetPos() const;

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
};

}  // namespace platform::ui
