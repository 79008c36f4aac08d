#pragma once
// A window of ours on a Qt widget. The program's windows derive from it and
// override the handlers; one dispatcher turns Qt's events and the program's
// own messages into those handler calls. The class is plain C++: QObject and
// the widgets stay inside the layer.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Payload.h"
#include "platform/ui/WindowHandle.h"
#include "platform/ui/WindowStyles.h"

class QWidget;

namespace platform::ui {

class CursorHandle;

class Bitmap;
class DeviceContext;
struct Font;
struct WindowState;
struct CommandState;

// One message as a window receives it.
struct Message {
    uint32_t number = WM_NULL;
    WParam wParam = 0;
    LParam lParam = 0;
    Payload payload;
};

enum class CursorShape { Arrow, Cross, IBeam, Wait, Hand, SizeNS, SizeWE, SizeNWSE, SizeNESW, SizeAll, No };

enum class ShowCommand { Hide, Show, ShowNormal, ShowMaximized, ShowMinimized };

class Window {
public:
    // Views and frames that own themselves are deleted by the layer once
    // their window is destroyed, never while one of their handlers runs.
    enum class Lifetime { OwnedByCaller, DeletedWithWindow };

    Window();
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Makes the window; OnCreate and then OnSize run before this returns.
    // False when it exists already, when the parent has no window, or when
    // OnCreate returned -1 (the window is then destroyed again).
    bool Create(Window* parent, const Rect& rect, uint32_t style = WS_CHILD | WS_VISIBLE,
                uint32_t controlId = 0, uint32_t extendedStyle = 0);
    // OnDestroy runs, then the children are destroyed; posted messages and
    // timers of the window are dropped from here on.
    void Destroy();
    bool Exists() const;
    void SetLifetime(Lifetime lifetime);

    WindowHandle Handle() const;
    static Window* FromHandle(WindowHandle handle);  // User-interface thread only.
    Window* Parent() const;
    Window* TopLevel();
    const std::vector<Window*>& Children() const;
    Window* FindChild(uint32_t controlId) const;
    uint32_t ControlId() const;
    uint32_t Style() const;

    // Placement: a child's rectangle is in its parent's client coordinates,
    // a top-level window's on the screen.
    void Move(const Rect& rect);
    Rect WindowRect() const;  // screen coordinates
    Rect ClientRect() const;  // origin (0, 0)
    Point ClientToScreen(Point point) const;
    Point ScreenToClient(Point point) const;
    void Show(ShowCommand command);
    bool IsVisible() const;
    bool IsMaximized() const;
    bool IsMinimized() const;
    void Enable(bool enable);
    bool IsEnabled() const;
    // A top-level window's caption, a control's text.
    virtual void SetText(std::string_view gbk);
    virtual std::string Text() const;
    // The tip the window shows while the pointer rests on it; empty for none.
    void SetTipText(std::string_view gbk);
    // The font the window's controls show and its client context starts with.
    void SetFont(const Font& font);
    Font GetFont() const;

    // What the base OnEraseBackground fills with: white, or the button face
    // for dialogs and bars.
    void SetBackgroundColor(ColorRef color);
    ColorRef BackgroundColor() const;

    // Painting. The window paints into its own image; OnPaint runs for the
    // invalid part, and the screen shows the image.
    void Invalidate(bool erase = true);
    void InvalidateRect(const Rect& rect, bool erase = true);
    // Paints the invalid part now.
    void UpdateWindow();
    const Bitmap& BackBuffer() const;

    // A timer with the same id replaces the running one.
    bool SetTimer(uint32_t id, uint32_t periodMs);
    bool KillTimer(uint32_t id);
    // The period of a running timer; 0 when none runs under the id.
    uint32_t TimerPeriod(uint32_t id) const;

    void SetFocus();
    bool HasFocus() const;
    // Raises the window's top-level window and makes it the active one.
    void SetForegroundWindow();
    // Raises the top-level window above its siblings without activating it.
    void BringToTop();
    bool IsForegroundWindow() const;
    // The top-level window's shape (WindowShape.cpp): a rounded rectangle
    // over its current size with corner ellipses of the given size.
    void SetRoundRectRegion(Size cornerEllipse);
    // The smallest size a top-level window may be given, by the user or by Move.
    void SetMinimumTrackSize(Size size);
    // A top-level window with or without its caption (and frame).
    void SetCaptionShown(bool shown);
    bool IsCaptionShown() const;
    // A top-level window's opacity, 0 to 255 (a layered window's alpha).
    void SetOpacity(int alpha);
    // Client coordinates of the top-level window; an unshaped one is whole.
    bool IsInWindowRegion(Point point) const;
    // Moves the top-level window with the pointer until the left button is
    // released (the caption press of a window without a caption).
    void StartMoveByPointer();
    static Window* FocusedWindow();
    // While captured, every mouse message goes to this window.
    void SetCapture();
    static void ReleaseCapture();
    static Window* CaptureWindow();
    void SetCursor(CursorShape shape);
    void SetCursor(const CursorHandle& cursor);
    // One WM_MOUSELEAVE when the pointer next leaves the window.
    bool TrackMouseLeave();

    // While it runs modally: input to the application's other windows is blocked.
    void BlockOtherWindows();

    LResult SendMessage(uint32_t number, WParam wParam = 0, LParam lParam = 0);
    bool PostMessage(uint32_t number, WParam wParam = 0, LParam lParam = 0, Payload payload = {});

    // Commands go to the window's route (a frame offers them to its active
    // child first); true when a handler took the command.
    virtual bool RouteCommand(uint32_t id, uint32_t notifyCode);
    virtual bool RouteCommandUpdate(CommandState& state);

protected:
    // Handlers. The base versions do the default processing, which for a Qt
    // control is the control's own behaviour.
    virtual int OnCreate();
    virtual void OnDestroy();
    virtual void OnSize(uint32_t type, int width, int height);
    // True when the background is erased; the base fills it with the
    // window's background colour.
    virtual bool OnEraseBackground(DeviceContext& dc);
    virtual void OnPaint(DeviceContext& dc);
    virtual void OnTimer(uint32_t id);
    virtual void OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags);
    virtual void OnKeyUp(uint32_t key, uint32_t repeatCount, uint32_t flags);
    // One GBK byte per call: a double-byte character arrives as two.
    virtual void OnChar(uint32_t character, uint32_t repeatCount, uint32_t flags);
    virtual void OnMouseMove(uint32_t flags, Point point);
    virtual void OnLButtonDown(uint32_t flags, Point point);
    virtual void OnLButtonUp(uint32_t flags, Point point);
    virtual void OnLButtonDblClk(uint32_t flags, Point point);
    virtual void OnRButtonDown(uint32_t flags, Point point);
    virtual void OnRButtonUp(uint32_t flags, Point point);
    virtual void OnRButtonDblClk(uint32_t flags, Point point);
    virtual void OnMButtonDown(uint32_t flags, Point point);
    virtual void OnMButtonUp(uint32_t flags, Point point);
    virtual bool OnMouseWheel(uint32_t flags, int delta, Point screenPoint);
    virtual void OnMouseLeave();
    // True when the handler set the cursor.
    virtual bool OnSetCursor(uint32_t hitTest, uint32_t mouseMessage);
    virtual void OnSetFocus();
    virtual void OnKillFocus();
    virtual bool OnCommand(uint32_t id, uint32_t notifyCode);
    virtual bool OnUpdateCommand(CommandState& state);
    // The base closes on SC_CLOSE, maximises and restores.
    virtual void OnSysCommand(uint32_t id, LParam lParam);
    // The base destroys the window.
    virtual void OnClose();
    // Every message without a handler of its own: the program's messages.
    virtual LResult OnMessage(uint32_t number, WParam wParam, LParam lParam);
    // Input messages pass here first, from the target up to its top-level
    // window; true takes the message away from the target.
    virtual bool PreTranslateMessage(const Message& message);

    // Asks for the default processing of the message being handled.
    void Default();
    const Message* CurrentMessage() const;
    // Takes the block of the message being handled, so it outlives the handler.
    Payload TakeMessagePayload();

    // Frames, dialogs and controls make another Qt widget; the base makes a
    // plain widget whose painting is all the window's.
    virtual QWidget* CreateWidget(QWidget* parentWidget);
    // Where child windows are placed (a frame's client area).
    virtual QWidget* ChildHost() const;
    QWidget* Widget() const;
    // The decorated widget that is shown and moved, when it is not Widget().
    void SetOuterWidget(QWidget* outer);
    QWidget* OuterWidget() const;

private:
    friend class EventDispatcher;
    friend class ClientContext;
    friend struct WindowAccess;
    void DetachFromParent();
    std::unique_ptr<WindowState> state_;
};

}  // namespace platform::ui
