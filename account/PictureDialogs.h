#pragma once
// The small picture dialogs of the registration and the password recovery:
// a background picture stretched over the dialog and one OK bitmap button.
#include <cstdint>
#include <string>

#include "common/controls/BitmapButton.h"
#include "platform/ui/Dialog.h"

class CPictureDialog : public platform::ui::Dialog {
protected:
    CPictureDialog(uint32_t templateId, platform::ui::Window* parent, uint32_t okUp, uint32_t okDown);

    // The program path of the picture shown now.
    virtual std::string Background() const = 0;

    bool OnInitDialog() override;
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;

private:
    CBitmapButton m_OkButton;
    uint32_t m_OkUp;
    uint32_t m_OkDown;
};

// After a registration.
class CShowRegSuccess : public CPictureDialog {
public:
    static constexpr uint32_t kTemplateId = 1106;
    explicit CShowRegSuccess(platform::ui::Window* parent = nullptr);

protected:
    std::string Background() const override;
};

// Before the recovery, when a registration found the phone number taken.
class CDlgShowFindHint : public CPictureDialog {
public:
    static constexpr uint32_t kTemplateId = 1109;
    explicit CDlgShowFindHint(platform::ui::Window* parent = nullptr);

    // 0 the phone picture, anything else the e-mail one.
    int HintKind = 0;

protected:
    std::string Background() const override;
};

// After a successful password reset.
class CDlgResetSuccess : public CPictureDialog {
public:
    static constexpr uint32_t kTemplateId = 1115;
    explicit CDlgResetSuccess(platform::ui::Window* parent = nullptr);

protected:
    std::string Background() const override;
};
