/*
 * Builds and runs the drawing-tool palette from one button table, which supplies ids, captions,
 * pictures and grid places. Colour, style, switch and close are handled here; the other buttons
 * are routed to the main frame. A new colour or style is stored first and then announced by a
 * posted message, so the frame finds the new value when it handles it. New objects reach the same
 * values through the palette registered with SetDrawToolPalette.
 */
#include "drawing/DlgDrawTool.h"

#include <optional>
#include <string>

#include "platform/ui/Messages.h"
#include "platform/ui/NumberedBitmap.h"
#include "platform/ui/StandardDialogs.h"

using namespace platform::ui;

namespace {

// One palette button; the row's position also sets its place in the grid and its index in
// m_btnTool.
struct ToolButtonRow {
    uint32_t id;
    const char* caption;
    uint32_t normal;
    uint32_t selected;
};

// In the palette's order: the tools, the colour, the deletes, the switch.
constexpr ToolButtonRow kButtons[CDlgDrawTool::kButtonCount] = {
    {33727, "直线", 1017, 1018},     {33728, "射线", 1025, 1026},     {33729, "线段", 1027, 1028},
    {33730, "水平线", 1029, 1030},   {33731, "垂直线", 1031, 1032},   {33734, "平行线", 1033, 1034},
    {33735, "五浪线", 1035, 1036},   {33736, "三浪线", 1037, 1038},   {33737, "头肩形", 1039, 1040},
    {33738, "WM线", 1041, 1042},     {33739, "周期线", 1043, 1044},   {33740, "对称线", 1045, 1046},
    {33741, "黄金线", 1047, 1048},   {33742, "斐波纳契", 1049, 1050}, {33743, "幅度尺", 1051, 1052},
    {33744, "百分比线", 1053, 1054}, {33745, "量度目标", 1055, 1056}, {33746, "甘氏线", 1057, 1058},
    {33747, "速阻线", 1059, 1060},   {33749, "回归通道", 1061, 1062}, {33748, "矩形", 1063, 1064},
    {33750, "半圆弧", 1065, 1066},   {33751, "画圆", 1067, 1068},     {33752, "价格标签", 1069, 1070},
    {33755, "文本输入", 1071, 1072}, {33753, "上箭头", 1073, 1074},   {33754, "下箭头", 1075, 1076},
    {CDlgDrawTool::IDC_COLOR, "调色板", 1078, 1078}, {33732, "del line", 1079, 5079},
    {33733, "del all", 1080, 5080},  {CDlgDrawTool::IDC_SWITCH, "开关", 1082, 1083},
};

// The position is the style number and the value its picture: style 0 shows 1086, style 1 shows
// 1085. The numbers are not in order, so a style cannot be computed from a picture.
constexpr uint32_t kStyleIcons[] = {1086, 1085, 1087, 1084, 1088};

// The list knows its items by picture, so a picture that could not be
// loaded never shifts the styles of the others.
uint32_t StyleIcon(int style) {
    return style >= 0 && style < static_cast<int>(std::size(kStyleIcons)) ? kStyleIcons[style] : kStyleIcons[0];
}

// A picture that is not in the table counts as style 0.
int StyleOfIcon(uint32_t icon) {
    for (size_t i = 0; i < std::size(kStyleIcons); ++i)
        if (kStyleIcons[i] == icon) return static_cast<int>(i);
    return 0;
}

constexpr int kColumns = 9;

// The registered palette, not owned. Whoever registers it must register null before it is
// destroyed, or the functions below would read a dead object.
const CDlgDrawTool*& Palette() {
    static const CDlgDrawTool* palette = nullptr;
    return palette;
}

DrawToolValues CurrentPaletteValues() { return Palette() ? Palette()->Values() : DrawToolValues{}; }

}  // namespace

// Without a palette the hook in CGraphTool is null too, so drawing code needs no palette in order
// to work.
void SetDrawToolPalette(const CDlgDrawTool* palette) {
    Palette() = palette;
    CGraphTool::s_paletteValues = palette ? &CurrentPaletteValues : nullptr;
}

bool AreDrawingsShown() {
    const CDlgDrawTool* palette = Palette();
    return !palette || !palette->Exists() || palette->IsVisible() || palette->m_bShowGraphs;
}

uint32_t CDlgDrawTool::ButtonId(size_t i) { return kButtons[i].id; }

DialogTemplate CDlgDrawTool::DrawToolTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.width = 192;
    t.height = 121;
    t.style = WS_POPUP;
    t.fontFace = "宋体";
    t.fontPoints = 12;
    const uint32_t button = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
    t.items.push_back({ControlKind::Button, IDC_CLOSE, "", 176, 3, 13, 13, button});
    for (size_t i = 0; i < kButtonCount; ++i) {
        // Nine buttons to a row, 20 units apart: button 10 has column 1 and row 1 and lands at x
        // 28, y 40.
        const int column = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
        // The switch is created hidden.
        const uint32_t style = kButtons[i].id == IDC_SWITCH ? (button & ~WS_VISIBLE) : button;
        t.items.push_back({ControlKind::Button, kButtons[i].id, kButtons[i].caption, 8 + 20 * column, 20 + 20 * row,
                           13, 13, style});
    }
    t.items.push_back({ControlKind::ComboBox, IDC_STYLE, "", 8, 100, 70, 60,
                       WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST});
    t.items.push_back({ControlKind::Static, IDC_SWATCH, "", 86, 102, 27, 9});
    return t;
}

// Controls are tied to their ids here; the pictures wait for OnInitDialog, when the controls
// exist.
CDlgDrawTool::CDlgDrawTool(Window* mainFrame) : Dialog(DrawToolTemplate(), mainFrame), m_pMainFrame(mainFrame) {
    BindControl(IDC_CLOSE, m_btnClose);
    BindControl(IDC_STYLE, m_cbStyle);
    BindControl(IDC_SWATCH, m_wndColorBox);
    for (size_t i = 0; i < kButtonCount; ++i) BindControl(kButtons[i].id, m_btnTool[i]);
}

bool CDlgDrawTool::OnInitDialog() {
    Dialog::OnInitDialog();
    m_btnClose.LoadBitmaps(5559, 5559, 5559);
    for (size_t i = 0; i < kButtonCount; ++i) m_btnTool[i].LoadBitmaps(kButtons[i].normal, kButtons[i].selected);
    for (uint32_t icon : kStyleIcons) m_cbStyle.AddIcon(icon);
    // Shows the stored style, which may have been set by SelectStyle before the list existed.
    m_cbStyle.SelectIcon(StyleIcon(m_nStyle));
    m_wndColorBox.SetBackColor(m_crPalette);
    // The swatch stays disabled until TakeColor has been given a colour.
    m_wndColorBox.Enable(false);
    return true;
}

void CDlgDrawTool::TakeColor(ColorRef color) {
    m_crPalette = color;
    m_wndColorBox.Enable(true);
    m_wndColorBox.SetBackColor(color);
    m_wndColorBox.Invalidate();
    if (m_pMainFrame) m_pMainFrame->PostMessage(WM_DRAWTOOL_STYLE, 1, 0);
}

// Works before the dialog is created as well: the list is then skipped, and OnInitDialog picks the
// style up from m_nStyle.
void CDlgDrawTool::SelectStyle(int style) {
    if (m_cbStyle.Exists()) m_cbStyle.SelectIcon(StyleIcon(style));
    m_nStyle = style;
    if (m_pMainFrame) m_pMainFrame->PostMessage(WM_DRAWTOOL_STYLE, 0, 0);
}

// Colour and switch also have rows in kButtons, so they must be answered before the loop at the
// end, which would route them to the main frame.
bool CDlgDrawTool::OnCommand(uint32_t id, uint32_t notifyCode) {
    if (id == IDC_STYLE) {
        if (notifyCode == CBN_SELCHANGE) SelectStyle(StyleOfIcon(m_cbStyle.GetCurIcon()));
        return true;
    }
    if (id == IDC_COLOR) {
        // NOTE: a cancelled or failed colour dialog changes nothing.
        if (const std::optional<ColorRef> color = ChooseColor(m_crPalette, this)) TakeColor(*color);
        return true;
    }
    if (id == IDC_SWITCH) {
        m_bShowGraphs = m_bShowGraphs ? 0 : 1;
        // The switch is the last row of kButtons; a button added after it would receive the
        // switch's pictures here.
        const size_t last = kButtonCount - 1;
        m_btnTool[last].LoadBitmaps(m_bShowGraphs ? 1082 : 1083, m_bShowGraphs ? 1083 : 1082);
        m_btnTool[last].Invalidate();
        return true;
    }
    if (id == IDC_CLOSE) {
        OnOK();
        return true;
    }
    for (const ToolButtonRow& row : kButtons)
        if (row.id == id) {
            // The palette does not handle its tools: the owner routes them.
            if (m_pMainFrame) m_pMainFrame->RouteCommand(id, 0);
            return true;
        }
    return Dialog::OnCommand(id, notifyCode);
}

// The picture is loaded from a path relative to the current folder on each paint; if that fails,
// the background is left as it is.
void CDlgDrawTool::OnPaint(DeviceContext& dc) {
    const std::optional<Bitmap> back = Bitmap::LoadFile(".\\IMAGE\\DrawToolBar\\bk_color.bmp");
    if (!back) return;
    dc.StretchBlt(Rect::FromSize(0, 0, back->Width() + 1, back->Height() + 1), *back,
                  Rect::FromSize(0, 0, back->Width(), back->Height()), SRCCOPY);
}

void CDlgDrawTool::OnOK() {
    // The close button hides the palette and ends no tool.
    Show(ShowCommand::Hide);
}

// Unlike the close button, closing the window also tells the main frame to end the tool in the
// charts.
void CDlgDrawTool::OnClose() {
    if (m_pMainFrame) m_pMainFrame->PostMessage(WM_DRAWTOOL_CLOSED, 1, 0);
    Show(ShowCommand::Hide);
}

// Passes a click on the dialog's own surface off as one on a title bar, which lets the user drag a
// window that has none.
void CDlgDrawTool::OnLButtonDown(uint32_t flags, Point point) {
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, 0);
    Dialog::OnLButtonDown(flags, point);
}
