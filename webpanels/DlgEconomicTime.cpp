/*
 * Shows a month calendar in a small popup and hands back the chosen day as yyyymmdd text. The
 * caller sets the date and position before the dialog opens; OnInitDialog then creates the
 * calendar, fits the dialog around it and selects the day. A click stores the new day and ends the
 * dialog with IDOK, while any other ending leaves the stored day as it was.
 */
#include "webpanels/DlgEconomicTime.h"

#include <cstdio>

#include "platform/ui/Messages.h"

using namespace platform::ui;

namespace {

constexpr int kCalendarLeft = 1;
constexpr int kCalendarTop = 5;

DialogTemplate PickerTemplate() {
    DialogTemplate t;
    t.id = CDlgEconomicTime::kTemplateId;
    t.width = 182;
    t.height = 99;
    t.style = WS_POPUP | WS_BORDER | WS_VISIBLE;
    t.fontPoints = 12;
    // NOTE: the hidden buttons let Enter and Escape end the dialog.
    t.items = {{ControlKind::Button, IDOK, "OK", 173, 83, 6, 14, WS_CHILD | BS_DEFPUSHBUTTON},
               {ControlKind::Button, IDCANCEL, "Cancel", 171, 88, 6, 14, WS_CHILD}};
    return t;
}

// The decimal number of the characters; non-digits give 0.
int NumberOf(const std::string& date, size_t from, size_t count) {
    // Without this, substr would throw for a start beyond the end of a short text.
    if (from >= date.size()) return 0;
    int value = 0;
    for (char c : date.substr(from, count)) {
        // One bad character voids the whole number: "2024-03-05" has "-0" as its month characters
        // and gives month 0.
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

CDlgEconomicTime::CDlgEconomicTime() : Dialog(PickerTemplate()) {}

CDlgEconomicTime::~CDlgEconomicTime() = default;

void CDlgEconomicTime::SetDate(const std::string& date) {
    m_nYear = NumberOf(date, 0, 4);
    m_nMonth = NumberOf(date, 4, 2);
    // Texts under two characters start at 0, because the unsigned size minus 2 would wrap round.
    m_nDay = NumberOf(date, date.size() < 2 ? 0 : date.size() - 2, 2);
}

std::string CDlgEconomicTime::GetDate() const {
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d", m_nYear, m_nMonth, m_nDay);
    return text;
}

bool CDlgEconomicTime::OnInitDialog() {
    m_pMonthCal = std::make_unique<MonthCalendar>();
    m_pMonthCal->Create(this, Rect{1, 5, 2, 6}, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, IDC_MONTHCALENDAR);
    // The rectangle given at creation is only a placeholder; the size the calendar needs is asked
    // of the created control.
    const Size minimal = m_pMonthCal->MinimalSize();
    m_pMonthCal->Move(Rect::FromSize(kCalendarLeft, kCalendarTop, minimal.width, minimal.height));
    // NOTE: the dialog is sized to its calendar, with the calendar's left
    // margin on the right and below, so no empty band stays beside it.
    const Rect outer = WindowRect();
    const Rect client = ClientRect();
    // Outer minus client size is the border's share. With a border of 2 in all and a 200 by 150
    // calendar, the dialog becomes 2+2+200 = 204 wide and 2+5+1+150 = 158 high.
    const int width = outer.Width() - client.Width() + kCalendarLeft * 2 + minimal.width;
    const int height = outer.Height() - client.Height() + kCalendarTop + kCalendarLeft + minimal.height;
    const bool placed = m_ptPos.x > 0 && m_ptPos.y > 0;
    Move(Rect::FromSize(placed ? m_ptPos.x : outer.left, placed ? m_ptPos.y : outer.top, width, height));
    m_pMonthCal->SetCurSel(m_nYear, m_nMonth, m_nDay);
    return Dialog::OnInitDialog();
}

bool CDlgEconomicTime::OnCommand(uint32_t id, uint32_t notifyCode) {
    if (id == IDC_MONTHCALENDAR && notifyCode == MCN_SELECT) {
        m_pMonthCal->GetCurSel(m_nYear, m_nMonth, m_nDay);
        EndDialog(IDOK);
        return true;
    }
    return Dialog::OnCommand(id, notifyCode);
}

void CDlgEconomicTime::OnDestroy() {
    // The day lives on in the three integers, so GetDate still works once the calendar is gone.
    m_pMonthCal.reset();
    Dialog::OnDestroy();
}
