/*
 * Builds a frame on a QMainWindow whose central widget stacks the client above the bottom bars.
 * AddBar records where each bar went in placements_, and AddBarAfter, ShowBar and IsBarShown work
 * from that record, so a bar has to be added before it can be shown or hidden here. Commands and
 * state queries go to the active MDI child and then to the frame. An idle task registered in
 * CreateWidget sends the bars' state queries along that route.
 */
#include "platform/ui/FrameWindow.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/ui/CommandBar.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/HostWidget.h"
#include "platform/ui/IdleWork.h"
#include "platform/ui/MdiClient.h"
#include "platform/ui/MdiChildWindow.h"
#include "platform/ui/QtText.h"
#include "platform/ui/WindowAccess.h"

namespace platform::ui {

namespace {
Qt::ToolBarArea AreaOf(BarSide side) {
    switch (side) {
    case BarSide::Top: return Qt::TopToolBarArea;
    case BarSide::Bottom: return Qt::BottomToolBarArea;
    case BarSide::Left: return Qt::LeftToolBarArea;
    case BarSide::Right: return Qt::RightToolBarArea;
    }
    return Qt::TopToolBarArea;
}

QMainWindow* MainWindowOf(const Window& frame) { return qobject_cast<QMainWindow*>(WindowAccess::Outer(frame)); }
}  // namespace

FrameWindow::FrameWindow() = default;

// The idle task is registered under this pointer and has to go with the frame.
FrameWindow::~FrameWindow() { RemoveIdleWork(this); }

// Makes two widgets: the main window becomes the outer one, and the client inside it is returned
// as the frame's own. The layout goes on the client, so the menu and edge bars stay outside it.
QWidget* FrameWindow::CreateWidget(QWidget* parentWidget) {
    auto* main = new HostWidget<QMainWindow>(this, parentWidget);
    QWidget* client = Window::CreateWidget(main);
    main->setCentralWidget(client);
    layout_ = new QVBoxLayout(client);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    SetOuterWidget(main);
    // The task holds the handle rather than the pointer and looks the frame up on each run, doing
    // nothing when no FrameWindow is found.
    const WindowHandle handle = Handle();
    AddIdleWork(this, [handle] {
        if (auto* frame = dynamic_cast<FrameWindow*>(Window::FromHandle(handle))) frame->UpdateCommandStates();
    });
    return client;
}

QWidget* FrameWindow::ChildHost() const { return Widget(); }

// Before the main window exists this only stores the menu; a later DrawMenuBar() shows it.
void FrameWindow::SetMenu(const Menu& menu) {
    menu_ = std::make_unique<Menu>(menu);
    DrawMenuBar();
}

Menu* FrameWindow::GetMenu() { return menu_.get(); }

void FrameWindow::DrawMenuBar() {
    QMainWindow* main = MainWindowOf(*this);
    if (!main) return;
    QMenuBar* bar = main->menuBar();
    if (menu_)
        FillMenuBar(*bar, *menu_, *this);
    else
        bar->clear();
}

void FrameWindow::SetCaptionShown(bool shown) {
    QMainWindow* main = MainWindowOf(*this);
    if (!main) return;
    // Changing a window flag makes Qt hide the window, so its visibility is read first and
    // restored afterwards.
    const bool visible = main->isVisible();
    main->setWindowFlag(Qt::FramelessWindowHint, !shown);
    if (visible) main->show();
}

// A real tool bar docks as it is, another bar for the bottom goes into the client's layout, and
// anything else is wrapped in a fixed tool bar. Adding the same bar twice does nothing. The
// WS_VISIBLE style decides whether the bar starts out shown.
void FrameWindow::AddBar(Window& bar, BarSide side) {
    QMainWindow* main = MainWindowOf(*this);
    QWidget* widget = WindowAccess::Outer(bar);
    if (!main || !widget || placements_.count(&bar)) return;
    const bool shown = bar.Style() & WS_VISIBLE;
    Placement placement;
    placement.side = side;
    if (auto* toolBar = qobject_cast<QToolBar*>(widget)) {
        main->addToolBar(AreaOf(side), toolBar);
        placement.holder = toolBar;
        toolBar->setVisible(shown);
    } else if (side == BarSide::Bottom) {
        layout_->addWidget(widget);
        widget->setVisible(shown);
    } else {
        auto* holder = new QToolBar(main);
        holder->setMovable(false);
        holder->setFloatable(false);
        holder->setContentsMargins(0, 0, 0, 0);
        // Inside a tool bar a widget's visibility is governed by its action, so ShowBar needs this
        // one kept.
        placement.action = holder->addWidget(widget);
        placement.holder = holder;
        main->addToolBar(AreaOf(side), holder);
        holder->setVisible(shown);
    }
    placements_[&bar] = placement;
    bars_.push_back(bar.Handle());
}

// AddBar first puts the bar on the reference's side, then its holder is moved in front of the
// reference's next neighbour. An unknown reference means the top side, and one in the bottom row
// has no holder, so in both cases the bar is simply added last.
void FrameWindow::AddBarAfter(Window& bar, Window& reference) {
    auto found = placements_.find(&reference);
    if (found == placements_.end() || !found->second.holder) {
        AddBar(bar, found == placements_.end() ? BarSide::Top : found->second.side);
        return;
    }
    QMainWindow* main = MainWindowOf(*this);
    QToolBar* referenceHolder = found->second.holder;
    const Qt::ToolBarArea area = main->toolBarArea(referenceHolder);
    AddBar(bar, found->second.side);
    QToolBar* holder = placements_[&bar].holder;
    if (!holder) return;
    // The next bar after the reference on that side, by position.
    QToolBar* next = nullptr;
    // Keeps the nearest bar beyond the reference, by y on the left and right sides and by x
    // otherwise. With the reference at 0 and others at 400 and 200, `next` ends up as the one at
    // 200.
    for (QToolBar* other : main->findChildren<QToolBar*>()) {
        if (other == holder || other == referenceHolder || main->toolBarArea(other) != area) continue;
        const bool vertical = area == Qt::LeftToolBarArea || area == Qt::RightToolBarArea;
        const int position = vertical ? other->y() : other->x();
        const int referencePosition = vertical ? referenceHolder->y() : referenceHolder->x();
        if (position <= referencePosition) continue;
        const int nextPosition = next ? (vertical ? next->y() : next->x()) : 0;
        if (!next || position < nextPosition) next = other;
    }
    // Read before the move and set again after it, so moving the holder does not change whether it
    // shows. isVisibleTo also answers correctly while the frame itself is still hidden.
    const bool visible = holder->isVisibleTo(main);
    if (next)
        main->insertToolBar(next, holder);
    else
        main->addToolBar(area, holder);
    holder->setVisible(visible);
}

// A wrapped bar needs both its holder and its action switched: the action alone would leave an
// empty strip. A bottom bar has no holder and is shown as a window of its own.
void FrameWindow::ShowBar(Window& bar, bool show) {
    auto found = placements_.find(&bar);
    if (found == placements_.end()) return;
    if (found->second.holder) {
        found->second.holder->setVisible(show);
        if (found->second.action) found->second.action->setVisible(show);
    } else {
        bar.Show(show ? ShowCommand::Show : ShowCommand::Hide);
    }
}

bool FrameWindow::IsBarShown(const Window& bar) const {
    auto found = placements_.find(&bar);
    QMainWindow* main = MainWindowOf(*this);
    if (found == placements_.end() || !main) return false;
    if (found->second.holder) return found->second.holder->isVisibleTo(main);
    QWidget* widget = WindowAccess::Outer(bar);
    return widget && widget->isVisibleTo(main);
}

// Index 0 keeps the client above the bottom bars, and stretch 1 gives it the spare height, as
// those bars are added without any. An earlier client only leaves the layout; it is neither hidden
// nor deleted here.
void FrameWindow::SetClient(Window& client) {
    QWidget* widget = WindowAccess::Outer(client);
    if (!widget || !layout_) return;
    if (client_ && WindowAccess::Outer(*client_)) layout_->removeWidget(WindowAccess::Outer(*client_));
    layout_->insertWidget(0, widget, 1);
    widget->show();
    client_ = &client;
}

// Null when the client is a single view and not an MdiClient; the routes then go straight to the
// frame.
MdiChildWindow* FrameWindow::ActiveMdiChild() const {
    auto* mdi = dynamic_cast<MdiClient*>(client_);
    return mdi ? mdi->ActiveChild() : nullptr;
}

bool FrameWindow::RouteCommand(uint32_t id, uint32_t notifyCode) {
    if (MdiChildWindow* child = ActiveMdiChild(); child && child->RouteCommand(id, notifyCode)) return true;
    return OnCommand(id, notifyCode);
}

// Has to ask in the same order as RouteCommand, or a button could show the frame's state for a
// command the child would carry out.
bool FrameWindow::RouteCommandUpdate(CommandState& state) {
    if (MdiChildWindow* child = ActiveMdiChild(); child && child->RouteCommandUpdate(state)) return true;
    return OnUpdateCommand(state);
}

// Walks a copy of bars_, because an update handler reached through the route could add a bar and
// invalidate the iteration. Bars that are gone or are no CommandBar fail the cast and are passed
// over.
void FrameWindow::UpdateCommandStates() {
    if (!Exists()) return;
    for (WindowHandle handle : std::vector<WindowHandle>(bars_))
        if (auto* commandBar = dynamic_cast<CommandBar*>(Window::FromHandle(handle)))
            commandBar->UpdateCommandStates(*this);
}

}  // namespace platform::ui
