/*
 * Wraps a QCalendarWidget and adds the notion of no selection, which the Qt widget lacks:
 * hasSelection_ says whether its selected date counts. A user's click and ClickDay both pass
 * through the handler connected in CreateWidget, which sets the flag and notifies with MCN_SELECT.
 * SetCurSel sets the flag itself and sends no such notification.
 */
#include "platform/ui/MonthCalendar.h"

#include <QCalendarWidget>
#include <QDate>
#include <QLocale>
#include <QToolButton>

#include "platform/ui/HostWidget.h"
#include "platform/ui/QtText.h"

namespace platform::ui {

QWidget* MonthCalendar::CreateWidget(QWidget* parentWidget) {
    auto* calendar = new HostWidget<QCalendarWidget>(this, parentWidget);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // NOTE: set on the control itself, so that it holds whatever locale the
    // program runs with.
    calendar->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    const WindowHandle handle = Handle();
    // The calendar is also the connection's context object, so the handler is disconnected when
    // the widget is destroyed.
    QObject::connect(calendar, &QCalendarWidget::clicked, calendar, [this, handle](QDate) {
        hasSelection_ = true;
        Notify(handle, MCN_SELECT);
    });
    return calendar;
}

bool MonthCalendar::SetCurSel(int year, int month, int day) {
    const QDate date(year, month, day);
    // A date such as 30 February clears the flag but leaves the widget's own date as it was;
    // GetCurSel then returns false.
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
    // setSelectedDate does not emit clicked, so it is emitted here to run the same handler as a
    // real click.
    emit calendar->clicked(date);
}

std::string MonthCalendar::MonthTitle() const {
    auto* calendar = qobject_cast<QCalendarWidget*>(Widget());
    // The button is found by the object name Qt gives it internally; if that name is not found,
    // the title is empty.
    auto* button = calendar ? calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton")) : nullptr;
    return button ? FromQString(button->text()) : std::string();
}

std::vector<std::string> MonthCalendar::DayNames() const {
    auto* calendar = qobject_cast<QCalendarWidget*>(Widget());
    std::vector<std::string> names;
    if (!calendar) return names;
    const int first = static_cast<int>(calendar->firstDayOfWeek());
    for (int column = 0; column < 7; ++column)
        names.push_back(FromQString(calendar->locale().dayName((first - 1 + column) % 7 + 1, QLocale::ShortFormat)));
    return names;
}

}  // namespace platform::ui
