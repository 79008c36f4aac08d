/*
 * Implements modal message boxes that consist of one picture and an OK button. The base class
 * builds the template, loads the button and paints; each derived class supplies its template id,
 * its button pictures and, through Background, the file to draw. Painting fills the client area
 * with a plain colour and then stretches the picture over it.
 */
#include "account/PictureDialogs.h"

#include <optional>

#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"

using namespace platform::ui;

namespace {

DialogTemplate PictureTemplate(uint32_t id) {
    DialogTemplate t;
    t.id = id;
    t.width = 200;
    t.height = 110;
    t.style = WS_POPUP;
    t.items = {
        {ControlKind::Button, IDOK, "确定", 60, 80, 80, 18, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW},
    };
    return t;
}

}  // namespace

CPictureDialog::CPictureDialog(uint32_t templateId, Window* parent, uint32_t okUp, uint32_t okDown)
    : Dialog(PictureTemplate(templateId), parent), m_OkUp(okUp), m_OkDown(okDown) {
    BindControl(IDOK, m_OkButton);
}

bool CPictureDialog::OnInitDialog() {
    Dialog::OnInitDialog();
    m_OkButton.LoadBitmaps(m_OkUp, m_OkDown, m_OkUp);
    return true;
}

bool CPictureDialog::OnEraseBackground(DeviceContext& dc) {
    // This colour is what remains visible when the background picture cannot be loaded.
    dc.FillSolidRect(ClientRect(), Rgb(24, 27, 34));
    return true;
}

void CPictureDialog::OnPaint(DeviceContext& dc) {
    // Background is asked at each paint, so a HintKind set after construction but before DoModal
    // selects the picture.
    if (const std::optional<Bitmap> picture = Bitmap::LoadFile(Background()))
        dc.StretchBlt(ClientRect(), *picture, Rect{0, 0, picture->Width(), picture->Height()}, SRCCOPY);
}

CShowRegSuccess::CShowRegSuccess(Window* parent) : CPictureDialog(kTemplateId, parent, 1107, 1108) {}

std::string CShowRegSuccess::Background() const { return "IMAGE\\NewRegister\\NewRegSuccess_Dlgbk.bmp"; }

CDlgShowFindHint::CDlgShowFindHint(Window* parent) : CPictureDialog(kTemplateId, parent, 1110, 1111) {}

std::string CDlgShowFindHint::Background() const {
    return HintKind == 0 ? "IMAGE\\NewRegister\\FindPwd_Phone_bk.bmp" : "IMAGE\\NewRegister\\FindPwd_Email_bk.bmp";
}

CDlgResetSuccess::CDlgResetSuccess(Window* parent) : CPictureDialog(kTemplateId, parent, 1116, 1108) {}

std::string CDlgResetSuccess::Background() const { return "IMAGE\\NewRegister\\NewResetPwd.bmp"; }
