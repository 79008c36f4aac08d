#include "app/ExitDlg.h"

#include <optional>

#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"

using namespace platform::ui;

namespace {
// Template 564: 159 x 94 dialog units; the close area 11 x 11 at (145, 3).
constexpr int kWidth = 318;
constexpr int kHeight = 188;
constexpr Rect kCloseAreaRect = Rect::FromSize(290, 6, 22, 22);
constexpr int kBottomBar = 38;
}  // namespace

int CExitDlg::DoModal() { return RunModalAt(CentredOnScreen(kWidth, kHeight), WS_POPUP, "退出"); }

int CExitDlg::OnCreate() {
    const Rect client = ClientRect();
    m_btnOK.Create(this, Rect::FromSize(client.right - 186, client.bottom - 30, 85, 24), WS_CHILD | WS_VISIBLE, IDOK);
    m_btnOK.LoadBitmaps(5660);
    m_btnCancel.Create(this, Rect::FromSize(client.right - 95, client.bottom - 30, 85, 24), WS_CHILD | WS_VISIBLE,
                       IDCANCEL);
    m_btnCancel.LoadBitmaps(5661);
    return 0;
}

bool CExitDlg::OnEraseBackground(DeviceContext& dc) {
    dc.FillSolidRect(ClientRect(), Rgb(36, 40, 50));
    return true;
}

void CExitDlg::OnPaint(DeviceContext& dc) {
    const Rect client = ClientRect();
    const Rect body{client.left, client.top, client.right, client.bottom - kBottomBar};
    const Rect bar{client.left, client.bottom - kBottomBar, client.right, client.bottom};
    if (std::optional<Bitmap> image = Bitmap::LoadFile("IMAGE\\DlgBkg\\Exit_dlg_bg.bmp"))
        dc.StretchBlt(body, *image, Rect{0, 0, image->Width(), image->Height()}, SRCCOPY);
    if (std::optional<Bitmap> image = Bitmap::LoadFile("IMAGE\\DlgBkg\\bottom_bar_bg.bmp"))
        dc.StretchBlt(bar, *image, Rect{0, 0, image->Width(), image->Height()}, SRCCOPY);
}

void CExitDlg::OnLButtonDown(uint32_t, Point point) {
    if (kCloseAreaRect.Contains(point)) EndDialog(IDCANCEL);
}
