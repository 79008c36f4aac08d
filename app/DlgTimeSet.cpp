/*
 * Edits an on/off flag and an interval that the caller reads back after the run. m_nInterval is
 * the working value: OnInitDialog seeds it, PutInterval shows it, and TakeInterval reads the field
 * back before an arrow step or OK uses it.
 */
#include "app/DlgTimeSet.h"

#include <string>
#include <string_view>

#include "app/MyCycle.h"
#include "common/controls/PromptMessage.h"
#include "common/controls/SkinButtons.h"

using namespace platform::ui;

namespace {

// The order matters: OnInitDialog moves m_Buttons[0] and m_Buttons[1] by index to the places of OK
// and Cancel. The arrows keep their template places.
constexpr SkinButtonSpec kButtons[] = {
    {IDOK, 565, 566},
    {IDCANCEL, 562, 563},
    {CDlgTimeSet::IDC_UP, 608, 609},
    {CDlgTimeSet::IDC_DOWN, 610, 611},
};
// The view kinds that have an interval of their own.
constexpr int kTurningKinds[] = {2, 3, 5, 6, 8, 9};
// Limits the up button alone; TakeInterval does not compare a typed number with it.
constexpr unsigned kLargestInterval = 999999;

}  // namespace

DialogTemplate CDlgTimeSet::TimeSetTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "时间间隔设置";
    t.width = 210;
    t.height = 100;
    const uint32_t button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
    t.items = {
        {ControlKind::Button, IDC_AUTO_TURN, "自动翻屏", 12, 10, 80, 12,
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX},
        {ControlKind::Static, 0, "时间间隔", 12, 32, 40, 10},
        {ControlKind::Edit, IDC_INTERVAL, "", 56, 30, 40, 13, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER},
        {ControlKind::Button, IDC_UP, "up", 98, 28, 12, 9, button},
        {ControlKind::Button, IDC_DOWN, "down", 98, 37, 12, 9, button},
        {ControlKind::Static, 0, "在运行自动翻屏时，时间设置要在下次启动时生效。", 12, 50, 190, 10},
        {ControlKind::Button, IDOK, "OK", 0, 0, 40, 14, button},
        {ControlKind::Button, IDCANCEL, "Cancel", 0, 0, 40, 14, button},
    };
    return t;
}

CDlgTimeSet::CDlgTimeSet() : Dialog(TimeSetTemplate()) {
    BindControl(IDC_AUTO_TURN, m_wndAutoTurn);
    BindSkinButtons(*this, m_Buttons, kButtons);
}

bool CDlgTimeSet::OnInitDialog() {
    Dialog::OnInitDialog();
    // A listed kind takes m_nKindInterval, with a negative one such as -3 turned into 0. Another
    // kind, say 4, keeps the m_nInterval already held, which is 5 in a new object.
    for (const int kind : kTurningKinds)
        if (kind == m_nViewType) m_nInterval = static_cast<unsigned>(m_nKindInterval < 0 ? 0 : m_nKindInterval);
    LoadSkinButtons(m_Buttons, kButtons);
    const Rect client = ClientRect();
    m_Buttons[0].Move(Rect::FromSize(client.right - 196, client.bottom - 30, 85, 24));
    m_Buttons[1].Move(Rect::FromSize(client.right - 105, client.bottom - 30, 85, 24));
    m_wndAutoTurn.SetCheck(m_bAutoTurn ? 1 : 0);
    PutInterval();
    return true;
}

// m_nInterval is written only after the check, so a refused entry leaves the last accepted value
// in place.
bool CDlgTimeSet::TakeInterval() {
    const int value = TimeFieldNumber(ItemText(IDC_INTERVAL));
    if (value <= 0) {
        PromptMessage("时间要为整数！");
        return false;
    }
    m_nInterval = static_cast<unsigned>(value);
    return true;
}

void CDlgTimeSet::PutInterval() { SetItemText(IDC_INTERVAL, std::to_string(m_nInterval)); }

void CDlgTimeSet::OnOK() {
    // A refused entry keeps the dialog open for another try.
    if (!TakeInterval()) return;
    m_bAutoTurn = m_wndAutoTurn.GetCheck() == 1 ? 1 : 0;
    EndDialog(IDOK);
}

bool CDlgTimeSet::OnCommand(uint32_t id, uint32_t notifyCode) {
    switch (id) {
    // The flag follows the box at each click, so it may have changed even when the dialog is then
    // cancelled; that is why it counts only after IDOK.
    case IDC_AUTO_TURN: m_bAutoTurn = m_wndAutoTurn.GetCheck() == 1 ? 1 : 0; return true;
    case IDC_UP:
    case IDC_DOWN:
        // The field is read first, so a step counts from the typed text: 12 typed and up pressed
        // gives 13. A refused entry still returns true, because the command has been handled.
        if (!TakeInterval()) return true;
        if (id == IDC_UP && m_nInterval < kLargestInterval) ++m_nInterval;
        // Down stops at 1, the least value TakeInterval accepts.
        if (id == IDC_DOWN && m_nInterval > 1) --m_nInterval;
        PutInterval();
        return true;
    default: return Dialog::OnCommand(id, notifyCode);
    }
}
