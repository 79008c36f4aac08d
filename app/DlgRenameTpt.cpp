/*
 * Asks for a new page name and closes with OK only once the name passes three checks in order:
 * length, permitted characters, and absence from the start pages listed in setup.ini. A rejected
 * name leaves the dialog open for another try. The caller reads m_strName after the dialog has
 * ended.
 */
#include "app/DlgRenameTpt.h"

#include "app/SavePage.h"
#include "common/controls/PromptMessage.h"
#include "pages/PageNames.h"
#include "platform/IniFile.h"
#include "platform/Text.h"
#include "platform/ui/DeviceContext.h"

using namespace platform::ui;

DialogTemplate CDlgRenameTpt::RenameTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "重命名";
    t.width = 180;
    t.height = 80;
    const uint32_t button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
    t.items = {
        {ControlKind::Static, 0, "模板重命名", 10, 20, 50, 10},
        {ControlKind::Edit, IDC_NAME, "", 62, 18, 108, 12, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER},
        {ControlKind::Button, IDOK, "确定", 0, 0, 50, 14, button},
        {ControlKind::Button, IDCANCEL, "取消", 0, 0, 50, 14, button},
    };
    return t;
}

CDlgRenameTpt::CDlgRenameTpt() : Dialog(RenameTemplate()) {
    BindControl(IDOK, m_OK);
    BindControl(IDCANCEL, m_Cancel);
}

bool CDlgRenameTpt::OnInitDialog() {
    Dialog::OnInitDialog();
    const Rect client = ClientRect();
    m_OK.LoadBitmaps(705, 706);
    m_Cancel.LoadBitmaps(562, 563);
    // The 176 is two buttons of 85 plus a gap of 6, centred as a pair: a client width of 300 puts
    // them at 62 and 153, with 62 left over on the right.
    const int left = (client.Width() - 176) / 2;
    m_OK.Move(Rect::FromSize(left, client.bottom - 30, 85, 24));
    m_Cancel.Move(Rect::FromSize(left + 91, client.bottom - 30, 85, 24));
    return true;
}

void CDlgRenameTpt::OnOK() {
    const std::string name = ItemText(IDC_NAME);
    // size() counts bytes, not characters, so a Chinese character takes more than one of them.
    if (name.size() > kMostPageNameBytes) {
        PromptMessage("命名长度不能大于8字节");
        return;
    }
    // NOTE: the name becomes a file name: only plain name characters pass.
    if (!IsPlainPageName(name)) {
        PromptMessage("页面名称只能由字母、数字、汉字、_和-组成");
        return;
    }
    const std::string starts = platform::ProfileGetString("setup.ini", "DEFAULT_TPT", "Custom", "", 3072);
    // Only the typed name is raised to upper case, so list entries match only if written in
    // capitals. A match returns without any message.
    if (starts.find(platform::GbkToUpper(name) + ".TPT") != std::string::npos) return;
    m_strName = name;
    Dialog::OnOK();
}

bool CDlgRenameTpt::OnEraseBackground(DeviceContext& dc) {
    dc.FillSolidRect(ClientRect(), Rgb(255, 255, 255));
    return true;
}

void CDlgRenameTpt::OnPaint(DeviceContext& dc) {
    const Rect client = ClientRect();
    PaintPageDialogBackground(dc, client, "cycle_dlg_BG.bmp", Rect{client.left + 3, 3, client.right - 3, 26});
}
