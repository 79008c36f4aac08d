#pragma once
// The communication settings sheet and its one page, the proxy page: the
// agent's SOCKS proxy and the HTTP downloads' proxy.
#include <cstdint>

#include "account/LoginConfig.h"
#include "common/controls/BitmapButton.h"
#include "platform/ui/PropertySheet.h"

// The proxy page "网络代理": its twelve values, taken from LoginSettings when
// built and from the controls when the sheet's OK takes them.
class CLoginSet : public platform::ui::PropertyPage {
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
    // Between the values and the page's controls.
    void DoDataExchange(bool saveAndValidate);
    bool OnKillActive() override;

protected:
    void OnInitDialog() override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;

private:
    // A click of either proxy switch takes the values and sets its group.
    void OnProxySwitch();
    void EnableGroups();
    ProxyValues m_Values;
};

// The sheet: the proxy page on its tab, the standard buttons hidden and the
// sheet's own bitmap buttons "确定" and "取消" in their place; DoModal
// returns IDOK only after "确定". The skin's pictures are its background.
class CMyPropertySheet : public platform::ui::PropertySheet {
public:
    static constexpr uint32_t kOkButton = 201;
    static constexpr uint32_t kCancelButton = 202;
    static constexpr int kBottomBarHeight = 38;

    explicit CMyPropertySheet(platform::ui::Window* parent = nullptr);

    CLoginSet m_LoginSet;
    // 0: neither of the sheet's buttons was pressed, 1: "确定", 2: "取消".
    int m_Confirmed = 0;

protected:
    bool OnInitDialog() override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;

private:
    CBitmapButton m_btnOK;
    CBitmapButton m_btnCancel;
};
