/*
 * Builds the wording of a fired alert from its record and shows it in a small dialog with two
 * bitmap buttons. AlertHintMessage joins the texts of group and condition with the name, time and
 * value; the result must be in m_strMessage before the dialog initialises, because OnInitDialog
 * copies it into the message control once. HintTemplate gives the frame, OnInitDialog places the
 * buttons from the real client size, and OnPaint draws the two backgrounds.
 */
#include "alerts/ShowHint.h"

#include <cstdio>
#include <optional>

#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/StaticControl.h"

using namespace platform::ui;

namespace {

struct GroupTexts {
    const char* shortText;
    const char* longText;
};
// Indexed by the group number, so the order of the rows matters; a fourth row would also need the
// bound 3 raised in both lookups below.
constexpr GroupTexts kGroups[] = {{"价格", "价格预警"}, {"幅度", "幅度预警"}, {"成交量", "成交量预警"}};

// T must fit the format, a double for %.4f and an int for %d: the format arrives as a parameter,
// so a mismatch may compile unnoticed.
template <typename T>
std::string Formatted(const char* format, T value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

constexpr ColorRef kLabelColor = 0x996600;

}  // namespace

std::string AlertGroupShortText(int group) { return group >= 0 && group < 3 ? kGroups[group].shortText : ""; }
std::string AlertGroupLongText(int group) { return group >= 0 && group < 3 ? kGroups[group].longText : ""; }

std::string AlertConditionText(const QX_STJUD& alert, int condition) {
    switch (condition) {
    case kUpCondition: return Formatted("价格≥%.4f", alert.upPrice);
    case kDownCondition: return Formatted("价格≤%.4f", alert.downPrice);
    case kFallCondition: return Formatted("跌幅≥%.4f", alert.fallPct);
    case kRiseCondition: return Formatted("涨幅≥%.4f", alert.risePct);
    case kVolUpCondition: return Formatted("成交量≥%d", alert.volUp);
    case kVolDownCondition: return Formatted("成交量≤%d", alert.volDown);
    default: return {};
    }
}

std::string AlertHintMessage(const QX_STJUD& alert, int group, double value, int condition,
                             const std::string& timeText) {
    char text[512];
    // The value has four decimals in every group, so a volume of 150 reads 150.0000. The temporary
    // strings live until the call ends, which keeps their c_str() pointers valid.
    std::snprintf(text, sizeof text, "商品名称：%s\n%s于%s达到预警设置条件！%s\n当前%s:%.4f", AlertText(alert.name).c_str(),
                  AlertGroupLongText(group).c_str(), timeText.c_str(), AlertConditionText(alert, condition).c_str(),
                  AlertGroupShortText(group).c_str(), value);
    return text;
}

DialogTemplate CShowHint::HintTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "预警提示";
    t.width = 147;
    t.height = 105;
    t.fontFace = "Verdana";
    t.fontPoints = 10;
    const uint32_t button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
    t.items = {
        // NOTE: "保持" is shown, so the alert can be kept with the mouse as
        // well as with Enter.
        {ControlKind::Button, IDOK, "保持", 0, 0, 10, 10, button},
        {ControlKind::Button, IDCANCEL, "关闭", 0, 0, 10, 10, button},
        {ControlKind::Static, IDC_LABEL, "该预警监控:", 7, 8, 133, 12, WS_CHILD | WS_VISIBLE | SS_CENTER},
        {ControlKind::Static, IDC_MESSAGE, "", 7, 26, 133, 55, WS_CHILD | WS_VISIBLE},
    };
    return t;
}

CShowHint::CShowHint(Window* parent) : Dialog(HintTemplate(), parent) {
    BindControl(IDOK, m_btnKeep);
    BindControl(IDCANCEL, m_btnClose);
}

bool CShowHint::OnInitDialog() {
    Dialog::OnInitDialog();
    if (auto* label = dynamic_cast<StaticControl*>(Item(IDC_LABEL))) label->SetTextColor(kLabelColor);
    const Rect client = ClientRect();
    // Both buttons are 67 by 24: this one ends at right - 79 and the next starts at right - 73,
    // leaving 6 pixels between them, at the right edge and below.
    m_btnKeep.Move(Rect::FromSize(client.right - 146, client.bottom - 30, 67, 24));
    m_btnKeep.LoadBitmaps(722, 722);
    m_btnClose.Move(Rect::FromSize(client.right - 73, client.bottom - 30, 67, 24));
    m_btnClose.LoadBitmaps(723, 724);
    SetItemText(IDC_MESSAGE, m_strMessage);
    return true;
}

void CShowHint::OnPaint(DeviceContext& dc) {
    const Rect client = ClientRect().Normalized();
    std::optional<Bitmap> bar = Bitmap::LoadFile("IMAGE\\DlgBkg\\bottom_bar_bg.bmp");
    // Without the bar picture the body is not drawn either.
    if (!bar) return;
    dc.StretchBlt(Rect{client.left, client.bottom - kBottomBarHeight, client.right, client.bottom}, *bar,
                  Rect{0, 0, bar->Width(), bar->Height()}, SRCCOPY);
    if (std::optional<Bitmap> body = Bitmap::LoadFile("IMAGE\\DlgBkg\\colorful_bg.bmp"))
        dc.StretchBlt(Rect{client.left, client.top, client.right, client.bottom - kBottomBarHeight}, *body,
                      Rect{0, 0, body->Width(), body->Height()}, SRCCOPY);
}
