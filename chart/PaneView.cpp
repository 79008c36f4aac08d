/*
 * Binds views to page nodes, recognises pane views among windows by dynamic_cast, and tests
 * whether a node's page is shown.
 */
#include "chart/PaneView.h"

#include "chart/ChartNode.h"
#include "chart/ViewServices.h"
#include "platform/ui/Window.h"

// The root is dereferenced at once, so the node must already have one.
PaneBinding::PaneBinding(CChartNode& node) : node(node), root(*node.MutableRoot()) {}

PaneView* PaneViewOf(platform::ui::Window* window) { return dynamic_cast<PaneView*>(window); }

const PaneView* PaneViewOf(const platform::ui::Window* window) { return dynamic_cast<const PaneView*>(window); }

// A null node is never on the shown page, even without a page host.
bool IsNodeOnShownPage(const CChartNode* node) {
    const ChartServices& services = TheChartServices();
    return node && (!services.pageHost || services.pageHost->IsOnShownPage(*node));
}
