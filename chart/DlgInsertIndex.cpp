/*
 * Lists one family of indicators by name and stores the chosen id in the pane record. The caller
 * sets m_pPane before opening, because OnInitDialog picks the family from the pane's present
 * indicator. Rows follow the ids without gaps, so m_nFirstId alone turns a row back into an id in
 * OnOK, where both the button and the double click end.
 */
#include "chart/DlgInsertIndex.h"

#include <optional>

#include "indicators/IndicatorCatalogue.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Messages.h"

using namespace platform::ui;

namespace {
// In pixels. The buttons start 30 above the client's bottom and are 24 high, so the bar leaves 8
// above them and 6 below.
constexpr int kBottomBar = 38;
}  // namespace

DialogTemplate CDlg_InsertIndex::ChoiceTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "选择指标";
    t.width = 113;
    t.height = 171;
    t.fontFace = "Verdana";
    const uint32_t button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
    // The list has no LBS_SORT, since sorting by name would break the tie between row and id;
    // LBS_NOTIFY lets the double click reach OnCommand.
    t.items = {
        {ControlKind::Button, IDOK, "确定", 16, 150, 35, 14, button},
        {ControlKind::ListBox, kList, "", 18, 7, 81, 135, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | WS_TABSTOP},
        {ControlKind::Button, IDCANCEL, "取消", 58, 150, 35, 14, button},
    };
    return t;
}

CDlg_InsertIndex::CDlg_InsertIndex(Window* parent) : Dialog(ChoiceTemplate(), parent) {
    BindControl(kList, m_listIndex);
    BindControl(IDOK, m_btnOK);
    BindControl(IDCANCEL, m_btnCancel);
}

bool CDlg_InsertIndex::OnInitDialog() {
    Dialog::OnInitDialog();
    // Without a pane the bar-cycle list is shown, and OK closes without storing a choice.
    const bool ticks = m_pPane && IsTickIndicator(m_pPane->m_nIndexId);
    m_nFirstId = ticks ? INDICATOR_TIK : INDICATOR_VOL;
    const int last = ticks ? INDICATOR_TIK_PRICE_VOLUME : INDICATOR_BLJTD;
    for (int id = m_nFirstId; id <= last; ++id) m_listIndex.AddString(IndicatorName(id));
    // The first row is selected, not the pane's present indicator, so OK pressed at once stores
    // m_nFirstId.
    m_listIndex.SetCurSel(0);
    const Rect client = ClientRect();
    m_btnOK.Move(Rect::FromSize(client.right - 192, client.bottom - 30, 85, 24));
    m_btnOK.LoadBitmaps(565, 566, 566);
    m_btnCancel.Move(Rect::FromSize(client.right - 101, client.bottom - 30, 85, 24));
    m_btnCancel.LoadBitmaps(562, 563, 563);
    return true;
}

void CDlg_InsertIndex::OnOK() {
    const int selected = m_listIndex.GetCurSel();
    // Row 2 of the tick list gives 2 + 38 = 40. LB_ERR is -1 and would otherwise store the id
    // before the family's first.
    if (selected != LB_ERR && m_pPane) m_pPane->m_nIndexId = selected + m_nFirstId;
    Dialog::OnOK();
}

bool CDlg_InsertIndex::OnCommand(uint32_t id, uint32_t notifyCode) {
    if (id == kList && notifyCode == LBN_DBLCLK) {
        OnOK();
        return true;
    }
    return Dialog::OnCommand(id, notifyCode);
}

void CDlg_InsertIndex::OnPaint(DeviceContext& dc) {
    const Rect client = ClientRect();
    const Rect bar{client.left, client.bottom - kBottomBar, client.right, client.bottom};
    const Rect body{client.left, client.top, client.right, client.bottom - kBottomBar};
    std::optional<Bitmap> bottom = Bitmap::LoadFile("IMAGE\\DlgBkg\\bottom_bar_bg.bmp");
    // Without the bar's picture neither part is painted; without the upper one only the body is
    // left out.
    if (!bottom) return;
    dc.StretchBlt(bar, *bottom, Rect{0, 0, bottom->Width(), bottom->Height()}, SRCCOPY);
    if (std::optional<Bitmap> upper = Bitmap::LoadFile("IMAGE\\DlgBkg\\colorful_bg.bmp"))
        dc.StretchBlt(body, *upper, Rect{0, 0, upper->Width(), upper->Height()}, SRCCOPY);
}
