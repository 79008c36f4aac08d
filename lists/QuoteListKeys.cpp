#include "lists/QuoteListKeys.h"

#include "platform/ui/VirtualKeys.h"

namespace {

struct ListKey {
    uint32_t key;
    ShortcutAction set2;
    ShortcutAction set3;
};

using enum ShortcutAction;
using namespace platform::ui;

// NOTE: Enter in set 3.0 opens the time-sharing screen, the list's own
// command, not an action of the sets; the list runs it itself.
constexpr ListKey kListKeys[] = {
    {VK_RETURN, None, None},      {VK_ESCAPE, Escape, None},  {VK_PRIOR, PageUp, PageUp},
    {VK_NEXT, PageDown, PageDown}, {VK_HOME, Home, Home},      {VK_END, End, End},
    {VK_UP, Up, Up},              {VK_DOWN, Down, Down},      {VK_LEFT, Left, Left},
    {VK_RIGHT, Right, Right},     {VK_INSERT, None, Insert},  {VK_DELETE, Delete, Delete},
    {VK_F10, F10, None},         {VK_F2, None, None},        {VK_F4, None, None},
};

}  // namespace

std::optional<ShortcutAction> QuoteListKeyOf(uint32_t key, int set) {
    for (const ListKey& row : kListKeys) {
        if (row.key != key) continue;
        if (set == 2) return row.set2;
        if (set == 3) return row.set3;
        return None;
    }
    return std::nullopt;
}
