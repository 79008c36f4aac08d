// The running frame's command table after a real start: every command
// family's owner has added its rows, and a row that names ids runs them.
#include <gtest/gtest.h>

#include "GuestTerminalFixture.h"
#include "platform/ui/CommandTable.h"

namespace {

// Every family the frame's command routine reaches, by its owner's name.
constexpr const char* kOwners[] = {
    "feed session", "status panes", "side bar", "frame: early", "title box", "notices", "trade panel", "alerts",
    "frame: pane titles and print", "news pane", "draw-tool palette", "draw-tool palette: drawing",
    "chart: periods", "chart: panes", "chart: view", "page book: page edit", "page book: page commands",
    "page book: pane switch", "page book: pane copy", "page book: save page", "page book: recent pages",
    "page book: page menus", "page book: page turn", "page book: sections", "chart: period states", "chart: view states",
    "colour schemes", "links", "tool bars", "caption", "frame: late", "program switches", "web section",
    "shortcut sets and dialogs",
    "application",
};

}  // namespace

class CommandOwners : public GuestTerminalTest {};

TEST_F(CommandOwners, EveryFamilysOwnerAddedItsRowsAtTheStart) {
    ASSERT_NO_FATAL_FAILURE(StartTerminal());
    const platform::ui::CommandTable& table = frame->Commands();
    for (const char* owner : kOwners) EXPECT_TRUE(table.HasOwner(owner)) << owner << " added no row";
    for (const platform::ui::CommandRow& row : table.Rows()) {
        SCOPED_TRACE(row.owner);
        EXPECT_TRUE(row.run || row.update) << "a row that neither runs nor answers";
        if (!row.ids.empty()) EXPECT_TRUE(row.run) << "names ids that no row runs";
    }
}
