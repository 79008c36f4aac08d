#include "platform/ui/StaticControl.h"
#include "platform/ui/BitmapImage.h"

#include <QLabel>
#include <QPalette>
#include <QPixmap>

#include "platform/ui/HostWidget.h"
#include "platform/ui/QtText.h"

namespace platform::ui {

QWidget* StaticControl::CreateWidget(QWidget* parentWidget) {
    auto* label = new HostWidget<QLabel>(this, parentWidget);
    const uint32_t type = Style() & SS_TYPEMASK;
    Qt::Alignment horizontal = type == SS_CENTER ? Qt::AlignHCenter : type == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
    label->setAlignment(horizontal | Qt::AlignTop);
    label->setWordWrap(type != SS_BITMAP);
    label->setAutoFillBackground(false);
    label->setTextFormat(Qt::PlainText);
    return label;
}

void StaticControl::SetText(std::string_view gbk) {
    Window::SetText(gbk);
    if (auto* label = qobject_cast<QLabel*>(Widget())) label->setText(ToQString(gbk));
}

std::string StaticControl::Text() const {
    if (auto* label = qobject_cast<QLabel*>(Widget())) return FromQString(label->text());
    return Window::Text();
}

int StaticControl::HeightForWidth(int width) const {
    auto* label = qobject_cast<QLabel*>(Widget());
    return label ? label->heightForWidth(width) : 0;
}

void StaticControl::SetBitmap(const Bitmap& bitmap) {
    if (auto* label = qobject_cast<QLabel*>(Widget())) label->setPixmap(QPixmap::fromImage(ImageOf(bitmap)));
}

void StaticControl::SetTextColor(ColorRef color) {
    if (auto* label = qobject_cast<QLabel*>(Widget())) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(RedOf(color), GreenOf(color), BlueOf(color)));
        label->setPalette(palette);
    }
}

void StaticControl::SetBackColor(ColorRef color) {
    if (auto* label = qobject_cast<QLabel*>(Widget())) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, QColor(RedOf(color), GreenOf(color), BlueOf(color)));
        label->setPalette(palette);
        label->setAutoFillBackground(true);
    }
}

}  // namespace platform::ui
