#pragma once
// The services the running program lends the layers below the main frame:
// the chart's hooks and the login's nick-name display. Linked once the frame
// window and the first page stand, unlinked before either goes.
#include <functional>

class CChartNode;
class CMainFrame;

// What the shown page answers for its charts.
struct ShownPageLinks {
    // False while the node's page is not the one shown.
    std::function<bool(const CChartNode& node)> isOnShownPage;
    // The shown page pushed on its back history; empty while pages keep no history.
    std::function<void()> pushPageHistory;
};

void LinkFrameServices(CMainFrame& frame, ShownPageLinks page);
void UnlinkFrameServices();
