#pragma once
// What the combo box and the list box share about their item texts (not part
// of the program's interface): the sorted place of a new text and the exact
// match, both ignoring case as those controls do.
#include <QString>
#include <functional>

namespace platform::ui {

// After the items that sort before `text` or equal to it.
inline int SortedPlace(int count, const std::function<QString(int)>& textAt, const QString& text) {
    int index = 0;
    while (index < count && QString::compare(textAt(index), text, Qt::CaseInsensitive) <= 0) ++index;
    return index;
}

// -1 when no item matches.
inline int FindExact(int count, const std::function<QString(int)>& textAt, const QString& text) {
    for (int i = 0; i < count; ++i)
        if (QString::compare(textAt(i), text, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

}  // namespace platform::ui
