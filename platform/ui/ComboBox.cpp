/*
 * Offers the calls and CB_ERR results of a Windows combo box on top of a QComboBox, which holds
 * the items, their data and the selection. Choices and typing by the user go to Notify through the
 * window handle. An event filter on the drop list turns its paint events into a call of
 * OnPaintDropList, and an answer of false leaves the painting to Qt.
 */
#include "platform/ui/ComboBox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

#include "platform/ui/BitmapImage.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/HostWidget.h"
#include "platform/ui/ListItems.h"
#include "platform/ui/QtText.h"

namespace platform::ui {

namespace {
QComboBox* Box(QWidget* widget) { return qobject_cast<QComboBox*>(widget); }
// The function returned refers to the box, so it is only for use while the box lives.
std::function<QString(int)> TextsOf(const QComboBox& box) {
    return [&box](int index) { return box.itemText(index); };
}
}  // namespace

// Watches the drop list's client area: learns it on its first showing and
// hands its painting to the combo's OnPaintDropList.
class DropListPainter : public QObject {
public:
    // As a child of the combo widget the filter is deleted with it, and DropListKnown can find it
    // among the children.
    DropListPainter(WindowHandle box, QComboBox* parent) : QObject(parent), box_(box) {}
    bool known = false;

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Stays set after the list closes, since it records that the list has been shown at least
        // once.
        if (event->type() == QEvent::Show) known = true;
        // Returning false passes the event on to Qt's own handling.
        if (event->type() != QEvent::Paint) return false;
        // Looked up by handle at each paint; if no combo comes back, Qt paints the list itself.
        auto* self = dynamic_cast<ComboBox*>(Window::FromHandle(box_));
        auto* box = qobject_cast<QComboBox*>(parent());
        auto* viewport = qobject_cast<QWidget*>(watched);
        if (!self || !box || !viewport || viewport->width() <= 0 || viewport->height() <= 0) return false;
        const Rect client{0, 0, viewport->width(), viewport->height()};
        // Drawing goes to an image first, so a painter that declines leaves nothing of its own on
        // the screen.
        Bitmap image(client.right, client.bottom);
        bool painted = false;
        {
            // The inner block ends the context before the image is copied to the viewport.
            DeviceContext dc(image);
            painted = self->OnPaintDropList(dc, client, Items(*self, *box->view(), client));
        }
        if (!painted) return false;
        QPainter painter(viewport);
        painter.drawImage(0, 0, ImageOf(image));
        return true;
    }

private:
    static std::vector<DrawItemInfo> Items(const ComboBox& self, const QAbstractItemView& view, const Rect& client) {
        std::vector<DrawItemInfo> items;
        // This is the list's own current row, which can differ from the combo's selection while
        // the list is open.
        const int current = view.currentIndex().row();
        for (int row = 0; row < view.model()->rowCount(); ++row) {
            // QRect's bottom lies inside the rectangle: a row 20 high at top 0 has bottom 19, and
            // 19 + 1 = 20 becomes the outer edge in rcItem.
            const QRect place = view.visualRect(view.model()->index(row, 0));
            // Rows scrolled out of sight are left out, so a position in the result is not a row
            // number; itemID is. In a client 100 high, a row at top 99 is kept and one at 100 is
            // not.
            if (!place.isValid() || place.bottom() < 0 || place.top() >= client.bottom) continue;
            DrawItemInfo item;
            item.itemID = row;
            item.itemState = row == current ? ODS_SELECTED | ODS_FOCUS : 0;
            // A row spans the list's client width, as a list box's rows do.
            item.rcItem = Rect{client.left, place.top(), client.right, place.bottom() + 1};
            item.itemData = self.GetItemData(row);
            items.push_back(item);
        }
        return items;
    }

    WindowHandle box_;
};

QWidget* ComboBox::CreateWidget(QWidget* parentWidget) {
    auto* box = new HostWidget<QComboBox>(this, parentWidget);
    // The filter sits on the viewport because an item view's contents are painted there, not on
    // the view itself.
    box->view()->viewport()->installEventFilter(new DropListPainter(Handle(), box));
    // The low two bits are compared as one number, not as separate flags.
    const uint32_t type = Style() & 0x3;
    box->setEditable(type == CBS_DROPDOWN || type == CBS_SIMPLE);
    // By default Qt would add typed text to the list when Enter is pressed in an editable box.
    box->setInsertPolicy(QComboBox::NoInsert);
    const WindowHandle handle = Handle();
    // Qt emits activated only for a choice by the user, so SetCurSel sends no CBN_SELCHANGE.
    QObject::connect(box, &QComboBox::activated, box, [handle](int) { Notify(handle, CBN_SELCHANGE); });
    // Only an editable box has a line edit. textEdited ignores changes made by code, so SetText
    // sends no CBN_EDITCHANGE.
    if (QLineEdit* edit = box->lineEdit())
        QObject::connect(edit, &QLineEdit::textEdited, edit, [handle] { Notify(handle, CBN_EDITCHANGE); });
    return box;
}

int ComboBox::AddString(std::string_view gbk) {
    QComboBox* box = Box(Widget());
    if (!box) return CB_ERR;
    QString text = ToQString(gbk);
    // In a sorted box the new item may land anywhere, so callers should use the returned index and
    // not assume the end.
    int index = (Style() & CBS_SORT) ? SortedPlace(box->count(), TextsOf(*box), text) : box->count();
    box->insertItem(index, text);
    return index;
}

int ComboBox::InsertString(int index, std::string_view gbk) {
    QComboBox* box = Box(Widget());
    // With 3 items, index 3 or any negative one appends, while 4 is refused.
    if (!box || index > box->count()) return CB_ERR;
    if (index < 0) index = box->count();
    box->insertItem(index, ToQString(gbk));
    return index;
}

int ComboBox::DeleteString(int index) {
    QComboBox* box = Box(Widget());
    if (!box || index < 0 || index >= box->count()) return CB_ERR;
    box->removeItem(index);
    // Returns the number of items left, so 0 means the list is now empty and is no error.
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
        // A bad index also clears the selection, so passing -1 to clear it returns CB_ERR as well.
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
    // Kept as a 64-bit number, wide enough for a pointer; an item without data reads back as 0.
    if (QComboBox* box = Box(Widget())) box->setItemData(index, QVariant::fromValue<qulonglong>(data));
}

uintptr_t ComboBox::GetItemData(int index) const {
    QComboBox* box = Box(Widget());
    return box ? static_cast<uintptr_t>(box->itemData(index).toULongLong()) : 0;
}

void ComboBox::SetText(std::string_view gbk) {
    QComboBox* box = Box(Widget());
    // An editable box takes any text. Otherwise the text has to match an item, and without a match
    // findText gives -1, which clears the selection.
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
    // The icon size belongs to the whole box, so the last image set decides it for all items.
    box->setIconSize(picture.size());
    box->setItemIcon(index, QIcon(picture));
}

void ComboBox::ShowDropDown(bool show) {
    QComboBox* box = Box(Widget());
    if (box && show)
        box->showPopup();
    else if (box)
        box->hidePopup();
}

bool ComboBox::DropListKnown() const {
    QComboBox* box = Box(Widget());
    if (!box) return false;
    for (const QObject* child : box->children())
        if (const auto* painter = dynamic_cast<const DropListPainter*>(child)) return painter->known;
    return false;
}

void ComboBox::RedrawDropList() {
    // The check also proves that the box exists, so Box needs no null test here. A list not shown
    // yet has nothing to repaint.
    if (DropListKnown()) Box(Widget())->view()->viewport()->update();
}

// A subclass that paints the list returns true; on false the filter drops the image.
bool ComboBox::OnPaintDropList(DeviceContext&, const Rect&, const std::vector<DrawItemInfo>&) { return false; }

}  // namespace platform::ui
