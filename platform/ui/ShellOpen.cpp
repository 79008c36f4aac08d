#include "platform/ui/ShellOpen.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace platform::ui {
namespace {

std::function<bool(const std::filesystem::path&)>& Hook() {
    static std::function<bool(const std::filesystem::path&)> hook;
    return hook;
}

}  // namespace

bool ShellOpenFile(const std::filesystem::path& file) {
    if (Hook()) return Hook()(file);
    // The path is the file system's own (UTF-8 here), not program text.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
}

void SetShellOpenForTests(std::function<bool(const std::filesystem::path&)> hook) { Hook() = std::move(hook); }

}  // namespace platform::ui
