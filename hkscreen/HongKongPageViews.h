#pragma once
// The Hong Kong page views: the Hong Kong screen and the teletext form,
// their makers registered with the pages at start-up.
#include <string>
#include <vector>

// `brokers`: the broker list the teletext forms read (not owned; it
// outlives the registration).
void RegisterHongKongPageViews(const std::vector<std::string>* brokers);
