/*
 * Builds the proxy settings page and the sheet that carries it. The page keeps its state in
 * m_Values: filled from CurrentProxyValues() at construction, copied into the controls by
 * OnInitDialog, and read back when a proxy switch is clicked or the page is left. One pair of
 * exchange helpers per direction is avoided by a save flag: true reads the controls, false writes
 * them. The sheet adds its own two buttons, records in m_Confirmed which one was pressed, and
 * paints the skin behind everything.
 */
#include "account/LoginSet.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Button.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Messages.h"

using namespace platform::ui;

namespace {

constexpr uint32_t kOkUp = 565, kOkDown = 566, kCancelUp = 562, kCancelDown = 563;

DialogTemplate PageTemplate() {
    DialogTemplate t;
    t.id = CLoginSet::kTemplateId;
    t.caption = "网络代理";
    t.width = 250;
    t.height = 132;
    t.style = WS_CHILD | WS_VISIBLE;
    const uint32_t child = WS_CHILD | WS_VISIBLE;
    // Check boxes and edits share this style, so Tab stops at both; the plain child style keeps
    // the labels out of the tab order.
    const uint32_t edit = child | WS_TABSTOP;
    // Each row is kind, id, text, x, y, width, height, style. The HTTP group repeats the agent
    // group 60 units lower (8, 22, 38 become 68, 82, 98), so move both together. Labels have id 0
    // because no code addresses them.
    t.items = {
        {ControlKind::Button, CLoginSet::kAgentProxyCheck, "代理服务器", 8, 8, 80, 10, edit | BS_AUTOCHECKBOX},
        {ControlKind::Button, CLoginSet::kAgentAuthCheck, "用户认证", 136, 8, 60, 10, edit | BS_AUTOCHECKBOX},
        {ControlKind::Static, 0, "地　址", 16, 24, 30, 8, child},
        {ControlKind::Edit, CLoginSet::kAgentAddressEdit, "", 48, 22, 110, 12, edit},
        {ControlKind::Static, 0, "端　口", 166, 24, 24, 8, child},
        {ControlKind::Edit, CLoginSet::kAgentPortEdit, "", 192, 22, 50, 12, edit | ES_NUMBER},
        {ControlKind::Static, 0, "用户名", 16, 40, 30, 8, child},
        {ControlKind::Edit, CLoginSet::kAgentUserEdit, "", 48, 38, 70, 12, edit},
        {ControlKind::Static, 0, "密　码", 126, 40, 24, 8, child},
        {ControlKind::Edit, CLoginSet::kAgentPasswordEdit, "", 152, 38, 90, 12, edit | ES_PASSWORD},
        {ControlKind::Button, CLoginSet::kHttpProxyCheck, "HTTP代理服务器", 8, 68, 80, 10, edit | BS_AUTOCHECKBOX},
        {ControlKind::Button, CLoginSet::kHttpAuthCheck, "用户认证", 136, 68, 60, 10, edit | BS_AUTOCHECKBOX},
        {ControlKind::Static, 0, "地址", 16, 84, 30, 8, child},
        {ControlKind::Edit, CLoginSet::kHttpAddressEdit, "", 48, 82, 110, 12, edit},
        {ControlKind::Static, 0, "端  口", 166, 84, 24, 8, child},
        {ControlKind::Edit, CLoginSet::kHttpPortEdit, "", 192, 82, 50, 12, edit | ES_NUMBER},
        {ControlKind::Static, 0, "用户名", 16, 100, 30, 8, child},
        {ControlKind::Edit, CLoginSet::kHttpUserEdit, "", 48, 98, 70, 12, edit},
        {ControlKind::Static, 0, "密  码", 126, 100, 24, 8, child},
        {ControlKind::Edit, CLoginSet::kHttpPasswordEdit, "", 152, 98, 90, 12, edit | ES_PASSWORD},
    };
    return t;
}

// A missing control, or one that isn't a Button, leaves value as it was. Loading treats each
// nonzero value as checked, while saving writes back exactly 1 or 0.
void ExchangeCheck(PropertyPage& page, uint32_t id, int& value, bool save) {
    auto* box = dynamic_cast<Button*>(page.Item(id));
    if (!box) return;
    if (save)
        value = box->GetCheck() == BST_CHECKED ? 1 : 0;
    else
        box->SetCheck(value ? BST_CHECKED : BST_UNCHECKED);
}

void ExchangeText(PropertyPage& page, uint32_t id, std::string& value, bool save) {
    if (save)
        value = page.ItemText(id);
    else
        page.SetItemText(id, value);
}

// The field takes digits only; an empty one is 0.
void ExchangeNumber(PropertyPage& page, uint32_t id, int& value, bool save) {
    // Leading zeros don't survive a round trip: "0080" is saved as 80 and shown as "80" at the
    // next load.
    if (save)
        value = std::atoi(page.ItemText(id).c_str());
    else
        page.SetItemText(id, std::to_string(value));
}

// Both ends of the range are included, and ids without a control are skipped. The callers
// therefore depend on a group's ids being consecutive in the header.
void EnableItems(PropertyPage& page, uint32_t first, uint32_t last, bool enable) {
    for (uint32_t id = first; id <= last; ++id)
        if (Window* item = page.Item(id)) item->Enable(enable);
}

// A skin picture stretched over `area`; false when it is missing.
bool StretchPicture(DeviceContext& dc, const char* path, const Rect& area) {
    const std::optional<Bitmap> picture = Bitmap::LoadFile(path);
    if (!picture) return false;
    // The source rectangle is the whole picture, so its proportions follow the target area.
    dc.StretchBlt(area, *picture, Rect{0, 0, picture->Width(), picture->Height()}, SRCCOPY);
    return true;
}

}  // namespace

// The page is a member of the sheet, so the values are taken when the sheet is constructed, not
// when it is shown.
CLoginSet::CLoginSet() : PropertyPage(PageTemplate()), m_Values(CurrentProxyValues()) {
    // Statics and check boxes stand on the page's white.
    SetBackgroundColor(Rgb(255, 255, 255));
}

void CLoginSet::DoDataExchange(bool save) {
    ExchangeCheck(*this, kAgentProxyCheck, m_Values.useAgentProxy, save);
    ExchangeCheck(*this, kAgentAuthCheck, m_Values.agentProxyAuth, save);
    ExchangeText(*this, kAgentAddressEdit, m_Values.agentProxyAddress, save);
    ExchangeText(*this, kAgentUserEdit, m_Values.agentProxyUser, save);
    ExchangeText(*this, kAgentPasswordEdit, m_Values.agentProxyPassword, save);
    ExchangeNumber(*this, kAgentPortEdit, m_Values.agentProxyPort, save);
    ExchangeCheck(*this, kHttpProxyCheck, m_Values.useHttpProxy, save);
    ExchangeCheck(*this, kHttpAuthCheck, m_Values.httpProxyAuth, save);
    ExchangeText(*this, kHttpAddressEdit, m_Values.httpProxyAddress, save);
    ExchangeNumber(*this, kHttpPortEdit, m_Values.httpProxyPort, save);
    ExchangeText(*this, kHttpPasswordEdit, m_Values.httpProxyPassword, save);
    ExchangeText(*this, kHttpUserEdit, m_Values.httpProxyUser, save);
}

// Takes in the text typed since the last switch click; returning true lets the page be left.
bool CLoginSet::OnKillActive() {
    DoDataExchange(true);
    return true;
}

// The controls are loaded first, then enabled or greyed to match the same values.
void CLoginSet::OnInitDialog() {
    DoDataExchange(false);
    EnableGroups();
}

bool CLoginSet::OnCommand(uint32_t id, uint32_t notifyCode) {
    // Only the two proxy switches are handled here. The authentication boxes change no other
    // control, so their clicks go to the base class and their state is read at the next save.
    if (notifyCode == BN_CLICKED && (id == kAgentProxyCheck || id == kHttpProxyCheck)) {
        OnProxySwitch();
        return true;
    }
    return PropertyPage::OnCommand(id, notifyCode);
}

void CLoginSet::OnProxySwitch() {
    // EnableGroups looks at m_Values, not at the boxes, so the new check state must be saved
    // first. The save covers the whole page, so text already typed is kept too.
    DoDataExchange(true);
    EnableGroups();
}

void CLoginSet::EnableGroups() {
    // Ids 1021 to 1025: address, port, user, password and the authentication box. The switch
    // itself, 1020, stays outside the range, or it could not be turned on again.
    EnableItems(*this, kAgentAddressEdit, kAgentAuthCheck, m_Values.useAgentProxy != 0);
    // Ids 1391 to 1395; here the authentication box comes first and the address last, and the
    // switch 1390 is again left out.
    EnableItems(*this, kHttpAuthCheck, kHttpAddressEdit, m_Values.useHttpProxy != 0);
}

// m_LoginSet is constructed after the base class but before this body, so the page is complete
// when it is added.
CMyPropertySheet::CMyPropertySheet(Window* parent) : PropertySheet("Tenvar行情分析系统配置", parent) {
    AddPage(m_LoginSet);
}

bool CMyPropertySheet::OnInitDialog() {
    PropertySheet::OnInitDialog();
    // The standard buttons are hidden, not destroyed; the sheet's own buttons have ids 201 and
    // 202, so the two pairs can't be confused in OnCommand.
    for (uint32_t standard : {static_cast<uint32_t>(IDOK), static_cast<uint32_t>(IDCANCEL)})
        if (Window* button = Dialog::Item(standard)) button->Show(ShowCommand::Hide);
    const Rect client = ClientRect();
    const uint32_t style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
    struct Own {
        CBitmapButton& button;
        uint32_t id;
        const char* text;
        int right;
        uint32_t up, down;
    } buttons[] = {{m_btnOK, kOkButton, "确定", 101, kOkUp, kOkDown},
                   {m_btnCancel, kCancelButton, "取消", 10, kCancelUp, kCancelDown}};
    for (Own& own : buttons) {
        // Each button is 85 wide and 24 high, placed from the bottom right corner. With right =
        // 101 the OK button spans client.right - 186 to client.right - 101, and Cancel spans
        // client.right - 95 to client.right - 10, a gap of 6.
        const Rect place{client.right - own.right - 85, client.bottom - 30, client.right - own.right, client.bottom - 6};
        // A button that can't be created is skipped, and the other one is still set up.
        if (!own.button.Create(this, place, style, own.id)) continue;
        own.button.SetFont(GetFont());
        own.button.SetText(own.text);
        own.button.LoadBitmaps(own.up, own.down, own.down);
    }
    return true;
}

bool CMyPropertySheet::OnCommand(uint32_t id, uint32_t notifyCode) {
    if (notifyCode == BN_CLICKED && id == kOkButton) {
        // Set before OnOK, so the answer is already there when the sheet closes. Closing it
        // without either button leaves 0.
        m_Confirmed = 1;
        OnOK();
        return true;
    }
    if (notifyCode == BN_CLICKED && id == kCancelButton) {
        m_Confirmed = 2;
        OnCancel();
        return true;
    }
    return PropertySheet::OnCommand(id, notifyCode);
}

void CMyPropertySheet::OnPaint(DeviceContext& dc) {
    const Rect client = ClientRect();
    const Rect band{client.left, client.bottom - kBottomBarHeight, client.right, client.bottom};
    // Without the bar's picture neither picture is drawn. Otherwise the second one ends at
    // band.top, so the two don't overlap.
    if (!StretchPicture(dc, "IMAGE\\DlgBkg\\bottom_bar_bg.bmp", band)) return;
    StretchPicture(dc, "IMAGE\\DlgBkg\\colorful_bg.bmp", Rect{client.left, client.top, client.right, band.top});
}
