/*
 * Forwards range and position to a QProgressBar that starts at 0 to 100 without text; while there
 * is no widget, setters do nothing and positions read 0.
 */
#include "platform/ui/ProgressBar.h"

#include <QProgressBar>

#include "platform/ui/HostWidget.h"

namespace platform::ui {

QWidget* ProgressBar::CreateWidget(QWidget* parentWidget) {
    auto* bar = new HostWidget<QProgressBar>(this, parentWidget);
    bar->setRange(0, 100);
    bar->setTextVisible(false);
    return bar;
}

void ProgressBar::SetRange(int lower, int upper) {
    if (auto* bar = qobject_cast<QProgressBar*>(Widget())) bar->setRange(lower, upper);
}

int ProgressBar::SetPos(int position) {
    auto* bar = qobject_cast<QProgressBar*>(Widget());
    if (!bar) return 0;
    int previous = bar->value();
    // QProgressBar ignores values outside its range, so they are clamped first: 150 in 0 to 100
    // becomes 100.
    bar->setValue(std::clamp(position, bar->minimum(), bar->maximum()));
    return previous;
}

int ProgressBar::GetPos() const {
    auto* bar = qobject_cast<QProgressBar*>(Widget());
    return bar ? bar->value() : 0;
}

}  // namespace platform::ui
