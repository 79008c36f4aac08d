#pragma once
// The communication settings sheet and its one page, the proxy page: the
// agent's SOCKS proxy and the HTTP downloads' proxy.
#include <cstdint>

#include "account/LoginConfig.h"
#include "platform/ui/Dialog.h"

// The proxy page: its twelve values, taken from LoginSettings when built.
class CLoginSet {
public:
    static constexpr uint32_t kTemplateId = 129;
    static constexpr uint32_t kAgentProxyCheck = 1020;
    static constexpr uint32_t kAgentAddressEdit = 1021;
    static constexpr uint32_t kAgentPortEdit = 1022;
    static constexpr uint32_t kAgentUserEdit = 1023;
    static constexpr uint32_t kAgentPasswordEdit = 1024;
    static constexpr uint32_t kAgentAuthCheck = 1025;
    static constexpr uint32_t kHttpProxyCheck = 1390;
    static constexpr uint32_t kHttpAuthCheck = 1391;
    static constexpr uint32_t kHttpPasswordEdit = 1392;
    static constexpr uint32_t kHttpUserEdit = 1393;
    static constexpr uint32_t kHttpPortEdit = 1394;
    static constexpr uint32_t kHttpAddressEdit = 1395;

    CLoginSet();
    const ProxyValues& Values() const { return m_Values; }
    // Between the values and the controls of the dialog that shows the page.
    void DoDataExchange(platform::ui::Dialog& dialog, bool saveAndValidate);
    void OnInitDialog(platform::ui::Dialog& dialog);
    // A click of either proxy switch; false for any other control.
    bool OnClicked(platform::ui::Dialog& dialog, uint32_t id);

private:
    void EnableGroups(platform::ui::Dialog& dialog) const;
    ProxyValues m_Values;
};

// The sheet: a modal window with the proxy page and its own "确定" and
// "取消"; DoModal returns IDOK only after "确定".
class CMyPropertySheet : public platform::ui::Dialog {
public:
    static constexpr uint32_t kOkButton = 201;
    static constexpr uint32_t kCancelButton = 202;

    explicit CMyPropertySheet(platform::ui::Window* parent = nullptr);

    CLoginSet m_LoginSet;
    // 0: neither of the sheet's buttons was pressed, 1: "确定", 2: "取消".
    int m_Confirmed = 0;

protected:
    bool OnInitDialog() override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    void OnOK() override;
};
