/*
 * Passes files and web addresses to QDesktopServices, unless a test hook is set. Each kind has its
 * own hook, whose answer is returned in place of the desktop's.
 */
#include "platform/ui/ShellOpen.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include "platform/ui/QtText.h"

namespace platform::ui {
namespace {

// A static inside the function is made at first use, so the hook exists whenever it is asked for.
std::function<bool(const std::filesystem::path&)>& Hook() {
    static std::function<bool(const std::filesystem::path&)> hook;
    return hook;
}

std::function<bool(const std::string&)>& AddressHook() {
    static std::function<bool(const std::string&)> hook;
    return hook;
}

}  // namespace

bool ShellOpenAddress(std::string_view address) {
    if (AddressHook()) return AddressHook()(std::string(address));
    // Strict mode rejects a malformed address instead of trying to repair it.
    return QDesktopServices::openUrl(QUrl(ToQString(address), QUrl::StrictMode));
}

void SetShellOpenAddressForTests(std::function<bool(const std::string&)> hook) { AddressHook() = std::move(hook); }

bool ShellOpenFile(const std::filesystem::path& file) {
    if (Hook()) return Hook()(file);
    // The path is the file system's own (UTF-8 here), not program text.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
}

void SetShellOpenForTests(std::function<bool(const std::filesystem::path&)> hook) { Hook() = std::move(hook); }

}  // namespace platform::ui
