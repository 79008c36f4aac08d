/*
 * Shows a text or a picture through a QLabel and measures texts the way that label would lay them
 * out. The label exists only once CreateWidget has run, so each method looks it up with a cast
 * and, without one, does nothing more, returns 0 or falls back to Window. Measuring a text other
 * than the shown one leaves the label untouched.
 */
#include "platform/ui/StaticControl.h"
#include "platform/ui/BitmapImage.h"

#include <algorithm>
#include <cmath>

#include <QLabel>
#include <QTextLayout>
#include <QTextOption>
#include <QPalette>
#include <QPixmap>

#include "platform/ui/HostWidget.h"
#include "platform/ui/QtText.h"

namespace platform::ui {

QWidget* StaticControl::CreateWidget(QWidget* parentWidget) {
    auto* label = new HostWidget<QLabel>(this, parentWidget);
    // The type is a value within the masked bits, not a set of flags, so it is compared whole.
    // Types other than centre and right are aligned left.
    const uint32_t type = Style() & SS_TYPEMASK;
    Qt::Alignment horizontal = type == SS_CENTER ? Qt::AlignHCenter : type == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
    label->setAlignment(horizontal | Qt::AlignTop);
    label->setWordWrap(type != SS_BITMAP);
    label->setAutoFillBackground(false);
    // Without this QLabel guesses the format, and a text that looks like markup would be shown as
    // rich text.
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
        // CreateWidget turned the background fill off, so the palette colour alone would not be
        // painted.
        label->setAutoFillBackground(true);
    }
}

int StaticControl::TextHeightForWidth(std::string_view gbk, int width) const {
    auto* label = qobject_cast<QLabel*>(Widget());
    if (!label) return 0;
    // A scratch label takes over each setting that affects the layout, so the shown text need not
    // be swapped and restored. A setting added to the real label that changes its layout must be
    // copied here too.
    QLabel scratch;
    scratch.setFont(label->font());
    scratch.setAlignment(label->alignment());
    scratch.setWordWrap(label->wordWrap());
    scratch.setTextFormat(label->textFormat());
    scratch.setContentsMargins(label->contentsMargins());
    scratch.setIndent(label->indent());
    scratch.setMargin(label->margin());
    scratch.setText(ToQString(gbk));
    // The width matters only when the label wraps; otherwise the height is that of the text's
    // natural size.
    return scratch.wordWrap() ? scratch.heightForWidth(width) : scratch.sizeHint().height();
}

int StaticControl::WidestUnbrokenWidth(std::string_view gbk) const {
    auto* label = qobject_cast<QLabel*>(Widget());
    if (!label) return 0;
    // Laid out in a width of one pixel, each line is one piece the wrapping
    // keeps whole.
    qreal widest = 0;
    // QTextLayout does not break lines at '\n' by itself, so each paragraph gets a layout of its
    // own.
    for (const QString& paragraph : ToQString(gbk).split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, label->font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // Too narrow for any word, so a break falls at each place that allows one: "open file"
            // gives one line for each word, and the wider one counts.
            line.setLineWidth(1);
            widest = std::max(widest, line.naturalTextWidth());
        }
        layout.endLayout();
    }
    // Rounded up so that the piece fits whole: 41.2 gives 42.
    return static_cast<int>(std::ceil(widest));
}

}  // namespace platform::ui
