#pragma once
// A dialog built from a template. A modal dialog runs as ModalLoop.h says
// and returns what EndDialog was given. Enter presses the default button,
// Esc and the close box cancel.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/DialogLayout.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Window.h"

namespace platform::ui {

class Dialog : public Window {
public:
    explicit Dialog(DialogTemplate dialogTemplate, Window* owner = nullptr);
    ~Dialog() override;

    // The owner is the one given, or the main window.
    void SetOwner(Window* owner) { owner_ = owner; }
    int DoModal();
    bool CreateModeless();
    // Shows the dialog modeless; when it ends, it hides and `onEnded` runs
    // with the result after the handler that ended it has returned.
    bool RunModeless(std::function<void(int result)> onEnded);
    void EndDialog(int result);
    bool IsEnded() const { return ended_; }
    int Result() const { return result_; }
    const DialogTemplate& Template() const { return template_; }

    // Before the dialog is made: the template's item `id` becomes `control`
    // (a control class or a window of the program's own) instead of a plain
    // control of its kind. The caller keeps `control` alive.
    void BindControl(uint32_t id, Window& control);
    // A control of the dialog by id; a property sheet also finds its pages'.
    virtual Window* Item(uint32_t id) const { return FindChild(id); }
    void SetItemText(uint32_t id, std::string_view gbk);
    std::string ItemText(uint32_t id) const;
    // Between text members and their controls: `save` reads the controls
    // into the members, else the members are written to the controls.
    struct TextField {
        uint32_t id;
        std::string& value;
    };
    void ExchangeTexts(std::initializer_list<TextField> fields, bool save);
    // Every static text of the dialog, in template order, one a line: what a
    // message box says.
    std::string ShownTexts() const;
    // Dialog units of the template's font to pixels.
    Rect MapDialogRect(const Rect& dialogUnits) const;

protected:
    // After the controls exist; true leaves the focus to the layer.
    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    void OnClose() override;
    // Paints nothing of its own: the face is what its erase drew.
    void OnPaint(DeviceContext& dc) override;
    bool PreTranslateMessage(const Message& message) override;
    QWidget* CreateWidget(QWidget* parentWidget) override;

private:
    bool MakeWindow();
    void ShowDialog();
    uint32_t DefaultButtonId() const;

    DialogTemplate template_;
    DialogLayout layout_;
    Window* owner_;  // Not owned.
    std::map<uint32_t, Window*> bound_;  // Not owned.
    std::vector<std::unique_ptr<Window>> items_;
    bool ended_ = false;
    bool modal_ = false;
    bool ownFocus_ = false;  // OnInitDialog placed the focus itself.
    int result_ = 0;
    std::function<void(int)> onEnded_;
};

}  // namespace platform::ui
