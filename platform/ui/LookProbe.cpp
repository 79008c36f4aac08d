#include "platform/ui/LookProbe.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QWidget>

#include "platform/ui/HostWidget.h"
#include "platform/ui/QtText.h"
#include "platform/ui/WindowAccess.h"

namespace platform::ui {

namespace {

// Room a push button's frame takes from its caption on either side.
constexpr int kPushButtonPadding = 3;
constexpr int kAntialiasSlack = 1;

QString Shown(QString text) {
    text.remove(u'&');
    return text;
}

// NOTE: the name of a format is no English: Qt's Chinese colour dialog
// keeps "HTML" as it stands.
bool HasEnglishWord(QString text) {
    text.remove(QStringLiteral("HTML"));
    int run = 0;
    for (QChar c : text) {
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        run = letter ? run + 1 : 0;
        if (run >= 2) return true;
    }
    return false;
}

std::string WidgetName(const QWidget& widget) { return widget.metaObject()->className(); }

void Note(std::vector<LookFault>& faults, LookFaultKind kind, const QString& text, std::string detail) {
    faults.push_back({kind, FromQString(text), std::move(detail)});
}

std::string Overflow(int needed, int room) {
    return std::to_string(needed) + " px needed, " + std::to_string(room) + " px of room";
}

// The rectangle, in the top-level's coordinates, where a label's text shows.
QRect LabelTextRect(const QLabel& label, const QWidget& top) {
    const QFontMetrics metrics = label.fontMetrics();
    const QRect box = label.contentsRect();
    QRect text;
    if (label.wordWrap()) {
        text = box;
        text.setHeight(std::min(box.height(), label.heightForWidth(box.width())));
    } else {
        text = QRect(0, 0, std::min(box.width(), metrics.horizontalAdvance(Shown(label.text()))), metrics.height());
        text = QStyle::alignedRect(label.layoutDirection(), label.alignment(), text.size(), box);
    }
    return QRect(label.mapTo(&top, text.topLeft()), text.size());
}

// The part of the widget its parents leave shown, in its own coordinates.
QRect ShownPart(const QWidget& widget) {
    QRect shown = widget.rect();
    for (const QWidget* w = &widget; w->parentWidget() && !w->isWindow(); w = w->parentWidget())
        shown &= QRect(widget.mapFrom(w->parentWidget(), QPoint(0, 0)), w->parentWidget()->size());
    return shown;
}

void ProbeCaption(QWidget& widget, std::vector<LookFault>& faults) {
    if (auto* label = qobject_cast<QLabel*>(&widget)) {
        const QString text = Shown(label->text());
        if (text.trimmed().isEmpty() || !label->pixmap().isNull() || label->textFormat() == Qt::RichText) return;
        const QRect box = label->contentsRect() & ShownPart(*label);
        const QFontMetrics metrics = label->fontMetrics();
        if (label->wordWrap()) {
            const int needed = label->heightForWidth(box.width());
            if (needed > box.height() + kAntialiasSlack + 1)
                Note(faults, LookFaultKind::TextOverflow, text, "label's lines: " + Overflow(needed, box.height()));
        } else if (const int needed = metrics.horizontalAdvance(text); needed > box.width() + kAntialiasSlack) {
            Note(faults, LookFaultKind::TextOverflow, text, "label: " + Overflow(needed, box.width()));
        }
        return;
    }
    auto* button = qobject_cast<QAbstractButton*>(&widget);
    if (!button || !button->icon().isNull()) return;
    const QString text = Shown(button->text());
    if (text.trimmed().isEmpty()) return;
    const QFontMetrics metrics = button->fontMetrics();
    int needed = metrics.horizontalAdvance(text);
    if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)) {
        const bool check = qobject_cast<QCheckBox*>(button) != nullptr;
        needed += button->style()->pixelMetric(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth,
                                               nullptr, button) +
                  button->style()->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing,
                                               nullptr, button);
    } else {
        needed += 2 * kPushButtonPadding;
    }
    const int room = std::min(button->width(), ShownPart(*button).width());
    if (needed > room + kAntialiasSlack)
        Note(faults, LookFaultKind::TextOverflow, text, "caption of " + WidgetName(*button) + ": " + Overflow(needed, room));
    else if (metrics.ascent() > button->height())
        Note(faults, LookFaultKind::TextOverflow, text, "caption's height: " + Overflow(metrics.height(), button->height()));
}

void ProbeToolkitText(QWidget& widget, std::vector<LookFault>& faults) {
    if (auto* calendar = qobject_cast<QCalendarWidget*>(&widget)) {
        const QString month = calendar->locale().standaloneMonthName(1);
        if (HasEnglishWord(month)) Note(faults, LookFaultKind::ToolkitEnglish, month, "a calendar's month names");
    }
    // The program's own controls show the program's texts, English or not.
    if (WindowHost::Of(&widget)) return;
    QString text;
    if (auto* label = qobject_cast<QLabel*>(&widget))
        text = label->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(&widget))
        text = button->text();
    else if (auto* group = qobject_cast<QGroupBox*>(&widget))
        text = group->title();
    else if (widget.isWindow())
        text = widget.windowTitle();
    if (HasEnglishWord(text)) Note(faults, LookFaultKind::ToolkitEnglish, Shown(text), WidgetName(widget));
}

struct ShownText {
    QRect rect;
    QWidget* widget;
};

void Collect(QWidget& widget, QWidget& top, std::vector<ShownText>& texts, std::vector<LookFault>& faults) {
    if (!widget.isVisible() || widget.width() <= 0 || widget.height() <= 0) return;
    ProbeCaption(widget, faults);
    ProbeToolkitText(widget, faults);
    if (auto* label = qobject_cast<QLabel*>(&widget); label && !Shown(label->text()).trimmed().isEmpty() && label->pixmap().isNull())
        texts.push_back({LabelTextRect(*label, top), label});
    else if (auto* button = qobject_cast<QAbstractButton*>(&widget))
        texts.push_back({QRect(button->mapTo(&top, QPoint(0, 0)), button->size()), button});
    for (QObject* child : widget.children())
        if (auto* inner = qobject_cast<QWidget*>(child); inner && !inner->isWindow()) Collect(*inner, top, texts, faults);
}

QString TextOf(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget)) return Shown(label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return Shown(button->text());
    return {};
}

}  // namespace

std::vector<LookFault> ProbeLook(QWidget& topLevel) {
    std::vector<LookFault> faults;
    std::vector<ShownText> texts;
    Collect(topLevel, topLevel, texts, faults);
    // Only a label's text piles on: two buttons side by side touch at most.
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const bool eitherLabel = qobject_cast<QLabel*>(texts[i].widget) || qobject_cast<QLabel*>(texts[j].widget);
            if (!eitherLabel || texts[i].widget->isAncestorOf(texts[j].widget) || texts[j].widget->isAncestorOf(texts[i].widget))
                continue;
            const QRect common = texts[i].rect & texts[j].rect;
            if (common.width() > kAntialiasSlack && common.height() > kAntialiasSlack)
                Note(faults, LookFaultKind::TextOverflow, TextOf(texts[i].widget),
                     "drawn over \"" + FromQString(TextOf(texts[j].widget)) + "\"");
        }
    return faults;
}

std::vector<LookFault> ProbeLook(const Window& window) {
    QWidget* outer = WindowAccess::Outer(window);
    return outer ? ProbeLook(*outer) : std::vector<LookFault>{};
}

}  // namespace platform::ui
