#pragma once
// A window's commands as rows, each added by the family that owns it when
// the window starts: the command routine and the item states are a look-up
// here, and what the window handles is read from the same rows.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/CommandSpans.h"
#include "platform/ui/CommandState.h"

namespace platform::ui {

struct CommandRow {
    using Run = std::function<bool(uint32_t id, uint32_t notifyCode)>;
    using Update = std::function<bool(CommandState& state)>;
    // The ids the row runs; empty when its owner decides at each command
    // (the active view's commands, a control's notices).
    CommandSpans ids;
    // True when the command was carried out; may be empty.
    Run run;
    // True when the state is answered; may be empty. An update answers only
    // the ids it knows of, so every row's is asked in the table's order.
    Update update;
    std::string owner;
};

// The row of a table of commands of one step each, {id, run}: the row runs
// the command whose id it is on `owner` (run is a function of the owner or a
// member function). The table must outlive the row, as a static one does.
template <class Owner, class Command, size_t N>
CommandRow StepRow(Owner& owner, const Command (&commands)[N], CommandRow::Update update, std::string name) {
    CommandSpans ids;
    AddCommandRows(ids, commands, [](const Command& row) { return row.id; });
    return {std::move(ids),
            [&owner, &commands](uint32_t id, uint32_t) {
                for (const Command& command : commands)
                    if (command.id == id) {
                        std::invoke(command.run, owner);
                        return true;
                    }
                return false;
            },
            std::move(update), std::move(name)};
}

class CommandTable {
public:
    // NOTE: rows are asked in the order they were added; a row that declines
    // (false) passes the command on, as the chains of handlers did.
    void Add(CommandRow row) { m_Rows.push_back(std::move(row)); }
    bool Run(uint32_t id, uint32_t notifyCode = 0) const;
    bool Update(CommandState& state) const;
    // Every row's ids.
    CommandSpans Spans() const;
    bool HasOwner(std::string_view owner) const;
    const std::vector<CommandRow>& Rows() const { return m_Rows; }

private:
    std::vector<CommandRow> m_Rows;
};

}  // namespace platform::ui
