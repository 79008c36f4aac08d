/*
 * Forwards key actions and the menu-bar request to callbacks held by TheChartServices, testing
 * first whether one is set.
 */
#include "chart/ShortcutAction.h"

#include "chart/DrawGraphView.h"

int RunShortcutAction(int set, ShortcutAction action, platform::ui::Window& view) {
    const ChartServices& services = TheChartServices();
    return services.shortcutAction ? services.shortcutAction(set, action, view) : 1;
}

void ShowHiddenMenuBar() {
    if (TheChartServices().showMenuBar) TheChartServices().showMenuBar();
}
