/*
 * Ties a skin window to the notice hub and carries it from creation to self-deletion. Construction
 * registers the object as a listener; Create then loads the skin, routes the window's events to
 * the virtual handlers and shows the window. When the window is destroyed, Final unregisters,
 * deletes the object and runs the stored callback.
 */
#include "plugin/ui/UIFrame.h"

#include "plugin/core/Global.h"
#include "plugin/vq/NotifyHub.h"

namespace plugin::ui {

std::string SkinFolder() { return std::string(TheGlobal().moduleFolder) + "skin"; }

void ListenToHub(vq::Notify* listener, const char* name) {
    if (vq::NotifyHub* hub = TheGlobal().notifyHub) hub->Register(listener, name);
}

void StopListening(vq::Notify* listener) {
    if (vq::NotifyHub* hub = TheGlobal().notifyHub) hub->Unregister(listener);
}

UIFrame::UIFrame(const char* listenerName) { ListenToHub(this, listenerName); }

UIFrame::~UIFrame() { StopListening(this); }

bool UIFrame::Create(bool visible) {
    if (!m_window.Create(SkinFolder(), SkinFile(), kWindowCaption, false)) return false;
    platform::skin::SkinWindow::Handlers handlers;
    handlers.notify = [this](const Notification& n) { OnNotify(n); };
    handlers.systemCommand = [this](SystemCommand command) { return OnSysCommand(command); };
    handlers.sized = [this](int width, int height) { OnSize(width, height); };
    handlers.destroyed = [this] { Final(); };
    m_window.SetHandlers(handlers);
    // Handlers are already set here, so an event raised while a subclass fills its controls
    // reaches its overrides.
    OnCreate();
    m_window.Centre();
    m_window.Show(visible);
    return true;
}

bool UIFrame::OnSysCommand(SystemCommand command) {
    if (command == SystemCommand::Close) {
        m_window.Close(0);
        return true;
    }
    const bool wasMaximised = m_window.IsMaximised();
    m_window.PerformSystemCommand(command);
    // Minimise keeps the earlier state, so the buttons stay as they are; Restore on a maximised
    // window goes from true to false and shows maxbtn again.
    const bool maximised = command == SystemCommand::Maximise  ? true
                           : command == SystemCommand::Restore ? false
                                                               : wasMaximised;
    if (maximised != wasMaximised) {
        if (Control* maximise = Find("maxbtn")) maximise->SetVisible(!maximised);
        if (Control* restore = Find("restorebtn")) restore->SetVisible(maximised);
    }
    return true;
}

void UIFrame::Final() {
    // The hub no longer hands this window anything, then it goes.
    StopListening(this);
    // NOTE: the slot's thread may end (and its slot go) once it is told, so
    // the object goes first, with every thread of its own joined.
    std::function<void()> final = std::move(m_final);
    // The callback now lives in a local, since members die here; nothing below may touch the
    // object.
    delete this;
    if (final) final();
}

}  // namespace plugin::ui
