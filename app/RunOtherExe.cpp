/*
 * Lets the user type or choose the external program for one slot and stores it in the ini file.
 * OnInitDialog loads the slot's path into the edit field, OnButtonSelect can replace it, and
 * OnRunOK saves it; the program is not started here. The slot number must be set before the dialog
 * opens, because both the load and the save build their key from it.
 */
#include "app/RunOtherExe.h"

#include <exception>
#include <filesystem>
#include <optional>

#include "common/LogWriters.h"
#include "common/controls/DialogSkin.h"
#include "common/controls/PromptMessage.h"
#include "platform/IniFile.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/FileDialog.h"

using namespace platform::ui;

namespace {

constexpr const char* kProgramsFile = "runexe.ini";
constexpr size_t kPathBuffer = 512;
constexpr ColorRef kDialogBackground = Rgb(255, 255, 255);

}  // namespace

std::string g_strLastConfirmedProgram;

// The OK and cancel buttons sit at 0,0 only until OnInitDialog moves them. The download hint and
// button lack WS_VISIBLE, so they start hidden.
DialogTemplate CCRunOtherExe::RunTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "执行外部程序";
    t.width = 230;
    t.height = 90;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    const uint32_t button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
    t.items = {
        {ControlKind::Static, 0, "运行程序名：", 10, 34, 50, 10, WS_CHILD | WS_VISIBLE | SS_LEFT},
        {ControlKind::Edit, kPathEdit, "", 60, 32, 112, 13, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER},
        {ControlKind::Button, kSelectButton, "选择程序", 176, 32, 46, 13, button},
        {ControlKind::Static, 0, "如未安装，请点击下载按钮安装！", 10, 50, 150, 10, WS_CHILD | SS_LEFT},
        {ControlKind::Button, kDownloadButton, "下载", 176, 48, 46, 13, WS_CHILD | WS_TABSTOP | BS_OWNERDRAW},
        {ControlKind::Button, kOkButton, "确定", 0, 0, 42, 12, button},
        {ControlKind::Button, kCancelButton, "取消", 0, 0, 42, 12, button},
    };
    return t;
}

CCRunOtherExe::CCRunOtherExe(Window* parent) : Dialog(RunTemplate(), parent) {
    BindControl(kOkButton, m_btnOK);
    BindControl(kCancelButton, m_btnCancel);
    BindControl(kSelectButton, m_btnSelect);
    BindControl(kDownloadButton, m_btnDownload);
}

bool CCRunOtherExe::OnInitDialog() {
    Dialog::OnInitDialog();
    // A slot without an entry starts with an empty path.
    m_strPath = platform::ProfileGetString(kProgramsFile, "SOFT", SlotKey(), "", kPathBuffer);
    const Rect client = ClientRect();
    // Measured in pixels from the right edge: OK covers 186 to 101 and cancel 95 to 10, which
    // leaves a gap of 6 between them.
    m_btnOK.Move(Rect::FromSize(client.right - 186, client.bottom - 30, 85, 24));
    m_btnOK.LoadBitmaps(565, 566, 566);
    m_btnCancel.Move(Rect::FromSize(client.right - 95, client.bottom - 30, 85, 24));
    m_btnCancel.LoadBitmaps(562, 563, 563);
    m_btnSelect.LoadBitmaps(596, 597, 597);
    m_btnDownload.LoadBitmaps(790, 790, 790);
    SetItemText(kPathEdit, m_strPath);
    return true;
}

// The buttons use their own ids instead of IDOK and IDCANCEL, so they must be routed here; other
// ids go to the base dialog.
bool CCRunOtherExe::OnCommand(uint32_t id, uint32_t notifyCode) {
    switch (id) {
    case kSelectButton: OnButtonSelect(); return true;
    case kOkButton: OnRunOK(); return true;
    case kCancelButton: EndDialog(IDCANCEL); return true;
    default: return Dialog::OnCommand(id, notifyCode);
    }
}

// NOTE: the platform's file chooser leaves the working directory alone and
// runexe.ini is found in the install folder, so nothing is restored after it;
// programs here carry no ".exe", so the chooser shows every file.
void CCRunOtherExe::OnButtonSelect() {
    try {
        m_strPath = ItemText(kPathEdit);
        FileDialogRequest request;
        // The chooser opens in the folder of the current path: "/opt/trade/run" gives
        // "/opt/trade". An empty field gives no folder.
        request.folder = m_strPath.empty() ? std::string() : std::filesystem::path(m_strPath).parent_path().string();
        request.filterName = "所有文件(*.*)";
        request.pattern = "*";
        // Cancelling or an empty answer keeps the typed path.
        if (const std::optional<std::string> chosen = AskFileName(request); chosen && !chosen->empty())
            m_strPath = *chosen;
        SetItemText(kPathEdit, m_strPath);
    } catch (const std::exception& error) {
        WriteLogString(std::string("CCRunOtherExe::OnButtonSelect Error because of this error: ") + error.what());
    }
}

void CCRunOtherExe::OnRunOK() {
    try {
        m_strPath = ItemText(kPathEdit);
        // An empty path is refused and the dialog stays open; whether the file exists is not
        // tested.
        if (m_strPath.empty()) {
            PromptMessage("请查看程序是否正确");
            return;
        }
        g_strLastConfirmedProgram = m_strPath;
        // Saved before the dialog ends, so if the write throws, EndDialog is skipped and the
        // dialog stays open with the error logged.
        platform::ProfileWriteString(kProgramsFile, "SOFT", SlotKey(), m_strPath);
        EndDialog(IDOK);
    } catch (const std::exception& error) {
        WriteLogString(std::string("CCRunOtherExe::OnRunOK Error because of this error: ") + error.what());
    }
}

bool CCRunOtherExe::OnEraseBackground(DeviceContext& dc) {
    // The fill covers the whole client area, and true reports the background as done.
    dc.FillSolidRect(ClientRect(), kDialogBackground);
    return true;
}

void CCRunOtherExe::OnPaint(DeviceContext& dc) {
    PaintBottomBarAndTitleBand(dc, ClientRect().Normalized());
}
