#include "platform/ui/Splitter.h"

#include <QColor>
#include <QList>
#include <QPalette>
#include <QSplitter>

#include "platform/ui/HostWidget.h"
#include "platform/ui/WindowAccess.h"

namespace platform::ui {

namespace {
QSplitter* SplitterOf(QWidget* widget) { return qobject_cast<QSplitter*>(widget); }
}  // namespace

Splitter::Splitter(SplitDirection direction) : direction_(direction) {}

QWidget* Splitter::CreateWidget(QWidget* parentWidget) {
    auto* splitter = new HostWidget<QSplitter>(
        this, direction_ == SplitDirection::SideBySide ? Qt::Horizontal : Qt::Vertical, parentWidget);
    splitter->setChildrenCollapsible(false);
    return splitter;
}

int Splitter::PaneCount() const {
    QSplitter* splitter = SplitterOf(Widget());
    return splitter ? splitter->count() : 0;
}

Window* Splitter::Pane(int index) const {
    QSplitter* splitter = SplitterOf(Widget());
    if (!splitter || index < 0 || index >= splitter->count()) return nullptr;
    return WindowHost::WindowAt(splitter->widget(index));
}

void Splitter::SetPaneSizes(const std::vector<int>& sizes) {
    if (QSplitter* splitter = SplitterOf(Widget())) splitter->setSizes(QList<int>(sizes.begin(), sizes.end()));
}

std::vector<int> Splitter::PaneSizes() const {
    QSplitter* splitter = SplitterOf(Widget());
    if (!splitter) return {};
    const QList<int> sizes = splitter->sizes();
    return std::vector<int>(sizes.begin(), sizes.end());
}

void Splitter::PlacePane(Window& pane, int index) {
    QSplitter* splitter = SplitterOf(Widget());
    QWidget* widget = WindowAccess::Outer(pane);
    if (splitter && widget && splitter->indexOf(widget) >= 0) splitter->insertWidget(index, widget);
}

void Splitter::RemovePane(Window& pane) {
    QSplitter* splitter = SplitterOf(Widget());
    QWidget* widget = WindowAccess::Outer(pane);
    if (!splitter || !widget || splitter->indexOf(widget) < 0) return;
    widget->hide();
    widget->setParent(nullptr);
}

void Splitter::SetBarWidth(int pixels) {
    if (QSplitter* splitter = SplitterOf(Widget())) splitter->setHandleWidth(pixels);
}

void Splitter::SetBarColor(ColorRef color) {
    QSplitter* splitter = SplitterOf(Widget());
    if (!splitter) return;
    const QColor fill(RedOf(color), GreenOf(color), BlueOf(color));
    // Handle 0 stands before the first pane and is never shown.
    for (int i = 1; i < splitter->count(); ++i) {
        QSplitterHandle* handle = splitter->handle(i);
        QPalette palette = handle->palette();
        palette.setColor(QPalette::Window, fill);
        handle->setPalette(palette);
        handle->setAutoFillBackground(true);
        handle->update();
    }
}

}  // namespace platform::ui
