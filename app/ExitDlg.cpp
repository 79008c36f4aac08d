/*
 * Draws a borderless confirmation from two stretched pictures, a body and a bottom bar that holds
 * the buttons, and ends with IDOK or IDCANCEL. OnEraseBackground fills the client with one colour
 * and OnPaint lays the pictures over it. The button places and the bar are in pixels, while the
 * template and the close area are in dialog units.
 */
#include "app/ExitDlg.h"

#include <optional>

#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"

using namespace platform::ui;

namespace {
// In pixels. A button starts 30 above the bottom and is 24 high, so it has 8 of the bar above it
// and 6 below.
constexpr int kBottomBar = 38;
constexpr Rect kCloseAreaUnits = Rect::FromSize(145, 3, 11, 11);
}  // namespace

DialogTemplate CExitDlg::ExitTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "退出";
    t.width = 159;
    t.height = 94;
    t.style = WS_POPUP;
    // The buttons' places are set at initialisation.
    const uint32_t button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
    t.items = {
        {ControlKind::Button, IDOK, "立即退出", 0, 0, 42, 12, button},
        {ControlKind::Button, IDCANCEL, "取 消", 0, 0, 42, 12, button},
        {ControlKind::Static, kCloseArea, "", kCloseAreaUnits.left, kCloseAreaUnits.top, kCloseAreaUnits.Width(),
         kCloseAreaUnits.Height(), WS_CHILD},
    };
    return t;
}

CExitDlg::CExitDlg() : Dialog(ExitTemplate()) {
    BindControl(IDOK, m_btnOK);
    BindControl(IDCANCEL, m_btnCancel);
}

bool CExitDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    const Rect client = ClientRect();
    m_btnOK.Move(Rect::FromSize(client.right - 186, client.bottom - 30, 85, 24));
    m_btnOK.LoadBitmaps(5660);
    m_btnCancel.Move(Rect::FromSize(client.right - 95, client.bottom - 30, 85, 24));
    m_btnCancel.LoadBitmaps(5661);
    return true;
}

// This colour stays visible wherever a picture fails to load. Returning true reports the
// background as erased.
bool CExitDlg::OnEraseBackground(DeviceContext& dc) {
    dc.FillSolidRect(ClientRect(), Rgb(36, 40, 50));
    return true;
}

void CExitDlg::OnPaint(DeviceContext& dc) {
    const Rect client = ClientRect();
    // Body and bar share one edge: in a client 200 high the body takes 0 to 162 and the bar 162 to
    // 200.
    const Rect body{client.left, client.top, client.right, client.bottom - kBottomBar};
    const Rect bar{client.left, client.bottom - kBottomBar, client.right, client.bottom};
    if (std::optional<Bitmap> image = Bitmap::LoadFile("IMAGE\\DlgBkg\\Exit_dlg_bg.bmp"))
        dc.StretchBlt(body, *image, Rect{0, 0, image->Width(), image->Height()}, SRCCOPY);
    if (std::optional<Bitmap> image = Bitmap::LoadFile("IMAGE\\DlgBkg\\bottom_bar_bg.bmp"))
        dc.StretchBlt(bar, *image, Rect{0, 0, image->Width(), image->Height()}, SRCCOPY);
}

void CExitDlg::OnLButtonDown(uint32_t, Point point) {
    // The area's control is hidden, so the press reaches the dialog and is tested here.
    if (MapDialogRect(kCloseAreaUnits).Contains(point)) {
        EndDialog(IDCANCEL);
        return;
    }
    // Anywhere else the dialog moves with the pointer, as by a caption.
    SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MakeLParam(point.x, point.y));
}
