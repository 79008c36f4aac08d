/*
 * Lets the user pick one title from QuoteFieldTitle and hands it back in m_strTitle. The
 * constructor binds the template's controls, OnInitDialog then fills the list and places the
 * buttons, and a double click takes the same path as OK. OnOK without a selection only asks for
 * one, so m_strTitle keeps its former value.
 */
#include "lists/MyTitleChange.h"

#include "common/controls/DialogSkin.h"
#include "common/controls/PromptMessage.h"
#include "lists/StockDlg.h"
#include "market/QuoteFieldTitles.h"

using namespace platform::ui;

DialogTemplate CMyTitleChange::TitleChangeTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "抬头选择";
    t.width = 160;
    t.height = 200;
    const uint32_t button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
    t.items = {
        {ControlKind::ListBox, IDC_TITLES, "", 10, 10, 140, 160,
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY},
        {ControlKind::Button, IDOK, "确定", 0, 0, 50, 14, button},
        {ControlKind::Button, IDCANCEL, "取消", 0, 0, 50, 14, button},
    };
    return t;
}

CMyTitleChange::CMyTitleChange(Window* parent) : Dialog(TitleChangeTemplate(), parent) {
    BindControl(IDC_TITLES, m_wndTitles);
    BindControl(IDOK, m_OK);
    BindControl(IDCANCEL, m_Cancel);
}

bool CMyTitleChange::OnInitDialog() {
    Dialog::OnInitDialog();
    for (const char* title : QuoteFieldTitle) m_wndTitles.AddString(title);
    m_OK.LoadBitmaps(565, 566, 566);
    m_Cancel.LoadBitmaps(562, 563, 563);
    const Rect client = ClientRect();
    // The template leaves both buttons at 0,0 because they are placed here from the client's right
    // edge: OK spans right-192 to right-107 and Cancel right-101 to right-16, a gap of 6.
    m_OK.Move(Rect::FromSize(client.right - 192, client.bottom - 30, 85, 24));
    m_Cancel.Move(Rect::FromSize(client.right - 101, client.bottom - 30, 85, 24));
    return true;
}

bool CMyTitleChange::OnCommand(uint32_t id, uint32_t notifyCode) {
    if (id == IDC_TITLES) {
        if (notifyCode == LBN_DBLCLK) OnOK();
        return true;
    }
    return Dialog::OnCommand(id, notifyCode);
}

void CMyTitleChange::OnOK() {
    const int selected = m_wndTitles.GetCurSel();
    if (selected < 0) {
        PromptMessage("请选择一个抬头");
        return;
    }
    // Stored before the base OnOK runs, so the title is in place when the dialog ends.
    m_strTitle = m_wndTitles.GetText(selected);
    Dialog::OnOK();
}

bool CMyTitleChange::OnEraseBackground(DeviceContext&) { return false; }

void CMyTitleChange::OnPaint(DeviceContext& dc) {
    const Rect client = ClientRect();
    PaintListDialogBackground(dc, client, "colorful_bg.bmp", SkinBodyRect(client));
}
