/*
 * Lets the user type or step a count of bars and checks it before the dialog closes with OK.
 * OnInitDialog writes m_nBars into the edit and ReadBars takes the text back, so OK and both step
 * buttons start from what is typed, not from the number last stored. The caller sets m_nBars and
 * m_nMaximum before opening: the first is shown at once, and a maximum left at 0 refuses every
 * count.
 */
#include "chart/DisplayNum.h"

#include "common/NumberText.h"
#include "common/controls/DialogSkin.h"
#include "common/controls/PromptMessage.h"
#include "platform/ui/DeviceContext.h"

using namespace platform::ui;

namespace {

constexpr const char* kNotWhole = "天数要为整数！";

// Digits only (the program's number check), and within an int.
bool WholeNumber(const std::string& text, int& value) {
    // Nine digits give at most 999999999, which fits an int; a tenth could make std::stoi throw,
    // as 9999999999 would.
    if (CheckNumberText(text) != 1 || text.size() > 9) return false;
    value = std::stoi(text);
    return true;
}

}  // namespace

DialogTemplate CDisplayNum::DisplayTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "屏幕天数设置";
    t.width = 150;
    t.height = 80;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    const uint32_t button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
    const uint32_t label = WS_CHILD | WS_VISIBLE | SS_LEFT;
    // OK and Cancel stand at 0,0 because OnInitDialog places them in pixels from the client size.
    t.items = {
        {ControlKind::Static, 0xFFFF, "屏幕天数", 14, 26, 36, 10, label},
        {ControlKind::Edit, kBarsEdit, "", 52, 24, 50, 12, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER},
        {ControlKind::Button, kAdd, "ADD", 104, 22, 12, 8, button},
        {ControlKind::Button, kSub, "sub", 104, 30, 12, 8, button},
        {ControlKind::Static, 0xFFFF, "天", 120, 26, 12, 10, label},
        {ControlKind::Button, IDOK, "确定", 0, 0, 50, 14, button},
        {ControlKind::Button, IDCANCEL, "取消", 0, 0, 50, 14, button},
    };
    return t;
}

CDisplayNum::CDisplayNum(Window* parent) : Dialog(DisplayTemplate(), parent) {
    BindControl(IDOK, m_btnOK);
    BindControl(IDCANCEL, m_btnCancel);
    BindControl(kAdd, m_btnAdd);
    BindControl(kSub, m_btnSub);
}

bool CDisplayNum::OnInitDialog() {
    Dialog::OnInitDialog();
    const Rect client = ClientRect();
    m_btnOK.Move(Rect::FromSize(client.Width() - 196, client.Height() - 30, 85, 24));
    m_btnCancel.Move(Rect::FromSize(client.Width() - 105, client.Height() - 30, 85, 24));
    m_btnOK.LoadBitmaps(565, 566);
    m_btnCancel.LoadBitmaps(562, 563);
    m_btnAdd.LoadBitmaps(608, 609);
    m_btnSub.LoadBitmaps(610, 611);
    SetItemText(kBarsEdit, std::to_string(m_nBars));
    return true;
}

// A refused text leaves m_nBars as it was. Zero passes here and is turned away in OnOK.
bool CDisplayNum::ReadBars() {
    int value = 0;
    if (!WholeNumber(ItemText(kBarsEdit), value)) {
        PromptMessage(kNotWhole, {});
        return false;
    }
    m_nBars = value;
    return true;
}

void CDisplayNum::OnOK() {
    if (!ReadBars()) return;
    if (m_nBars <= 0) {
        PromptMessage(kNotWhole, {});
        return;
    }
    // The maximum itself is accepted: with 200, a count of 200 closes the dialog and 201 keeps it
    // open.
    if (m_nMaximum < m_nBars) {
        PromptMessage("屏幕天数超过可显示最大天数！", {});
        return;
    }
    EndDialog(IDOK);
}

// Steps change m_nBars itself, so it can differ from the opening value even after Cancel.
bool CDisplayNum::OnCommand(uint32_t id, uint32_t notifyCode) {
    if (id != kAdd && id != kSub) return Dialog::OnCommand(id, notifyCode);
    if (!ReadBars()) return true;
    // "sub" stops at 0; the upper limit is left to OnOK.
    if (id == kAdd)
        ++m_nBars;
    else if (m_nBars > 0)
        --m_nBars;
    SetItemText(kBarsEdit, std::to_string(m_nBars));
    return true;
}

bool CDisplayNum::OnEraseBackground(DeviceContext& dc) {
    dc.FillSolidRect(ClientRect(), Rgb(255, 255, 255));
    return true;
}

void CDisplayNum::OnPaint(DeviceContext& dc) { PaintBottomBarAndTitleBand(dc, ClientRect()); }
