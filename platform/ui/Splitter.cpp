/*
 * Hosts panes in a QSplitter whose bar can be dragged by mouse or moved in a tracking mode.
 * SplitterWidget holds the bars' fill and fixed state, which each SplitterBar reads as it paints
 * and takes mouse events. BeginBarTracking remembers the pane sizes and takes the capture,
 * OnMouseMove then resizes the panes, and a button press, Enter, Escape or a lost capture leads to
 * EndBarTracking. Both a Qt drag and a kept tracking that changed the sizes report through
 * OnBarMoved.
 */
#include "platform/ui/Splitter.h"

#include <QColor>
#include <QCursor>
#include <QList>
#include <QMouseEvent>
#include <QPainter>
#include <QSplitter>
#include <QSplitterHandle>
#include <algorithm>
#include <optional>

#include "platform/ui/HostWidget.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/WindowAccess.h"

namespace platform::ui {

namespace {

// The splitter's widget: its bars paint in its fill and, when fixed, take no
// mouse. NOTE: the state lives here, so the bars made after a setting (one
// for each pane made later) follow it as well.
class SplitterWidget : public HostWidget<QSplitter> {
public:
    using HostWidget<QSplitter>::HostWidget;
    // While unset, the bars keep the style's painting.
    std::optional<QColor> fill;
    bool fixed = false;

    // Brings bars that already exist in line with a changed setting.
    void ApplyToBars() {
        for (int i = 0; i < count(); ++i) {
            QSplitterHandle* bar = handle(i);
            if (!bar) continue;
            ApplyCursor(*bar);
            bar->update();
        }
    }
    void ApplyCursor(QSplitterHandle& bar) const {
        if (fixed) bar.setCursor(Qt::ArrowCursor);
        else bar.setCursor(orientation() == Qt::Horizontal ? Qt::SplitHCursor : Qt::SplitVCursor);
    }

protected:
    QSplitterHandle* createHandle() override;
};

class SplitterBar : public QSplitterHandle {
public:
    SplitterBar(Qt::Orientation orientation, SplitterWidget* owner) : QSplitterHandle(orientation, owner), owner_(owner) {
        // A bar made after SetBarsFixed gets the right cursor from the start.
        owner_->ApplyCursor(*this);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        // Accepting the event ends it here; an ignored one would go on to the parent widget.
        if (owner_->fixed) return event->accept();
        QSplitterHandle::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (owner_->fixed) return event->accept();
        QSplitterHandle::mouseMoveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (owner_->fixed) return event->accept();
        QSplitterHandle::mouseReleaseEvent(event);
    }
    void paintEvent(QPaintEvent* event) override {
        if (!owner_->fill) return QSplitterHandle::paintEvent(event);
        QPainter painter(this);
        painter.fillRect(rect(), *owner_->fill);
    }

private:
    SplitterWidget* owner_;  // Not owned: the bar's parent.
};

// Qt calls this for every pane added. It is defined down here because it needs the complete
// SplitterBar.
QSplitterHandle* SplitterWidget::createHandle() { return new SplitterBar(orientation(), this); }

QSplitter* SplitterOf(QWidget* widget) { return qobject_cast<QSplitter*>(widget); }
SplitterWidget* OwnSplitterOf(QWidget* widget) { return dynamic_cast<SplitterWidget*>(widget); }

}  // namespace

Splitter::Splitter(SplitDirection direction) : direction_(direction) {}

QWidget* Splitter::CreateWidget(QWidget* parentWidget) {
    auto* splitter = new SplitterWidget(
        this, direction_ == SplitDirection::SideBySide ? Qt::Horizontal : Qt::Vertical, parentWidget);
    // Keeps a drag from shrinking a pane to nothing.
    splitter->setChildrenCollapsible(false);
    // A tracked bar follows moves with no button held, which the grab
    // brings here.
    splitter->setMouseTracking(true);
    QObject::connect(splitter, &QSplitter::splitterMoved, splitter, [this](int, int) { OnBarMoved(); });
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

// If the sizes do not add up to the splitter's length, Qt shares out the difference among the
// panes.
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
    // Moves a pane that is already in the splitter, and leaves other windows alone: insertWidget
    // would otherwise add them as new panes.
    if (splitter && widget && splitter->indexOf(widget) >= 0) splitter->insertWidget(index, widget);
}

void Splitter::RemovePane(Window& pane) {
    QSplitter* splitter = SplitterOf(Widget());
    QWidget* widget = WindowAccess::Outer(pane);
    if (!splitter || !widget || splitter->indexOf(widget) < 0) return;
    // The widget is taken out but not deleted. It is hidden first because a widget without a
    // parent is a top-level window.
    widget->hide();
    widget->setParent(nullptr);
}

void Splitter::SetPaneMinimum(int index, int pixels) {
    QSplitter* splitter = SplitterOf(Widget());
    if (!splitter || index < 0 || index >= splitter->count()) return;
    QWidget* pane = splitter->widget(index);
    // The minimum applies along the direction the bar moves; a negative value counts as 0.
    if (direction_ == SplitDirection::SideBySide)
        pane->setMinimumWidth(std::max(0, pixels));
    else
        pane->setMinimumHeight(std::max(0, pixels));
}

void Splitter::SetBarWidth(int pixels) {
    if (QSplitter* splitter = SplitterOf(Widget())) splitter->setHandleWidth(pixels);
}

void Splitter::SetBarColor(ColorRef color) {
    SplitterWidget* splitter = OwnSplitterOf(Widget());
    if (!splitter) return;
    splitter->fill = QColor(RedOf(color), GreenOf(color), BlueOf(color));
    splitter->ApplyToBars();
}

void Splitter::SetBarsFixed(bool fixed) {
    SplitterWidget* splitter = OwnSplitterOf(Widget());
    if (!splitter) return;
    splitter->fixed = fixed;
    splitter->ApplyToBars();
}

int Splitter::BarWidth() const {
    QSplitter* splitter = SplitterOf(Widget());
    return splitter ? splitter->handleWidth() : 0;
}

// Works just for two panes with one movable bar, since OnMouseMove sets exactly two sizes.
bool Splitter::BeginBarTracking() {
    const std::vector<int> sizes = PaneSizes();
    const SplitterWidget* splitter = OwnSplitterOf(Widget());
    if (sizes.size() != 2 || !Exists() || (splitter && splitter->fixed)) return false;
    sizesBeforeTracking_ = sizes;
    tracking_ = true;
    const bool sideBySide = direction_ == SplitDirection::SideBySide;
    // The middle of the bar: a first pane of 200 and a bar of 6 give 203. The cursor is put there
    // so that the first move works out as 203 - 3 = 200 and the bar does not jump.
    const int along = sizes[0] + BarWidth() / 2;
    const Rect client = ClientRect();
    const Point bar = sideBySide ? Point{along, client.Height() / 2} : Point{client.Width() / 2, along};
    const Point screen = ClientToScreen(bar);
    QCursor::setPos(screen.x, screen.y);
    SetCapture();
    SetFocus();
    return true;
}

void Splitter::EndBarTracking(bool keep) {
    // Cleared before the steps below, so that messages they cause are handled in the ordinary way.
    tracking_ = false;
    if (!keep) SetPaneSizes(sizesBeforeTracking_);
    // If another window has the capture by now, it must keep it.
    if (CaptureWindow() == this) ReleaseCapture();
    // setSizes does not emit splitterMoved, so the move is reported here, once and only if the
    // sizes differ from those at the start.
    if (keep && PaneSizes() != sizesBeforeTracking_) OnBarMoved();
}

void Splitter::OnMouseMove(uint32_t flags, Point point) {
    if (!tracking_) return Window::OnMouseMove(flags, point);
    // Another window took the mouse: the bar stays where it is.
    if (CaptureWindow() != this) return EndBarTracking(true);
    const Rect client = ClientRect();
    const int length = direction_ == SplitDirection::SideBySide ? client.Width() : client.Height();
    const int bar = BarWidth();
    const int room = length - bar;
    // With less than 2 pixels the panes cannot have one each, and the clamp below would get a
    // lower bound above its upper one.
    if (room < 2) return;
    const int at = direction_ == SplitDirection::SideBySide ? point.x : point.y;
    // Centres the bar on the mouse and leaves each pane at least 1 pixel. With a length of 406 and
    // a bar of 6 the room is 400: the mouse at 103 gives 100 and 300, at 500 it gives 399 and 1.
    const int first = std::clamp(at - bar / 2, 1, room - 1);
    SetPaneSizes({first, room - first});
}

void Splitter::OnLButtonDown(uint32_t flags, Point point) {
    if (!tracking_) return Window::OnLButtonDown(flags, point);
    // The press just fixes the bar where it is and is not passed on as a click.
    EndBarTracking(true);
}

void Splitter::OnRButtonDown(uint32_t flags, Point point) {
    if (!tracking_) return Window::OnRButtonDown(flags, point);
    EndBarTracking(true);
}

void Splitter::OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) {
    // Enter keeps the new sizes and Escape restores the old ones. Other keys are swallowed while
    // tracking lasts.
    if (tracking_ && (key == VK_RETURN || key == VK_ESCAPE)) return EndBarTracking(key == VK_RETURN);
    if (!tracking_) Window::OnKeyDown(key, repeatCount, flags);
}

}  // namespace platform::ui
