#include "platform/ui/FileDialog.h"

#include <QFileDialog>
#include <utility>

#include "platform/Paths.h"
#include "platform/ui/QtText.h"
#include "platform/ui/StandardDialogLook.h"

namespace platform::ui {

namespace {
std::function<std::optional<std::string>(const FileDialogRequest&)>& Answer() {
    static std::function<std::optional<std::string>(const FileDialogRequest&)> answer;
    return answer;
}
}  // namespace

std::optional<std::string> AskFileName(const FileDialogRequest& request) {
    if (Answer()) return Answer()(request);
    QFileDialog dialog(nullptr, QString(), QString::fromStdString(ResolvePath(request.folder).string()),
                       ToQString(request.filterName) + " (" + QString::fromStdString(request.pattern) + ")");
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultSuffix));
    if (!request.fileName.empty()) dialog.selectFile(ToQString(request.fileName));
    // A true result ends the call as a cancel would, before exec() blocks for the user.
    if (ShowForLook(dialog)) return std::nullopt;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // Both file modes choose a single file, so the first entry is the whole choice. It leaves as
    // UTF-8, unlike the GBK fileName that came in.
    return dialog.selectedFiles().first().toStdString();
}

ScopedFileDialogAnswer::ScopedFileDialogAnswer(
    std::function<std::optional<std::string>(const FileDialogRequest&)> answer)
    : previous_(std::exchange(Answer(), std::move(answer))) {}

ScopedFileDialogAnswer::~ScopedFileDialogAnswer() { Answer() = std::move(previous_); }

}  // namespace platform::ui
