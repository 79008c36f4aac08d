/*
 * Builds a frameless Qt window from a skin XML file and runs its life: controls, caption drag,
 * system commands, modal loop, menus and message boxes. Create parses the file, builds widgets
 * recursively with a control for each, gathers their style rules into one sheet and then sends
 * "windowinit". Events reach the owner through the handlers kept in Impl, which the window and its
 * frame share. Close hides the frame and leaves its deletion to the event loop, while Destroy
 * deletes it at once; either way Impl::Destroyed runs last. Free functions at the end carry work
 * to the UI thread.
 */
#include "platform/skin/SkinWindow.h"

#include <filesystem>
#include <optional>

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QCursor>
#include <QEventLoop>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainterPath>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <rapidxml/rapidxml.hpp>
#include <sstream>

#include "platform/LookFaults.h"
#include "platform/skin/SkinControls.h"

namespace platform::skin {

namespace {

// Guards the two answer hooks below. Users copy a hook under the lock and call the copy after
// releasing it, so a hook may itself set hooks or open a box without a deadlock.
std::mutex hooksLock;
std::function<int(const std::string&)> messageAnswer;
std::function<std::string(const std::string&, const std::vector<std::string>&)> menuAnswer;

using XmlNode = rapidxml::xml_node<char>;

// The name is matched without regard to case. The fallback stands in only for an absent attribute;
// one that is present but empty gives an empty string.
std::string Attribute(const XmlNode* node, const char* name, const std::string& fallback = {}) {
    const auto* attribute = node->first_attribute(name, 0, false);
    return attribute ? std::string(attribute->value(), attribute->value_size()) : fallback;
}

// Parts that are not numbers become 0, so "4,,6" gives 4, 0, 6. An empty text gives an empty list,
// which is why callers check the size before they index.
std::vector<int> Numbers(const std::string& text) {
    std::vector<int> numbers;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, ',')) numbers.push_back(std::atoi(part.c_str()));
    return numbers;
}

Rect BoxOf(const std::string& text) {
    std::vector<int> n = Numbers(text);
    // Missing numbers become 0 and extra ones are cut off: "5,6" gives the box 5, 6, 0, 0.
    n.resize(4, 0);
    return Rect{n[0], n[1], n[2], n[3]};
}

bool ReadFile(const std::string& path, std::vector<char>& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    bytes.assign(std::istreambuf_iterator<char>(file), {});
    // The parser reads to a zero byte and takes no length, so the buffer must end with one.
    bytes.push_back('\0');
    return true;
}

// "#AARRGGBB" or "#RRGGBB": style sheets read both as they stand.
QString ColourOf(const std::string& text) { return QString::fromStdString(text); }

// Swallows the wheel of the widgets it watches.
class WheelFilter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Returning true stops the event before the watched widget sees it; other events go their
        // normal way.
        return event->type() == QEvent::Wheel || QObject::eventFilter(watched, event);
    }
};

QObject* WheelBlocker() {
    // One filter serves all widgets and is never deleted, so it outlives whatever it is installed
    // on.
    static WheelFilter* filter = new WheelFilter;
    return filter;
}

}  // namespace

// The top-level widget: its own frame, the caption drag, the system
// commands and the size reports.
class SkinFrame : public QWidget {
public:
    explicit SkinFrame(SkinWindow::Impl& impl, QWidget* owner);
    // Cuts the frame off from an Impl that is about to go; the event methods below test the
    // pointer before using it.
    void Detach() { m_impl = nullptr; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent*) override { m_dragging = false; }
    void resizeEvent(QResizeEvent* event) override;

private:
    SkinWindow::Impl* m_impl;
    bool m_dragging = false;
    QPoint m_dragOffset;
};

// The window's state, shared by SkinWindow, its frame and the lambdas connected to widgets. Those
// lambdas hold its address, so it lives on the heap and must outlast the frame.
struct SkinWindow::Impl {
    SkinWindow& window;
    // Turns null by itself when the widget is deleted, even if Qt deletes it together with its
    // owner window.
    QPointer<SkinFrame> frame;
    std::string folder;
    // Owns the named controls, while the frame's widget tree owns the widgets they point at. The
    // controls stay here after the frame is gone, so a pointer from Find is then no longer usable
    // for widget calls.
    std::map<std::string, std::unique_ptr<Control>> controls;
    std::vector<std::unique_ptr<Control>> unnamed;
    // One button group for each group name; the frame is the parent and deletes them.
    std::map<std::string, QButtonGroup*> groups;
    Handlers handlers;
    Rect caption;
    Extent roundCorner;
    QFont font0;
    bool hasFont0 = false;
    // Points at the loop on RunModal's stack while it runs, and is null otherwise.
    QEventLoop* modalLoop = nullptr;
    int modalResult = 0;
    // Set before the widget really goes. From then on Exists is false, and a close event is
    // accepted instead of being turned into a command.
    bool closing = false;
    QString styleSheet;
    int unnamedCount = 0;
    // The place and size to come back to while maximised.
    std::optional<QRect> normalGeometry;

    explicit Impl(SkinWindow& owner) : window(owner) {}

    void Notify(const Notification& notification) {
        if (handlers.notify) handlers.notify(notification);
    }
    Notifier MakeNotifier() {
        return [this](const Notification& n) { Notify(n); };
    }
    // Runs when the frame is destroyed, whichever way that came about. A modal loop is released
    // here too, so RunModal returns even if the owner took the window down.
    void Destroyed() {
        frame.clear();
        closing = true;
        if (modalLoop) modalLoop->exit(modalResult);
        if (handlers.destroyed) {
            // Copied to the stack because the handler may delete the window and with it the stored
            // function while it runs; nothing of Impl is touched after the call.
            auto destroyed = handlers.destroyed;
            destroyed();
        }
    }

    QWidget* Build(const XmlNode* node, QWidget* parent);
    void Style(QWidget* widget, const XmlNode* node);
    void Size(QWidget* widget, const XmlNode* node);
    void Keep(const std::string& name, std::unique_ptr<Control> control);
    QWidget* BuildLayout(const XmlNode* node, QWidget* parent, bool horizontal);
    QWidget* BuildList(const XmlNode* node, QWidget* parent, const std::string& name);
};

// With an owner the frame becomes a dialog that is a Qt child of the owner's frame, so it is
// deleted along with it; without one it is a window of its own.
SkinFrame::SkinFrame(SkinWindow::Impl& impl, QWidget* owner)
    : QWidget(owner, owner ? Qt::Dialog | Qt::FramelessWindowHint : Qt::Window | Qt::FramelessWindowHint),
      m_impl(&impl) {
    // Closing must not delete the widget: Close and Destroy decide when it goes.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void SkinFrame::closeEvent(QCloseEvent* event) {
    // The window manager's close is the window's close command.
    if (m_impl && !m_impl->closing) {
        // Refused first, as a systemCommand handler may want the window kept. If the command does
        // lead to Close, the frame is hidden and deleted from there.
        event->ignore();
        m_impl->window.RunSystemCommand(SystemCommand::Close);
        return;
    }
    event->accept();
}

void SkinFrame::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (m_impl && event->button() == Qt::LeftButton && m_impl->window.IsCaptionAt({at.x(), at.y()})) {
        m_dragging = true;
        // The distance from the frame's corner to the press is kept, so that the window does not
        // jump to the cursor when the drag starts.
        m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    }
}

void SkinFrame::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging) move(event->globalPosition().toPoint() - m_dragOffset);
}

void SkinFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!m_impl) return;
    // The skin gives corner diameters, halved to radii: "8,8" rounds with a radius of 4. While
    // maximised the mask is taken off, so the window fills the work area up to its corners.
    if (m_impl->roundCorner.width > 0 && !m_impl->normalGeometry) {
        QPainterPath path;
        path.addRoundedRect(rect(), m_impl->roundCorner.width / 2.0, m_impl->roundCorner.height / 2.0);
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    } else {
        clearMask();
    }
    // Told last, once the new size and mask are in place.
    if (m_impl->handlers.sized) m_impl->handlers.sized(width(), height());
}

void SkinWindow::Impl::Keep(const std::string& name, std::unique_ptr<Control> control) {
    // Unnamed controls cannot be found by name, but signal connections may hold their address, so
    // they are kept alive just the same.
    if (name.empty()) unnamed.push_back(std::move(control));
    else controls[name] = std::move(control);
}

void SkinWindow::Impl::Size(QWidget* widget, const XmlNode* node) {
    // An absent, zero or negative size leaves that direction to the layout.
    if (const int width = std::atoi(Attribute(node, "width").c_str()); width > 0) widget->setFixedWidth(width);
    if (const int height = std::atoi(Attribute(node, "height").c_str()); height > 0) widget->setFixedHeight(height);
    // Just the exact word "false" hides or disables; other values leave the widget as Qt made it.
    if (Attribute(node, "visible") == "false") widget->setVisible(false);
    if (Attribute(node, "enabled") == "false") widget->setEnabled(false);
    const std::string tip = Attribute(node, "tooltip");
    if (!tip.empty()) widget->setToolTip(ToQt(tip));
}

// Collects the node's look as style rules and appends them to the shared sheet, which Create sets
// on the frame once the tree is built. Nothing changes on screen here.
void SkinWindow::Impl::Style(QWidget* widget, const XmlNode* node) {
    QString rules;
    if (const std::string colour = Attribute(node, "bkcolor"); !colour.empty())
        rules += QString("background-color:%1;").arg(ColourOf(colour));
    if (const std::string colour = Attribute(node, "textcolor"); !colour.empty())
        rules += QString("color:%1;").arg(ColourOf(colour));
    if (const std::string colour = Attribute(node, "bordercolor"); !colour.empty())
        rules += QString("border:1px solid %1;").arg(ColourOf(colour));
    if (const std::string image = Attribute(node, "bkimage"); !image.empty()) {
        // The style sheet drops a missing picture without a word.
        if (!std::filesystem::is_regular_file(folder + "/" + image))
            platform::NotePictureNotLoaded(folder + "/" + image, "missing");
        rules += QString("border-image:url(%1);").arg(QString::fromStdString(folder + "/" + image));
    }
    if (const std::string size = Attribute(node, "fontsize"); !size.empty()) rules += QString("font-size:%1px;").arg(QString::fromStdString(size));
    if (Attribute(node, "bold") == "true") rules += "font-weight:bold;";
    if (rules.isEmpty()) return;
    // A plain QWidget paints no style sheet background without this attribute.
    widget->setAttribute(Qt::WA_StyledBackground);
    // The rule selects by object name, so that it applies to this widget and not to its children;
    // a widget without a name gets one such as "skin_1".
    if (widget->objectName().isEmpty()) widget->setObjectName(QString("skin_%1").arg(++unnamedCount));
    styleSheet += QString("#%1{%2}\n").arg(widget->objectName(), rules);
}

QWidget* SkinWindow::Impl::BuildLayout(const XmlNode* node, QWidget* parent, bool horizontal) {
    auto* widget = new QWidget(parent);
    QBoxLayout* layout = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(widget)) : new QVBoxLayout(widget);
    const Rect inset = BoxOf(Attribute(node, "inset", "0,0,0,0"));
    layout->setContentsMargins(inset.left, inset.top, inset.right, inset.bottom);
    layout->setSpacing(std::atoi(Attribute(node, "childpadding", "0").c_str()));
    for (const XmlNode* child = node->first_node(); child; child = child->next_sibling())
        if (QWidget* built = Build(child, widget)) layout->addWidget(built);
    return widget;
}

QWidget* SkinWindow::Impl::BuildList(const XmlNode* node, QWidget* parent, const std::string& name) {
    auto* tree = new QTreeWidget(parent);
    std::vector<int> cells;
    QStringList titles;
    std::vector<int> widths;
    std::vector<std::pair<std::string, std::string>> items;
    // Header columns and items are gathered first, because the control needs the full list of
    // columns when it is constructed.
    for (const XmlNode* child = node->first_node(); child; child = child->next_sibling()) {
        const std::string tag = child->name();
        if (tag == "ListHeader") {
            for (const XmlNode* head = child->first_node(); head; head = head->next_sibling()) {
                // Without a "cell" attribute a column shows cell 2 times its position: the first
                // three columns default to cells 0, 2 and 4.
                cells.push_back(std::atoi(Attribute(head, "cell", std::to_string(2 * cells.size())).c_str()));
                titles << ToQt(Attribute(head, "text"));
                widths.push_back(std::atoi(Attribute(head, "width", "0").c_str()));
            }
        } else if (tag == "ListLabelElement") {
            items.emplace_back(Attribute(child, "name"), Attribute(child, "text"));
        }
    }
    // A list without a header gets one column on cell 0, which is where AddNamedItem puts an
    // item's text.
    if (cells.empty()) {
        cells.push_back(0);
        tree->setHeaderHidden(true);
    } else {
        tree->setHeaderLabels(titles);
        for (size_t i = 0; i < widths.size(); ++i)
            if (widths[i] > 0) tree->setColumnWidth(static_cast<int>(i), widths[i]);
    }
    auto control = std::make_unique<ListControl>(name, tree, cells, frame.data(), MakeNotifier());
    for (const auto& [itemName, text] : items) control->AddNamedItem(itemName, text);
    Keep(name, std::move(control));
    return tree;
}

// Makes the widget for one node, keeps a control for it and returns the widget for the parent to
// place. Containers come back here for their children, so those are kept before their container. A
// null return means the node is skipped along with all it holds.
QWidget* SkinWindow::Impl::Build(const XmlNode* node, QWidget* parent) {
    if (node->type() != rapidxml::node_element) return nullptr;
    const std::string tag = node->name();
    const std::string name = Attribute(node, "name");
    const std::string text = Attribute(node, "text");
    QWidget* widget = nullptr;
    if (tag == "VerticalLayout" || tag == "Container") {
        widget = BuildLayout(node, parent, false);
        Keep(name, std::make_unique<WidgetControl>(name, ControlKind::Container, widget, frame.data()));
    } else if (tag == "HorizontalLayout") {
        widget = BuildLayout(node, parent, true);
        Keep(name, std::make_unique<WidgetControl>(name, ControlKind::Container, widget, frame.data()));
    } else if (tag == "TabLayout") {
        auto* stack = new QStackedWidget(parent);
        for (const XmlNode* child = node->first_node(); child; child = child->next_sibling())
            if (QWidget* page = Build(child, stack)) stack->addWidget(page);
        widget = stack;
        Keep(name, std::make_unique<TabControl>(name, stack, frame.data(), MakeNotifier()));
    } else if (tag == "Button") {
        auto* button = new QPushButton(ToQt(text), parent);
        button->setFocusPolicy(Qt::NoFocus);
        // The name is captured by value, since the XML buffer is gone by the time of a click. Impl
        // is captured by address, and the connection ends with the button.
        QObject::connect(button, &QPushButton::clicked, button, [this, name] { Notify({"click", name, {}, -1}); });
        widget = button;
        Keep(name, std::make_unique<WidgetControl>(name, ControlKind::Button, widget, frame.data()));
    } else if (tag == "Option") {
        auto* option = new QRadioButton(ToQt(text), parent);
        const std::string group = Attribute(node, "group");
        if (!group.empty()) {
            // A reference into the map, so the first option of a group stores the new group for
            // the others to join.
            QButtonGroup*& buttons = groups[group];
            if (!buttons) buttons = new QButtonGroup(frame.data());
            buttons->addButton(option);
        } else {
            // Radio buttons under one parent exclude each other by default; an option without a
            // group must switch on and off alone.
            option->setAutoExclusive(false);
        }
        // Checked before the signal is connected, so the skin's initial choice is not told as
        // "selectchanged".
        option->setChecked(Attribute(node, "selected") == "true");
        QObject::connect(option, &QRadioButton::toggled, option, [this, name](bool on) {
            // When the choice moves within a group, two buttons toggle; only the one switched on
            // is told.
            if (on) Notify({"selectchanged", name, {}, -1});
        });
        widget = option;
        Keep(name, std::make_unique<OptionControl>(name, ControlKind::Option, widget, frame.data()));
    } else if (tag == "Label" || tag == "Text") {
        auto* label = new QLabel(ToQt(text), parent);
        const std::string align = Attribute(node, "align");
        // A missing or unknown value aligns left; vertically the text is centred in each case.
        label->setAlignment((align == "center"  ? Qt::AlignHCenter
                             : align == "right" ? Qt::AlignRight
                                                : Qt::AlignLeft) |
                            Qt::AlignVCenter);
        label->setWordWrap(Attribute(node, "multiline") == "true");
        // NOTE: a label lets a press through to the window (it may drag it).
        label->setAttribute(Qt::WA_TransparentForMouseEvents, tag == "Label");
        widget = label;
        Keep(name, std::make_unique<WidgetControl>(name, tag == "Label" ? ControlKind::Label : ControlKind::Text, widget,
                                                   frame.data()));
    } else if (tag == "Edit") {
        auto* edit = new QLineEdit(ToQt(text), parent);
        edit->setReadOnly(Attribute(node, "readonly") == "true");
        widget = edit;
        Keep(name, std::make_unique<WidgetControl>(name, ControlKind::Edit, widget, frame.data()));
    } else if (tag == "Combo") {
        auto* combo = new QComboBox(parent);
        // NOTE: a selector whose choice reloads the window's data does not
        // change under a turn of the wheel.
        if (Attribute(node, "wheel") == "false") combo->installEventFilter(WheelBlocker());
        widget = combo;
        Keep(name, std::make_unique<ComboControl>(name, combo, frame.data(), MakeNotifier()));
    } else if (tag == "List") {
        widget = BuildList(node, parent, name);
    } else if (tag == "Progress") {
        auto* bar = new QProgressBar(parent);
        bar->setRange(std::atoi(Attribute(node, "min", "0").c_str()), std::atoi(Attribute(node, "max", "100").c_str()));
        bar->setValue(std::atoi(Attribute(node, "value", "0").c_str()));
        widget = bar;
        Keep(name, std::make_unique<ProgressControl>(name, ControlKind::Progress, widget, frame.data()));
    } else if (tag == "Control") {
        widget = new QWidget(parent);
        // Lets presses through to what lies behind it, so a decorative area over the caption does
        // not block the drag.
        widget->setAttribute(Qt::WA_TransparentForMouseEvents);
        Keep(name, std::make_unique<WidgetControl>(name, ControlKind::Container, widget, frame.data()));
    } else {
        return nullptr;
    }
    // Must come before Style, which writes its rule for the object name and would otherwise make
    // one up.
    if (!name.empty()) widget->setObjectName(QString::fromStdString(name));
    Size(widget, node);
    Style(widget, node);
    return widget;
}

SkinWindow::SkinWindow() : m_impl(std::make_unique<Impl>(*this)) {}

SkinWindow::~SkinWindow() {
    // The window object is going: nothing of it is told any more.
    m_impl->handlers = {};
    if (m_impl->frame) {
        m_impl->frame->Detach();
        // Set before the delete, which runs Impl::Destroyed while m_impl is still alive. Waiting
        // for the unique_ptr to go would be too late.
        m_impl->closing = true;
        delete m_impl->frame.data();
    }
}

// Returns false, with no frame made, when the file cannot be read, is not well-formed XML or has
// no Window element. Unknown elements inside it are skipped without failing.
bool SkinWindow::Create(const std::string& folder, const std::string& file, const std::string& title, bool visible,
                        SkinWindow* owner) {
    std::vector<char> bytes;
    if (!ReadFile(folder + "/" + file, bytes)) return false;
    rapidxml::xml_document<char> document;
    try {
        // Parses in place: names and values point into the buffer, which is declared before the
        // document and so outlives it. Whatever is needed later is copied into strings.
        document.parse<0>(bytes.data());
    } catch (const rapidxml::parse_error&) {
        return false;
    }
    const XmlNode* root = document.first_node("Window", 0, false);
    if (root == nullptr) return false;

    Impl& impl = *m_impl;
    impl.folder = folder;
    // An owner that has no frame yet, or no longer has one, counts as no owner.
    impl.frame = new SkinFrame(impl, owner && owner->m_impl->frame ? owner->m_impl->frame.data() : nullptr);
    impl.frame->setWindowTitle(ToQt(title));
    impl.caption = BoxOf(Attribute(root, "caption", "0,0,0,0"));
    const std::vector<int> corner = Numbers(Attribute(root, "roundcorner", "0,0"));
    // A missing second number gives height 0, and an empty attribute gives square corners.
    impl.roundCorner = {corner.empty() ? 0 : corner[0], corner.size() < 2 ? 0 : corner[1]};
    auto* layout = new QVBoxLayout(impl.frame);
    layout->setContentsMargins(0, 0, 0, 0);
    // NOTE: the window takes any size it is given (the host shrinks the panel
    // away); its controls squeeze instead of holding it at their minimum.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    for (const XmlNode* child = root->first_node(); child; child = child->next_sibling()) {
        const std::string tag = child->name();
        if (tag == "Font") {
            // Only the font with id 0 is used; it becomes the window's font and the one
            // MeasureLine measures with.
            if (Attribute(child, "id") != "0") continue;
            impl.font0 = QFont(ToQt(Attribute(child, "name")));
            // Qt refuses a pixel size of 0 or less, so a bad number ends up as 1.
            impl.font0.setPixelSize(std::max(1, std::atoi(Attribute(child, "size", "12").c_str())));
            impl.font0.setBold(Attribute(child, "bold") == "true");
            impl.hasFont0 = true;
        } else if (QWidget* built = impl.Build(child, impl.frame)) {
            layout->addWidget(built);
        }
    }
    if (impl.hasFont0) impl.frame->setFont(impl.font0);
    impl.Style(impl.frame, root);
    // Set once, after the root's own rule has joined those of its children, so Qt works out the
    // styles a single time.
    impl.frame->setStyleSheet(impl.styleSheet);
    const std::vector<int> size = Numbers(Attribute(root, "size", "400,300"));
    impl.frame->resize(size.empty() ? 400 : size[0], size.size() < 2 ? 300 : size[1]);
    // The connection has no context object, so it holds for the frame's whole life, and Impl must
    // still exist when the signal comes.
    QObject::connect(impl.frame, &QObject::destroyed, [&impl] { impl.Destroyed(); });
    // Asking for the id makes Qt create the native window now, so that Id works even for a window
    // that starts hidden.
    impl.frame->winId();
    if (visible) impl.frame->show();
    // Comes last, so that the handler can find the controls, with size and style set. Handlers
    // must be set before Create to hear it.
    impl.Notify({"windowinit", {}, {}, -1});
    return true;
}

void SkinWindow::SetHandlers(Handlers handlers) { m_impl->handlers = std::move(handlers); }
// False from Close onward, although the widget itself lives until the event loop deletes it.
bool SkinWindow::Exists() const { return m_impl->frame != nullptr && !m_impl->closing; }
uint64_t SkinWindow::Id() const { return Exists() ? static_cast<uint64_t>(m_impl->frame->winId()) : 0; }

// Names are matched exactly. The control stays owned by this window; null means no control has
// that name.
Control* SkinWindow::Find(const std::string& name) const {
    const auto found = m_impl->controls.find(name);
    return found == m_impl->controls.end() ? nullptr : found->second.get();
}

void SkinWindow::Show(bool visible) {
    if (Exists()) m_impl->frame->setVisible(visible);
}
bool SkinWindow::IsVisible() const { return Exists() && m_impl->frame->isVisible(); }
void SkinWindow::Enable(bool enabled) {
    if (Exists()) m_impl->frame->setEnabled(enabled);
}

void SkinWindow::Centre() {
    if (!Exists()) return;
    QWidget* frame = m_impl->frame;
    const QWidget* owner = frame->parentWidget();
    QScreen* screen = frame->screen() ? frame->screen() : QGuiApplication::primaryScreen();
    // Centres over the owner if there is one, else on the screen's work area, else on an assumed
    // 800 by 600. In that last case a 400 by 300 frame goes to 199, 149, as QRect's centre is 399,
    // 299.
    const QRect area = owner ? owner->frameGeometry() : (screen ? screen->availableGeometry() : QRect(0, 0, 800, 600));
    frame->move(area.center() - QPoint(frame->width() / 2, frame->height() / 2));
}

void SkinWindow::Raise() {
    if (Exists()) m_impl->frame->raise();
}
void SkinWindow::Resize(int width, int height) {
    if (Exists()) m_impl->frame->resize(width, height);
}

Rect SkinWindow::ClientBox() const {
    if (!Exists()) return {};
    return Rect{0, 0, m_impl->frame->width(), m_impl->frame->height()};
}

Rect SkinWindow::ScreenBox() const {
    if (!Exists()) return {};
    const QRect r = m_impl->frame->frameGeometry();
    // QRect's own right() is left + width - 1; the sum is used so that the edge lies one past the
    // last pixel, as in the other boxes.
    return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

Rect SkinWindow::Caption() const { return m_impl->caption; }

Control* SkinWindow::ControlAt(Point client) const {
    if (!Exists()) return nullptr;
    const Control* best = nullptr;
    // The innermost control: the one with the smallest area that holds the point.
    long bestArea = 0;
    // Only named controls are searched, as the map does not hold the others. Of two with the same
    // area the one first in name order stays.
    for (const auto& [name, control] : m_impl->controls) {
        const Rect bounds = control->Bounds();
        if (!control->IsVisible() || !bounds.Contains(client)) continue;
        const long area = static_cast<long>(bounds.right - bounds.left) * (bounds.bottom - bounds.top);
        if (best == nullptr || area < bestArea) best = control.get(), bestArea = area;
    }
    return const_cast<Control*>(best);
}

bool SkinWindow::IsCaptionAt(Point client) const {
    const Rect clientBox = ClientBox();
    const Rect caption = m_impl->caption;
    // The caption's left and right are distances from the window's sides, its top and bottom are
    // heights from the top. In a 400 wide window "0,0,40,30" covers x from 0 to 359 and y from 0
    // to 29.
    if (client.x < clientBox.left + caption.left || client.x >= clientBox.right - caption.right ||
        client.y < caption.top || client.y >= caption.bottom)
        return false;
    const Control* control = ControlAt(client);
    // A point over no named control does not drag the window, even inside the caption box.
    if (control == nullptr) return false;
    const ControlKind kind = control->Kind();
    // Buttons, options and texts keep their clicks for themselves; over any other kind the press
    // starts a drag.
    return kind != ControlKind::Button && kind != ControlKind::Option && kind != ControlKind::Text;
}

// Follows from the remembered geometry and not from Qt's window state, which Maximise leaves
// alone.
bool SkinWindow::IsMaximised() const { return Exists() && m_impl->normalGeometry.has_value(); }
bool SkinWindow::IsMinimised() const { return Exists() && m_impl->frame->isMinimized(); }

void SkinWindow::RunSystemCommand(SystemCommand command) {
    if (!Exists()) return;
    // A handler that returns true has dealt with the command. It may call PerformSystemCommand
    // itself, which skips the handler and so does not come back here.
    if (m_impl->handlers.systemCommand && m_impl->handlers.systemCommand(command)) return;
    PerformSystemCommand(command);
}

void SkinWindow::PerformSystemCommand(SystemCommand command) {
    if (!Exists()) return;
    QWidget* frame = m_impl->frame;
    switch (command) {
    case SystemCommand::Close: Close(0); break;
    case SystemCommand::Minimise: frame->showMinimized(); break;
    case SystemCommand::Maximise: Maximise(); break;
    case SystemCommand::Restore: Restore(); break;
    }
}

// NOTE: the windows have no system frame, so the window manager may not
// maximise them (a bare display has none): maximising places the window over
// the work area of its monitor (the primary one when none) itself.
void SkinWindow::Maximise() {
    QWidget* frame = m_impl->frame;
    const Rect area = WorkArea();
    // A second call while maximised must not overwrite the remembered geometry with the maximised
    // one. An empty work area, as without a screen, changes nothing.
    if (m_impl->normalGeometry || area.Width() <= 0 || area.Height() <= 0) return;
    if (frame->isMinimized()) frame->showNormal();
    // Stored before the resize, since resizeEvent reads it to decide whether to take the rounded
    // mask off.
    m_impl->normalGeometry = frame->geometry();
    frame->setGeometry(area.left, area.top, area.Width(), area.Height());
}

Rect SkinWindow::WorkArea() const {
    if (!Exists()) return {};
    QWidget* frame = m_impl->frame;
    QScreen* screen = frame->screen() ? frame->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return {};
    const QRect r = screen->availableGeometry();
    return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// Undoes both states at once: a window minimised while maximised comes back at its normal place
// and size.
void SkinWindow::Restore() {
    QWidget* frame = m_impl->frame;
    if (frame->isMinimized()) frame->showNormal();
    if (!m_impl->normalGeometry) return;
    frame->setGeometry(*m_impl->normalGeometry);
    m_impl->normalGeometry.reset();
}

// Gives the four button names below their usual meaning, going through RunSystemCommand so that
// the systemCommand handler is still asked first. Other notifications are left alone.
void SkinWindow::DefaultNotify(const Notification& notification) {
    if (notification.type != "click") return;
    static const std::pair<const char*, SystemCommand> kButtons[] = {{"closebtn", SystemCommand::Close},
                                                                     {"minbtn", SystemCommand::Minimise},
                                                                     {"maxbtn", SystemCommand::Maximise},
                                                                     {"restorebtn", SystemCommand::Restore}};
    for (const auto& [name, command] : kButtons)
        if (notification.sender == name) RunSystemCommand(command);
}

void SkinWindow::Close(int result) {
    if (!Exists()) return;
    // Kept as well as passed to the loop, so that RunModal on a window already closed can still
    // return it, and Impl::Destroyed exits with the same value.
    m_impl->modalResult = result;
    if (m_impl->modalLoop) m_impl->modalLoop->exit(result);
    // From here Exists is false, so a second Close returns at once and work queued through Post is
    // dropped.
    m_impl->closing = true;
    m_impl->frame->hide();
    // NOTE: the widget goes once the handler that closed it has returned.
    m_impl->frame->deleteLater();
}

void SkinWindow::Destroy() {
    // Tests the frame and not Exists, so a window that Close has hidden but the event loop has not
    // yet deleted can be taken down at once.
    if (!m_impl->frame) return;
    if (m_impl->modalLoop) m_impl->modalLoop->exit(m_impl->modalResult);
    m_impl->closing = true;
    // NOTE: nothing of this object is touched after the delete: its
    // destroyed handler may have deleted it.
    delete m_impl->frame.data();
}

// Shows the window and runs a nested event loop until Close, Destroy or the frame's end exits it.
// The SkinWindow object must outlive the call, as its state is used again once the loop returns.
int SkinWindow::RunModal() {
    if (!Exists()) return m_impl->modalResult;
    QWidget* frame = m_impl->frame;
    // With an owner only the owner's windows are blocked; without one, the whole application is.
    frame->setWindowModality(frame->parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    frame->show();
    frame->raise();
    frame->activateWindow();
    QEventLoop loop;
    m_impl->modalLoop = &loop;
    const int result = loop.exec();
    m_impl->modalLoop = nullptr;
    return result;
}

Extent SkinWindow::MeasureLine(const std::string& text) const {
    // Uses the skin's font 0 directly, so it needs no living frame. The height is that of the
    // font's line, whatever the text.
    const QFont font = m_impl->hasFont0 ? m_impl->font0 : QApplication::font();
    const QFontMetrics metrics(font);
    return Extent{metrics.horizontalAdvance(ToQt(text)), metrics.height()};
}

// Shows the menu described by a file in the skin's folder and waits for the choice. A file that
// cannot be read or parsed, or has no Menu element, shows nothing and tells nothing.
void SkinWindow::ShowMenu(const std::string& file, Point screen) {
    std::vector<char> bytes;
    if (!ReadFile(m_impl->folder + "/" + file, bytes)) return;
    rapidxml::xml_document<char> document;
    try {
        document.parse<0>(bytes.data());
    } catch (const rapidxml::parse_error&) {
        return;
    }
    const XmlNode* root = document.first_node("Menu", 0, false);
    if (root == nullptr) return;
    std::vector<std::pair<std::string, std::string>> items;
    for (const XmlNode* child = root->first_node("MenuElement", 0, false); child;
         child = child->next_sibling("MenuElement", 0, false))
        items.emplace_back(Attribute(child, "name"), Attribute(child, "text"));
    std::string chosen;
    std::function<std::string(const std::string&, const std::vector<std::string>&)> answer;
    {
        std::lock_guard lock(hooksLock);
        answer = menuAnswer;
    }
    // With a hook set no menu opens: it gets the file and the item names and returns the chosen
    // name, or an empty string for none.
    if (answer) {
        std::vector<std::string> names;
        for (const auto& item : items) names.push_back(item.first);
        chosen = answer(file, names);
    } else {
        QMenu menu(m_impl->frame);
        for (const auto& [name, text] : items) menu.addAction(ToQt(text))->setData(QString::fromStdString(name));
        QObject::connect(&menu, &QMenu::triggered, &menu,
                         [&chosen](QAction* action) { chosen = action->data().toString().toStdString(); });
        // Returns once the menu has closed; the triggered signal has filled `chosen` by then, and
        // a dismissed menu leaves it empty.
        menu.exec(QPoint(screen.x, screen.y));
    }
    // The item's name is the sender, the same form a click on a named list item takes, so one
    // handler can serve both.
    if (!chosen.empty()) m_impl->Notify({"itemclick", chosen, chosen, -1});
}

void SkinWindow::Dispatch(const Notification& notification) { m_impl->Notify(notification); }

Point SkinWindow::CursorPosition() {
    const QPoint at = QCursor::pos();
    return Point{at.x(), at.y()};
}

// Queues work for the frame's thread, to run after the current event even when called from that
// thread. If the window is closed before its turn comes, the work is dropped.
void SkinWindow::Post(std::function<void()> work) {
    QPointer<SkinFrame> frame = m_impl->frame;
    if (!frame) return;
    // NOTE: while the widget lives its window object does (the object's end
    // deletes the widget at once), so the closing flag can be read.
    QMetaObject::invokeMethod(
        frame.data(),
        [frame, impl = m_impl.get(), work = std::move(work)] {
            if (frame && !impl->closing) work();
        },
        Qt::QueuedConnection);
}

// False while there is no application object, whichever thread asks.
bool IsUiThread() {
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

// Always queued, also from the UI thread itself; without an application the work is dropped.
void PostToUi(std::function<void()> work) {
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, std::move(work), Qt::QueuedConnection);
}

// Runs work on the UI thread and returns when it is done. The caller must hold no lock that the UI
// thread may be waiting for, or both would stand still.
bool CallOnUi(const std::function<void()>& work) {
    // A blocking queued call to one's own thread would wait for itself for ever, so the work runs
    // directly.
    if (IsUiThread()) {
        work();
        return true;
    }
    QCoreApplication* application = QCoreApplication::instance();
    // With no application there is no UI thread; false tells the caller that the work did not run.
    if (application == nullptr) return false;
    return QMetaObject::invokeMethod(application, work, Qt::BlockingQueuedConnection);
}

void ProcessQueued() {
    // Several rounds, so that work queued by work of an earlier round gets its turn; the fixed
    // count keeps events that post new ones without end from holding the caller.
    for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
}

// Shows the box on the UI thread and blocks the calling thread until it is answered. An answer
// hook, if set, replaces the box and runs on the calling thread.
int MessageBox(const std::string& text, const std::string& caption, MessageButtons buttons) {
    std::function<int(const std::string&)> answer;
    {
        std::lock_guard lock(hooksLock);
        answer = messageAnswer;
    }
    if (answer) return answer(text);
    // Stays 0 when there is no application and the box was never shown. The lambda may write to it
    // by reference because CallOnUi waits for it to finish.
    int result = 0;
    CallOnUi([&] {
        QMessageBox box(QMessageBox::Information, ToQt(caption), ToQt(text),
                        buttons == MessageButtons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok);
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        // NOTE: raised as it shows: without a window manager the hint alone
        // leaves it under the panel that was raised last.
        QTimer::singleShot(0, &box, [&box] {
            box.raise();
            box.activateWindow();
        });
        const int pressed = box.exec();
        // Whatever is neither Yes nor No, including the plain OK button, counts as OK.
        result = pressed == QMessageBox::Yes ? kAnswerYes : pressed == QMessageBox::No ? kAnswerNo : kAnswerOk;
    });
    return result;
}

// An empty function brings the real box back.
void SetMessageBoxAnswerForTests(std::function<int(const std::string&)> answer) {
    std::lock_guard lock(hooksLock);
    messageAnswer = std::move(answer);
}

void SetMenuAnswerForTests(std::function<std::string(const std::string&, const std::vector<std::string>&)> answer) {
    std::lock_guard lock(hooksLock);
    menuAnswer = std::move(answer);
}

void EnsureApplicationForTests() {
    if (QCoreApplication::instance()) return;
    // These are static because QApplication keeps referring to argc and argv for as long as it
    // lives.
    static int argc = 1;
    static char name[] = "skin-tests";
    static char* argv[] = {name, nullptr};
    // Must be set before the application is constructed, which is when Qt picks its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform's notes about what it cannot do are noise here.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type != QtDebugMsg && !message.startsWith(QLatin1String("This plugin does not support")))
            fprintf(stderr, "%s\n", qPrintable(message));
    });
    // NOTE: never destroyed: at exit Qt's own statics go first.
    new QApplication(argc, argv);
    // Tests open and close windows repeatedly; the last one to close must not make the application
    // quit.
    QApplication::setQuitOnLastWindowClosed(false);
}

}  // namespace platform::skin
