/*
 * Builds the About box from a template made in code and fills its lines when it opens. The
 * constructor keeps the validity date, OnInitDialog writes the texts and hides two lines, and
 * OnPaint draws the pictures behind them.
 */
#include "app/AboutDlg.h"

#include "app/WindowTitle.h"
#include "common/controls/DialogSkin.h"
#include "platform/IniFile.h"
#include "platform/ui/StringTable.h"

using namespace platform::ui;

namespace {
constexpr uint32_t kCaptionString = 61452;
constexpr size_t kLongestDate = 20;
constexpr size_t kUserNameBuffer = 256;
}  // namespace

DialogTemplate CAboutDlg::AboutTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "关于";
    t.width = 230;
    t.height = 130;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    const uint32_t label = WS_CHILD | WS_VISIBLE | SS_LEFT;
    t.items = {
        {ControlKind::Static, kVersionLine, "", 14, 20, 210, 10, label},
        {ControlKind::Static, kHiddenLine1, "", 14, 34, 210, 10, label},
        {ControlKind::Static, kValidityLine, "", 14, 48, 210, 10, label},
        {ControlKind::Static, kAccountLine, "", 14, 62, 210, 10, label},
        {ControlKind::Static, kHiddenLine2, "", 14, 76, 210, 10, label},
        {ControlKind::Static, kLabel, "", 14, 90, 210, 10, label},
        {ControlKind::Button, IDOK, "确定", 170, 112, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
    };
    return t;
}

// The validity date is fixed here, whereas the user name is read from setup.ini each time the box
// opens.
CAboutDlg::CAboutDlg(std::string validityDate, Window* parent)
    : Dialog(AboutTemplate(), parent), m_strValidityDate(std::move(validityDate)) {
    BindControl(kLabel, m_Label);
}

// The controls must exist before their texts can be set, so the work is done here and not in the
// constructor. The template's caption is replaced by the one from the string table.
bool CAboutDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    SetText(LoadResourceString(kCaptionString));
    SetItemText(kVersionLine, std::string("TENVAR行情分析系统版本:") + kVersionText);
    for (const uint32_t id : {kHiddenLine1, kHiddenLine2})
        if (Window* line = Item(id)) line->Show(ShowCommand::Hide);
    // Keeps at most the first 20 characters; a shorter or empty date passes unchanged.
    SetItemText(kValidityLine, "到期日期:   " + m_strValidityDate.substr(0, kLongestDate));
    SetItemText(kAccountLine,
                "帐号信息:   " + platform::ProfileGetString("setup.ini", "LOGIN", "USERNAME", "", kUserNameBuffer));
    m_Label.SetTextColor(Rgb(0, 102, 153));
    m_Label.Invalidate();
    return true;
}

void CAboutDlg::OnPaint(DeviceContext& dc) {
    const Rect client = ClientRect().Normalized();
    // The body and the bottom bar have separate pictures, each stretched to its own part of the
    // client area.
    StretchSkinImage(dc, "IMAGE\\DlgBkg\\about_dlg_bg.bmp", SkinBodyRect(client));
    StretchSkinImage(dc, "IMAGE\\DlgBkg\\bottom_bar_bg.bmp", SkinBottomBarRect(client));
}
