#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "market/IndicatorBlocks.h"

// The single-precision results against values worked out by hand.
inline void ExpectValues(const IndicatorValues& actual, const std::vector<double>& expected, double tolerance = 1e-3) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
}
