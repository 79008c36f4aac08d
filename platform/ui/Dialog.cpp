/*
 * Builds a window from a template and runs it blocking, through RunModal, or modeless, with a
 * callback at its end. Both ways start in MakeWindow, which creates the window and its controls
 * and then calls OnInitDialog; showing comes after that, so the first picture has the initialised
 * controls. Esc and the close box send the same command as a cancel button, and the default OK and
 * cancel handlers finish in EndDialog. That keeps the result and either ends the modal loop or
 * hides the window and posts the callback.
 */
#include "platform/ui/Dialog.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "platform/ui/HostWidget.h"
#include "platform/ui/Messaging.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/VirtualKeys.h"

namespace platform::ui {

namespace {

// The dialog's client rectangle on the screen, centred on its owner or the screen.
Rect CentredRect(Size client, Window* owner) {
    Rect area;
    if (owner && owner->IsVisible()) {
        area = owner->TopLevel()->WindowRect();
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect available = screen->availableGeometry();
        area = Rect::FromSize(available.x(), available.y(), available.width(), available.height());
    }
    // With an owner from 100 to 900 and a client 300 wide, left is 100 + (800 - 300) / 2 = 350. A
    // client wider than the area sticks out equally on both sides.
    return Rect::FromSize(area.left + (area.Width() - client.width) / 2, area.top + (area.Height() - client.height) / 2,
                          client.width, client.height);
}

}  // namespace

// The layout is built from the member, since the parameter has been moved from by then; template_
// must stay declared before layout_.
Dialog::Dialog(DialogTemplate dialogTemplate, Window* owner)
    : template_(std::move(dialogTemplate)), layout_(template_), owner_(owner) {
    SetBackgroundColor(Rgb(240, 240, 240));
}

Dialog::~Dialog() = default;

void Dialog::BindControl(uint32_t id, Window& control) { bound_[id] = &control; }

QWidget* Dialog::CreateWidget(QWidget* parentWidget) {
    auto* dialog = new HostWidget<QDialog>(this, parentWidget);
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if (template_.style & WS_CAPTION) flags |= Qt::WindowTitleHint;
    if (template_.style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (!(template_.style & WS_CAPTION)) flags |= Qt::FramelessWindowHint;
    dialog->setWindowFlags(flags);
    return dialog;
}

// NOTE: no default painting: the Qt dialog would paint its own grey over
// the window's face, and a dialog's erase (its colour, its skin pictures)
// would never reach the screen.
void Dialog::OnPaint(DeviceContext&) {}

Rect Dialog::MapDialogRect(const Rect& dialogUnits) const { return layout_.ToPixels(dialogUnits); }

bool Dialog::MakeWindow() {
    if (Exists()) return true;
    // Cleared before OnInitDialog runs, because that may already call EndDialog and its result
    // must survive.
    ended_ = false;
    result_ = 0;
    Window* owner = owner_ ? owner_ : MainWindow();
    SetText(template_.caption);
    SetFont(layout_.TemplateFont());
    // Without WS_VISIBLE the creation itself does not show the window; DoModal, CreateModeless and
    // RunModeless decide when it appears.
    const uint32_t style = (template_.style & ~WS_VISIBLE & ~WS_CHILD) | WS_POPUP;
    if (!Window::Create(owner, CentredRect(layout_.ClientSize(), owner), style, template_.id)) return false;
    layout_.CreateItems(*this, bound_, items_);
    ownFocus_ = !OnInitDialog();
    if (!ownFocus_) {
        for (const DialogItem& item : template_.items) {
            Window* control = Item(item.id);
            if ((item.style & WS_TABSTOP) && control && control->IsEnabled()) {
                control->SetFocus();
                break;
            }
        }
    }
    // Asked again because OnInitDialog may have destroyed the window, which then counts as a
    // failure to make it.
    return Exists();
}

int Dialog::DoModal() {
    // Set before MakeWindow, since an EndDialog from OnInitDialog chooses its way by this flag;
    // such a dialog is not shown.
    modal_ = true;
    if (!MakeWindow()) {
        modal_ = false;
        return -1;
    }
    // Shown also while a test answers it, so that the answer sees the
    // dialog as the user would; only the blocking is left out then.
    if (!ended_) {
        // Qt applies a changed modality only at the next show, so this has to come before
        // ShowDialog.
        if (QWidget* outer = OuterWidget(); outer && !ModalAnswerForTests())
            outer->setWindowModality(Qt::ApplicationModal);
        ShowDialog();
    }
    const int result = RunModal(*this);
    modal_ = false;
    // The window goes first, while the controls owned by items_ are still alive. Emptying the list
    // lets a later DoModal create them afresh.
    Destroy();
    items_.clear();
    return result;
}

bool Dialog::CreateModeless() {
    modal_ = false;
    if (!MakeWindow()) return false;
    if (template_.style & WS_VISIBLE) ShowDialog();
    return true;
}

void Dialog::ShowDialog() {
    // NOTE: showing a dialog hands its focused line a focus-in as a Tab
    // does, which selects the whole line. A line the dialog focused itself
    // keeps the cursor it placed there (after a digit a person typed on the
    // view that opened it, so that the next one follows it).
    QWidget* outer = OuterWidget();
    auto* line = ownFocus_ && outer ? qobject_cast<QLineEdit*>(outer->focusWidget()) : nullptr;
    const bool selected = line && line->hasSelectedText();
    const int start = line ? (selected ? line->selectionStart() : line->cursorPosition()) : 0;
    const int length = selected ? static_cast<int>(line->selectedText().size()) : 0;
    Show(ShowCommand::Show);
    if (!line || !line->isVisible()) return;
    // Setting the cursor also drops the selection made by the focus-in: with "5" in the line and
    // the cursor at 1, typing 2 gives "52" instead of replacing the 5.
    if (selected)
        line->setSelection(start, length);
    else
        line->setCursorPosition(start);
}

bool Dialog::RunModeless(std::function<void(int result)> onEnded) {
    if (!CreateModeless()) return false;
    onEnded_ = std::move(onEnded);
    ShowDialog();
    return true;
}

void Dialog::EndDialog(int result) {
    result_ = result;
    ended_ = true;
    if (modal_) {
        EndModal(*this, result);
        return;
    }
    Show(ShowCommand::Hide);
    // The exchange empties the member, so a second EndDialog posts nothing more. The posted call
    // holds its own copies of the callback and the result and does not touch the dialog.
    if (auto onEnded = std::exchange(onEnded_, nullptr)) PostToUiThread([onEnded, result] { onEnded(result); });
}

void Dialog::SetItemText(uint32_t id, std::string_view gbk) {
    if (Window* control = Item(id)) control->SetText(gbk);
}

std::string Dialog::ItemText(uint32_t id) const {
    Window* control = Item(id);
    return control ? control->Text() : std::string();
}

// An id without a control reads as an empty text, so saving clears its member.
void Dialog::ExchangeTexts(std::initializer_list<TextField> fields, bool save) {
    for (const TextField& field : fields) {
        if (save)
            field.value = ItemText(field.id);
        else
            SetItemText(field.id, field.value);
    }
}

// Takes the controls' present texts, not the template's. Empty ones at the start add no line, but
// later ones do: "A", "", "B" gives "A\n\nB".
std::string Dialog::ShownTexts() const {
    std::string texts;
    for (const DialogItem& item : template_.items) {
        if (item.kind != ControlKind::Static) continue;
        if (!texts.empty()) texts += '\n';
        texts += ItemText(item.id);
    }
    return texts;
}

bool Dialog::OnInitDialog() { return true; }
void Dialog::OnOK() { EndDialog(IDOK); }
void Dialog::OnCancel() { EndDialog(IDCANCEL); }

bool Dialog::OnCommand(uint32_t id, uint32_t notifyCode) {
    if (notifyCode != BN_CLICKED) return false;
    if (id == IDOK) {
        OnOK();
        return true;
    }
    if (id == IDCANCEL) {
        OnCancel();
        return true;
    }
    return false;
}

void Dialog::OnClose() { SendMessage(WM_COMMAND, MakeWParam(IDCANCEL, BN_CLICKED)); }

uint32_t Dialog::DefaultButtonId() const {
    for (const DialogItem& item : template_.items)
        if (item.kind == ControlKind::Button && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) return item.id;
    return IDOK;
}

bool Dialog::PreTranslateMessage(const Message& message) {
    if (message.number != WM_KEYDOWN) return false;
    if (message.wParam == VK_ESCAPE) {
        SendMessage(WM_COMMAND, MakeWParam(IDCANCEL, BN_CLICKED));
        return true;
    }
    if (message.wParam != VK_RETURN) return false;
    Window* focus = FocusedWindow();
    if (focus && focus->Parent() == this) {
        // Enter is left to a multiline edit, which needs it for a new line.
        if (dynamic_cast<Edit*>(focus) && (focus->Style() & ES_MULTILINE)) return false;
        auto* button = dynamic_cast<Button*>(focus);
        // Only push buttons take Enter themselves; on a check box or radio button it goes on to
        // the default button.
        if (button && (focus->Style() & BS_TYPEMASK) <= BS_DEFPUSHBUTTON) {
            button->Click();
            return true;
        }
    }
    // Without a button of that id the command is sent directly, so Enter still reaches OnOK in a
    // template that has no OK button.
    const uint32_t id = DefaultButtonId();
    if (auto* button = dynamic_cast<Button*>(Item(id)))
        button->Click();
    else
        SendMessage(WM_COMMAND, MakeWParam(id, BN_CLICKED));
    return true;
}

}  // namespace platform::ui
