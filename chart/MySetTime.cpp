/*
 * Builds the dialog, fills its list of bar lengths and hands the chosen row back through
 * m_nSelected, which the caller may set beforehand to preselect a row. The template creates the
 * controls, the constructor binds them to the members, and OnInitDialog then adds the rows and
 * places the picture buttons. OnOK reads the row back and checks it before the dialog may close.
 * Painting is split in two: the erase step fills the client area white and OnPaint stretches two
 * pictures over it.
 */
#include "chart/MySetTime.h"

#include <optional>

#include "chart/ChartFormats.h"
#include "common/controls/PromptMessage.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"

using namespace platform::ui;

namespace {

// A row's position is the value m_nSelected carries, so reordering the texts changes what a stored
// row means: row 0 is 1 minute, row 18 is 720.
constexpr const char* kRowTexts[CMySetTime::kRowCount] = {
    "1分钟",  "2分钟",  "3分钟",   "4分钟",   "5分钟",   "6分钟",   "10分钟",  "12分钟",  "15分钟",  "20分钟",
    "30分钟", "60分钟", "90分钟",  "120分钟", "180分钟", "240分钟", "360分钟", "480分钟", "720分钟",
};

constexpr int kButtonWidth = 85;
constexpr int kButtonHeight = 24;
constexpr int kButtonGap = 6;
constexpr int kButtonsAboveBottom = 30;
constexpr int kBottomBarHeight = 38;
constexpr ColorRef kBackground = Rgb(255, 255, 255);

// A skin picture stretched over `area`; a missing one leaves the area as it is.
void StretchPicture(DeviceContext& dc, const char* path, const Rect& area) {
    if (std::optional<Bitmap> picture = Bitmap::LoadFile(path))
        dc.StretchBlt(area, *picture, Rect{0, 0, picture->Width(), picture->Height()}, SRCCOPY);
}

}  // namespace

DialogTemplate CMySetTime::CycleTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "时间周期设置";
    t.width = 145;
    t.height = 91;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    // The buttons' places are set at initialisation.
    const uint32_t button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
    t.items = {
        {ControlKind::Static, 0xFFFF, "请选择时间周期", 14, 22, 110, 10, WS_CHILD | WS_VISIBLE | SS_LEFT},
        {ControlKind::ComboBox, kCycleList, "", 14, 36, 116, 120,
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST},
        {ControlKind::Button, IDOK, "确定", 0, 0, 50, 14, button},
        {ControlKind::Button, IDCANCEL, "取消", 0, 0, 50, 14, button},
    };
    return t;
}

const char* CMySetTime::RowText(int row) { return row >= 0 && row < kRowCount ? kRowTexts[row] : ""; }

CMySetTime::CMySetTime(Window* parent) : Dialog(CycleTemplate(), parent) {
    BindControl(kCycleList, m_cboCycle);
    BindControl(IDOK, m_btnOK);
    BindControl(IDCANCEL, m_btnCancel);
}

bool CMySetTime::OnInitDialog() {
    Dialog::OnInitDialog();
    for (const char* text : kRowTexts) m_cboCycle.AddString(text);
    // The rows must be in the list before one of them can be selected.
    m_cboCycle.SetCurSel(m_nSelected);
    PlaceButtons();
    return true;
}

void CMySetTime::PlaceButtons() {
    const Rect client = ClientRect();
    // Centres both buttons and their gap, 2 * 85 + 6 = 176 pixels: a client area 290 wide puts the
    // first at 57 and the second at 148.
    const int left = (client.Width() - (2 * kButtonWidth + kButtonGap)) / 2;
    const Rect ok = Rect::FromSize(left, client.bottom - kButtonsAboveBottom, kButtonWidth, kButtonHeight);
    m_btnOK.Move(ok);
    m_btnOK.LoadBitmaps(565, 566);
    m_btnCancel.Move(ok.Offset(kButtonWidth + kButtonGap, 0));
    m_btnCancel.LoadBitmaps(562, 563);
}

void CMySetTime::OnOK() {
    m_nSelected = m_cboCycle.GetCurSel();
    if (m_nSelected < 0 || m_nSelected >= kRowCount) {
        // A refused OK also replaces the row set beforehand, so a cancel after it leaves -1.
        m_nSelected = -1;
        PromptMessage(TableText(61962, "请选择时间间隔"), TableText(61938, "提示"));
        return;
    }
    Dialog::OnOK();
}

bool CMySetTime::OnEraseBackground(DeviceContext& dc) {
    dc.FillSolidRect(ClientRect(), kBackground);
    return true;
}

void CMySetTime::OnPaint(DeviceContext& dc) {
    const Rect client = ClientRect().Normalized();
    StretchPicture(dc, "IMAGE\\DlgBkg\\bottom_bar_bg.bmp",
                   Rect{client.left, client.bottom - kBottomBarHeight, client.right, client.bottom});
    StretchPicture(dc, "IMAGE\\DlgBkg\\cycle_dlg_BG.bmp", Rect{3, 3, client.Width() - 3, 26});
}
