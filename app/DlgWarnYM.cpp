/*
 * Shows a captionless picture that ends with IDOK from its confirm button or IDCANCEL from a click
 * in its close area. OnInitDialog loads the pictures, OnCommand takes the button, and
 * OnLButtonDown serves both closing and dragging.
 */
#include "app/DlgWarnYM.h"

#include <optional>

#include "platform/ui/NumberedBitmap.h"

using namespace platform::ui;

namespace {
// In dialog units, and shared by the template and the click test so that the two cannot drift
// apart.
constexpr Rect kCloseAreaUnits = Rect::FromSize(128, 3, 8, 8);
}  // namespace

DialogTemplate CDlgWarnYM::NoticeTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "提示";
    t.width = 139;
    t.height = 76;
    t.style = WS_POPUP;
    t.items = {
        {ControlKind::Static, kPicture, "", 0, 0, 139, 76, WS_CHILD | WS_VISIBLE | SS_BITMAP},
        {ControlKind::Button, kConfirmButton, "CONFIRM", 52, 58, 43, 13, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW},
        {ControlKind::Static, kCloseArea, "", kCloseAreaUnits.left, kCloseAreaUnits.top, kCloseAreaUnits.Width(),
         kCloseAreaUnits.Height(), WS_CHILD},
    };
    return t;
}

CDlgWarnYM::CDlgWarnYM(Window* parent) : Dialog(NoticeTemplate(), parent) {
    BindControl(kConfirmButton, m_btnConfirm);
    BindControl(kPicture, m_Picture);
}

bool CDlgWarnYM::OnInitDialog() {
    Dialog::OnInitDialog();
    m_btnConfirm.LoadBitmaps(5660, 5660, 5660);
    if (const std::optional<Bitmap> notice = LoadNumberedBitmap(5662)) m_Picture.SetBitmap(*notice);
    return true;
}

bool CDlgWarnYM::OnCommand(uint32_t id, uint32_t notifyCode) {
    if (id == kConfirmButton) {
        EndDialog(IDOK);
        return true;
    }
    return Dialog::OnCommand(id, notifyCode);
}

void CDlgWarnYM::OnLButtonDown(uint32_t, Point point) {
    // The close area's control lacks WS_VISIBLE, so the press comes to the dialog itself, in
    // pixels; the area is converted to match.
    if (MapDialogRect(kCloseAreaUnits).Contains(point)) {
        EndDialog(IDCANCEL);
        return;
    }
    // The press is passed on as one on a caption, so the popup can be dragged without having one.
    SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MakeLParam(point.x, point.y));
}
