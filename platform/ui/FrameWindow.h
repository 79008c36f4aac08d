#pragma once
// A frame window: menu bar, tool and dialog bars along its edges, status bars
// along its bottom, and a client (an MDI client or one view) between them.
// Commands from its menu and bars go through its route: the active MDI
// child first, then the frame itself.
#include <map>
#include <memory>
#include <vector>

#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"

class QVBoxLayout;
class QToolBar;
class QAction;

namespace platform::ui {

class MdiChildWindow;

enum class BarSide { Top, Bottom, Left, Right };

class FrameWindow : public Window {
public:
    FrameWindow();
    ~FrameWindow() override;

    void SetMenu(const Menu& menu);
    Menu* GetMenu();
    // Shows the menu again after it was changed.
    void DrawMenuBar();
    // Whether the frame shows its caption.
    void SetCaptionShown(bool shown);

    // A bar made as a child of this frame goes to a side: tool and dialog
    // bars to an edge, in the order added; a status bar to the bottom row.
    void AddBar(Window& bar, BarSide side);
    // On the side of `reference`, right after it.
    void AddBarAfter(Window& bar, Window& reference);
    void ShowBar(Window& bar, bool show);
    bool IsBarShown(const Window& bar) const;

    // The window that fills the frame between its bars.
    void SetClient(Window& client);
    Window* Client() const { return client_; }
    MdiChildWindow* ActiveMdiChild() const;

    bool RouteCommand(uint32_t id, uint32_t notifyCode) override;
    bool RouteCommandUpdate(CommandState& state) override;
    // Brings every bar's buttons and panes up to date through the route; the
    // layer runs it once the event loop has handled something.
    void UpdateCommandStates();

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    QWidget* ChildHost() const override;

private:
    struct Placement {
        QToolBar* holder = nullptr;  // the bar itself, or the tool bar holding it; null in the bottom row
        QAction* action = nullptr;   // the holder's entry for a held bar
        BarSide side = BarSide::Top;
    };
    std::unique_ptr<Menu> menu_;
    std::vector<WindowHandle> bars_;  // a bar destroyed on its own is skipped
    std::map<const Window*, Placement> placements_;
    QVBoxLayout* layout_ = nullptr;  // Owned by the client widget.
    Window* client_ = nullptr;       // Not owned.
};

}  // namespace platform::ui
