#pragma once
// A tool bar of buttons by command id. A click sends the command to the
// bar's parent (its frame) as WM_COMMAND; the arrow of a drop-down button
// sends WM_NOTIFY with TBN_DROPDOWN instead. Buttons show cells of image
// strips: a button's cell is its place among the buttons, separators left
// out; the mask colour is transparent.
#include <map>
#include <vector>

#include "platform/ui/Bitmap.h"
#include "platform/ui/CommandBar.h"
#include "platform/ui/Window.h"

class QAction;

namespace platform::ui {

inline constexpr uint32_t kStandardToolBarId = 59392;

struct NotifyHeader {
    WindowHandle from;
    uint32_t controlId = 0;
    int32_t code = 0;
};

// lParam of a TBN_DROPDOWN notification; the sender keeps it.
struct ToolBarDropDown {
    NotifyHeader header;
    uint32_t commandId = 0;
};

enum class ToolBarImages { Normal, Disabled, Hot };

class ToolBar : public Window, public CommandBar {
public:
    // 0 stands for a separator.
    void SetButtons(const std::vector<uint32_t>& commandIds);
    const std::vector<uint32_t>& Buttons() const { return buttons_; }
    // A mask of CLR_INVALID shows every pixel.
    void SetImages(const Bitmap& strip, Size cell, ColorRef mask, ToolBarImages kind = ToolBarImages::Normal);
    void ClearImages();
    bool HasImages(ToolBarImages kind) const { return strips_.count(kind) != 0; }
    // Buttons top to bottom, for a bar along a side.
    void SetVertical(bool vertical);
    // The size the bar needs for its buttons, for a window that lays out its own bars.
    Size FittingSize() const;
    void SetButtonDropDown(uint32_t id);
    bool IsButtonDropDown(uint32_t id) const;
    // The button's place in Buttons(), -1 when there is none.
    int CommandToIndex(uint32_t id) const;
    // In the bar's client coordinates; empty for a hidden or missing button.
    Rect ButtonRect(uint32_t id) const;
    void EnableButton(uint32_t id, bool enable);
    bool IsButtonEnabled(uint32_t id) const;
    void CheckButton(uint32_t id, bool check);
    bool IsButtonChecked(uint32_t id) const;
    // As the user's click on the button, or on its drop-down arrow.
    void PressButton(uint32_t id);
    void PressDropDown(uint32_t id);
    void UpdateCommandStates(Window& route) override;

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;

private:
    void Rebuild();
    void ApplyImages();
    void SendCommand(uint32_t id);
    void SendDropDown(uint32_t id);

    struct Strip {
        Bitmap image;
        Size cell;
        ColorRef mask = 0;
    };
    std::vector<uint32_t> buttons_;
    std::vector<uint32_t> dropDowns_;
    std::map<ToolBarImages, Strip> strips_;
    std::map<uint32_t, QAction*> actions_;  // Owned by the Qt tool bar.
    ToolBarDropDown dropDownNotice_;
};

}  // namespace platform::ui
