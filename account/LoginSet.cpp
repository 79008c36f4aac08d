#include "account/LoginSet.h"

#include <cstdlib>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Messages.h"

using namespace platform::ui;

namespace {

constexpr uint32_t kPageCaption = 1000;

DialogTemplate SheetTemplate() {
    DialogTemplate t;
    t.id = CLoginSet::kTemplateId;
    t.caption = "Tenvar行情分析系统配置";
    t.width = 260;
    t.height = 196;
    const uint32_t child = WS_CHILD | WS_VISIBLE;
    const uint32_t edit = child | WS_TABSTOP;
    t.items = {
        {ControlKind::Static, kPageCaption, "网络代理", 8, 6, 60, 10, child},
        {ControlKind::Button, CLoginSet::kAgentProxyCheck, "代理服务器", 12, 22, 80, 10, edit | BS_AUTOCHECKBOX},
        {ControlKind::Button, CLoginSet::kAgentAuthCheck, "用户认证", 140, 22, 60, 10, edit | BS_AUTOCHECKBOX},
        {ControlKind::Static, 0, "地址", 20, 38, 30, 8, child},
        {ControlKind::Edit, CLoginSet::kAgentAddressEdit, "", 52, 36, 110, 12, edit},
        {ControlKind::Static, 0, "端口", 170, 38, 20, 8, child},
        {ControlKind::Edit, CLoginSet::kAgentPortEdit, "", 192, 36, 50, 12, edit | ES_NUMBER},
        {ControlKind::Static, 0, "用户名", 20, 54, 30, 8, child},
        {ControlKind::Edit, CLoginSet::kAgentUserEdit, "", 52, 52, 70, 12, edit},
        {ControlKind::Static, 0, "密码", 130, 54, 20, 8, child},
        {ControlKind::Edit, CLoginSet::kAgentPasswordEdit, "", 152, 52, 90, 12, edit | ES_PASSWORD},
        {ControlKind::Button, CLoginSet::kHttpProxyCheck, "HTTP代理服务器", 12, 80, 80, 10, edit | BS_AUTOCHECKBOX},
        {ControlKind::Button, CLoginSet::kHttpAuthCheck, "用户认证", 140, 80, 60, 10, edit | BS_AUTOCHECKBOX},
        {ControlKind::Static, 0, "地址", 20, 96, 30, 8, child},
        {ControlKind::Edit, CLoginSet::kHttpAddressEdit, "", 52, 94, 110, 12, edit},
        {ControlKind::Static, 0, "端口", 170, 96, 20, 8, child},
        {ControlKind::Edit, CLoginSet::kHttpPortEdit, "", 192, 94, 50, 12, edit | ES_NUMBER},
        {ControlKind::Static, 0, "用户名", 20, 112, 30, 8, child},
        {ControlKind::Edit, CLoginSet::kHttpUserEdit, "", 52, 110, 70, 12, edit},
        {ControlKind::Static, 0, "密码", 130, 112, 20, 8, child},
        {ControlKind::Edit, CLoginSet::kHttpPasswordEdit, "", 152, 110, 90, 12, edit | ES_PASSWORD},
        {ControlKind::Button, CMyPropertySheet::kOkButton, "确定", 150, 176, 50, 14, edit},
        {ControlKind::Button, CMyPropertySheet::kCancelButton, "取消", 204, 176, 50, 14, edit},
    };
    return t;
}

Button* CheckBox(Dialog& dialog, uint32_t id) { return dynamic_cast<Button*>(dialog.Item(id)); }

void ExchangeCheck(Dialog& dialog, uint32_t id, int& value, bool save) {
    Button* box = CheckBox(dialog, id);
    if (!box) return;
    if (save)
        value = box->GetCheck() == BST_CHECKED ? 1 : 0;
    else
        box->SetCheck(value ? BST_CHECKED : BST_UNCHECKED);
}

void ExchangeText(Dialog& dialog, uint32_t id, std::string& value, bool save) {
    if (save)
        value = dialog.ItemText(id);
    else
        dialog.SetItemText(id, value);
}

// The field takes digits only; an empty one is 0.
void ExchangeNumber(Dialog& dialog, uint32_t id, int& value, bool save) {
    if (save)
        value = std::atoi(dialog.ItemText(id).c_str());
    else
        dialog.SetItemText(id, std::to_string(value));
}

void EnableItems(Dialog& dialog, uint32_t first, uint32_t last, bool enable) {
    for (uint32_t id = first; id <= last; ++id)
        if (Window* item = dialog.Item(id)) item->Enable(enable);
}

}  // namespace

CLoginSet::CLoginSet() : m_Values(CurrentProxyValues()) {}

void CLoginSet::DoDataExchange(Dialog& dialog, bool save) {
    ExchangeCheck(dialog, kAgentProxyCheck, m_Values.useAgentProxy, save);
    ExchangeCheck(dialog, kAgentAuthCheck, m_Values.agentProxyAuth, save);
    ExchangeText(dialog, kAgentAddressEdit, m_Values.agentProxyAddress, save);
    ExchangeText(dialog, kAgentUserEdit, m_Values.agentProxyUser, save);
    ExchangeText(dialog, kAgentPasswordEdit, m_Values.agentProxyPassword, save);
    ExchangeNumber(dialog, kAgentPortEdit, m_Values.agentProxyPort, save);
    ExchangeCheck(dialog, kHttpProxyCheck, m_Values.useHttpProxy, save);
    ExchangeCheck(dialog, kHttpAuthCheck, m_Values.httpProxyAuth, save);
    ExchangeText(dialog, kHttpAddressEdit, m_Values.httpProxyAddress, save);
    ExchangeNumber(dialog, kHttpPortEdit, m_Values.httpProxyPort, save);
    ExchangeText(dialog, kHttpPasswordEdit, m_Values.httpProxyPassword, save);
    ExchangeText(dialog, kHttpUserEdit, m_Values.httpProxyUser, save);
}

void CLoginSet::OnInitDialog(Dialog& dialog) {
    DoDataExchange(dialog, false);
    EnableGroups(dialog);
}

bool CLoginSet::OnClicked(Dialog& dialog, uint32_t id) {
    if (id != kAgentProxyCheck && id != kHttpProxyCheck) return false;
    DoDataExchange(dialog, true);
    EnableGroups(dialog);
    return true;
}

void CLoginSet::EnableGroups(Dialog& dialog) const {
    EnableItems(dialog, kAgentAddressEdit, kAgentAuthCheck, m_Values.useAgentProxy != 0);
    EnableItems(dialog, kHttpAuthCheck, kHttpAddressEdit, m_Values.useHttpProxy != 0);
}

CMyPropertySheet::CMyPropertySheet(Window* parent) : Dialog(SheetTemplate(), parent) {}

bool CMyPropertySheet::OnInitDialog() {
    const bool result = Dialog::OnInitDialog();
    m_LoginSet.OnInitDialog(*this);
    return result;
}

bool CMyPropertySheet::OnCommand(uint32_t id, uint32_t notifyCode) {
    if (notifyCode == BN_CLICKED) {
        if (id == kOkButton) {
            m_Confirmed = 1;
            OnOK();
            return true;
        }
        if (id == kCancelButton) {
            m_Confirmed = 2;
            OnCancel();
            return true;
        }
        if (m_LoginSet.OnClicked(*this, id)) return true;
    }
    return Dialog::OnCommand(id, notifyCode);
}

void CMyPropertySheet::OnOK() {
    m_LoginSet.DoDataExchange(*this, true);
    EndDialog(IDOK);
}
