#pragma once
// The external program dialog (template 335 "执行外部程序"): the program of
// one runexe.ini [SOFT] slot ("1" the order settings, "2" the order program),
// chosen or typed, kept on 确定.
#include <string>

#include "common/controls/BitmapButton.h"
#include "platform/ui/Dialog.h"

// The program confirmed last in the dialog during this run; empty before.
extern std::string g_strLastConfirmedProgram;

class CCRunOtherExe : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 335;
    static constexpr uint32_t kSelectButton = 1200;
    static constexpr uint32_t kPathEdit = 1201;
    static constexpr uint32_t kOkButton = 1202;
    static constexpr uint32_t kCancelButton = 1203;
    static constexpr uint32_t kDownloadButton = 1204;

    explicit CCRunOtherExe(platform::ui::Window* parent = nullptr);
    static platform::ui::DialogTemplate RunTemplate();

    int m_nSlot = 1;
    std::string m_strPath;
    CBitmapButton m_btnOK;
    CBitmapButton m_btnCancel;
    CBitmapButton m_btnSelect;
    CBitmapButton m_btnDownload;

protected:
    bool OnInitDialog() override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;

private:
    void OnButtonSelect();
    void OnRunOK();
    std::string SlotKey() const { return std::to_string(m_nSlot); }
};
