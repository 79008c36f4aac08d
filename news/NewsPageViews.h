#pragma once
// The news folder's page views: the news view, the full-page news and the
// information view, their makers registered with the pages at start-up.
void RegisterNewsPageViews();
