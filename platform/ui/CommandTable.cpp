#include "platform/ui/CommandTable.h"

#include <algorithm>

namespace platform::ui {

namespace {

bool Covers(const CommandRow& row, uint32_t id) {
    return row.ids.empty() ||
           std::any_of(row.ids.begin(), row.ids.end(), [id](const CommandSpan& span) { return span.first <= id && id <= span.last; });
}

}  // namespace

bool CommandTable::Run(uint32_t id, uint32_t notifyCode) const {
    // NOTE: a run may add rows (a window made by a command); the rows are
    // walked by index so that none is read after it moved.
    for (size_t i = 0; i < m_Rows.size(); ++i) {
        const CommandRow& row = m_Rows[i];
        if (row.run && Covers(row, id) && row.run(id, notifyCode)) return true;
    }
    return false;
}

bool CommandTable::Update(CommandState& state) const {
    for (size_t i = 0; i < m_Rows.size(); ++i)
        if (m_Rows[i].update && m_Rows[i].update(state)) return true;
    return false;
}

CommandSpans CommandTable::Spans() const {
    CommandSpans spans;
    for (const CommandRow& row : m_Rows) spans.insert(spans.end(), row.ids.begin(), row.ids.end());
    return spans;
}

bool CommandTable::HasOwner(std::string_view owner) const {
    return std::any_of(m_Rows.begin(), m_Rows.end(), [owner](const CommandRow& row) { return row.owner == owner; });
}

}  // namespace platform::ui
