#pragma once
// "我的客户经理" (template 550): the account manager's contact texts that the
// last agent login delivered; the e-mail shown as an underlined link.
#include <string>

#include "platform/ui/Dialog.h"
#include "platform/ui/StaticControl.h"

class CMySellInfo : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 550;
    static constexpr uint32_t kName = 1302;
    static constexpr uint32_t kLandline = 1303;
    static constexpr uint32_t kMobile = 1304;
    static constexpr uint32_t kEmail = 1305;
    static constexpr uint32_t kMsn = 1306;
    static constexpr uint32_t kQq = 1307;
    static constexpr uint32_t kNote = 1308;

    explicit CMySellInfo(platform::ui::Window* parent = nullptr);
    static platform::ui::DialogTemplate SellInfoTemplate();

    std::string m_strName, m_strLandline, m_strMobile, m_strMsn, m_strQq, m_strNote;
    platform::ui::StaticControl m_Email;

protected:
    bool OnInitDialog() override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
};
