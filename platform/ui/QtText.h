#pragma once
// The one place where the program's GBK text becomes Qt's Unicode and back.
#include <QString>
#include <string>
#include <string_view>

namespace platform::ui {

QString ToQString(std::string_view gbk);
std::string FromQString(const QString& text);

}  // namespace platform::ui
