#pragma once
// The exit confirmation (template 564): a borderless picture dialog with
// 立即退出 and 取 消; IDOK confirms the exit. A click in its close area
// cancels it.
#include "common/controls/BitmapButton.h"
#include "platform/ui/Dialog.h"

class CExitDlg : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 564;
    static constexpr uint32_t kCloseArea = 1528;

    CExitDlg();
    static platform::ui::DialogTemplate ExitTemplate();

    CBitmapButton m_btnOK;
    CBitmapButton m_btnCancel;

protected:
    bool OnInitDialog() override;
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnLButtonDown(uint32_t flags, platform::ui::Point point) override;
};
