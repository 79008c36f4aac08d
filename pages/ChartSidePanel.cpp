/*
 * Keeps the process-wide panel maker in one object, built on first use.
 */
#include "pages/ChartSidePanel.h"

ChartPanelLinks& ChartPanelLinks::Get() {
    static ChartPanelLinks links;
    return links;
}
