/*
 * Chooses a Qt widget from the button style and carries text, check state, colours and pictures
 * over to it. A group box is not a QAbstractButton, so apart from the text calls the setters here
 * pass it by. Clicks, whether from the user or from Click, run through Qt's clicked signal and
 * reach Notify as BN_CLICKED.
 */
#include "platform/ui/Button.h"
#include "platform/ui/BitmapImage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QPalette>
#include <QRadioButton>

#include "platform/ui/HostWidget.h"
#include "platform/ui/QtText.h"

namespace platform::ui {

namespace {
// Gives null for a null widget and for a group box, so callers test the result.
QAbstractButton* AsButton(QWidget* widget) { return qobject_cast<QAbstractButton*>(widget); }
}  // namespace

QWidget* Button::CreateWidget(QWidget* parentWidget) {
    // The type is a number within the style and not a set of flags, so it is masked out and
    // compared whole.
    const uint32_t type = Style() & BS_TYPEMASK;
    QAbstractButton* button = nullptr;
    switch (type) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX: button = new HostWidget<QCheckBox>(this, parentWidget); break;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: button = new HostWidget<QRadioButton>(this, parentWidget); break;
    // Returns early because the focus and click wiring below needs a QAbstractButton.
    case BS_GROUPBOX: return new HostWidget<QGroupBox>(this, parentWidget);
    default: {
        auto* push = new HostWidget<QPushButton>(this, parentWidget);
        push->setDefault(type == BS_DEFPUSHBUTTON);
        // Otherwise a push button in a dialog could become the one Enter presses just by having
        // the focus.
        push->setAutoDefault(false);
        push->setFlat(Style() & BS_FLAT || type == BS_OWNERDRAW);
        button = push;
    }
    }
    // StrongFocus takes focus by Tab and by click; ClickFocus leaves the button out of the Tab
    // order.
    button->setFocusPolicy((Style() & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    // The slot captures the handle and not the Button, so it holds no pointer to an object that
    // may be gone.
    const WindowHandle handle = Handle();
    QObject::connect(button, &QAbstractButton::clicked, button, [handle] { Notify(handle, BN_CLICKED); });
    return button;
}

void Button::SetText(std::string_view gbk) {
    // The base gets the caption too, since Text falls back on it for a group box or a button with
    // an icon.
    Window::SetText(gbk);
    if (QAbstractButton* button = AsButton(Widget()))
        button->setText(ToQString(gbk));
    else if (auto* group = qobject_cast<QGroupBox*>(Widget()))
        group->setTitle(ToQString(gbk));
}

// NOTE: a button showing bitmaps has no text on its face, yet keeps its
// caption: an owner-drawn one paints it over its own face.
std::string Button::Text() const {
    QAbstractButton* button = AsButton(Widget());
    if (button && button->icon().isNull()) return FromQString(button->text());
    return Window::Text();
}

void Button::SetSkinColors(ColorRef text, ColorRef boxFace, ColorRef boxMark) {
    QAbstractButton* button = AsButton(Widget());
    if (!button) return;
    auto colour = [](ColorRef value) { return QColor(RedOf(value), GreenOf(value), BlueOf(value)); };
    // Works on a copy of the button's palette, so the roles not named here keep their colours. Qt
    // styles differ in the role they draw a part with, hence several roles for one colour.
    QPalette palette = button->palette();
    palette.setColor(QPalette::WindowText, colour(text));
    palette.setColor(QPalette::ButtonText, colour(text));
    palette.setColor(QPalette::Base, colour(boxFace));
    palette.setColor(QPalette::Window, colour(boxFace));
    palette.setColor(QPalette::Button, colour(boxFace));
    palette.setColor(QPalette::Text, colour(boxMark));
    button->setPalette(palette);
    button->setAutoFillBackground(false);
    button->setAttribute(Qt::WA_TranslucentBackground);
}

void Button::SetCheck(int state) {
    if (QAbstractButton* button = AsButton(Widget())) {
        // A plain push button is not checkable by default, and setChecked would do nothing on it.
        button->setCheckable(true);
        // Any state but BST_CHECKED clears the button. setChecked does not emit clicked, so the
        // parent gets no BN_CLICKED for a change made here.
        button->setChecked(state == BST_CHECKED);
    }
}

int Button::GetCheck() const {
    QAbstractButton* button = AsButton(Widget());
    return button && button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void Button::SetBitmaps(const Bitmap& normal, const Bitmap& pressed, const std::optional<Bitmap>& disabled) {
    auto* button = qobject_cast<QPushButton*>(Widget());
    if (!button || normal.IsNull()) return;
    QIcon up;
    up.addPixmap(QPixmap::fromImage(ImageOf(normal)), QIcon::Normal);
    up.addPixmap(QPixmap::fromImage(ImageOf(disabled ? *disabled : normal)), QIcon::Disabled);
    QIcon down;
    down.addPixmap(QPixmap::fromImage(ImageOf(pressed.IsNull() ? normal : pressed)), QIcon::Normal);
    // Empties only the Qt text; going through SetText would wipe the kept caption as well.
    button->setText(QString());
    button->setFlat(true);
    button->setIconSize(QSize(normal.Width(), normal.Height()));
    button->setIcon(up);
    // Slots from an earlier call still hold the old icons, so they go before new ones are
    // connected. The clicked connection made in CreateWidget stays.
    QObject::disconnect(button, &QAbstractButton::pressed, nullptr, nullptr);
    QObject::disconnect(button, &QAbstractButton::released, nullptr, nullptr);
    // The slots hold their own copies of the icons, so the bitmaps passed in need not outlive this
    // call.
    QObject::connect(button, &QAbstractButton::pressed, button, [button, down] { button->setIcon(down); });
    QObject::connect(button, &QAbstractButton::released, button, [button, up] { button->setIcon(up); });
}

void Button::SetCheckBitmaps(const Bitmap& clear, const Bitmap& checked) {
    auto* box = qobject_cast<QCheckBox*>(Widget());
    if (!box || clear.IsNull()) return;
    QIcon faces;
    faces.addPixmap(QPixmap::fromImage(ImageOf(clear)), QIcon::Normal, QIcon::Off);
    // Qt picks the Off or On picture by the check state itself, so no slots are needed to swap
    // them. A null checked picture falls back to the clear one.
    faces.addPixmap(QPixmap::fromImage(ImageOf(checked.IsNull() ? clear : checked)), QIcon::Normal, QIcon::On);
    box->setText(QString());
    box->setIconSize(QSize(clear.Width(), clear.Height()));
    box->setIcon(faces);
    // The pictures are the whole face: no indicator beside them.
    box->setStyleSheet(QStringLiteral("QCheckBox::indicator{width:0px;height:0px;}QCheckBox{spacing:0px;}"));
}

void Button::Click() {
    // Qt ignores this on a disabled button.
    if (QAbstractButton* button = AsButton(Widget())) button->click();
}

}  // namespace platform::ui
