#pragma once
// The page rename dialog (template 555, "重命名"): a new name of at most 8
// bytes that is not one of the start pages.
#include <string>

#include "common/controls/BitmapButton.h"
#include "platform/ui/Dialog.h"

class CDlgRenameTpt : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 555;
    static constexpr uint32_t IDC_NAME = 1317;

    CDlgRenameTpt();
    static platform::ui::DialogTemplate RenameTemplate();

    std::string m_strName;  // as typed, after IDOK

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;

private:
    CBitmapButton m_OK;
    CBitmapButton m_Cancel;
};
