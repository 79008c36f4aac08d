/*
 * Builds a dialog around a tab widget whose tabs are property pages. AddPage only lists the pages;
 * OnInitDialog makes each one as a child window of the sheet, hands its outer widget to the tabs
 * and then lets LayOut size the sheet around them. The public calls that use the tabs test tabs_,
 * which is null until OnInitDialog and again after OnDestroy. OK goes through the pages'
 * OnKillActive before the dialog ends.
 */
#include "platform/ui/PropertySheet.h"

#include <QEvent>
#include <QPainter>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

#include "platform/ui/BitmapImage.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Messages.h"
#include "platform/ui/QtText.h"
#include "platform/ui/WindowAccess.h"

namespace platform::ui {

namespace {

constexpr int kMargin = 7;      // pixels around the tabs and the buttons
constexpr int kButtonGap = 6;

DialogTemplate SheetTemplate(std::string_view caption) {
    DialogTemplate t;
    t.caption = std::string(caption);
    // Only a starting size, which LayOut replaces. The buttons' size does matter: LayOut reads it
    // back from the made OK button and changes just the positions.
    t.width = 120;
    t.height = 60;
    const uint32_t button = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    // Placed below the tabs once the pages are made.
    t.items = {
        {ControlKind::Button, IDOK, "确定", 0, 0, 50, 14, button | BS_DEFPUSHBUTTON},
        {ControlKind::Button, IDCANCEL, "取消", 0, 0, 50, 14, button},
    };
    return t;
}

// Paints every tab of the strip through the painter, each on an image of
// its rectangle, in place of the style's painting.
class TabPaintFilter : public QObject {
public:
    TabPaintFilter(QTabBar* bar, TabItemPainter* painter) : QObject(bar), bar_(bar), painter_(painter) {}

    // Serves both the paint event and RenderTabStrip, so the rendered strip and the one on screen
    // are drawn by the same code.
    void PaintTabs(QPainter& target) const {
        for (int i = 0; i < bar_->count(); ++i) {
            const QRect place = bar_->tabRect(i);
            if (place.isEmpty()) continue;
            Bitmap tab(place.width(), place.height(), Rgb(255, 255, 255));
            {
                DeviceContext dc(tab);
                DrawItemInfo item;
                item.itemID = i;
                item.itemState = i == bar_->currentIndex() ? ODS_SELECTED : 0;
                // The rectangle is relative to the tab's own image: a tab 60 pixels wide at x = 80
                // is drawn from 0 to 60, and drawImage below moves it to 80.
                item.rcItem = Rect{0, 0, place.width(), place.height()};
                painter_->DrawTabItem(dc, item);
            }
            target.drawImage(place.topLeft(), ImageOf(tab));
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Returning true for the paint event keeps the bar from painting over the painter's tabs;
        // other events go on to the bar.
        if (watched != bar_ || event->type() != QEvent::Paint) return false;
        QPainter painter(bar_);
        PaintTabs(painter);
        return true;
    }

private:
    QTabBar* bar_;
    TabItemPainter* painter_;  // Not owned.
};

}  // namespace

// layout_ is built from template_, not from the moved-from argument, so template_ must stay
// declared before layout_.
PropertyPage::PropertyPage(DialogTemplate pageTemplate) : template_(std::move(pageTemplate)), layout_(template_) {
    SetBackgroundColor(Rgb(240, 240, 240));
}

PropertyPage::~PropertyPage() = default;

void PropertyPage::BindControl(uint32_t id, Window& control) { bound_[id] = &control; }

void PropertyPage::SetItemText(uint32_t id, std::string_view gbk) {
    if (Window* control = Item(id)) control->SetText(gbk);
}

std::string PropertyPage::ItemText(uint32_t id) const {
    Window* control = Item(id);
    return control ? control->Text() : std::string();
}

bool PropertyPage::OnKillActive() { return true; }

void PropertyPage::OnInitDialog() {}

bool PropertyPage::OnCommand(uint32_t id, uint32_t notifyCode) {
    // A page's own OK or Cancel button is passed up with its id and notify code and counts as
    // handled.
    if ((id == IDOK || id == IDCANCEL) && Parent()) {
        Parent()->SendMessage(WM_COMMAND, MakeWParam(id, notifyCode));
        return true;
    }
    return false;
}

bool PropertyPage::CreatePage(Window& sheet) {
    const Size size = PageSize();
    SetFont(layout_.TemplateFont());
    if (!Create(&sheet, Rect{0, 0, size.width, size.height}, WS_CHILD | WS_VISIBLE, template_.id)) return false;
    // The minimum size enters the tab widget's size hints, from which LayOut works out the size of
    // the sheet.
    WindowAccess::Outer(*this)->setMinimumSize(size.width, size.height);
    // Emptied first, so a page made a second time holds just its new controls.
    items_.clear();
    layout_.CreateItems(*this, bound_, items_);
    // Comes last, so that an override can already reach the controls through Item.
    OnInitDialog();
    return true;
}

PropertySheet::PropertySheet(std::string_view caption, Window* owner) : Dialog(SheetTemplate(caption), owner) {}

// Tabs are made in OnInitDialog alone, so a page added later gets no tab in the open sheet.
void PropertySheet::AddPage(PropertyPage& page) { pages_.push_back(&page); }

PropertyPage* PropertySheet::GetPage(int index) const {
    return index >= 0 && index < GetPageCount() ? pages_[index] : nullptr;
}

int PropertySheet::GetActiveIndex() const { return tabs_ ? tabs_->currentIndex() : -1; }

void PropertySheet::SetActivePage(int index) {
    if (tabs_ && index >= 0 && index < tabs_->count()) tabs_->setCurrentIndex(index);
}

std::string PropertySheet::GetTabText(int index) const {
    return tabs_ && index >= 0 && index < tabs_->count() ? FromQString(tabs_->tabText(index)) : std::string();
}

// If two pages use the same id, the page added first wins.
Window* PropertySheet::Item(uint32_t id) const {
    if (Window* own = Dialog::Item(id)) return own;
    for (const PropertyPage* page : pages_)
        if (Window* control = page->Item(id)) return control;
    return nullptr;
}

bool PropertySheet::OnInitDialog() {
    Dialog::OnInitDialog();
    tabs_ = new QTabWidget(WindowAccess::Client(*this));
    for (PropertyPage* page : pages_) {
        if (!page->CreatePage(*this)) continue;
        tabs_->addTab(WindowAccess::Outer(*page), ToQString(page->Template().caption));
    }
    // Has to follow the loop, since the tabs' size hints depend on the pages added.
    LayOut();
    tabs_->show();
    return true;
}

// Stacks the tabs over a right-aligned button row. With tabs of 300 x 200 and buttons of 75 x 23,
// the width is max(314, 170) = 314 and the height 200 + 23 + 21 = 244; OK starts at x = 151,
// Cancel at 232, both at y = 214.
void PropertySheet::LayOut() {
    const QSize tabs = tabs_->sizeHint().expandedTo(tabs_->minimumSizeHint());
    Window* ok = Dialog::Item(IDOK);
    Window* cancel = Dialog::Item(IDCANCEL);
    const Size button = ok ? ok->ClientRect().Extent() : Size{};
    const int width = std::max(tabs.width() + 2 * kMargin, 2 * button.width + kButtonGap + 2 * kMargin);
    const int height = tabs.height() + button.height + 3 * kMargin;
    const Rect before = WindowRect();
    const Rect client = ClientRect();
    // The sheet keeps its centre as it grows to fit its pages.
    Move(Rect::FromSize(before.left + (client.Width() - width) / 2, before.top + (client.Height() - height) / 2,
                        width, height));
    tabs_->setGeometry(kMargin, kMargin, width - 2 * kMargin, tabs.height());
    const int top = height - kMargin - button.height;
    if (ok) ok->Move(Rect::FromSize(width - kMargin - 2 * button.width - kButtonGap, top, button.width, button.height));
    if (cancel) cancel->Move(Rect::FromSize(width - kMargin - button.width, top, button.width, button.height));
}

void PropertySheet::ShowPagesOnly(const Rect& area) {
    if (!tabs_) return;
    tabs_->tabBar()->hide();
    // Document mode drops the frame around the pages. SetActivePage still switches them while the
    // strip is hidden.
    tabs_->setDocumentMode(true);
    tabs_->setGeometry(area.left, area.top, area.Width(), area.Height());
}

bool PropertySheet::SetTabPainter(TabItemPainter* painter) {
    if (!tabs_ || !painter) return false;
    QTabBar* bar = tabs_->tabBar();
    // Deleting a QObject also takes it off the bar's filter list, so just one painter is at work
    // after a second call.
    delete tabFilter_;
    tabFilter_ = new TabPaintFilter(bar, painter);
    bar->installEventFilter(tabFilter_);
    tabPainter_ = painter;
    bar->update();
    return true;
}

bool PropertySheet::IsTabStripShown() const { return tabs_ && tabs_->tabBar()->isVisible(); }

Bitmap PropertySheet::RenderTabStrip() const {
    if (!tabs_) return Bitmap(0, 0);
    const QTabBar* bar = tabs_->tabBar();
    const QSize size = bar->sizeHint();
    Bitmap strip(size.width(), size.height(), Rgb(255, 255, 255));
    QPainter painter(&ImageOf(strip));
    // Without a tab painter tabFilter_ is null, the cast gives null and the style draws the strip.
    if (auto* filter = dynamic_cast<const TabPaintFilter*>(tabFilter_)) filter->PaintTabs(painter);
    else const_cast<QTabBar*>(bar)->render(&painter);
    return strip;
}

// Stops at the first refusal. If the second of three pages refuses, the first has already taken
// its values and the third is not asked. Pages without a window are passed over.
void PropertySheet::OnOK() {
    for (int i = 0; i < GetPageCount(); ++i) {
        if (!pages_[i]->Exists() || pages_[i]->OnKillActive()) continue;
        SetActivePage(i);
        return;
    }
    EndDialog(IDOK);
}

void PropertySheet::OnDestroy() {
    // Qt parents own the tab widget and the filter, so the pointers are just forgotten here, not
    // deleted.
    tabs_ = nullptr;
    tabFilter_ = nullptr;
    tabPainter_ = nullptr;
    Dialog::OnDestroy();
}

}  // namespace platform::ui
