/*
 * Carries out the commands that panel views share. One table pairs command ids with handlers, and
 * it serves both to run a command and to list the ids a view takes; the maximise button's id comes
 * from the pane instead. Maximise and restore meet in one toggle that decides by the root's zoom.
 * A return to the quote list hands the page host a change to make on the tree.
 */
#include "pages/PanelPaneCommands.h"

#include "pages/PageViewType.h"
#include "chart/ViewServices.h"
#include "pages/BlankView.h"
#include "pages/QuoteListColumns.h"
#include "pages/ScreenSwitch.h"
#include "pages/Tree.h"
#include "platform/ui/CommandState.h"

using namespace platform::ui;

namespace {

constexpr uint32_t kZoomCommand = 32866;
constexpr uint32_t kRestoreCommand = 32867;
constexpr uint32_t kBackToListCommand = 32940;
constexpr uint32_t kQuoteScreenCommand = 32849;
constexpr uint32_t kShowHBarCommand = 33191;
constexpr uint32_t kShowVBarCommand = 33192;
constexpr uint32_t kF10Command = 33689;

void WritePace(const std::string& text) {
    if (TheChartServices().writePaceLog) TheChartServices().writePaceLog(text.c_str());
}

}  // namespace

bool ReturnPaneToQuoteList(CTree& node) {
    ChartServices& services = TheChartServices();
    CTree& root = PageRoot(node);
    // The history must take the page before the change below, or going back would find the list
    // already in place.
    if (services.pageHost) services.pageHost->PushPageHistory();
    // The change is not run here but handed to the page host; without a host the node stays as it
    // was and the result is false.
    const auto change = [&root, &node] {
        ForEachNode(&root, [](CTree& each) { each.m_bActive = 0; });
        node.m_bActive = 1;
        node.m_nPageViewType = PageViewType::QuoteList;
        // A pane that had no list before gets the usual columns.
        GiveUsualColumns(node);
    };
    // Only a split page that is not enlarged can swap the one pane; an enlarged page or a page of
    // one pane is rebuilt whole.
    if (root.m_nZoom == 0 && !root.IsLeaf() && services.pageHost) return services.pageHost->ReplacePane(node, change);
    return services.pageHost && services.pageHost->RebuildPage(root, change);
}

void TogglePanelMaximize(const PanelPane& pane) {
    CTree* node = pane.view.Node();
    if (!node) return;
    const CTree& root = PageRoot(*node);
    // The zoom is tested first, so an enlarged page is restored whatever its shape. A page of one
    // pane that is not enlarged does nothing.
    if (root.m_nZoom != 0) {
        WritePace(pane.className + pane.restoreTrail);
        RestorePage(*node);
    } else if (!root.IsLeaf()) {
        WritePace(pane.className + "放大窗口");
        ZoomPane(*node);
    }
}

namespace {

struct PaneCommand {
    uint32_t id;
    void (*run)(const PanelPane& pane, CTree& node);
};
const PaneCommand kPaneCommands[] = {
    {kZoomCommand,
     [](const PanelPane& pane, CTree& node) {
         const CTree& root = PageRoot(node);
         // The toggle alone would restore an enlarged page, so this guard keeps a repeated
         // maximise command from undoing the first. The restore command is guarded the other way
         // round.
         if (root.m_nZoom == 0 && !root.IsLeaf()) TogglePanelMaximize(pane);
     }},
    {kRestoreCommand,
     [](const PanelPane& pane, CTree& node) {
         if (PageRoot(node).m_nZoom != 0) TogglePanelMaximize(pane);
     }},
    {kQuoteScreenCommand,
     [](const PanelPane& pane, CTree& node) {
         WritePace(pane.className + "切换到CMyStockView页面");
         ReturnPaneToQuoteList(node);
     }},
    {kBackToListCommand, [](const PanelPane&, CTree& node) { ReturnPaneToQuoteList(node); }},
    {kShowHBarCommand, [](const PanelPane& pane, CTree&) { pane.toggleHorzBar(); }},
    {kShowVBarCommand, [](const PanelPane& pane, CTree&) { pane.toggleVertBar(); }},
    {kF10Command,
     [](const PanelPane& pane, CTree&) {
         // Under another shortcut set the key does nothing, yet the command still counts as
         // handled.
         if (ShortcutSet() == 2) TogglePanelMaximize(pane);
     }},
};

}  // namespace

bool OnPanelPaneCommand(const PanelPane& pane, uint32_t id) {
    CTree* node = pane.view.Node();
    // Without a node even the scroll-bar commands, which do not use it, are left unhandled.
    if (!node) return false;
    for (const PaneCommand& command : kPaneCommands)
        if (command.id == id) {
            command.run(pane, *node);
            return true;
        }
    // The button's id is compared after the table, so an id found in both would run the table's
    // handler.
    if (id != pane.maxButtonCommand) return false;
    // While pages cycle by themselves the button is swallowed without effect.
    if (!AutoCycling()) TogglePanelMaximize(pane);
    return true;
}

void AddPanelPaneCommands(CommandSpans& spans, uint32_t maxButtonCommand) {
    for (const PaneCommand& command : kPaneCommands) AddCommand(spans, command.id);
    AddCommand(spans, maxButtonCommand);
}

bool OnUpdatePanelPaneCommand(const PanelPane& pane, CommandState& state) {
    if (state.id == kShowHBarCommand || state.id == kShowVBarCommand) {
        // The check marks come from the pane's callbacks and need no node.
        state.SetCheck(state.id == kShowHBarCommand ? pane.horzBarShown() : pane.vertBarShown());
        return true;
    }
    const CTree* node = pane.view.Node();
    if (state.id == kZoomCommand && node) {
        // PageRoot takes a node it may change; the root is only read here.
        const CTree& root = PageRoot(const_cast<CTree&>(*node));
        state.Enable(root.m_nZoom == 0 && root.m_pFirstChild && root.m_pSecondChild);
        return true;
    }
    return false;
}
