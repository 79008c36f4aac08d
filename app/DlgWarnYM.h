#pragma once
// The order-start notice (template 1223): a borderless picture of the notice
// and its CONFIRM button, shown when no order program is set.
#include "common/controls/BitmapButton.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/StaticControl.h"

class CDlgWarnYM : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 1223;
    static constexpr uint32_t kConfirmButton = 1541;
    static constexpr uint32_t kPicture = 1542;
    static constexpr uint32_t kCloseArea = 1528;

    explicit CDlgWarnYM(platform::ui::Window* parent = nullptr);
    static platform::ui::DialogTemplate NoticeTemplate();

    CBitmapButton m_btnConfirm;
    platform::ui::StaticControl m_Picture;

protected:
    bool OnInitDialog() override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    void OnLButtonDown(uint32_t flags, platform::ui::Point point) override;
};
