#pragma once
// The command ids a window carries out, read from the same tables its
// command routine runs, so that what a window handles can be set against
// the controls that send it.
#include <cstdint>
#include <vector>

namespace platform::ui {

// A run of ids, both ends included.
struct CommandSpan {
    uint32_t first = 0;
    uint32_t last = 0;
};
using CommandSpans = std::vector<CommandSpan>;

inline void AddCommand(CommandSpans& spans, uint32_t id) { spans.push_back({id, id}); }
inline void AddCommandRun(CommandSpans& spans, uint32_t first, uint32_t count) {
    if (count > 0) spans.push_back({first, first + count - 1});
}
// Every row's id, as `idOf` reads it.
template <class Rows, class IdOf>
void AddCommandRows(CommandSpans& spans, const Rows& rows, IdOf idOf) {
    for (const auto& row : rows) AddCommand(spans, idOf(row));
}

}  // namespace platform::ui
