#pragma once
// The MDI client: the frame's area behind its page windows (MdiChildWindow),
// in the workspace colour or under a picture stretched over it.
#include <optional>
#include <vector>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Window.h"

namespace platform::ui {

class MdiChildWindow;

class MdiClient : public Window {
public:
    // A picture the size of the area is shown as it is; any other size is
    // stretched to fill it. None shows the workspace colour.
    void SetBackgroundBitmap(const std::optional<Bitmap>& picture);
    MdiChildWindow* ActiveChild() const;
    void Activate(MdiChildWindow& child);
    std::vector<MdiChildWindow*> ChildWindows() const;

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    void OnSize(uint32_t type, int width, int height) override;

private:
    void ApplyBackground();
    std::optional<Bitmap> picture_;
};

}  // namespace platform::ui
