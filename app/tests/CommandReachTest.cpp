// Every command the frame and the application carry out is sent by a
// control a person can use in the running terminal: the main menu, a bar's
// button or drop-down, an accelerator or a pane's context menu. The ids
// without one stand in the short table below, each with why.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "GuestTerminalFixture.h"
#include "MenuIds.h"
#include "app/MainAccelerators.h"
#include "pages/PageMenus.h"
#include "pages/PageViews.h"
#include "platform/ui/Menu.h"

using namespace platform::ui;

namespace {

// The handled ids no control sends, each with its true reason.
// NOTE: not among them, being no frame's: the buttons of the data service's
// calendar view (61466-61474, 61484) and support/resistance table
// (61476-61483). No page type, command or page layout makes those views, so
// nothing in the running terminal reaches them or their buttons.
struct WithoutSender {
    uint32_t first;
    uint32_t last;
    const char* reason;
};
const WithoutSender kWithoutSender[] = {
    {13344, 17953, "handed out to menu.ini's page entries as the menus are built; unassigned ones are never sent"},
    {17664, 17673, "the recent-page items: one per page in the list, none in a fresh install"},
    {13312, 13321, "one 关联交易 item per line of addedsev.ini, which the install does not ship"},
    {13328, 13337, "one 关联交易 item per line of ietrade.ini, which the install does not ship"},
    {33598, 33607, "one 关联交易 item per menu.ini [TRADE] entry; the shipped menu.ini has none"},
    {33643, 33652, "one 关联交易 item per menu.ini [TRADE] entry past the tenth; the shipped menu.ini has none"},
    {33120, 33120, "reruns the program last chosen in 执行外部程序; no menu, bar or key carries it"},
    {33055, 33055, "greyed always by its update rule, on no menu"},
    {33653, 33653, "greyed always by its update rule"},
    {1503, 1503, "the oil section's button is hidden in the dialog bar's template"},
    {1511, 1511, "the first-page button is hidden in the dialog bar's template"},
    {1522, 1523, "the community front buttons are hidden in the dialog bar's template"},
    {11003, 11003, "the live section's only control, the dialog bar's 直播 button, is hidden in its template"},
};

void CollectMenu(const Menu& menu, std::set<uint32_t>& ids) {
    std::vector<uint32_t> items;
    CollectMenuIds(menu, items);
    ids.insert(items.begin(), items.end());
}

const WithoutSender* ReasonFor(uint32_t id) {
    for (const WithoutSender& row : kWithoutSender)
        if (id >= row.first && id <= row.last) return &row;
    return nullptr;
}

}  // namespace

// The guest's running terminal, whose controls are read as a person finds them.
class CommandReach : public GuestTerminalTest {
protected:
    std::set<uint32_t> SentByControls() {
        std::set<uint32_t> ids;
        CollectMenu(frame->MenuBarWindow().GetMenu(), ids);
        // Every tool bar can be shown from the menu; a drop-down arrow shows its popup.
        SetPopupAnswerForTests([&ids](const Menu& menu) {
            CollectMenu(menu, ids);
            return 0u;
        });
        for (CSkinToolBar* bar : {&frame->SystemBar(), &frame->FunctionBar(), &frame->AnalysisBar(),
                                  &frame->TimeCycleBar(), &frame->DrawBar()})
            for (uint32_t id : bar->Buttons()) {
                if (id == 0) continue;
                ids.insert(id);
                if (bar->IsButtonDropDown(id)) bar->PressDropDown(id);
            }
        ProcessPendingEvents();
        SetPopupAnswerForTests(nullptr);
        // The dialog bar's buttons count while they are shown.
        for (uint32_t id : frame->ButtonBar().ButtonIds())
            if (Window* button = frame->ButtonBar().ButtonOf(id); button && button->IsVisible()) ids.insert(id);
        for (const MainAccelerator& accelerator : MainAccelerators()) ids.insert(accelerator.command);
        for (int type : BuiltPageViewTypes())
            if (std::optional<Menu> menu = PageContextMenu(type)) CollectMenu(*menu, ids);
        return ids;
    }

    static CommandSpans Handled() {
        CommandSpans spans = CMainFrame::HandledCommands();
        for (const CommandSpan& span : CDevaApp::HandledCommands()) spans.push_back(span);
        return spans;
    }
};

TEST_F(CommandReach, EveryHandledCommandHasASenderOrAReason) {
    StartApp();
    const std::set<uint32_t> sent = SentByControls();
    ASSERT_FALSE(sent.empty());
    std::ostringstream unreached;
    for (const CommandSpan& span : Handled())
        for (uint32_t id = span.first; id <= span.last; ++id)
            if (!sent.count(id) && !ReasonFor(id)) unreached << ' ' << id;
    EXPECT_EQ(unreached.str(), "") << "handled, but no control sends them";
}

TEST_F(CommandReach, EveryReasonRowIsHandledAndStillWithoutSender) {
    StartApp();
    const std::set<uint32_t> sent = SentByControls();
    const CommandSpans handled = Handled();
    for (const WithoutSender& row : kWithoutSender) {
        SCOPED_TRACE(row.first);
        for (uint32_t id = row.first; id <= row.last; ++id) {
            bool isHandled = false;
            for (const CommandSpan& span : handled) isHandled = isHandled || (span.first <= id && id <= span.last);
            EXPECT_TRUE(isHandled) << id << " is not handled: the row has nothing to excuse";
        }
        // A range handed out at run time may have some ids sent; a single id must have none.
        if (row.first == row.last) EXPECT_FALSE(sent.count(row.first)) << "sent now: drop the row";
    }
}
