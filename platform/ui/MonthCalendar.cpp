#include "platform/ui/MonthCalendar.h"

#include <QCalendarWidget>
#include <QDate>

#include "platform/ui/HostWidget.h"

namespace platform::ui {

QWidget* MonthCalendar::CreateWidget(QWidget* parentWidget) {
    auto* calendar = new HostWidget<QCalendarWidget>(this, parentWidget);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    const WindowHandle handle = Handle();
    QObject::connect(calendar, &QCalendarWidget::clicked, calendar, [this, handle](QDate) {
        hasSelection_ = true;
        Notify(handle, MCN_SELECT);
    });
    return calendar;
}

bool MonthCalendar::SetCurSel(int year, int month, int day) {
    const QDate date(year, month, day);
    hasSelection_ = date.isValid();
    auto* calendar = qobject_cast<QCalendarWidget*>(Widget());
    if (calendar && hasSelection_) calendar->setSelectedDate(date);
    return hasSelection_;
}

bool MonthCalendar::GetCurSel(int& year, int& month, int& day) const {
    auto* calendar = qobject_cast<QCalendarWidget*>(Widget());
    if (!calendar || !hasSelection_) return false;
    const QDate date = calendar->selectedDate();
    year = date.year();
    month = date.month();
    day = date.day();
    return true;
}

Size MonthCalendar::MinimalSize() const {
    auto* calendar = qobject_cast<QCalendarWidget*>(Widget());
    if (!calendar) return {};
    const QSize size = calendar->minimumSizeHint();
    return Size{size.width(), size.height()};
}

void MonthCalendar::ClickDay(int year, int month, int day) {
    auto* calendar = qobject_cast<QCalendarWidget*>(Widget());
    const QDate date(year, month, day);
    if (!calendar || !date.isValid()) return;
    calendar->setSelectedDate(date);
    emit calendar->clicked(date);
}

}  // namespace platform::ui
