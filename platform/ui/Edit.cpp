/*
 * Shows an edit field through one of two Qt widgets, chosen by ES_MULTILINE when the widget is
 * created. The other methods find out which one they have by casting Widget(), so what a widget
 * does not support, or a call without a widget, is mostly ignored; text alone falls back to
 * Window. Text is converted on its way in and out of Qt.
 */
#include "platform/ui/Edit.h"

#include <QIntValidator>
#include <algorithm>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>

#include "platform/ui/HostWidget.h"
#include "platform/ui/QtText.h"

namespace platform::ui {

QWidget* Edit::CreateWidget(QWidget* parentWidget) {
    // The slots capture this handle by value, so they hold no pointer to the Edit.
    const WindowHandle handle = Handle();
    if (Style() & ES_MULTILINE) {
        auto* edit = new HostWidget<QPlainTextEdit>(this, parentWidget);
        edit->setReadOnly(Style() & ES_READONLY);
        // Qt emits textChanged for changes made by code too, so SetText also leads to EN_CHANGE.
        QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [handle] { Notify(handle, EN_CHANGE); });
        return edit;
    }
    auto* edit = new HostWidget<QLineEdit>(this, parentWidget);
    edit->setReadOnly(Style() & ES_READONLY);
    if (Style() & ES_PASSWORD) edit->setEchoMode(QLineEdit::Password);
    if (Style() & ES_NUMBER)
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
    if (Style() & ES_CENTER)
        edit->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    else if (Style() & ES_RIGHT)
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QObject::connect(edit, &QLineEdit::textChanged, edit, [handle] { Notify(handle, EN_CHANGE); });
    return edit;
}

void Edit::SetText(std::string_view gbk) {
    if (auto* line = qobject_cast<QLineEdit*>(Widget())) {
        line->setText(ToQString(gbk));
    } else if (auto* multi = qobject_cast<QPlainTextEdit*>(Widget())) {
        QString text = ToQString(gbk);
        // The widget is given plain "\n" breaks and Text() puts the "\r" back: "a\r\nb" is held as
        // "a\nb" and read as "a\r\nb".
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        multi->setPlainText(text);
    } else {
        Window::SetText(gbk);
    }
}

std::string Edit::Text() const {
    if (auto* line = qobject_cast<QLineEdit*>(Widget())) return FromQString(line->text());
    if (auto* multi = qobject_cast<QPlainTextEdit*>(Widget())) {
        QString text = multi->toPlainText();
        text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
        return FromQString(text);
    }
    return Window::Text();
}

void Edit::SetSel(int start, int end) {
    auto* line = qobject_cast<QLineEdit*>(Widget());
    if (!line) return;
    const int length = static_cast<int>(line->text().size());
    // The end is settled first because clamp needs a range that is not reversed. In "hello", (0,
    // -1) selects all five characters, and (8, 3) becomes an empty selection at 3.
    if (end < 0 || end > length) end = length;
    start = std::clamp(start, 0, end);
    line->setSelection(start, end - start);
}

void Edit::GetSel(int& start, int& end) const {
    // A multi-line edit, or one without a widget, reports 0, 0.
    start = end = 0;
    auto* line = qobject_cast<QLineEdit*>(Widget());
    if (!line) return;
    if (line->hasSelectedText()) {
        start = line->selectionStart();
        end = line->selectionEnd();
    } else {
        // Without a selection Qt's selectionStart() is -1, so the caret's position serves as both
        // ends.
        start = end = line->cursorPosition();
    }
}

void Edit::SetColors(ColorRef text, ColorRef background) {
    QWidget* widget = Widget();
    if (!widget) return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Text, QColor(RedOf(text), GreenOf(text), BlueOf(text)));
    palette.setColor(QPalette::Base, QColor(RedOf(background), GreenOf(background), BlueOf(background)));
    widget->setPalette(palette);
}

void Edit::SetInputMethodEnabled(bool enabled) {
    if (QWidget* widget = Widget()) widget->setAttribute(Qt::WA_InputMethodEnabled, enabled);
}

bool Edit::IsInputMethodEnabled() const {
    QWidget* widget = Widget();
    return widget && widget->testAttribute(Qt::WA_InputMethodEnabled);
}

void Edit::SetReadOnly(bool readOnly) {
    if (auto* line = qobject_cast<QLineEdit*>(Widget())) line->setReadOnly(readOnly);
    if (auto* multi = qobject_cast<QPlainTextEdit*>(Widget())) multi->setReadOnly(readOnly);
}

void Edit::SetLimitText(int characters) {
    // Zero or less sets 32767, QLineEdit's default limit. A limit shorter than the present text
    // cuts that text. Multi-line edits ignore the call.
    if (auto* line = qobject_cast<QLineEdit*>(Widget())) line->setMaxLength(characters > 0 ? characters : 32767);
}

}  // namespace platform::ui
