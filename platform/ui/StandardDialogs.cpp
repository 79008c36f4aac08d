/*
 * Lets the user choose a colour, a font or a file, and turns the Qt result into the platform's own
 * types. Each chooser takes the first of three paths that applies: with a look callback set, a
 * Qt-drawn dialog is shown, handed over and cancelled; with an answer callback set, the callback
 * replies and no dialog is made; otherwise the real dialog runs. Both callbacks are held in
 * function-local statics that the setters replace. Cancelling gives nullopt on all three paths.
 */
#include "platform/ui/StandardDialogs.h"

#include <QColor>
#include <QColorDialog>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFont>
#include <QFontDialog>
#include <QFontInfo>
#include <QImage>

#include "platform/ui/BitmapImage.h"
#include "platform/ui/FontMapping.h"
#include "platform/ui/LookProbe.h"
#include "platform/ui/QtText.h"
#include "platform/ui/StandardDialogLook.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowAccess.h"

namespace platform::ui {

namespace {

// Held inside a function so that it is constructed at first use, whichever caller comes first. An
// empty std::function tests false, which is how the choosers see that no answer is set.
StandardDialogAnswer& Answer() {
    static StandardDialogAnswer answer;
    return answer;
}

StandardDialogLook& Look() {
    static StandardDialogLook look;
    return look;
}

QWidget* OwnerWidget(Window* owner) { return owner ? WindowAccess::Outer(*owner) : nullptr; }

// Nullopt can mean either that no answer is set or that the answer cancelled, so the choosers test
// Answer() themselves before they call this.
std::optional<StandardDialogChoice> Ask(const StandardDialogRequest& request) {
    if (Answer()) return Answer()(request);
    return std::nullopt;
}

std::optional<std::string> ChooseFile(StandardDialogKind kind, std::string_view title, std::string_view folder,
                                      std::string_view extension, Window* owner) {
    StandardDialogRequest request{kind, 0, {}, std::string(title), std::string(folder), std::string(extension)};
    if (Look()) {
        QFileDialog dialog(OwnerWidget(owner), ToQString(title), ToQString(folder), QStringLiteral("*.") + ToQString(extension));
        // A native dialog is drawn by the system, so grab() could not picture it; Qt's own widgets
        // can be rendered.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        ShowForLook(dialog);
        // The look is tested before the answer, so with both set the answer is not asked and the
        // caller sees a cancel.
        return std::nullopt;
    }
    if (Answer()) {
        const std::optional<StandardDialogChoice> choice = Ask(request);
        return choice ? std::optional<std::string>(choice->path) : std::nullopt;
    }
    const QString filter = QStringLiteral("*.") + ToQString(extension);
    QFileDialog dialog(OwnerWidget(owner), ToQString(title), ToQString(folder), filter);
    dialog.setAcceptMode(kind == StandardDialogKind::SaveFile ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile lets the user name a file that does not exist yet, which saving needs; opening
    // accepts only a file that is there.
    dialog.setFileMode(kind == StandardDialogKind::SaveFile ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Qt adds this to a name typed without a suffix: with "txt", "report" comes back as
    // "report.txt".
    dialog.setDefaultSuffix(ToQString(extension));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return FromQString(dialog.selectedFiles().first());
}

}  // namespace

// Uses show() rather than exec(), so no modal loop waits for a person. The dialog still belongs to
// the caller, which destroys it after this returns.
bool ShowForLook(QDialog& dialog) {
    if (!Look()) return false;
    dialog.show();
    // Delivers the pending show, layout and paint events, so that the picture and the probe see
    // the dialog laid out.
    QCoreApplication::processEvents();
    // The callback runs while the dialog is still visible; the reject below comes only after it
    // returns.
    Look()({FromQString(dialog.windowTitle()), BitmapOf(dialog.grab().toImage().convertToFormat(QImage::Format_RGB32)),
            ProbeLook(dialog)});
    dialog.reject();
    return true;
}

// Setting an empty function here or in the next setter turns that path off again.
void SetStandardDialogAnswerForTests(StandardDialogAnswer answer) { Answer() = std::move(answer); }
void SetStandardDialogLookForTests(StandardDialogLook look) { Look() = std::move(look); }

std::optional<ColorRef> ChooseColor(ColorRef initial, Window* owner) {
    if (Look()) {
        QColorDialog dialog(QColor(RedOf(initial), GreenOf(initial), BlueOf(initial)), OwnerWidget(owner));
        dialog.setOption(QColorDialog::DontUseNativeDialog);
        ShowForLook(dialog);
        return std::nullopt;
    }
    if (Answer()) {
        const std::optional<StandardDialogChoice> choice = Ask({StandardDialogKind::Color, initial, {}, {}, {}, {}});
        return choice ? std::optional<ColorRef>(choice->color) : std::nullopt;
    }
    const QColor chosen = QColorDialog::getColor(QColor(RedOf(initial), GreenOf(initial), BlueOf(initial)),
                                                 OwnerWidget(owner));
    // Qt reports a cancelled colour dialog as an invalid colour.
    if (!chosen.isValid()) return std::nullopt;
    return Rgb(chosen.red(), chosen.green(), chosen.blue());
}

std::optional<Font> ChooseFont(const Font& initial, Window* owner) {
    if (Look()) {
        QFontDialog dialog(ToQFont(initial), OwnerWidget(owner));
        dialog.setOption(QFontDialog::DontUseNativeDialog);
        ShowForLook(dialog);
        return std::nullopt;
    }
    if (Answer()) {
        const std::optional<StandardDialogChoice> choice = Ask({StandardDialogKind::Font, 0, initial, {}, {}, {}});
        return choice ? std::optional<Font>(choice->font) : std::nullopt;
    }
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, ToQFont(initial), OwnerWidget(owner));
    if (!ok) return std::nullopt;
    // Starting from the initial font keeps the fields that the dialog's result does not set below.
    Font font = initial;
    // NOTE: the program's faces are kept as the user saw them named; the
    // height follows the logical font's rule (negative: character pixels).
    font.face = FromQString(chosen.family());
    // pixelSize() is -1 for a font sized in points, so QFontInfo then supplies the resolved pixel
    // size. A 16-pixel font gives -16 either way.
    font.height = chosen.pixelSize() > 0 ? -chosen.pixelSize() : -QFontInfo(chosen).pixelSize();
    // The weight is reduced to two values: bold and heavier become FW_BOLD, and anything lighter,
    // demi-bold included, becomes FW_NORMAL.
    font.weight = chosen.weight() >= QFont::Bold ? FW_BOLD : FW_NORMAL;
    font.italic = chosen.italic();
    font.underline = chosen.underline();
    font.strikeOut = chosen.strikeOut();
    return font;
}

std::optional<std::string> ChooseFileToOpen(std::string_view title, std::string_view folder,
                                            std::string_view extension, Window* owner) {
    return ChooseFile(StandardDialogKind::OpenFile, title, folder, extension, owner);
}

std::optional<std::string> ChooseFileToSave(std::string_view title, std::string_view folder,
                                            std::string_view extension, Window* owner) {
    return ChooseFile(StandardDialogKind::SaveFile, title, folder, extension, owner);
}

}  // namespace platform::ui
