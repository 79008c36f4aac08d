/*
 * Converts program text to QString and back, with UTF-16 as the step between.
 */
#include "platform/ui/QtText.h"

#include "platform/Text.h"

namespace platform::ui {

QString ToQString(std::string_view gbk) {
    // ASCII bytes are the same in GBK and Latin-1, so such text, or empty text, needs no
    // conversion.
    bool ascii = true;
    for (char c : gbk) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) return QString::fromLatin1(gbk.data(), static_cast<qsizetype>(gbk.size()));
    std::u16string wide = GbkToUtf16(gbk);
    return QString(reinterpret_cast<const QChar*>(wide.data()), static_cast<qsizetype>(wide.size()));
}

std::string FromQString(const QString& text) {
    std::u16string_view wide(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
    return Utf16ToGbk(wide);
}

}  // namespace platform::ui
