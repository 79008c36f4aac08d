/*
 * Gives a window's outer widget an icon read from a file, and leaves the old icon alone on
 * failure.
 */
#include "platform/ui/WindowIcon.h"

#include <QIcon>
#include <QWidget>

#include "platform/Paths.h"
#include "platform/ui/WindowAccess.h"

namespace platform::ui {

bool SetWindowIcon(Window& window, std::string_view programPath) {
    QWidget* outer = WindowAccess::Outer(window);
    if (!outer) return false;
    const std::filesystem::path path = platform::ResolvePath(programPath);
    std::error_code error;
    // With the error code, a failed lookup gives false instead of throwing.
    if (!std::filesystem::is_regular_file(path, error)) return false;
    const QIcon icon(QString::fromStdString(path.string()));
    // QIcon reports no load error; an empty size list reveals it.
    if (icon.availableSizes().isEmpty()) return false;
    outer->setWindowIcon(icon);
    return true;
}

bool HasWindowIcon(const Window& window) {
    QWidget* outer = WindowAccess::Outer(window);
    return outer && outer->testAttribute(Qt::WA_SetWindowIcon);
}

}  // namespace platform::ui
