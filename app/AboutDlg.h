#pragma once
// The About box (template 100): the program's version, the account's
// validity date and the user name over the about picture.
#include <string>

#include "platform/ui/Dialog.h"
#include "platform/ui/StaticControl.h"

class CAboutDlg : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 100;
    static constexpr uint32_t kVersionLine = 1142;
    static constexpr uint32_t kValidityLine = 1208;
    static constexpr uint32_t kAccountLine = 1279;
    static constexpr uint32_t kLabel = 1325;
    static constexpr uint32_t kHiddenLine1 = 1106;
    static constexpr uint32_t kHiddenLine2 = 1185;

    // `validityDate` is setup.ini [USERINFO] Date as read at start-up.
    explicit CAboutDlg(std::string validityDate, platform::ui::Window* parent = nullptr);
    static platform::ui::DialogTemplate AboutTemplate();

    platform::ui::StaticControl m_Label;

protected:
    bool OnInitDialog() override;
    void OnPaint(platform::ui::DeviceContext& dc) override;

private:
    std::string m_strValidityDate;
};
