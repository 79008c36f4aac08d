#pragma once
// A person's click and double click on a list box's row.
#include <gtest/gtest.h>

#include "platform/ui/ListBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TestSupport.h"

inline void ClickListRow(platform::ui::ListBox& list, int row) {
    using namespace platform::ui;
    const Rect place = list.GetItemRect(row);
    ASSERT_FALSE(place.IsEmpty()) << "row " << row << " is not shown";
    const Point at{place.left + place.Width() / 2, place.top + place.Height() / 2};
    SendPointer(list, WM_LBUTTONDOWN, at);
    SendPointer(list, WM_LBUTTONUP, at);
}

// A double click comes as a click, then the second press and its release.
inline void DoubleClickListRow(platform::ui::ListBox& list, int row) {
    using namespace platform::ui;
    ClickListRow(list, row);
    const Rect place = list.GetItemRect(row);
    const Point at{place.left + place.Width() / 2, place.top + place.Height() / 2};
    SendPointer(list, WM_LBUTTONDBLCLK, at);
    SendPointer(list, WM_LBUTTONUP, at);
}

// A person's held click on the row through the window system; false when the
// row is not in sight.
inline bool ClickListRowAsPerson(platform::ui::ListBox& list, int row) {
    using namespace platform::ui;
    const Rect place = list.GetItemRect(row);
    if (place.IsEmpty() || place.bottom > list.ClientRect().Height()) return false;
    ClickAsPerson(list, Point{place.left + place.Width() / 2, place.top + place.Height() / 2});
    return true;
}
