/*
 * Lets the user type the lower and upper ends of a pane's vertical axis. LoadPaneRange has to run
 * before the dialog opens, because OnInitDialog copies m_dBottom and m_dTop into the edits, and
 * OnOK writes the typed numbers back to the same members. Those members hold pane values divided
 * by the factor, both before and after editing. AcceptsPaneRange is a separate test that OnOK does
 * not call.
 */
#include "chart/SetYCoordinateDlg.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "common/controls/PromptMessage.h"
#include "platform/ui/Messages.h"

using namespace platform::ui;

namespace {

std::optional<double> NumberOf(const std::string& text) {
    // strtod sets errno on a range error but never clears it, so an old error would refuse a good
    // number.
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || !end || *end != '\0' || errno != 0) return std::nullopt;
    return value;
}

std::string TextOf(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

DialogTemplate CSetYCoordinateDlg::RangeTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "设置坐标";
    t.width = 121;
    t.height = 62;
    const uint32_t child = WS_CHILD | WS_VISIBLE;
    t.items = {
        {ControlKind::Static, 0, "顶坐标：", 6, 8, 40, 10, child},
        {ControlKind::Edit, kTopEdit, "", 48, 6, 66, 12, child | WS_TABSTOP},
        {ControlKind::Static, 0, "底座标：", 6, 24, 40, 10, child},
        {ControlKind::Edit, kBottomEdit, "", 48, 22, 66, 12, child | WS_TABSTOP},
        {ControlKind::Button, IDOK, "OK", 14, 42, 44, 14, child | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {ControlKind::Button, IDCANCEL, "Cancel", 64, 42, 44, 14, child | WS_TABSTOP},
    };
    return t;
}

CSetYCoordinateDlg::CSetYCoordinateDlg(Window* parent) : Dialog(RangeTemplate(), parent) {
    BindControl(kBottomEdit, m_editBottom);
    BindControl(kTopEdit, m_editTop);
}

bool CSetYCoordinateDlg::LoadPaneRange(const std::vector<PANE>& panes, int index, double factor) {
    // A zero factor is refused along with a bad index, before either member is written.
    if (index < 0 || index >= static_cast<int>(panes.size()) || factor == 0) return false;
    const PANE& pane = panes[static_cast<size_t>(index)];
    m_dBottom = pane.m_dRangeMin / factor;
    m_dTop = pane.m_dRangeMax / factor;
    return true;
}

bool CSetYCoordinateDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    m_editBottom.SetText(TextOf(m_dBottom));
    m_editTop.SetText(TextOf(m_dTop));
    return true;
}

void CSetYCoordinateDlg::OnOK() {
    const std::optional<double> bottom = NumberOf(m_editBottom.Text());
    const std::optional<double> top = NumberOf(m_editTop.Text());
    // Both texts are parsed before either member changes, so one bad text keeps both old values.
    if (!bottom || !top) {
        PromptMessage("请输入一个数字。");
        return;
    }
    m_dBottom = *bottom;
    m_dTop = *top;
    Dialog::OnOK();
}

bool AcceptsPaneRange(int paneCount, double oldMin, double oldMax, double newMin, double newMax) {
    // The negated form also refuses NaN, which strtod can return.
    if (!(newMax > newMin)) return false;
    // With two panes and an old range of 10 to 20, 8 to 25 passes and 12 to 25 fails.
    return paneCount <= 1 || (newMax >= oldMax && newMin <= oldMin);
}
