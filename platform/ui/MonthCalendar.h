#pragma once
// A month calendar: one month of days, one of them selected. A click on a
// day selects it and reaches the parent as MCN_SELECT. Its month and day
// names are Chinese, whatever the program's locale.
#include <string>
#include <vector>

#include "platform/ui/Control.h"

namespace platform::ui {

inline constexpr uint32_t MCN_SELECT = 0xFD0A;

class MonthCalendar : public Control {
public:
    // False, leaving no valid selection, when the day is not a date.
    bool SetCurSel(int year, int month, int day);
    // False while no valid day is selected.
    bool GetCurSel(int& year, int& month, int& day) const;
    // The smallest size that shows a whole month.
    Size MinimalSize() const;
    // Clicks the day as the user does: selects it and notifies the parent.
    void ClickDay(int year, int month, int day);
    // What the calendar shows as the month's name and as the day names over
    // its columns, left to right (GBK).
    std::string MonthTitle() const;
    std::vector<std::string> DayNames() const;

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;

private:
    bool hasSelection_ = false;
};

}  // namespace platform::ui
