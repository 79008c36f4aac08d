#include "chart/PaneView.h"

#include "chart/ViewServices.h"

bool IsNodeOnShownPage(const CChartNode* node) {
    const ChartServices& services = TheChartServices();
    return node && (!services.pageHost || services.pageHost->IsOnShownPage(*node));
}
