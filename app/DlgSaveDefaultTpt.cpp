/*
 * Runs a three-way question box and leaves the answer in m_nResult. The caller sets m_strText
 * before the run, since OnInitDialog copies it into the text control once. The template puts the
 * buttons at 0,0 and OnInitDialog gives them their real places from the client's corner. Each
 * button's handler writes m_nResult before it ends the dialog.
 */
#include "app/DlgSaveDefaultTpt.h"

#include <optional>

#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"

using namespace platform::ui;

DialogTemplate CDlgSaveDefaultTpt::QuestionTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "提示!";
    t.width = 200;
    t.height = 80;
    const uint32_t button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
    t.items = {
        // The text starts right of the body picture's sign, as in the message box.
        {ControlKind::Static, IDC_TEXT, "", 56, 16, 138, 28},
        {ControlKind::Button, IDOK, "是", 0, 0, 50, 14, button},
        {ControlKind::Button, IDC_SAVE_AS, "另存为", 0, 0, 50, 14, button},
        {ControlKind::Button, IDCANCEL, "否", 0, 0, 50, 14, button},
    };
    return t;
}

CDlgSaveDefaultTpt::CDlgSaveDefaultTpt() : Dialog(QuestionTemplate()) {
    BindControl(IDOK, m_Yes);
    BindControl(IDC_SAVE_AS, m_SaveAs);
    BindControl(IDCANCEL, m_No);
}

bool CDlgSaveDefaultTpt::OnInitDialog() {
    Dialog::OnInitDialog();
    // Set again at each run, so an answer from an earlier run of the same object does not linger.
    m_nResult = kSaveAs;
    SetItemText(IDC_TEXT, m_strText);
    const Rect client = ClientRect();
    m_Yes.LoadBitmaps(591, 590);
    m_SaveAs.LoadBitmaps(593, 592);
    m_No.LoadBitmaps(563, 562);
    // The buttons are 85 wide and start 91 apart, which leaves gaps of 6; the last one ends 10
    // short of the client's right edge.
    m_Yes.Move(Rect::FromSize(client.right - 277, client.bottom - 30, 85, 24));
    m_SaveAs.Move(Rect::FromSize(client.right - 186, client.bottom - 30, 85, 24));
    m_No.Move(Rect::FromSize(client.right - 95, client.bottom - 30, 85, 24));
    return true;
}

bool CDlgSaveDefaultTpt::OnCommand(uint32_t id, uint32_t notifyCode) {
    // Every id but the save-as button's goes on to the base class.
    if (id != IDC_SAVE_AS) return Dialog::OnCommand(id, notifyCode);
    m_nResult = kSaveAs;
    EndDialog(IDC_SAVE_AS);
    return true;
}

void CDlgSaveDefaultTpt::OnOK() {
    m_nResult = kYes;
    Dialog::OnOK();
}

void CDlgSaveDefaultTpt::OnCancel() {
    m_nResult = kNo;
    Dialog::OnCancel();
}

// The picture is loaded again at each paint and drawn unscaled; if it does not load, nothing is
// drawn here.
void CDlgSaveDefaultTpt::OnPaint(DeviceContext& dc) {
    if (std::optional<Bitmap> image = Bitmap::LoadFile("IMAGE\\DlgBkg\\Save_BG.bmp"))
        dc.BitBlt(0, 0, image->Width(), image->Height(), *image, 0, 0, SRCCOPY);
}
