#pragma once
// The question before a default page is saved (template 545, "提示!"):
// 是 saves it, 另存为 saves a copy under a new name, 否 keeps the file.
#include <string>

#include "common/controls/BitmapButton.h"
#include "platform/ui/Dialog.h"

class CDlgSaveDefaultTpt : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 545;
    static constexpr uint32_t IDC_TEXT = 1372;
    static constexpr uint32_t IDC_SAVE_AS = 7;
    static constexpr int kYes = 1;
    static constexpr int kSaveAs = 2;
    static constexpr int kNo = 0;

    CDlgSaveDefaultTpt();
    static platform::ui::DialogTemplate QuestionTemplate();

    std::string m_strText;
    int m_nResult = kSaveAs;  // kYes, kSaveAs or kNo after the run

protected:
    bool OnInitDialog() override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    void OnOK() override;
    void OnCancel() override;
    void OnPaint(platform::ui::DeviceContext& dc) override;

private:
    CBitmapButton m_Yes;
    CBitmapButton m_SaveAs;
    CBitmapButton m_No;
};
