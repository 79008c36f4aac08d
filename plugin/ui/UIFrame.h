#pragma once
// The base of the plug-in's windows that stand for a window slot of the
// core and listen to the notice hub: the main trading window and the
// progress popup. The window draws its own frame from its skin.
#include <functional>
#include <string>

#include "platform/skin/SkinWindow.h"
#include "plugin/vq/Notify.h"

namespace plugin::ui {

using platform::skin::Control;
using platform::skin::Notification;
using platform::skin::SystemCommand;

// The skin files' folder: the plug-in's folder followed by "skin".
std::string SkinFolder();
// Registers a listener with the hub the global holds (both channels), or
// takes it out again; nothing without a hub.
void ListenToHub(vq::Notify* listener, const char* name);
void StopListening(vq::Notify* listener);

inline constexpr const char* kWindowCaption = "澄岚擂台";

class UIFrame : public vq::Notify {
public:
    explicit UIFrame(const char* listenerName = "plugin::ui::UIFrame::UIFrame");
    ~UIFrame() override;

    virtual const char* ClassName() const = 0;
    virtual const char* SkinFile() const = 0;
    // Builds the window from its skin; false when the skin cannot be read.
    bool Create(bool visible);
    platform::skin::SkinWindow& Window() { return m_window; }
    // Called once the window is gone, just before the object deletes itself.
    void SetOnFinal(std::function<void()> final) { m_final = std::move(final); }

    void OnBusinessNotice(const char* notice, int length) override {}
    void OnMarketNotice(const char* notice, int length) override {}

protected:
    virtual void OnCreate() {}
    virtual void OnNotify(const Notification& notification) { m_window.DefaultNotify(notification); }
    // Close closes the window; the others act and then show either the
    // maximise or the restore button.
    virtual bool OnSysCommand(SystemCommand command);
    virtual void OnSize(int width, int height) {}
    Control* Find(const char* name) const { return m_window.Find(name); }

    platform::skin::SkinWindow m_window;

private:
    void Final();

    std::function<void()> m_final;
};

}  // namespace plugin::ui
