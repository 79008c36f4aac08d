#pragma once
// The exit confirmation: a borderless picture dialog with 立即退出 and 取 消;
// IDOK confirms the exit.
#include "common/controls/BitmapButton.h"
#include "common/controls/ModalDialog.h"

class CExitDlg : public CModalDialog {
public:
    static constexpr uint32_t kCloseArea = 1528;
    int DoModal();

    CBitmapButton m_btnOK;
    CBitmapButton m_btnCancel;

protected:
    int OnCreate() override;
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnLButtonDown(uint32_t flags, platform::ui::Point point) override;
};
