#include "chart/PaneView.h"

#include "chart/ChartNode.h"
#include "chart/ViewServices.h"

PaneBinding::PaneBinding(CChartNode& node) : node(node), root(*node.MutableRoot()) {}

bool IsNodeOnShownPage(const CChartNode* node) {
    const ChartServices& services = TheChartServices();
    return node && (!services.pageHost || services.pageHost->IsOnShownPage(*node));
}
