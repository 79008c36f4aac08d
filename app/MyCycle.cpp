/*
 * Edits the page cycling switch and its interval. On opening, the interval in seconds is split
 * into two parts and shown; the step buttons read the fields, change one part and write both back;
 * OK checks the fields again and only then stores the joined interval. The check box is copied to
 * m_bAuto on each click, so the caller should take the values only after IDOK.
 */
#include "app/MyCycle.h"

#include <string_view>

#include "common/controls/PromptMessage.h"
#include "common/controls/SkinButtons.h"

using namespace platform::ui;

namespace {

// The order is the order of m_Buttons: OnInitDialog places OK as element 0 and Cancel as element
// 1. The array in the class has one element for each row.
constexpr SkinButtonSpec kButtons[] = {
    {IDOK, 565, 566},
    {IDCANCEL, 562, 563},
    {CMyCycle::IDC_MINUTES_UP, 608, 609},
    {CMyCycle::IDC_MINUTES_DOWN, 610, 611},
    {CMyCycle::IDC_SECONDS_UP, 608, 609},
    {CMyCycle::IDC_SECONDS_DOWN, 610, 611},
};
constexpr int kLeastInterval = 10;

}  // namespace

// Accepts digits only, so a sign, a blank or an empty text gives -1. Six characters at most keep
// the value at 999999 or below, which cannot overflow. "007" gives 7.
int TimeFieldNumber(std::string_view text) {
    if (text.empty() || text.size() > 6) return -1;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

DialogTemplate CMyCycle::CycleTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "自动切换设置";
    t.width = 200;
    t.height = 110;
    const uint32_t button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
    const uint32_t edit = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER;
    t.items = {
        {ControlKind::Button, IDC_AUTO, "自动换页", 12, 10, 80, 12, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX},
        {ControlKind::Edit, IDC_MINUTES, "", 12, 34, 30, 13, edit},
        {ControlKind::Button, IDC_MINUTES_UP, "MA", 44, 30, 12, 10, button},
        {ControlKind::Button, IDC_MINUTES_DOWN, "MS", 44, 40, 12, 10, button},
        {ControlKind::Static, 0, "分", 60, 36, 12, 10},
        {ControlKind::Edit, IDC_SECONDS, "", 84, 34, 30, 13, edit},
        {ControlKind::Button, IDC_SECONDS_UP, "SA", 116, 30, 12, 10, button},
        {ControlKind::Button, IDC_SECONDS_DOWN, "SS", 116, 40, 12, 10, button},
        {ControlKind::Static, 0, "秒", 132, 36, 12, 10},
        {ControlKind::Button, IDOK, "确定", 0, 0, 40, 14, button},
        {ControlKind::Button, IDCANCEL, "取消", 0, 0, 40, 14, button},
    };
    return t;
}

CMyCycle::CMyCycle() : Dialog(CycleTemplate()) {
    BindControl(IDC_AUTO, m_wndAuto);
    BindSkinButtons(*this, m_Buttons, kButtons);
}

bool CMyCycle::OnInitDialog() {
    Dialog::OnInitDialog();
    // An interval of 95 seconds opens as 1 minute and 35 seconds.
    m_nMinutePart = m_nSeconds / 60;
    m_nSecondPart = m_nSeconds % 60;
    m_wndAuto.SetCheck(m_bAuto ? 1 : 0);
    LoadSkinButtons(m_Buttons, kButtons);
    const Rect client = ClientRect();
    // Set from the right edge in client coordinates: the first button ends 101 from the edge and
    // the second begins at 95, a gap of 6.
    m_Buttons[0].Move(Rect::FromSize(client.right - 186, client.bottom - 30, 85, 24));
    m_Buttons[1].Move(Rect::FromSize(client.right - 95, client.bottom - 30, 85, 24));
    PutFields();
    return true;
}

bool CMyCycle::TakeFields() {
    const int minutes = TimeFieldNumber(ItemText(IDC_MINUTES));
    const int seconds = TimeFieldNumber(ItemText(IDC_SECONDS));
    // Both fields are read before either part is stored, so one bad field leaves both parts as
    // they were.
    if (minutes < 0 || seconds < 0) return false;
    m_nMinutePart = minutes;
    m_nSecondPart = seconds;
    return true;
}

void CMyCycle::PutFields() {
    SetItemText(IDC_MINUTES, std::to_string(m_nMinutePart));
    SetItemText(IDC_SECONDS, std::to_string(m_nSecondPart));
}

void CMyCycle::Step(uint32_t id) {
    // Typed text is taken in first, so a step starts from what the user sees. If a field is not a
    // number, nothing changes and the text stays for correction.
    if (!TakeFields()) return;
    switch (id) {
    case IDC_MINUTES_UP:
        // The next value must be below kMostMinutes, so the button's last step is from 118 to 119.
        if (m_nMinutePart + 1 < kMostMinutes) ++m_nMinutePart;
        break;
    case IDC_MINUTES_DOWN:
        if (m_nMinutePart - 1 >= 0) --m_nMinutePart;
        break;
    case IDC_SECONDS_UP:
        // Stops at 59 without carrying into the minutes.
        if (m_nSecondPart + 1 < 60) ++m_nSecondPart;
        break;
    case IDC_SECONDS_DOWN:
        // NOTE: the seconds step down only while they stay at ten or more.
        if (m_nSecondPart - 1 >= 10) --m_nSecondPart;
        break;
    default: break;
    }
    PutFields();
}

void CMyCycle::OnOK() {
    const int minutes = TimeFieldNumber(ItemText(IDC_MINUTES));
    const int seconds = TimeFieldNumber(ItemText(IDC_SECONDS));
    // Rejected input returns without EndDialog, so the dialog stays open and m_nSeconds keeps its
    // old value.
    if (minutes < 0 || minutes > kMostMinutes || seconds < 0 || seconds > 59) {
        PromptMessage("时间数值为非法数值！");
        return;
    }
    m_nMinutePart = minutes;
    m_nSecondPart = seconds;
    // 1 minute and 5 seconds give 65. With 0 minutes, 9 seconds are refused and 10 are accepted.
    const int interval = minutes * 60 + seconds;
    if (interval < kLeastInterval) {
        PromptMessage("时间必需大于10秒", "警告");
        return;
    }
    m_nSeconds = interval;
    EndDialog(IDOK);
}

bool CMyCycle::OnCommand(uint32_t id, uint32_t notifyCode) {
    switch (id) {
    case IDC_AUTO: m_bAuto = m_wndAuto.GetCheck() == 1 ? 1 : 0; return true;
    case IDC_MINUTES_UP:
    case IDC_MINUTES_DOWN:
    case IDC_SECONDS_UP:
    case IDC_SECONDS_DOWN: Step(id); return true;
    // The other commands, OK and Cancel among them, are left to the base dialog.
    default: return Dialog::OnCommand(id, notifyCode);
    }
}
