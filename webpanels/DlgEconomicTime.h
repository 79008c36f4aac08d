#pragma once
// The calendar's date picker: a captionless dialog holding one month
// calendar; one click on a day ends it with OK and that day.
#include <string>

#include "platform/ui/Dialog.h"
#include "platform/ui/MonthCalendar.h"

class CDlgEconomicTime : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 556;
    static constexpr uint32_t IDC_MONTHCALENDAR = 548;

    CDlgEconomicTime();
    ~CDlgEconomicTime() override;

    // The day as yyyymmdd: year from the first 4 characters, month from the
    // 5th and 6th, day from the last 2; non-digits give 0.
    void SetDate(const std::string& date);
    // The screen point of the dialog's top-left corner; ignored unless both
    // coordinates are above 0.
    void SetPosition(int x, int y) { m_ptPos = platform::ui::Point{x, y}; }
    std::string GetDate() const;

    platform::ui::MonthCalendar* Calendar() const { return m_pMonthCal.get(); }

protected:
    bool OnInitDialog() override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    void OnDestroy() override;

private:
    int m_nYear = 0;
    int m_nMonth = 0;
    int m_nDay = 0;
    platform::ui::Point m_ptPos{0, 0};
    std::unique_ptr<platform::ui::MonthCalendar> m_pMonthCal;
};
