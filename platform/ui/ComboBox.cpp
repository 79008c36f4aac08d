#include "platform/ui/ComboBox.h"

#include <QComboBox>
#include <QIcon>
#include <QLineEdit>
#include <QPixmap>

#include "platform/ui/BitmapImage.h"
#include "platform/ui/HostWidget.h"
#include "platform/ui/ListItems.h"
#include "platform/ui/QtText.h"

namespace platform::ui {

namespace {
QComboBox* Box(QWidget* widget) { return qobject_cast<QComboBox*>(widget); }
std::function<QString(int)> TextsOf(const QComboBox& box) {
    return [&box](int index) { return box.itemText(index); };
}
}  // namespace

QWidget* ComboBox::CreateWidget(QWidget* parentWidget) {
    auto* box = new HostWidget<QComboBox>(this, parentWidget);
    const uint32_t type = Style() & 0x3;
    box->setEditable(type == CBS_DROPDOWN || type == CBS_SIMPLE);
    box->setInsertPolicy(QComboBox::NoInsert);
    const WindowHandle handle = Handle();
    QObject::connect(box, &QComboBox::activated, box, [handle](int) { Notify(handle, CBN_SELCHANGE); });
    if (QLineEdit* edit = box->lineEdit())
        QObject::connect(edit, &QLineEdit::textEdited, edit, [handle] { Notify(handle, CBN_EDITCHANGE); });
    return box;
}

int ComboBox::AddString(std::string_view gbk) {
    QComboBox* box = Box(Widget());
    if (!box) return CB_ERR;
    QString text = ToQString(gbk);
    int index = (Style() & CBS_SORT) ? SortedPlace(box->count(), TextsOf(*box), text) : box->count();
    box->insertItem(index, text);
    return index;
}

int ComboBox::InsertString(int index, std::string_view gbk) {
    QComboBox* box = Box(Widget());
    if (!box || index > box->count()) return CB_ERR;
    if (index < 0) index = box->count();
    box->insertItem(index, ToQString(gbk));
    return index;
}

int ComboBox::DeleteString(int index) {
    QComboBox* box = Box(Widget());
    if (!box || index < 0 || index >= box->count()) return CB_ERR;
    box->removeItem(index);
    return box->count();
}

void ComboBox::ResetContent() {
    if (QComboBox* box = Box(Widget())) box->clear();
}

int ComboBox::GetCount() const {
    QComboBox* box = Box(Widget());
    return box ? box->count() : 0;
}

int ComboBox::GetCurSel() const {
    QComboBox* box = Box(Widget());
    return box ? box->currentIndex() : CB_ERR;
}

int ComboBox::SetCurSel(int index) {
    QComboBox* box = Box(Widget());
    if (!box) return CB_ERR;
    if (index < 0 || index >= box->count()) {
        box->setCurrentIndex(-1);
        return CB_ERR;
    }
    box->setCurrentIndex(index);
    return index;
}

std::string ComboBox::GetLBText(int index) const {
    QComboBox* box = Box(Widget());
    return box && index >= 0 && index < box->count() ? FromQString(box->itemText(index)) : std::string();
}

int ComboBox::FindStringExact(std::string_view gbk) const {
    QComboBox* box = Box(Widget());
    return box ? FindExact(box->count(), TextsOf(*box), ToQString(gbk)) : CB_ERR;
}

void ComboBox::SetItemData(int index, uintptr_t data) {
    if (QComboBox* box = Box(Widget())) box->setItemData(index, QVariant::fromValue<qulonglong>(data));
}

uintptr_t ComboBox::GetItemData(int index) const {
    QComboBox* box = Box(Widget());
    return box ? static_cast<uintptr_t>(box->itemData(index).toULongLong()) : 0;
}

void ComboBox::SetText(std::string_view gbk) {
    QComboBox* box = Box(Widget());
    if (box && box->isEditable())
        box->setEditText(ToQString(gbk));
    else if (box)
        box->setCurrentIndex(box->findText(ToQString(gbk)));
}

std::string ComboBox::Text() const {
    QComboBox* box = Box(Widget());
    return box ? FromQString(box->currentText()) : std::string();
}

void ComboBox::SetItemImage(int index, const Bitmap& image) {
    QComboBox* box = Box(Widget());
    if (!box || index < 0 || index >= box->count()) return;
    const QPixmap picture = QPixmap::fromImage(ImageOf(image));
    box->setIconSize(picture.size());
    box->setItemIcon(index, QIcon(picture));
}

}  // namespace platform::ui
