#pragma once
// The web panels' page views: the support and resistance table and the
// economic calendar, their makers registered with the pages at start-up.
void RegisterWebPanelPageViews();
