#pragma once
// The title picker (template 290, "抬头选择"): one of the quote-field titles
// for the column under the mouse.
#include <cstdint>
#include <string>

#include "common/controls/BitmapButton.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListBox.h"

class CMyTitleChange : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 290;
    static constexpr uint32_t IDC_TITLES = 1008;

    explicit CMyTitleChange(platform::ui::Window* parent = nullptr);
    static platform::ui::DialogTemplate TitleChangeTemplate();

    // The picked title, valid after OK.
    std::string m_strTitle;
    platform::ui::ListBox& Titles() { return m_wndTitles; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;

private:
    platform::ui::ListBox m_wndTitles;
    CBitmapButton m_OK;
    CBitmapButton m_Cancel;
};
